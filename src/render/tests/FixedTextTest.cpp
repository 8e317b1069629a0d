// Numbers made by YqlFixedText are the text printf makes of them.
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "YqlFixedText.h"

namespace {

std::string fixed(float v) {
  char text[YqlFixedText::FIXED_MAX + 1];
  return std::string(text, YqlFixedText::appendFixed(text, v) - text);
}

std::string printed(const char* format, double v) {
  char text[128];
  snprintf(text, sizeof text, format, v);
  return text;
}

TEST(FixedText, FloatsReadAsPrintfWritesThem) {
  // Halves of the sixth decimal round to even (k/128 with k odd), negative
  // zero and what rounds to it keep the sign, large values, infinities.
  const float table[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.0078125f, 0.0234375f, -0.0078125f, 0.9999995f,
                         9.9999995f, 0.4999995f, 5e-7f, -5e-7f, 4e-7f, -1e-9f, 1e-30f, 123456.789f,
                         4503599.5f, 4503600.0f, 8.9e9f, 9.1e9f, 1e20f, -3.4028235e38f, 1.17549435e-38f,
                         INFINITY, -INFINITY, NAN};
  for (float v : table) EXPECT_EQ(fixed(v), printed("%f", v)) << printed("%a", v);
  // Floats of every exponent, both signs: a step through their bits.
  for (unsigned bits = 0; bits < 0x7f800000u; bits += 4099) {
    for (unsigned sign : {0u, 0x80000000u}) {
      unsigned pattern = bits | sign;
      float v;
      memcpy(&v, &pattern, sizeof v);
      ASSERT_EQ(fixed(v), printed("%f", v)) << printed("%a", v);
    }
  }
}

TEST(FixedText, WholeNumbersAndWords) {
  char text[64];
  for (int n : {0, 7, -7, 12, 1000000, INT_MAX, INT_MIN}) {
    char* end = YqlFixedText::appendInt(text, n);
    EXPECT_EQ(std::string(text, end - text), std::to_string(n));
  }
  char* end = YqlFixedText::appendText(YqlFixedText::appendText(text, "specpow "), "");
  EXPECT_EQ(std::string(text, end - text), "specpow ");
}

}  // namespace
