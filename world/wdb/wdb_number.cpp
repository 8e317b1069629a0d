#include "wdb_number.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

int wdb_format_fixed(char* out, double v) {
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
