/*
 * Checks searching in a string and the views, Std_Sub_String, that searches and positions give,
 * then what is built on them: replacing, splitting, joining, changing case and stream input. A
 * view refers to a stretch of its string, and assigning to it edits that string in place. A failed
 * search or a bad range gives the nil view on _nil_Std_String, so the tests distinguish it from a
 * valid empty view.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Std_String.h"

namespace {
std::string text_of(const Std_String& s) { return std::string(s.chars(), s.length()); }
std::string text_of(const Std_Sub_String& s) { return std::string(s.chars(), s.length()); }
// An empty view inside a real string also has length 0, so the pointer is what tells the two
// apart.
bool is_nil(const Std_Sub_String& v) { return v.chars() == _nil_Std_String.chars() && v.length() == 0; }
}  // namespace

TEST(StdSubString, Search) {
  Std_String s("banana");
  EXPECT_EQ(s.index('a'), 1);
  // A start of -1 searches backward from the end.
  EXPECT_EQ(s.index('a', -1), 5);
  EXPECT_EQ(s.index("an"), 1);
  EXPECT_EQ(s.index("an", -1), 3);
  EXPECT_EQ(s.index("x"), -1);
  EXPECT_EQ(s.index(""), -1);
  // Matches may overlap: "ana" is found at 1 and at 3.
  EXPECT_EQ(s.freq("ana"), 2);
  EXPECT_EQ(s.freq('a'), 3);
  // With a position, the pattern must lie exactly there: 0 at the start, -1 at the end. Without
  // one it may lie anywhere.
  EXPECT_TRUE(s.contains("na", -1));
  EXPECT_TRUE(s.contains("ban", 0));
  EXPECT_TRUE(s.contains("nan"));
  // matches also requires that nothing is left over, so "ban" fails on "banana".
  EXPECT_FALSE(s.matches("ban", 0));
  EXPECT_TRUE(s.matches("banana", 0));
  EXPECT_TRUE(s.matches("banana", -1));
  EXPECT_TRUE(s.at(1, 3).contains("ana"));
  // The search stays within the view "ana", though the string goes on behind it.
  EXPECT_FALSE(s.at(1, 3).contains("nan"));
}

TEST(StdSubString, ViewsByPosition) {
  Std_String s("abc");
  EXPECT_EQ(text_of(s.at(1, 2)), "bc");
  // A range that runs past the end is not shortened but gives the nil view.
  EXPECT_TRUE(is_nil(s.at(2, 2)));
  EXPECT_TRUE(is_nil(s.at(-1, 1)));
  // The position just behind the last character is valid for an empty view, which makes it usable
  // for appending.
  Std_Sub_String end = s.at(3, 0);
  EXPECT_FALSE(is_nil(end));
  EXPECT_EQ(end.length(), 0);
  EXPECT_EQ(text_of(s.before(1)), "a");
  EXPECT_EQ(text_of(s.through(1)), "ab");
  EXPECT_EQ(text_of(s.after(1)), "c");
  EXPECT_EQ(text_of(s.from(1)), "bc");
  // after(-1) begins at position 0 and so covers the whole string.
  EXPECT_EQ(text_of(s.after(-1)), "abc");
  EXPECT_EQ(text_of(s(0, 2)), "ab");
  EXPECT_TRUE(is_nil(s.after(5)));
  EXPECT_TRUE(is_nil(s.from(4)));
}

TEST(StdSubString, ViewsByPattern) {
  Std_String s("key=value");
  EXPECT_EQ(text_of(s.before('=')), "key");
  EXPECT_EQ(text_of(s.after("=")), "value");
  EXPECT_EQ(text_of(s.through(Std_String("="))), "key=");
  EXPECT_EQ(text_of(s.from('=')), "=value");
  EXPECT_EQ(text_of(s.at("=")), "=");
  for (Std_Sub_String v : {s.before('#'), s.after('#'), s.through('#'), s.from('#'), s.at('#')})
    EXPECT_TRUE(is_nil(v));
}

TEST(StdSubString, AssignmentThroughAView) {
  Std_String s("hello world");
  Std_Sub_String v = s.at(0, 5);
  v = "HELLO!!";
  EXPECT_EQ(text_of(s), "HELLO!! world");
  // The view keeps its old length of 5 although seven characters were put in, so a new view is
  // taken for the next edit.
  EXPECT_EQ(v.length(), 5);
  s.at(0, 7) = 'h';
  EXPECT_EQ(text_of(s), "h world");
  // Assigning to an empty view inserts: "ey" goes in behind the h.
  s.at(1, 0) = Std_String("ey");
  EXPECT_EQ(text_of(s), "hey world");

  // Assigning through the nil view changes nothing; the nil string is shared and has to stay
  // empty.
  s.before("absent") = "nothing";
  EXPECT_EQ(text_of(s), "hey world");
  EXPECT_EQ(_nil_Std_String.length(), 0);

  // A view of the same string as the source.
  s.at(0, 3) = s.after(' ');
  // "hey" is replaced by "world", taken from the same string while it is being rewritten.
  EXPECT_EQ(text_of(s), "world world");
  Std_String t("abcdef");
  t = t.at(2, 3);
  EXPECT_EQ(text_of(t), "cde");
}

TEST(StdSubString, AssignmentFillingTheCapacityTakesFreshStorage) {
  Std_String s("abc");  // capacity 6
  ASSERT_EQ(s.allocation(), 6);
  const char* storage = s.chars();
  s.at(3, 0) = "de";  // length 5 still fits
  EXPECT_EQ(s.chars(), storage);
  // The length has to stay below the capacity, so 5 fits in 6 while 6 needs new storage.
  s.at(5, 0) = "f";  // length 6 fills the capacity
  EXPECT_NE(s.chars(), storage);
  EXPECT_EQ(text_of(s), "abcdef");
  EXPECT_TRUE(s.OK());
}

TEST(StdSubString, DeleteAndSubstitute) {
  Std_String s("abcd");
  s.del(1, 2);
  EXPECT_EQ(text_of(s), "ad");
  Std_String t("abcd");
  // Two characters from position 3 would pass the end of four, so nothing is deleted, not even the
  // d.
  t.del(3, 2);
  EXPECT_EQ(text_of(t), "abcd");
  Std_String foo("foo");
  // Deleting by pattern removes the first match only.
  foo.del('o');
  EXPECT_EQ(text_of(foo), "fo");

  // Replaced text is not searched again: "aaaa" with "aa" to "a" gives "aa" after two
  // replacements. An empty pattern matches nothing.
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
    int count;
  } cases[] = {
      {"banana", "a", "o", "bonono", 3}, {"banana", "", "x", "banana", 0},
      {"banana", "na", "", "ba", 2},     {"aaaa", "aa", "a", "aa", 2},
      {"abc", "abc", "a much longer text than before", "a much longer text than before", 1},
  };
  for (const Case& c : cases) {
    Std_String x(c.text);
    EXPECT_EQ(x.gsub(c.pattern, c.replacement), c.count) << c.text << " " << c.pattern;
    EXPECT_EQ(text_of(x), c.result);
    EXPECT_TRUE(x.OK());
  }
  Std_String self("abab");
  // The string is its own replacement, so each b becomes the original "abab", not the partly
  // changed text.
  EXPECT_EQ(self.gsub(Std_String("b"), self), 2);
  EXPECT_EQ(text_of(self), "aababaabab");
}

TEST(StdSubString, SplitAndJoin) {
  Std_String pieces[10];
  // An empty piece between two separators or before the first counts, but a trailing separator
  // adds none.
  EXPECT_EQ(split("a,b,,c", pieces, 10, ","), 4);
  EXPECT_EQ(text_of(pieces[0]), "a");
  EXPECT_EQ(text_of(pieces[1]), "b");
  EXPECT_EQ(text_of(pieces[2]), "");
  EXPECT_EQ(text_of(pieces[3]), "c");
  EXPECT_EQ(split("a,b,", pieces, 10, ","), 2);
  EXPECT_EQ(split(",a", pieces, 10, ","), 2);
  EXPECT_EQ(text_of(pieces[0]), "");
  EXPECT_EQ(text_of(pieces[1]), "a");
  // Splitting stops when the array is full; the rest is dropped, not attached to the last piece.
  EXPECT_EQ(split("a,b,c", pieces, 2, ","), 2);
  EXPECT_EQ(text_of(pieces[1]), "b");
  EXPECT_EQ(split("", pieces, 10, ","), 0);
  EXPECT_EQ(split("a b", pieces, 10, ""), 1);
  pieces[0] = "x,y";
  // The source is also the first slot to be written, so its text has to outlive that assignment.
  EXPECT_EQ(split(pieces[0], pieces, 10, ","), 2);
  EXPECT_EQ(text_of(pieces[0]), "x");

  Std_String parts[3] = {"a", "b", "c"};
  EXPECT_EQ(text_of(join(parts, 3, "-")), "a-b-c");
  EXPECT_EQ(text_of(join(parts, 1, "-")), "a");
  EXPECT_EQ(text_of(join(parts, 0, "-")), "");
}

TEST(StdSubString, RepeatsAffixesAndCase) {
  EXPECT_EQ(text_of(replicate('-', 3)), "---");
  EXPECT_EQ(text_of(replicate(Std_String("ab"), 2)), "abab");
  EXPECT_EQ(text_of(replicate('x', 0)), "");
  // A count of zero or less gives an empty string.
  EXPECT_EQ(text_of(replicate('x', -2)), "");
  EXPECT_EQ(text_of(common_prefix("foobar", "foobaz", 0)), "fooba");
  // The last argument is the starting position, and -1 starts at the end.
  EXPECT_EQ(text_of(common_suffix("xyz.rgb", "abc.rgb", -1)), ".rgb");
  EXPECT_EQ(text_of(common_prefix("abc", "xyz")), "");

  Std_String words("hello wORLD o'neil 3RD");
  // An apostrophe or a digit does not start a new word, hence O'neil and 3rd.
  EXPECT_EQ(text_of(capitalize(words)), "Hello World O'neil 3rd");
  // The free function works on a copy; the member below changes the string itself.
  EXPECT_EQ(text_of(words), "hello wORLD o'neil 3RD");
  words.capitalize();
  EXPECT_EQ(text_of(words), "Hello World O'neil 3rd");
  EXPECT_EQ(text_of(upcase("a1-b")), "A1-B");
  EXPECT_EQ(text_of(downcase("A1-B")), "a1-b");
  EXPECT_EQ(text_of(reverse("abc")), "cba");
  Std_String empty;
  empty.upcase();
  // Still capacity 1: the call left the empty string on its initial storage.
  EXPECT_EQ(empty.allocation(), 1);
}

TEST(StdSubString, ReadingWords) {
  std::istringstream in("  word next");
  Std_String x;
  in >> x;
  EXPECT_EQ(text_of(x), "word");
  // The blank that ends the word is consumed, so the next character is the n.
  EXPECT_EQ(in.peek(), 'n');
  in >> x;
  EXPECT_EQ(text_of(x), "next");
  EXPECT_TRUE(in.eof());
  // Reaching the end after a word is not a failure; the next read fails and leaves the old text in
  // place.
  EXPECT_FALSE(in.fail());
  in >> x;
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(text_of(x), "next");

  std::string long_word(300, 'w');
  std::istringstream long_in(long_word);
  long_in >> x;
  EXPECT_EQ(text_of(x), long_word);
}

TEST(StdSubString, ReadingLines) {
  std::istringstream in("  abc\n\ndef");
  Std_String x;
  // The count leaves out a discarded terminator. Leading white space is skipped, so the second
  // call passes over the empty line to "def".
  EXPECT_EQ(readline(in, x, '\n', 1), 3);
  EXPECT_EQ(text_of(x), "abc");
  EXPECT_EQ(readline(in, x, '\n', 1), 3);
  EXPECT_EQ(text_of(x), "def");
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(readline(in, x, '\n', 1), 0);

  std::istringstream kept("  abc\n\ndef");
  // With the last argument 0 the newline stays in the text and is counted: 4 instead of 3.
  EXPECT_EQ(readline(kept, x, '\n', 0), 4);
  EXPECT_EQ(text_of(x), "abc\n");

  std::istringstream blanks("  x\n");
  // Without skipws the leading blanks belong to the line.
  blanks.unsetf(std::ios::skipws);
  EXPECT_EQ(readline(blanks, x), 3);
  EXPECT_EQ(text_of(x), "  x");
}

TEST(StdSubString, Writing) {
  Std_String s("hello");
  std::ostringstream out;
  // A view writes just its own three characters, not the rest of the string behind them.
  out << s << '|' << s.at(1, 3) << '|';
  EXPECT_EQ(out.str(), "hello|ell|");
}
