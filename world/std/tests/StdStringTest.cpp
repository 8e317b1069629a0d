/*
 * Checks Std_String by itself: how it is built, how its storage grows or is kept, and how texts
 * are joined, compared and accessed by index. Several tests compare the pointer from chars before
 * and after a step, since keeping or replacing the storage is part of the behavior. Others use a
 * string as source and target at once, where growing the storage could pull the text away from
 * under the copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "Std_String.h"

namespace {
// Passing the length keeps characters after an embedded zero, which a plain C string would lose.
std::string text_of(const Std_String& s) { return std::string(s.chars(), s.length()); }
}  // namespace

TEST(StdString, ConstructionAndStorage) {
  Std_String empty;
  EXPECT_EQ(empty.length(), 0);
  // A default string uses the shared empty storage of capacity 1, whereas one made from "" or null
  // has storage of its own.
  EXPECT_EQ(empty.allocation(), 1);
  EXPECT_STREQ(empty.chars(), "");
  EXPECT_EQ(Std_String("").allocation(), 6);
  EXPECT_EQ(Std_String(static_cast<const char*>(nullptr)).allocation(), 6);
  EXPECT_EQ(Std_String('\0').length(), 1);
  // An explicit length takes the zero along as an ordinary character; -1 means that the text is
  // measured.
  EXPECT_EQ(Std_String("ab\0cd", 5).length(), 5);
  EXPECT_EQ(Std_String("abc", -1).length(), 3);
  Std_String copy_of_empty(empty);
  EXPECT_EQ(copy_of_empty.allocation(), 1);
  EXPECT_TRUE(Std_String::is_instance(&empty));
  EXPECT_STREQ(empty.get_dynamic_class_name(), "Std_String");
}

TEST(StdString, CapacityGrowsByDoublingBlocks) {
  Std_String s;
  std::vector<int> capacities;
  for (int i = 0; i < 250; ++i) {
    s += 'x';
    if (capacities.empty() || capacities.back() != s.allocation()) capacities.push_back(s.allocation());
  }
  // Each capacity is twice the last plus 10: 2 * 6 + 10 = 22, 2 * 22 + 10 = 54. With 10 added they
  // are 16, 32, 64 and so on up to 512.
  EXPECT_EQ(capacities, (std::vector<int>{6, 22, 54, 118, 246, 502}));
  EXPECT_TRUE(s.OK());
}

TEST(StdString, LongestTextAndOneMore) {
  std::string longest(32758, 'q');
  Std_String s(longest.c_str());
  EXPECT_EQ(s.length(), 32758);
  EXPECT_EQ(s.allocation(), 32758);
  // One character beyond the longest text is fatal. The expected message includes a line number,
  // so it changes when that place in the source moves.
  EXPECT_EXIT(s += 'q', ::testing::ExitedWithCode(1),
              "FATAL  : Std_String: Requested length out of range in line 137 of file Std_String");
}

TEST(StdString, AssignmentKeepsOrReplacesStorage) {
  Std_String s("some text");
  const char* storage = s.chars();
  s = s;
  EXPECT_EQ(text_of(s), "some text");
  s = "";
  // Assigning an empty text shortens the string but keeps its storage; the same holds for a
  // default string below.
  EXPECT_EQ(s.chars(), storage);
  EXPECT_EQ(s.length(), 0);
  s = "again";
  s = Std_String();
  EXPECT_EQ(s.chars(), storage);
  EXPECT_EQ(s.length(), 0);
  s = 'c';
  EXPECT_EQ(text_of(s), "c");
  Std_String other("x");
  other = s;
  EXPECT_EQ(text_of(other), "c");
}

TEST(StdString, SelfAppendAndPrepend) {
  Std_String s("abc");
  s += s;
  EXPECT_EQ(text_of(s), "abcabc");
  Std_String t("xy");
  cat(t, t, t);
  EXPECT_EQ(text_of(t), "xyxy");
  Std_String u("12");
  u.prepend(u);
  EXPECT_EQ(text_of(u), "1212");
  u.prepend("0-");
  EXPECT_EQ(text_of(u), "0-1212");
  Std_String v("ab");
  // The view points into the string that is being extended.
  v += v.after(0);
  EXPECT_EQ(text_of(v), "abb");
}

TEST(StdString, Concatenation) {
  Std_String a("foo"), b("bar");
  EXPECT_EQ(text_of(a + b), "foobar");
  EXPECT_EQ(text_of(a + "!"), "foo!");
  EXPECT_EQ(text_of(a + '.'), "foo.");
  EXPECT_EQ(text_of("<" + a), "<foo");
  EXPECT_EQ(text_of(a.at(1, 2) + b.at(0, 1)), "oob");
  // The last argument of cat is the target, and its old contents are replaced.
  Std_String r("old contents");
  cat(a, "-", b, r);
  EXPECT_EQ(text_of(r), "foo-bar");
  cat("x", 'y', r);
  EXPECT_EQ(text_of(r), "xy");
  // The target is also each of the sources, so its text must not be overwritten before it has been
  // read three times.
  cat(r, r, r, r);
  EXPECT_EQ(text_of(r), "xyxyxy");
}

TEST(StdString, Comparison) {
  // The result is the difference of the first unequal characters, taken as signed: 'a' against
  // '\xE9' is 97 - (-23) = 120. A zero ends the comparison, so "ab\0cd" equals "ab".
  struct Case {
    Std_String x;
    Std_String y;
    int expected;
  } cases[] = {
      {"abc", "abd", -1},
      {"abc", "ab", 99},
      {"a", "\xE9", 120},
      {Std_String("ab\0cd", 5), "ab", 0},
  };
  for (Case& c : cases) EXPECT_EQ(compare(c.x, c.y), c.expected) << c.x.chars();

  Std_String abc("abc");
  // Against a view the lengths decide once the common part is equal: 3 - 2 = 1, and below 5 - 2 =
  // 3.
  EXPECT_EQ(compare(abc, abc.at(0, 2)), 1);
  Std_String five("ab\0cd", 5);
  EXPECT_EQ(compare(five, five.at(0, 2)), 3);
  // Null is taken as an empty text.
  EXPECT_EQ(compare(abc, static_cast<const char*>(nullptr)), 1);
  EXPECT_EQ(compare(Std_String(""), static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(compare(abc.at(0, 2), "ab"), 0);
  EXPECT_EQ(compare(abc.at(0, 2), "abc"), -1);
  EXPECT_EQ(compare(abc.at(0, 2), static_cast<const char*>(nullptr)), 2);

  EXPECT_EQ(fcompare("Hello", "hELLO"), 0);
  EXPECT_LT(fcompare("abc", "ABD"), 0);
  EXPECT_EQ(fcompare("ab", "abc"), -1);
}

TEST(StdString, OperatorsAgreeInBothDirections) {
  Std_String word("banana"), other("band");
  Std_Sub_String view = word.at(0, 3);  // "ban"
  EXPECT_TRUE(view < other);
  EXPECT_TRUE(other > view);
  // Checks only that both directions agree, whatever the answer is.
  EXPECT_EQ(view == other, other == view);
  Std_String ban("ban");
  EXPECT_TRUE(view == ban);
  EXPECT_TRUE(ban == view);
  EXPECT_TRUE(word == "banana");
  EXPECT_TRUE(word != "banan");
  EXPECT_TRUE(word >= ban);
  EXPECT_TRUE(view <= "ban");
}

TEST(StdString, Accessors) {
  Std_String s("abc");
  EXPECT_EQ(s[1], 'b');
  EXPECT_EQ(s.elem(2), 'c');
  EXPECT_EQ(s.firstchar(), 'a');
  EXPECT_EQ(s.lastchar(), 'c');
  // Reading at or past the end gives a zero character.
  EXPECT_EQ(s[3], '\0');
  EXPECT_EQ(s[100], '\0');
  s[0] = 'X';
  EXPECT_EQ(text_of(s), "Xbc");
  Std_String empty;
  empty[5] = 'z';  // lands nowhere, and never in the shared empty storage
  EXPECT_EQ(empty.length(), 0);
  EXPECT_EQ(Std_String().allocation(), 1);
  s.alloc(100);
  EXPECT_EQ(text_of(s), "Xbc");
  // The request is a minimum, and the text survives the move; a negative request leaves it alone.
  EXPECT_GE(s.allocation(), 100);
  s.alloc(-5);
  EXPECT_EQ(text_of(s), "Xbc");
}
