#include "YqlFixedText.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace YqlFixedText {

namespace {

// "00" to "99".
struct DigitPairs {
  char text[200];
  DigitPairs() {
    for (int i = 0; i < 100; i++) text[2 * i] = char('0' + i / 10), text[2 * i + 1] = char('0' + i % 10);
  }
};
const DigitPairs pairs;

char* appendUnsigned(char* at, unsigned long long n) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = char('0' + n % 10);
    n /= 10;
  } while (n);
  while (count) *at++ = digits[--count];
  return at;
}

}  // namespace

// A float times 10^6 is exact in a double (24 bits times 20). Below 2^52,
// adding and taking away 2^52 rounds it to a whole number in the current
// rounding mode, half to even by default, as printf rounds; from 2^52 on it
// is whole already. Beyond 2^53 (floats of ten digits and more) printf
// itself writes it.
char* appendFixed(char* at, float v) {
  const double TWO_52 = 4503599627370496.0;
  double y = fabs((double)v) * 1e6;
  if (!(y < 2 * TWO_52)) return at + sprintf(at, "%f", v);
  *at = '-';
  at += signbit(v) != 0;
  double rounded = y < TWO_52 ? (y + TWO_52) - TWO_52 : y;
  unsigned long long r = (unsigned long long)rounded;
  unsigned long long whole = r / 1000000;
  unsigned decimals = (unsigned)(r % 1000000);
  if (whole < 100) {
    // One or two digits without a branch on which (the second of one is
    // written over by the point).
    const int two = whole >= 10;
    memcpy(at, pairs.text + 2 * whole + 1 - two, 2);
    at += 1 + two;
  } else {
    at = appendUnsigned(at, whole);
  }
  *at++ = '.';
  memcpy(at, pairs.text + 2 * (decimals / 10000), 2);
  memcpy(at + 2, pairs.text + 2 * (decimals / 100 % 100), 2);
  memcpy(at + 4, pairs.text + 2 * (decimals % 100), 2);
  return at + 6;
}

char* appendInt(char* at, int n) {
  if (n < 0) {
    *at++ = '-';
    return appendUnsigned(at, 0ULL - (unsigned long long)(long long)n);
  }
  return appendUnsigned(at, (unsigned long long)n);
}

char* appendText(char* at, const char* text) {
  size_t length = strlen(text);
  memcpy(at, text, length);
  return at + length;
}

}  // namespace YqlFixedText
