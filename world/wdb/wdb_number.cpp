#include "wdb_number.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// |v| x 10^6 rounded to an integer, ties to even, exactly as "%f" rounds;
// false when the float is too large for 64 bits (or not finite).
bool scaled_magnitude(float v, uint64_t& q) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  int exponent_field = static_cast<int>((bits >> 23) & 0xFF);
  if (exponent_field == 0xFF) return false;
  uint64_t mantissa = bits & 0x7FFFFF;
  int shift = exponent_field == 0 ? -149 : exponent_field - 150;
  if (exponent_field != 0) mantissa |= 0x800000;
  uint64_t n = mantissa * 1000000u;  // below 2^44
  if (shift >= 0) {
    if (shift > 19) return false;
    q = n << shift;
    return true;
  }
  int k = -shift;
  if (k >= 63) {
    q = 0;
    return true;
  }
  q = n >> k;
  uint64_t rest = n & ((uint64_t{1} << k) - 1), half = uint64_t{1} << (k - 1);
  if (rest > half || (rest == half && (q & 1))) ++q;
  return true;
}

const double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

const float FLOAT_POWERS_OF_TEN[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The six decimals that "%f" writes, read as one word of eight bytes (the
// text is padded): true, with their value, when text holds six digits and
// then a character that is not a digit.
bool six_digits(const char* text, uint64_t& value) {
  uint64_t x;
  memcpy(&x, text, sizeof x);  // the first character in the lowest byte
  uint64_t d = x - 0x3030303030303030u;
  // A byte's top bit is set when it is not a digit; borrows and carries
  // spoil only the bytes after one that is not.
  uint64_t not_digit = (d | (d + 0x7676767676767676u)) & 0x0080808080808080u;
  if (not_digit != 0x0080000000000000u) return false;
  // The digits moved to the top six bytes, then summed in pairs, fours, eights.
  uint64_t v = (d << 16) & 0x0F0F0F0F0F0F0F0Fu;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  value = (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
  return true;
}

// Plain decimals (digits, a point, digits; no exponent) of up to 19 digits
// whose value without the point is below 2^53. Up to 2^24 over a power of
// ten up to 10^10 both are exact floats, and one float division rounds
// their quotient as the C library does. Otherwise the quotient of two exact
// doubles is rounded once, and rounding it again to a float is exact unless
// it lies on a float midpoint, which is left to the general reader.
bool read_plain_decimal(const char* digits, float& value, const char*& end) {
  uint64_t m = 0;
  const char* p = digits;
  for (; static_cast<unsigned char>(*p - '0') < 10; ++p) m = m * 10 + static_cast<uint64_t>(*p - '0');
  int integer_digits = static_cast<int>(p - digits), fraction_digits = 0;
  if (*p == '.') {
    const char* fraction = ++p;
    uint64_t six;
    if (six_digits(p, six)) {
      m = m * 1000000 + six;
      p += 6;
      fraction_digits = 6;
    } else {
      for (; static_cast<unsigned char>(*p - '0') < 10; ++p) m = m * 10 + static_cast<uint64_t>(*p - '0');
      fraction_digits = static_cast<int>(p - fraction);
    }
  }
  int count = integer_digits + fraction_digits;
  // Beyond 19 digits the sum may have wrapped around.
  if (count == 0 || count > 19 || m >= (uint64_t{1} << 53) || *p == 'e' || *p == 'E') return false;
  if (m <= (uint64_t{1} << 24) && fraction_digits <= 10) {
    value = static_cast<float>(m) / FLOAT_POWERS_OF_TEN[fraction_digits];
    end = p;
    return true;
  }
  double d = static_cast<double>(m) / POWERS_OF_TEN[fraction_digits];
  if (d != 0) {
    uint64_t bits;
    memcpy(&bits, &d, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (exponent < -126 || exponent > 127) return false;
    if ((bits & ((uint64_t{1} << 29) - 1)) == (uint64_t{1} << 28)) return false;
  }
  value = static_cast<float>(d);
  end = p;
  return true;
}

}  // namespace

int wdb_format_fixed(char* out, double v) {
  float f = static_cast<float>(v);
  uint64_t q;
  if (static_cast<double>(f) == v && scaled_magnitude(f, q)) {
    char* at = out;
    if (std::signbit(f)) *at++ = '-';
    std::to_chars_result r = std::to_chars(at, out + WDB_FIXED_SIZE, q / 1000000u);
    at = r.ptr;
    *at++ = '.';
    uint64_t fraction = q % 1000000u;
    for (int i = 5; i >= 0; --i) {
      at[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    at += 6;
    *at = '\0';
    return static_cast<int>(at - out);
  }
  std::to_chars_result r = std::to_chars(out, out + WDB_FIXED_SIZE - 1, v, std::chars_format::fixed, 6);
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - out);
}

const char* wdb_parse_float(const char* text, float& value) {
  const char* digits = text;
  bool negative = false;
  if (*digits == '+' || *digits == '-') {
    negative = *digits == '-';
    ++digits;
    if (*digits == '+' || *digits == '-') return text;
  }
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    // Hexadecimal numbers are rare enough for the C library.
    char* end = nullptr;
    float v = strtof(text, &end);
    if (end != text) value = v;
    return end;
  }
  float v;
  const char* end;
  if (read_plain_decimal(digits, v, end)) {
    value = negative ? -v : v;
    return end;
  }
  const char* last = digits;
  while (*last != '\0' && *last != ' ' && *last != '\t') ++last;
  std::from_chars_result r = std::from_chars(digits, last, v, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return text;
  if (r.ec == std::errc::result_out_of_range) {
    char* end = nullptr;
    v = strtof(digits, &end);  // the infinity or zero that "%f" gives
  }
  value = negative ? -v : v;
  return r.ptr;
}
