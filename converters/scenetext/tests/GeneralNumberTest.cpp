// Floats written as printf's "%g" writes them: every kind of float, and the
// ones whose rounding is decided by a half or by the last digits' carry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "GeneralNumber.h"

namespace {

std::string printed(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", (double)value);
  return text;
}

std::string written(float value) {
  char text[64];
  *writeGeneralNumber(text, value) = 0;
  return text;
}

TEST(GeneralNumber, RoundingHalvesCarriesAndBothFormsAreWrittenAsPrintfWritesThem) {
  const float cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 123456.5f, 123457.5f, 1234565.0f, 1234575.0f,
                         999999.5f, 9999995.0f, 999999.4f, 0.0001f, 0.00001f, 0.000123456f, 1e-5f,
                         99999.95f, 1e6f, 1e10f, 3.4028235e38f, 1.1754944e-38f, 1e-45f, -2.5e-3f,
                         0.1f, 1300.75f, 1e38f, INFINITY, -INFINITY, NAN};
  for (float value : cases) EXPECT_EQ(written(value), printed(value)) << std::hexfloat << value;
}

TEST(GeneralNumber, FloatsOfEveryExponentAreWrittenAsPrintfWritesThem) {
  std::mt19937 random(7);
  int wrong = 0;
  for (int i = 0; i < 1000000 && wrong < 10; i++) {
    uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // Every exponent, and numbers like a drawing's coordinates.
    for (float v : {value, std::round((float)(bits % 4000000) - 2000000.0f) / 1000.0f}) {
      std::string want = printed(v), got = written(v);
      if (got != want) {
        ADD_FAILURE() << std::hexfloat << v << ": " << got << " instead of " << want;
        wrong++;
      }
    }
  }
}

}  // namespace
