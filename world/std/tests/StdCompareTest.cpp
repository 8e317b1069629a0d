/*
 * Pins exact hash values and the results of comparisons for the basic types.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Std_Compare.h"

TEST(StdCompare, Hashes) {
  EXPECT_EQ(charptr_hash(""), 0u);
  EXPECT_EQ(charptr_hash("a"), 12513u);
  // The values follow h * 128 + c, starting with h as the first character: 97 * 128 + 97 = 12513,
  // then 12513 * 128 + 98 = 1601762.
  EXPECT_EQ(charptr_hash("ab"), 1601762u);
  EXPECT_EQ(charptr_hash("abc"), 205025635u);
  EXPECT_EQ(int8_hash(-1), 805306365u);
  // The low 28 bits times 3: 0x0FFFFFFF * 3 = 805306365.
  EXPECT_EQ(int32_hash(-1), 805306365u);
  EXPECT_EQ(int16_hash(-1), 805306365u);
  EXPECT_EQ(uint8_hash(255), 765u);
  EXPECT_EQ(int64_hash(0x100000005LL), 15u);
  EXPECT_EQ(uint64_hash(0x100000005ULL), 15u);
  EXPECT_EQ(uint32_hash(0xFFFFFFFFu), 805306365u);
  // The fraction and the sign are dropped: 2 * 3 = 6.
  EXPECT_EQ(float_hash(2.7f), 6u);
  EXPECT_EQ(float_hash(-2.7f), 6u);
  EXPECT_EQ(float_hash(0.5f), 0u);
  EXPECT_EQ(float_hash(NAN), 0u);
  EXPECT_EQ(voidptr_hash(reinterpret_cast<const void*>(0x1000)), 0x400u);
  EXPECT_EQ(bool_hash(true), 3u);
  EXPECT_EQ(char_hash('\xE9'), 0xE9u * 3);
}

TEST(StdCompare, Orderings) {
  // Plain characters compare as unsigned, 233 against 122; int8 compares signed, -23 against 122.
  EXPECT_EQ(char_cmp('\xE9', 'z'), 1);
  EXPECT_EQ(int8_cmp(static_cast<signed char>(0xE9), 'z'), -1);
  EXPECT_LT(charptr_cmp("abc", "abd"), 0);
  char first[] = "same", second[] = "same";
  EXPECT_TRUE(charptr_equal(first, second));
  EXPECT_EQ(int32_cmp(3, 3), 0);
  EXPECT_EQ(uint32_cmp(1u, 0xFFFFFFFFu), -1);
  EXPECT_EQ(bool_cmp(true, false), 1);
  EXPECT_TRUE(float_equal(NAN, 1.0f));
  EXPECT_EQ(float_cmp(1.0f, 2.0f), -1);
  EXPECT_EQ(int64_cmp(1LL << 40, 1), 1);
}
