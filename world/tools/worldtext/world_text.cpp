#include "world_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool is_unsafe_in_name(unsigned char c) {
  return c <= ' ' || c == 0x7f || c == '{' || c == '}' || c == '"' || c == '\\';
}

}  // namespace

std::string wt_safe_name(const char* name) {
  std::string result(name ? name : "");
  for (char& c : result)
    if (is_unsafe_in_name(static_cast<unsigned char>(c))) c = '_';
  return result;
}

std::string wt_quoted(const char* text) {
  std::string result = "\"";
  for (const char* p = text ? text : ""; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"':
        result += "\\\"";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\t':
        result += "\\t";
        break;
      default:
        if (c < ' ' || c == 0x7f) {
          char octal[8];
          snprintf(octal, sizeof octal, "\\%03o", c);
          result += octal;
        } else {
          result += static_cast<char>(c);
        }
    }
  }
  return result + "\"";
}

namespace {

// value * 10^6 rounded half to even, through 128-bit integers.
__attribute__((noinline)) bool scaled_exactly(uint64_t bits, uint64_t* q) {
  int biased = int(bits >> 52 & 0x7ff);
  if (biased == 0x7ff) return false;  // inf, nan
  uint64_t m = bits & ((uint64_t(1) << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= uint64_t(1) << 52;
    e = biased - 1075;
  }
  if (e > 0) return false;  // 2^53 and above
  unsigned __int128 scaled = static_cast<unsigned __int128>(m) * 1000000u;  // below 2^73
  int shift = -e;
  if (shift >= 100) {
    *q = 0;  // below 2^-27 * 10^6 / 2^53: less than half a unit
    return true;
  }
  unsigned __int128 whole = scaled >> shift;
  unsigned __int128 rest = scaled - (whole << shift);
  unsigned __int128 half = shift > 0 ? static_cast<unsigned __int128>(1) << (shift - 1) : 0;
  if (shift > 0 && (rest > half || (rest == half && (whole & 1)))) ++whole;
  if (whole >> 64) return false;
  *q = uint64_t(whole);
  return true;
}

// The same for magnitudes below 4e9 in doubles: s = a * 10^6 rounded, off
// the exact product by at most half its last unit, s * 2^-53. Only when the
// fraction of s lies that close to one half does the rounding need that
// error, which fma gives exactly; the rounded sum keeps the sign of the
// exact one. The common case thus takes no branch that data decides.
uint64_t scaled_by_fma(double a) {
  if (a < 1e-7) return 0;
  double s = a * 1e6;
  uint64_t whole = uint64_t(s);  // the floor: s is positive and below 2^53
  // Exact whenever it is near enough to zero for the error to matter: then
  // either the fraction lies within [1/4, 3/4], or s is so large that the
  // fraction is a multiple of 1/4.
  double half_off = (s - double(whole)) - 0.5;
  if (std::fabs(half_off) > s * 0x1p-52) return whole + (half_off > 0);
  double d = half_off + std::fma(a, 1e6, -s);
  return whole + (d > 0 || (d == 0 && (whole & 1)) ? 1 : 0);
}

// "%f" of the common values without the general routine, rounded half to
// even on the exact binary value as printf rounds. False for values it
// leaves to the library.
bool format_fixed_exact(char* buffer, double value, size_t* length) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  double a = std::fabs(value);
  uint64_t q;
  if (a < 4e9)
    q = scaled_by_fma(a);
  else if (!scaled_exactly(bits, &q))
    return false;
  char* p = buffer;
  *p = '-';
  p += bits >> 63;
  uint64_t integer = q / 1000000, fraction = q % 1000000;
  if (integer < 10) {
    *p++ = char('0' + integer);
  } else {
    std::to_chars_result r = std::to_chars(p, p + 24, integer);
    p = r.ptr;
  }
  *p++ = '.';
  static const char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint32_t f = uint32_t(fraction);
  memcpy(p, pairs + 2 * (f / 10000), 2);
  memcpy(p + 2, pairs + 2 * (f / 100 % 100), 2);
  memcpy(p + 4, pairs + 2 * (f % 100), 2);
  p += 6;
  *p = '\0';
  *length = size_t(p - buffer);
  return true;
}

// The values that format_fixed_exact leaves, kept out of line so that the
// common path stays small.
__attribute__((noinline)) size_t format_fixed_by_library(char* buffer, double value) {
  std::to_chars_result r = std::to_chars(buffer, buffer + 329, value, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return static_cast<size_t>(snprintf(buffer, 330, "%f", value));
  *r.ptr = '\0';
  return static_cast<size_t>(r.ptr - buffer);
}

}  // namespace

size_t wt_format_fixed(char* buffer, double value) {
  size_t length;
  if (format_fixed_exact(buffer, value, &length)) return length;
  return format_fixed_by_library(buffer, value);
}

void wt_put_fixed(FILE* file, double value) {
  char buffer[336];
  size_t n = wt_format_fixed(buffer, value);
  fwrite(buffer, 1, n, file);
}
