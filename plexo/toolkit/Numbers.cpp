/*
 * Rounds and formats numbers, picks a length unit and converts colours; the functions share no
 * state except ScaleIndex, which records the last unit chosen.
 */
#include "toolkit/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int ScaleIndex = 1;
const double ScaleScales[4] = {1000.0, 1.0, 0.01, 0.001};
const char *const ScaleStrings[4] = {"km", "m", "cm", "mm"};

// With step 5, 7 becomes 5 and -7.5 becomes -10. step must not be 0.
void Snap(double *value, double step) {
  if (*value > 0)
    *value = std::trunc((*value + step / 2) / step) * step;
  else
    *value = std::trunc((*value - step / 2) / step) * step;
}

double RoundToNSF(double value, int figures) {
  // Zero has no logarithm, so it returns early.
  if (value == 0.0) return 0.0;
  double a = std::fabs(value);
  int exponent = static_cast<int>(std::log10(a));
  // For 1234 and 2 figures, p is 100 and the result 1200.
  double p = std::pow(10.0, exponent - figures + 1);
  double result = std::trunc(a / p + 0.5) * p;
  return value < 0 ? -result : result;
}

const char *PrintNoDecimals(double value, int decimals) {
  static char buffer[512];
  snprintf(buffer, sizeof(buffer), "%.*f", decimals, value);
  // Without this test, 100 would lose its zeros. The next call overwrites the buffer.
  if (strchr(buffer, '.')) {
    size_t length = strlen(buffer);
    while (length > 1 && buffer[length - 1] == '0') buffer[--length] = '\0';
    if (length > 1 && buffer[length - 1] == '.') buffer[--length] = '\0';
  }
  return buffer;
}

const char *ScaleNumber(double *value) {
  // 0.25 gives index 2, so it becomes 25 with "cm".
  int index = *value < 0.01 ? 3 : *value < 1.0 ? 2 : *value < 1000.0 ? 1 : 0;
  ScaleIndex = index;
  *value = *value / ScaleScales[index];
  return ScaleStrings[index];
}

void UnpackRGB(unsigned packed, float rgb[3]) {
  rgb[0] = (packed & 255) / 255.0f;
  rgb[1] = ((packed >> 8) & 255) / 255.0f;
  rgb[2] = ((packed >> 16) & 255) / 255.0f;
}

// Components must lie in 0 to 1: a larger red would carry into green.
unsigned PackRGB(const float rgb[3]) {
  int red = static_cast<int>(rgb[0] * 255.0), green = static_cast<int>(rgb[1] * 255.0),
      blue = static_cast<int>(rgb[2] * 255.0);
  return static_cast<unsigned>(red + green * 256 + blue * 65536);
}

void InterpolateRGB(const float from[3], const float to[3], float t, float out[3]) {
  for (int i = 0; i < 3; i++) {
    float value = from[i] + (to[i] - from[i]) * t;
    out[i] = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  }
}
