#include "GeneralNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// 10^k for k from -60 to 60, each within half a unit in its last place.
struct PowersOfTen {
  double value[121];
  PowersOfTen() {
    for (int k = -60; k <= 60; k++) {
      char text[8];
      std::snprintf(text, sizeof text, "1e%d", k);
      value[k + 60] = std::strtod(text, nullptr);
    }
  }
  double operator()(int k) const { return value[k + 60]; }
};

const PowersOfTen& powersOfTen() {
  static const PowersOfTen table;
  return table;
}

char* exact(char* out, float value) {
  return std::to_chars(out, out + 16, (double)value, std::chars_format::general, 6).ptr;
}

}  // namespace

char* writeGeneralNumber(char* out, float value) {
  // Whole numbers below a million are their digits.
  if (value == std::floor(value) && std::fabs(value) < 1e6f) {
    if (value == 0 && std::signbit(value)) *out++ = '-';
    return std::to_chars(out, out + 16, (long)value).ptr;
  }
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = int(bits >> 23 & 0xff);
  // Zero, subnormals, infinities and NaN go the exact way.
  if (biased == 0 || biased == 0xff) return exact(out, value);
  const PowersOfTen& ten = powersOfTen();
  const double a = std::fabs((double)value);
  // The decimal exponent of the first digit: estimated from the binary
  // one (floor of its product with log10(2)), then made exact.
  int exponent = ((biased - 127) * 78913) >> 18;
  double scaled = a * ten(5 - exponent);
  if (scaled >= 1e6) scaled = a * ten(5 - ++exponent);
  else if (scaled < 1e5) scaled = a * ten(5 - --exponent);
  // The six digits, rounded to nearest. `scaled` is off by a unit in its
  // last place or two: where that could decide the rounding (a half,
  // exactly or nearly), the exact conversion decides.
  double whole = std::floor(scaled), fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-6 || whole < 1e5 || whole >= 1e6) return exact(out, value);
  uint32_t digits = uint32_t(whole) + (fraction > 0.5);
  if (digits == 1000000) digits = 100000, exponent++;
  char d[6];
  for (int i = 5; i >= 0; i--) d[i] = char('0' + digits % 10), digits /= 10;
  int kept = 6;
  while (kept > 1 && d[kept - 1] == '0') kept--;
  if (bits >> 31) *out++ = '-';
  if (exponent < -4 || exponent >= 6) {
    *out++ = d[0];
    if (kept > 1) {
      *out++ = '.';
      for (int i = 1; i < kept; i++) *out++ = d[i];
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    int e = exponent < 0 ? -exponent : exponent;
    *out++ = char('0' + e / 10);
    *out++ = char('0' + e % 10);
    return out;
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; i--) *out++ = '0';
    for (int i = 0; i < kept; i++) *out++ = d[i];
    return out;
  }
  for (int i = 0; i <= exponent; i++) *out++ = d[i];
  if (kept > exponent + 1) {
    *out++ = '.';
    for (int i = exponent + 1; i < kept; i++) *out++ = d[i];
  }
  return out;
}
