// The two-line groups of a DXF drawing (a code line, then a value line),
// split straight from the text in one pass, without copying the value.
// Inline: a reader splits millions of groups, and a call for each was a
// fifth of its time.
#pragma once

#include <algorithm>
#include <cstddef>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tvtext {

// Readers take lines as a stream reads them into a buffer of 2048 bytes: a
// line, its newline included, of at most this many bytes.
constexpr size_t kLinePiece = 2047;

// A group as it stands in the text: its code, where the code's digits end,
// and the value line up to its first control character, [value, valueEnd).
struct GroupLines {
  int code;
  const char* codeEnd;
  const char* value;
  const char* valueEnd;
};

// The code line of a group at `at`, in a text that a NUL ends: spaces, an
// optional minus and one to nine digits, all before `limit`. Gives where
// the digits end (anything may follow them on the line), or null when the
// line starts otherwise or holds more digits.
inline const char* scanGroupCode(const char* at, const char* limit, int* code) {
  const char* p = at;
  while (*p == ' ') ++p;
  bool negative = *p == '-';
  if (negative) ++p;
  const char* digits = p;
  unsigned value = 0;  // wraps in a run too long to keep
  for (unsigned d; (d = unsigned(*p - '0')) <= 9; ++p) value = value * 10 + d;
  if (p == digits || p - digits > 9 || p > limit) return nullptr;
  *code = negative ? -int(value) : int(value);
  return p;
}

// The first character below a blank in [p, limit), or `limit`.
inline const char* controlCharacter(const char* p, const char* limit) {
#ifdef __SSE2__
  // A byte below 32 is one whose top three bits are clear.
  const __m128i top = _mm_set1_epi8(char(0xe0)), zero = _mm_setzero_si128();
  for (; limit - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top), zero)))
      return p + __builtin_ctz(unsigned(mask));
  }
#endif
  while (p < limit && static_cast<unsigned char>(*p) >= ' ') ++p;
  return p;
}

namespace grouplines {

// Where the line piece that starts at `from` ends at the latest.
inline const char* pieceLimit(const char* from, const char* end) {
  return from + std::min<size_t>(kLinePiece, size_t(end - from));
}

// The first newline in [p, limit), or null.
inline const char* newlineBefore(const char* p, const char* limit) {
  while (p < limit && *p != '\n') ++p;
  return p < limit ? p : nullptr;
}

}  // namespace grouplines

// The common group at `at` (the text ends at `end`): a code line of
// spaces, an optional minus and one to nine digits (anything may follow
// them), then a value line; each ends in a newline within kLinePiece bytes
// of its start. Gives where the next line starts, or null (nothing stored)
// for any other pair of lines, which the reader's own rules read.
inline const char* splitPlainGroup(const char* at, const char* end, GroupLines* group) {
  using grouplines::newlineBefore;
  using grouplines::pieceLimit;
  const char* limit = pieceLimit(at, end);
  int code;
  const char* p = scanGroupCode(at, limit, &code);
  if (!p) return nullptr;
  const char* codeEnd = p;
  const char* newline = newlineBefore(p, limit);
  if (!newline || newline + 1 >= end) return nullptr;
  const char* value = newline + 1;
  limit = pieceLimit(value, end);
  const char* valueEnd = controlCharacter(value, limit);
  newline = newlineBefore(valueEnd, limit);
  if (!newline) return nullptr;
  group->code = code;
  group->codeEnd = codeEnd;
  group->value = value;
  group->valueEnd = valueEnd;
  return newline + 1;
}

}  // namespace tvtext
