#include "tv_grouplines.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tvtext {

namespace {

// Where the line piece that starts at `from` ends at the latest.
const char* pieceLimit(const char* from, const char* end) {
  return from + std::min<size_t>(kLinePiece, size_t(end - from));
}

// The first newline in [p, limit), or null.
const char* newlineBefore(const char* p, const char* limit) {
  while (p < limit && *p != '\n') ++p;
  return p < limit ? p : nullptr;
}

}  // namespace

const char* controlCharacter(const char* p, const char* limit) {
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

const char* splitPlainGroup(const char* at, const char* end, GroupLines* group) {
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
