/*
 * Checks the spelling of a whole word before it becomes a number, and leaves the caller's value
 * untouched on failure. Decimal floats go through is_decimal and then the C library, while
 * hexadecimal words take the integer path in both functions.
 */
#include "QvNumbers.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_value(char c, int base) {
  // 99 is above both letter and digit values of every base used, so a character that is no digit
  // gives -1, as does '8' in octal.
  int v = is_digit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
  return v < base ? v : -1;
}

// Whether the whole word is a decimal number in VRML's notation.
bool is_decimal(const std::string& w) {
  size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  size_t digits = 0;
  while (i < w.size() && is_digit(w[i])) ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && is_digit(w[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < w.size() && is_digit(w[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == w.size();
}

bool is_hexadecimal(const std::string& w) {
  size_t i = (!w.empty() && (w[0] == '+' || w[0] == '-')) ? 1 : 0;
  return w.size() > i + 2 && w[i] == '0' && (w[i + 1] == 'x' || w[i + 1] == 'X');
}

locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

bool qv_parse_integer(const std::string& word, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  int base = 10;
  if (is_hexadecimal(word)) {
    base = 16;
    i += 2;
  } else if (i + 1 < word.size() && word[i] == '0') {
    // A leading 0 means octal, so "017" is 15 and "08" fails, while a lone "0" stays decimal.
    // qv_parse_float reads "017" as 17.
    base = 8;
  }
  if (i == word.size()) return false;
  int64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    int d = digit_value(word[i], base);
    if (d < 0) return false;
    magnitude = magnitude * base + d;
    // Tested after each digit, so magnitude stays far below the int64_t limit however long the
    // word is.
    if (magnitude > 0xFFFFFFFFLL) return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool qv_parse_float(const std::string& word, float& value) {
  if (is_hexadecimal(word)) {
    int64_t n;
    if (!qv_parse_integer(word, n)) return false;
    value = static_cast<float>(n);
    return true;
  }
  // strtof alone would also take "inf", "nan" or a number with other text after it.
  if (!is_decimal(word)) return false;
  float v = strtof_l(word.c_str(), nullptr, c_locale());
  if (std::isinf(v)) return false;
  value = v;
  return true;
}
