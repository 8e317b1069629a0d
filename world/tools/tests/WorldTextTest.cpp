/*
 * Compares wt_format_fixed with the C library's "%f", text and length, first on chosen edge values
 * and then on 200000 generated ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "world_text.h"

namespace {

void ExpectLikePrintf(double value) {
  char expected[400], ours[400];
  snprintf(expected, sizeof expected, "%f", value);
  size_t n = wt_format_fixed(ours, value);
  EXPECT_STREQ(expected, ours) << value;
  EXPECT_EQ(strlen(expected), n);
}

TEST(WorldText, FixedNumbersAsPrintf) {
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.0000005, 0.0000015, 0.0000025, -0.0000005,
                           1e-7, -1e-300, 4.9e-324, 0.1, 0.2, 0.3, 3.999921, 1234567.0000005, 2.5e-6,
                           9007199254740991.0, 9007199254740992.0, 1e300, -1e22, HUGE_VAL, -HUGE_VAL,
                           NAN, 0.1234565, 0.1234575, 123.4567895};
  for (double v : values) ExpectLikePrintf(v);

  // The fixed seed repeats the same values in every run.
  std::mt19937_64 random(3);
  for (int i = 0; i < 200000; ++i) {
    // Raw bits can reach every exponent, infinities and NaNs included.
    uint64_t bits = random();
    double v;
    memcpy(&v, &bits, sizeof v);
    if (i % 2) v = std::ldexp(double(random() % 100000000), -int(random() % 60));  // halves and ties
    // Whole millionths from -1000 to 1000, which replace the value of every third round.
    if (i % 3 == 0) v = double(int64_t(random() % 2000000001) - 1000000000) / 1e6;
    ExpectLikePrintf(v);
    if (HasFailure()) break;
  }
}

}  // namespace
