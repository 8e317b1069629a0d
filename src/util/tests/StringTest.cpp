// Strings and word wrap.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "YquString.h"
#include "YquTextWrapper.h"

namespace {

// Gathers count + 1 entries: parseLine puts an empty text after the last word, and the tests check
// that end too.
std::vector<std::string> words(const char* line, char comment, int* count) {
  char* list[520];
  *count = YquString::parseLine(line, list, comment);
  std::vector<std::string> result;
  // The <= takes in the empty end: "a\tb  c\nd" gives a count of 3 but four entries, and the
  // newline stops the parsing before "d".
  for (int i = 0; i <= *count; i++) result.push_back(list[i]);
  return result;
}

TEST(String, ParseLine) {
  struct Case {
    const char* line;
    // Counts only at the start of the line: "# a comment" gives 0 words, while "word # not a
    // comment" keeps the # as one of its 5.
    char comment;
    int count;
    std::vector<std::string> words;   // with the empty text after the last
  } cases[] = {
      {"   \t ", 0, 0, {""}},
      {"*Display.drawStyle:   \"as is\"\n", '#', 2, {"*Display.drawStyle:", "as is", ""}},
      {"# a comment", '#', 0, {"#", "a", "comment", ""}},
      {"word # not a comment", '#', 5, {"word", "#", "not", "a", "comment", ""}},
      {"a\tb  c\nd", 0, 3, {"a", "b", "c", ""}},
      {"\"open quote to the end", 0, 1, {"open quote to the end", ""}},
      {"\"\" x", 0, 2, {"", "x", ""}},
  };
  for (const Case& c : cases) {
    int count;
    std::vector<std::string> got = words(c.line, c.comment, &count);
    EXPECT_EQ(count, c.count) << c.line;
    // With a count of 0, words() fetches just list[0], so the four entries of the "# a comment"
    // case could not match; the count alone is checked.
    if (count) {
      EXPECT_EQ(got, c.words) << c.line;
    }
  }
  // A line longer than the buffer is cut, not overrun.
  std::string longLine(5000, 'x');
  int count;
  std::vector<std::string> got = words(longLine.c_str(), 0, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(got[0].size(), 1023u);
  // No more words than the array holds, with room for the empty end; a
  // quoted tab is a word.
  std::string tabs;
  // The repeated pair reads as a tab inside quotes followed by a tab between words, so this adds
  // 150 words to a line whose array has room for three and the empty end.
  for (int i = 0; i < 300; i++) tabs += "\"\t";
  char* few[4];
  ASSERT_EQ(YquString::parseLine(("a b " + tabs).c_str(), few, 0), 3);
  EXPECT_STREQ(few[2], "\t");
  EXPECT_STREQ(few[3], "");
}

TEST(String, Names) {
  char result[1024];
  struct {
    const char* path;
    const char* base;
  } bases[] = {{"/a/b/c.iv", "c.iv"}, {"dir/", "dir"}, {"/a/b/", "b"}, {"plain", "plain"}, {"", ""}};
  // A trailing slash is dropped before the last part is taken, so "dir/" gives "dir" and not an
  // empty name.
  for (auto& c : bases) {
    YquString::basename(c.path, result);
    EXPECT_STREQ(result, c.base) << c.path;
  }
  EXPECT_EQ(YquString::extension("name"), nullptr);
  // Only what follows the last dot counts here, whereas hasExtension below also accepts an ending
  // with several dots.
  EXPECT_STREQ(YquString::extension("a.scene.iv"), "iv");
  EXPECT_EQ(YquString::hasExtension("a.scene.iv", ".scene.iv"), 1);
  // The name is shorter than the extension, so a comparison from the end must not begin before the
  // text. The next case shows that upper and lower case differ.
  EXPECT_EQ(YquString::hasExtension("iv", ".iv"), 0);
  EXPECT_EQ(YquString::hasExtension("A.IV", ".iv"), 0);
  EXPECT_EQ(YquString::isANiceFilename("good_name-1.iv"), 1);
  EXPECT_EQ(YquString::isANiceFilename(""), 1);
  for (const char* bad : {"a b", "a`b", "a(b", "a]b", "a{", "@", "!", "$", "%", "^", "&", "*", "~"})
    EXPECT_EQ(YquString::isANiceFilename(bad), 0) << bad;
  // With a null set the blank, dot, colon, tilde and tab each become one underscore, so the length
  // stays the same. A set that is given replaces only its own characters, and an empty one
  // replaces nothing.
  EXPECT_STREQ(YquString::makeNiceName("my obj.1:~\tx", nullptr), "my_obj_1___x");
  EXPECT_STREQ(YquString::makeNiceName("a-b+c", "-+"), "a_b_c");
  EXPECT_STREQ(YquString::makeNiceName("a.b", ""), "a.b");
  EXPECT_STREQ(YquString::makeNiceFilename("x y.z"), "x_y_z");
  EXPECT_EQ(YquString::containsSpaces("a\tb"), 0);
  EXPECT_EQ(YquString::containsSpaces("a b"), 1);
}

TEST(String, SearchCutSplitJoin) {
  EXPECT_EQ(YquString::containsString("Hello World", "WORLD", 0), 1);
  // The last argument decides about case: 1 makes it matter, 0 ignores it.
  EXPECT_EQ(YquString::containsString("Hello World", "WORLD", 1), 0);
  EXPECT_EQ(YquString::containsString("", "", 0), 0);
  EXPECT_EQ(YquString::containsString("abc", "abcd", 0), 0);
  EXPECT_EQ(YquString::characterCt("a/b/c", '/'), 2);
  EXPECT_EQ(YquString::characterCt("", '/'), 0);
  char text[64];
  snprintf(text, sizeof text, "scene.old.iv");
  // The cut is made in place at the last of the two dots, so the next call starts from
  // "scene.old". A character that is not found returns 0 and leaves the text as it was.
  EXPECT_EQ(YquString::truncateAtChar(text, '.', 0), 1);
  EXPECT_STREQ(text, "scene.old");
  EXPECT_EQ(YquString::truncateAtChar(text, '.', 1), 1);
  EXPECT_STREQ(text, "scene");
  EXPECT_EQ(YquString::truncateAtChar(text, '/', 1), 0);
  EXPECT_STREQ(text, "scene");

  char head[1024], tail[1024];
  // Occurrences count from 1. The first slash is at index 0, so the head is empty; the result, 14,
  // is the length of the whole text.
  EXPECT_EQ(YquString::split("/usr/local/bin", '/', 1, head, tail), 14);
  EXPECT_STREQ(head, "");
  EXPECT_STREQ(tail, "usr/local/bin");
  YquString::split("/usr/local/bin", '/', 3, head, tail);
  EXPECT_STREQ(head, "/usr/local");
  EXPECT_STREQ(tail, "bin");
  // There is no fifth slash: the whole text goes to the head and the tail is emptied. Occurrence 0
  // also puts the whole text in the head.
  YquString::split("a/b", '/', 5, head, tail);
  EXPECT_STREQ(head, "a/b");
  EXPECT_STREQ(tail, "");
  YquString::split("a/b", '/', 0, head, tail);
  EXPECT_STREQ(head, "a/b");

  // A null in the middle is skipped and does not end the list.
  EXPECT_STREQ(YquString::concatStrings("a", nullptr, "c", "d"), "acd");
  std::string big(600, 'x');
  // The total decides: 5 + 600 would fit into 1023 characters, but 5 + 600 + 600 = 1205 does not,
  // and then only the first string comes back. Below, 1023 + 1 is too long as well, while 1023
  // alone fits.
  EXPECT_EQ(std::string(YquString::concatStrings("first", big.c_str(), big.c_str())), "first");
  std::string exact(1023, 'y');
  EXPECT_EQ(std::string(YquString::concatStrings(exact.c_str(), "z")), exact);
  EXPECT_EQ(std::string(YquString::concatStrings(exact.c_str())), exact);
}

TEST(String, QuoteForShell) {
  for (const char* text : {"plain", "", "it's", "$(touch x) `id` \"q\" ; | & * \\ \n"}) {
    // A real shell is the judge: printf '%s' adds nothing of its own, so the output equals the
    // text only if no blank, quote or substitution was acted on.
    std::string command = "printf '%s' " + YquString::quoteForShell(text);
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string out;
    char chunk[256];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, shell)) > 0) out.append(chunk, got);
    pclose(shell);
    EXPECT_EQ(out, text);
  }
}

TEST(String, TextFromFile) {
  FILE* file = tmpfile();
  std::string content(70000, 'q');
  fwrite(content.data(), 1, content.size(), file);
  rewind(file);
  char* text = nullptr;
  // Of the 70000 characters 65535 are kept, followed by the terminator. The buffer belongs to the
  // caller, who frees it.
  EXPECT_EQ(YquString::getTextFromFile(file, &text), 65535);
  EXPECT_EQ(std::string(text).size(), 65535u);
  free(text);
  fclose(file);
}

// Reads the wrapper back as one list of lines per paragraph, so a whole layout can be compared at
// once.
std::vector<std::vector<std::string>> wrap(const char* text, int width) {
  YquTextWrapper wrapper(text, width);
  std::vector<std::vector<std::string>> result(size_t(wrapper.numParagraphs()));
  for (int p = 0; p < wrapper.numParagraphs(); p++)
    for (int l = 0; l < wrapper.numLines(p); l++) result[size_t(p)].push_back(wrapper.getLine(p, l));
  return result;
}

TEST(TextWrapper, ParagraphsAndLines) {
  using Lines = std::vector<std::vector<std::string>>;
  // A run of newlines separates paragraphs just as one does, and newlines at either end add none.
  EXPECT_EQ(wrap("first\n\n\nsecond", 40), (Lines{{"first"}, {"second"}}));
  EXPECT_EQ(wrap("\n\nonly\n\n", 40), (Lines{{"only"}}));
  EXPECT_EQ(wrap("", 10), Lines{});
  // The blank at the break goes; the last blank before the width breaks.
  EXPECT_EQ(wrap("the quick brown fox", 10), (Lines{{"the quick", "brown fox"}}));
  // "abcd efgh" has exactly 9 characters: a line may fill the width, and the blank after it is the
  // one dropped.
  EXPECT_EQ(wrap("abcd efgh ijkl", 9), (Lines{{"abcd efgh", "ijkl"}}));
  // Only one blank is dropped.
  EXPECT_EQ(wrap("aaaa  bb", 4), (Lines{{"aaaa", " bb"}}));
  // A word longer than the width is cut, nothing lost.
  EXPECT_EQ(wrap("abcdefghij kl", 4), (Lines{{"abcd", "efgh", "ij", "kl"}}));
}

// EXPECT_DEATH runs the statement in a child process and matches its stderr against a regular
// expression, which is why the brackets are escaped.
TEST(TextWrapperDeathTest, IndexOutOfRange) {
  YquTextWrapper wrapper("one\ntwo", 10);
  EXPECT_DEATH(wrapper.getLine(2, 0), "paragraph < n_paragraphs");
  EXPECT_DEATH(wrapper.getLine(0, 1), "line < paragraphs\\[paragraph\\].n_lines");
  EXPECT_DEATH(wrapper.numLines(5), "whichParagraph < n_paragraphs");
  EXPECT_DEATH(YquTextWrapper(nullptr, 3), "text");
}

}  // namespace
