// The two-line groups of a DXF drawing (a code line, then a value line),
// split straight from the text in one pass, without copying the value.
#pragma once

#include <cstddef>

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
const char* controlCharacter(const char* p, const char* limit);

// The common group at `at` (the text ends at `end`): a code line of
// spaces, an optional minus and one to nine digits (anything may follow
// them), then a value line; each ends in a newline within kLinePiece bytes
// of its start. Gives where the next line starts, or null (nothing stored)
// for any other pair of lines, which the reader's own rules read.
const char* splitPlainGroup(const char* at, const char* end, GroupLines* group);

}  // namespace tvtext
