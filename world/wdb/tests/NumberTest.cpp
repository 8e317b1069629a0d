// The fast number conversions of world text give exactly what the C
// library's "%f" conversions give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "wdb_number.h"

namespace {

// Compares the formatter with snprintf, text and returned length alike, over chosen edge values
// and 800000 generated ones. The seed is fixed, so a failing value comes up again on the next run.
TEST(WorldTextNumbers, FormattingMatchesPrintf) {
  std::mt19937 random(7);
  // The largest magnitude also gives the longest text: a sign, 39 digits, the point and six
  // decimals make 47 characters, and the buffers need one more for the ending zero.
  std::vector<float> values = {0.0f, -0.0f, 1e-7f, -5e-7f, 5e-7f, 0.5f, 1.0000005f, 123456.5f, 1e30f, -3.4028235e38f,
                               std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min()};
  // Of the four values added per round, the third aims at ties: i = 44 gives 44 / 2^9 = 0.0859375,
  // exactly between 0.085937 and 0.085938.
  for (int i = 0; i < 200000; ++i) {
    // Random bit patterns reach every exponent, and with them subnormals, infinities and NaNs,
    // which evenly spread numbers would hardly touch.
    uint32_t bits = static_cast<uint32_t>(random());
    float v;
    memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    values.push_back(static_cast<float>(random()) / 1e6f - 1000.0f);
    // Dyadic fractions, many of them exactly halfway between two outputs.
    values.push_back(std::ldexp(static_cast<float>(i), -(7 + i % 14)));
    values.push_back(-std::ldexp(static_cast<float>(i), 20 - i % 30));
  }
  for (float v : values) {
    char ours[WDB_FIXED_SIZE], theirs[WDB_FIXED_SIZE];
    int n = wdb_format_fixed(ours, v);
    snprintf(theirs, sizeof theirs, "%f", v);
    ASSERT_STREQ(ours, theirs);
    ASSERT_EQ(n, static_cast<int>(strlen(theirs)));
  }
}

TEST(WorldTextNumbers, ReadingMatchesStrtof) {
  std::mt19937 random(11);
  // Several texts end in something that is no part of the number: "1e" must stop after the 1, and
  // "2.5n 3" at the n.
  std::vector<std::string> texts = {"0", "-0", "+1.5", ".5", "5.", "1e5", "1E-3", "1e", "2.5n 3", "0.000000t",
                                    "1e40", "-1e-50", "inf", "-nan", "0x1p3", "12abc", "3.4028235e38",
                                    // Around the limits of the short ways: 2^24, ten decimals, 19
                                    // digits, 2^53.
                                    "16777216", "16777217", "1677721.7", "-16777.219", "0.0000000001",
                                    "0.00000000001", "1.2345678901", "1234567890123456789", "12345678901234567890",
                                    "0.12345678901234567890123", "9007199254740993", "9007199254740992.5",
                                    "999999999999999999.9", "00000000000000000000.5",
                                    // Runs of digits around the eight read at once, in both parts.
                                    "1234567", "12345678", "123456789", "0.1234567", "0.12345678",
                                    "0.123456789", "1234567.1234567", "1234567.12345678", "12345678.1234567",
                                    "-9999999.9999999", "00000001.00000001", "0000000.0000000", "7.", "-7.e",
                                    "-0", "-0.000000", "0.000000", "-0.000001", "1.000000p", "0.5.5", "1..",
                                    "340282346638528859811704183484516925440.000000",
                                    "-340282346638528859811704183484516925440.000000",
                                    "340282366920938463463374607431768211456.000000", "0.0000000000000000000000000000000000000000000014",
                                    "123.456789", "16777215.5", "8388607.5", "8388608.5", "-.5", "+0.000000"};
  // One to twelve significant digits, scaled by powers of ten from -10 to 9, so that "%g" yields
  // both plain and exponent forms.
  for (int i = 0; i < 100000; ++i) {
    char text[64];
    snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(random() % 12),
             (static_cast<double>(random()) - 1e9) * std::pow(10.0, static_cast<int>(random() % 20) - 10));
    texts.push_back(text);
  }
  // What the writer writes: six decimals of floats at many scales.
  for (int i = 0; i < 200000; ++i) {
    char text[WDB_FIXED_SIZE];
    // An integer below 2^24 fits a float exactly and the scaling only moves its exponent, so the
    // value is not rounded before it is printed.
    float v = std::ldexp(static_cast<float>(random() % 16777216), static_cast<int>(random() % 40) - 30);
    snprintf(text, sizeof text, "%f", i % 2 ? v : -v);
    texts.push_back(text);
  }
  // The reader may look at the padding after the zero: digits there must not
  // count, nor a zero there be needed.
  for (char padding : {'\0', '9'}) {
    for (const std::string& t : texts) {
      std::vector<char> text(t.begin(), t.end());
      text.push_back('\0');
      text.insert(text.end(), WDB_PARSE_PADDING, padding);
      char* end = nullptr;
      float expected = strtof(text.data(), &end);
      float v = -1;
      const char* ours = wdb_parse_float(text.data(), v);
      // The end pointer matters as much as the value, since whoever reads on starts from there.
      ASSERT_EQ(ours, end) << t;
      // NaN has many bit patterns, so being one is enough. Other values are compared by their
      // bytes, because == would take -0 for 0.
      if (std::isnan(expected)) ASSERT_TRUE(std::isnan(v)) << t;
      else ASSERT_EQ(memcmp(&v, &expected, sizeof v), 0) << t << ": " << v << " " << expected;
    }
  }
  // Texts without a number: the start is returned and the variable keeps its 7, so a caller can
  // tell failure from a zero that was read.
  for (const char* none : {"", "abc", "--1", "+-1", "-", "."}) {
    char text[16] = {};
    strcpy(text, none);
    float v = 7;
    EXPECT_EQ(wdb_parse_float(text, v), text) << none;
    EXPECT_EQ(v, 7) << none;
  }
}

}  // namespace
