/*
 * Checks the number helpers with fixed inputs: rounding and printing figures, choosing a length
 * unit, snapping to a step and packing colours. ScaleNumber and Snap change the value through the
 * pointer they get, so each case works on a copy or a local variable of its own.
 */
#include <gtest/gtest.h>

#include "toolkit/Numbers.h"

TEST(Numbers, RoundToSignificantFigures) {
  EXPECT_NEAR(RoundToNSF(123.456, 4), 123.5, 1e-9);
  EXPECT_NEAR(RoundToNSF(0.0567, 2), 0.06, 1e-12);
  EXPECT_NEAR(RoundToNSF(-0.004567, 2), -0.005, 1e-12);
  EXPECT_EQ(RoundToNSF(0.0, 3), 0.0);
}

TEST(Numbers, PrintWithoutTrailingZeros) {
  EXPECT_STREQ(PrintNoDecimals(1.5, 5), "1.5");
  EXPECT_STREQ(PrintNoDecimals(2.0, 3), "2");
  EXPECT_STREQ(PrintNoDecimals(100.0, 0), "100");
  EXPECT_STREQ(PrintNoDecimals(0.0, 2), "0");
  EXPECT_STREQ(PrintNoDecimals(10.0, 0), "10");
}

TEST(Numbers, ScaleNumberChoosesTheUnit) {
  struct Case {
    double in, out;
    const char *unit;
  };
  // Lengths are in metres; 0.01 and 1000 sit on the limits and take the larger unit.
  const Case cases[] = {{0.005, 5, "mm"}, {0.5, 50, "cm"}, {5, 5, "m"}, {5000, 5, "km"}, {0.01, 1, "cm"}, {1000, 1, "km"}};
  for (const Case &c : cases) {
    double value = c.in;
    EXPECT_STREQ(ScaleNumber(&value), c.unit);
    EXPECT_NEAR(value, c.out, 1e-9);
  }
}

TEST(Numbers, SnapHalvesAwayFromZero) {
  double a = 0.37, b = -0.13, c = 0.125;
  Snap(&a, 0.25);
  Snap(&b, 0.25);
  Snap(&c, 0.25);
  EXPECT_DOUBLE_EQ(a, 0.25);
  EXPECT_DOUBLE_EQ(b, -0.25);
  EXPECT_DOUBLE_EQ(c, 0.25);
}

TEST(Numbers, PackedColours) {
  // Half of 255 is 127.5, cut to 127, and red is the low byte: 255 + 127 * 256 = 32767.
  const float orange[3] = {1.0f, 0.5f, 0.0f};
  EXPECT_EQ(PackRGB(orange), 32767u);
  float rgb[3];
  UnpackRGB(32767u | 0xFF000000u, rgb);
  EXPECT_FLOAT_EQ(rgb[0], 1.0f);
  EXPECT_FLOAT_EQ(rgb[1], 127 / 255.0f);
  EXPECT_FLOAT_EQ(rgb[2], 0.0f);
  const float black[3] = {0, 0, 0}, white[3] = {1, 1, 1};
  InterpolateRGB(black, white, 2.0f, rgb);
  EXPECT_FLOAT_EQ(rgb[0], 1.0f);
}
