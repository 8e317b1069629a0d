// The lines of a common ASCII group, read straight from the drawing's text:
// the group reader's quick path, and the entity reader's, which stores a
// group's value in its field without going through DxfDrawing::group.
// Each gives null, having moved nowhere, for a line that the group reader's
// full rules must read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "DxfDrawing.h"
#include "tv_grouplines.h"
#include "tv_plaindecimal.h"

namespace dxfplain {

// The plain code line at the drawing's position (spaces, an optional minus
// and digits, then its newline within a line piece): its code, and where the
// value line starts.
inline const char* codeLine(const DxfDrawing* drawing, int* code) {
  const char* line = drawing->text.begin() + drawing->position;
  const char* limit = line + std::min(tvtext::kLinePiece, size_t(drawing->text.end() - line));
  const char* p = tvtext::scanGroupCode(line, limit, code);
  return p && p != limit && *p == '\n' ? p + 1 : nullptr;
}

// Blanks before a number: spaces only, as a control character leaves the
// line to the line readers.
inline const char* afterSpaces(const char* p) {
  while (*p == ' ') p++;
  return (unsigned char)*p < ' ' ? nullptr : p;
}

// A value line holding a plain decimal ("[-]digits[.digits]" after spaces):
// its value and where the next line starts.
inline const char* plainDecimalLine(const char* value, double* v) {
  const char* start = afterSpaces(value);
  if (!start) return nullptr;
  const char* end;
  if (!tvtext::scanPlainDecimal(start, &end, v) || *end != '\n' || end - value >= 2047) return nullptr;
  return end + 1;
}

#ifdef __SSE2__
// The number that the n digits at p (at most eight, with eight bytes
// readable) write: the digits are moved to the top of a word, whose bytes
// below are zeros that lead, and combined in pairs, fours and eights.
inline uint64_t eightDigits(const char* p, unsigned n) {
  if (n == 0) return 0;
  uint64_t chunk;
  std::memcpy(&chunk, p, 8);
  chunk <<= 8 * (8 - n);
  chunk = (chunk & 0x0F0F0F0F0F0F0F0Full) * 2561 >> 8;
  chunk = (chunk & 0x00FF00FF00FF00FFull) * 6553601 >> 16;
  return uint32_t((chunk & 0x0000FFFF0000FFFFull) * 42949672960001ull >> 32);
}
#endif

// plainDecimalLine for the common value line, "[-]digits[.digits]" with at
// most eight digits on either side and nothing before it, without a branch
// for each digit: the digits are found in one 16-byte compare.
inline const char* shortDecimalLine(const DxfDrawing* drawing, const char* value, double* v) {
#ifdef __SSE2__
  if (drawing->text.end() - value < 32) return nullptr;
  bool negative = *value == '-';
  const char* p = value + negative;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i offsets = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const unsigned digits =
      unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets)));
  const unsigned whole = unsigned(__builtin_ctz(~digits));
  if (whole > 8) return nullptr;
  uint64_t m = eightDigits(p, whole);
  unsigned fraction = 0;
  p += whole;
  if (*p == '.') {
    unsigned digitsAfter = unsigned(__builtin_ctz(~(digits >> (whole + 1))));
    if (digitsAfter > 8 || whole + digitsAfter == 0) return nullptr;
    // A fraction of zeros leaves the whole number, which a double holds
    // exactly: the quotient that a division would round is that number.
    if (uint64_t part = eightDigits(p + 1, digitsAfter)) {
      m = m * uint64_t(tvtext::exact::kPowers[digitsAfter]) + part;
      fraction = digitsAfter;
    }
    p += 1 + digitsAfter;
  } else if (whole == 0) {
    return nullptr;
  }
  double magnitude;
  if (*p != '\n' || !tvtext::exact::product(m, -long(fraction), &magnitude)) return nullptr;
  *v = negative ? -magnitude : magnitude;
  return p + 1;
#else
  (void)drawing, (void)value, (void)v;
  return nullptr;
#endif
}

// A value line of printable characters without carets, which a text group
// takes as it stands: where its text ends (at its newline).
inline const char* verbatimTextLine(const DxfDrawing* drawing, const char* value) {
  const char* limit = value + std::min<size_t>(2045, size_t(drawing->text.end() - value));
  const char* end = tvtext::controlCharacter(value, limit);
  if (end == limit || *end != '\n' || std::memchr(value, '^', size_t(end - value))) return nullptr;
  return end;
}

// Moves the drawing to the line that starts at `next`.
inline void moveTo(DxfDrawing* drawing, const char* next) {
  drawing->position = size_t(next - drawing->text.begin());
}

}  // namespace dxfplain
