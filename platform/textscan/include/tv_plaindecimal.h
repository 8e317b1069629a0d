// The plain decimals of text formats, "[-]digits[.digits]", read exactly as
// strtod and strtof read them in the C locale, inline: a reader that takes
// millions of numbers spends most of its time here.
#pragma once

#include <cstdint>
#include <cstring>

namespace tvtext {

namespace exact {

// Powers of ten that a double holds exactly.
inline constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// m times ten to `power`, rounded once, when both factors are exact doubles
// (Clinger's fast path): false otherwise.
inline bool product(uint64_t m, long power, double* value) {
  if (m > (uint64_t(1) << 53) || power < -22 || power > 22) return false;
  *value = power < 0 ? double(m) / kPowers[-power] : double(m) * kPowers[power];
  return true;
}

// Whether float(d) is the float nearest the exact value that `d` is the one
// rounding of: false when `d` lies within one unit of its last place of a
// point halfway between two floats. (In the fast path's range a float is
// never subnormal nor infinite.)
inline bool roundsAsFloat(double d) {
  uint64_t bits;
  memcpy(&bits, &d, sizeof bits);
  // The 29 bits of a double's significand below a float's.
  const uint64_t below = bits & ((uint64_t(1) << 29) - 1), halfway = uint64_t(1) << 28;
  return below + 1 < halfway || below > halfway + 1;
}

// The plain decimal at `p` as the one rounding of its magnitude and its
// sign; false for any other text.
inline bool plainDecimal(const char* p, const char** end, double* magnitude, bool* negative) {
  *negative = *p == '-';
  if (*negative) ++p;
  const char* first = p;
  uint64_t m = 0;
  for (unsigned d; (d = unsigned(*p - '0')) <= 9; ++p) m = m * 10 + d;
  long digits = p - first, fraction = 0;
  if (*p == '.') {
    const char* point = ++p;
    for (unsigned d; (d = unsigned(*p - '0')) <= 9; ++p) m = m * 10 + d;
    fraction = p - point;
    digits += fraction;
  }
  // An exponent or a hexadecimal form goes on where this stops.
  char next = char(*p | 0x20);
  if (digits == 0 || digits > 19 || next == 'e' || next == 'x') return false;
  if (!product(m, -fraction, magnitude)) return false;
  *end = p;
  return true;
}

}  // namespace exact

// The plain decimal at `p`, "[-]digits[.digits]" of at most 19 digits and
// no exponent, that a double holds after one rounding: what scanDouble(p)
// gives, read in a fraction of its time. False, with nothing stored, for
// any other text (blanks first included), which scanDouble reads.
inline bool scanPlainDecimal(const char* p, const char** end, double* value) {
  double v;
  bool negative;
  const char* e;
  if (!exact::plainDecimal(p, &e, &v, &negative)) return false;
  *value = negative ? -v : v;
  *end = e;
  return true;
}

// The same for a float: what scanFloat(p) gives, or false (nothing stored)
// for other text and for the rare decimal whose double lies too near a
// point halfway between two floats to round again.
inline bool scanPlainDecimal(const char* p, const char** end, float* value) {
  double v;
  bool negative;
  const char* e;
  if (!exact::plainDecimal(p, &e, &v, &negative) || !exact::roundsAsFloat(v)) return false;
  *value = negative ? -float(v) : float(v);
  *end = e;
  return true;
}

}  // namespace tvtext
