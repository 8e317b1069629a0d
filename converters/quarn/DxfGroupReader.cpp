// Reads one group (a code and its value) from an ASCII or binary DXF file.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DxfDrawing.h"
#include "DxfPlainGroup.h"
#include "tv_grouplines.h"

namespace {

enum class ValueKind { Text, Chunk, Real, Int16, Int32, Int64, Bool, Comment, Bad };

// The value kind of a group code. Release 12 uses the text, real, 16-bit and
// comment classes; later releases add the others, which are read so that
// their drawings can be converted too.
constexpr ValueKind kindOfCode(int code) {
  if ((code >= 0 && code <= 9) || (code >= 100 && code <= 109) || (code >= 300 && code <= 309) ||
      (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || (code >= 410 && code <= 419) ||
      (code >= 430 && code <= 439) || (code >= 470 && code <= 481) || (code >= 1000 && code <= 1009 && code != 1004))
    return ValueKind::Text;
  if (code == 1004 || (code >= 310 && code <= 319)) return ValueKind::Chunk;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueKind::Real;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || code == 1070)
    return ValueKind::Int16;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || code == 1071)
    return ValueKind::Int32;
  if (code >= 160 && code <= 169) return ValueKind::Int64;
  if (code >= 290 && code <= 299) return ValueKind::Bool;
  if (code == 999) return ValueKind::Comment;
  return ValueKind::Bad;
}

// toupper in the C locale.
char upperCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// kindOfCode, looked up: the codes in use end at 1071.
struct KindTable {
  ValueKind kind[1072] = {};
  constexpr KindTable() {
    for (int c = 0; c < 1072; c++) kind[c] = kindOfCode(c);
  }
};
constexpr KindTable kindTable;

ValueKind kindOf(int code) { return code >= 0 && code < 1072 ? kindTable.kind[code] : ValueKind::Bad; }

// The next byte of the drawing, or EOF.
int getByte(DxfDrawing* drawing) {
  if (drawing->position >= drawing->text.size()) return EOF;
  return (unsigned char)drawing->text.begin()[drawing->position++];
}

// `count` bytes; false (with the rest of the file consumed) when fewer are left.
bool readBytes(DxfDrawing* drawing, void* destination, size_t count) {
  size_t left = drawing->text.size() - std::min(drawing->position, drawing->text.size());
  if (left < count) {
    drawing->position = drawing->text.size();
    return false;
  }
  std::memcpy(destination, drawing->text.begin() + drawing->position, count);
  drawing->position += count;
  return true;
}

// One text line of at most 2047 characters (a longer line comes in pieces),
// without carriage returns and ending at a NUL byte.
bool readLine(DxfDrawing* drawing, char* line) {
  size_t size = drawing->text.size();
  if (drawing->position >= size) return false;
  const char* p = drawing->text.begin() + drawing->position;
  size_t most = std::min<size_t>(2047, size - drawing->position);
  const void* newline = std::memchr(p, '\n', most);
  size_t n = newline ? size_t((const char*)newline - p) + 1 : most;
  drawing->position += n;
  char* out = line;
  for (size_t i = 0; i < n && p[i]; i++)
    if (p[i] != '\r') *out++ = p[i];
  *out = 0;
  return true;
}

// Copies a text value, turning caret pairs into control characters.
bool decodeText(DxfGroup& group, const char* line, bool upper) {
  size_t n = 0;
  for (const char* p = line; *p && *p != '\n'; p++) {
    char c = *p;
    if (c == '^') {
      char next = p[1];
      if (next == 0 || next == '\n') return false;
      c = next == ' ' ? '^' : (char)(next - 64);
      p++;
    }
    group.text[n++] = upper ? upperCase(c) : c;
  }
  group.text[n] = 0;
  return true;
}

// Whole-line number conversions, as "%ld" and "%le" would read them: white
// space, a sign and digits; a value out of range is no number. `end` bounds
// the digits.
bool parseLong(const char* line, const char* end, long long* value) {
  const char* p = line;
  while (p < end && tvtext::isSpace(*p)) p++;
  if (p + 1 < end && *p == '+' && p[1] >= '0' && p[1] <= '9') p++;
  std::from_chars_result r = std::from_chars(p, end, *value);
  if (r.ec == std::errc::invalid_argument) *value = 0;
  return r.ec == std::errc();
}

bool parseLong(const char* line, long long* value) { return parseLong(line, line + std::strlen(line), value); }

// A drawing has no use for infinities or NaNs: they are malformed numbers.
bool parseDouble(const char* line, double* value) {
  const char* end;
  *value = tvtext::scanDouble(line, &end);
  return end != line && std::isfinite(*value);
}

// The common line, straight from the drawing's text: blanks other than line
// ends, then a number that the line's '\n' follows, within the 2047
// characters of a line. Null for any other line, which readLine() reads
// (carriage returns, NUL bytes, text after the number, no number).
const char* numberStart(const DxfDrawing* drawing) {
  const char* p = drawing->text.begin() + drawing->position;
  while (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f') p++;
  return *p == '\r' || *p == '\n' || *p == 0 ? nullptr : p;
}

// Moves past the line when the number ended at its '\n'.
bool endsLine(DxfDrawing* drawing, const char* end) {
  const char* line = drawing->text.begin() + drawing->position;
  if (*end != '\n' || end - line >= 2047) return false;
  drawing->position = size_t(end + 1 - drawing->text.begin());
  return true;
}

bool readLongInPlace(DxfDrawing* drawing, long long* value) {
  const char* p = numberStart(drawing);
  if (!p) return false;
  bool negative = *p == '-';
  if ((*p == '+' || *p == '-') && p[1] >= '0' && p[1] <= '9') p++;
  // Eighteen digits cannot overflow; longer numbers take the checked path.
  const char* first = p;
  long long v = 0;
  for (unsigned digit; (digit = unsigned(*p - '0')) <= 9 && p - first < 18; p++) v = v * 10 + digit;
  if (p == first || !endsLine(drawing, p)) return false;
  *value = negative ? -v : v;
  return true;
}

bool readDoubleInPlace(DxfDrawing* drawing, double* value) {
  const char* p = numberStart(drawing);
  if (!p) return false;
  const char* end;
  *value = tvtext::scanDouble(p, &end);
  return end != p && endsLine(drawing, end);
}

// A text line without carriage returns or NUL bytes, decoded straight into
// the group; false (having moved nowhere) for any other line.
bool readTextInPlace(DxfDrawing* drawing, bool upper, bool* decoded) {
  const char* line = drawing->text.begin() + drawing->position;
  const char* p = line;
  char* out = drawing->group.text;
  for (;; p++) {
    char c = *p;
    if (c == '\n') break;
    if (c == '\r' || c == 0 || p - line >= 2046) return false;
    if (c == '^') {
      char next = p[1];
      if (next == '\r' || next == 0) return false;
      if (next == '\n') {
        // A caret that ends the line spoils the value.
        if (p + 1 - line >= 2047) return false;
        drawing->position = size_t(p + 2 - drawing->text.begin());
        *decoded = false;
        return true;
      }
      c = next == ' ' ? '^' : (char)(next - 64);
      p++;
    }
    *out++ = upper ? upperCase(c) : c;
  }
  *out = 0;
  drawing->position = size_t(p + 1 - drawing->text.begin());
  *decoded = true;
  return true;
}

bool readAsciiValue(DxfDrawing* drawing, ValueKind kind) {
  DxfGroup& group = drawing->group;
  switch (kind) {
    case ValueKind::Text:
    case ValueKind::Chunk: {
      bool decoded;
      if (readTextInPlace(drawing, group.code == 0, &decoded)) return decoded;
      break;
    }
    case ValueKind::Real:
      if (readDoubleInPlace(drawing, &group.real)) return std::isfinite(group.real);
      break;
    default:
      break;
  }
  char line[2048];
  long long v;
  switch (kind) {
    case ValueKind::Text:
    case ValueKind::Chunk:
      return readLine(drawing, line) && decodeText(drawing->group, line, group.code == 0);
    case ValueKind::Real:
      return readLine(drawing, line) && parseDouble(line, &group.real);
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Bool:
      if (!readLongInPlace(drawing, &v) && !(readLine(drawing, line) && parseLong(line, &v))) return false;
      if (kind == ValueKind::Int16 || kind == ValueKind::Bool) {
        if (v < INT_MIN || v > INT_MAX) return false;
        group.integer = (int)v;
      } else {
        group.longInteger = (long)v;
        group.integer = (int)v;
      }
      return true;
    default:
      return false;
  }
}

bool readBinaryValue(DxfDrawing* drawing, ValueKind kind) {
  DxfGroup& group = drawing->group;
  switch (kind) {
    case ValueKind::Text: {
      for (size_t n = 0; n < sizeof group.text; n++) {
        int c = getByte(drawing);
        if (c == EOF) return false;
        group.text[n] = (char)c;
        if (c == 0) return true;
      }
      return false;  // no NUL within 2047 characters
    }
    case ValueKind::Chunk: {
      int length = getByte(drawing);
      if (length == EOF || length >= 128) return false;
      group.text[0] = (char)length;
      if (!readBytes(drawing, group.text + 1, length)) return false;
      group.text[length + 1] = 0;
      return true;
    }
    case ValueKind::Real:
      return xb_rreal(drawing, &group.real) == 1 && std::isfinite(group.real);
    case ValueKind::Int16: {
      short v;
      if (xb_rshort(drawing, &v) != 1) return false;
      group.integer = v;
      return true;
    }
    case ValueKind::Int32:
      if (xb_rlong(drawing, &group.longInteger) != 1) return false;
      group.integer = (int)group.longInteger;
      return true;
    case ValueKind::Int64: {
      unsigned char b[8];
      if (!readBytes(drawing, b, 8)) return false;
      long long v = 0;
      for (int i = 7; i >= 0; i--) v = (v << 8) | b[i];
      group.longInteger = (long)v;
      group.integer = (int)v;
      return true;
    }
    case ValueKind::Bool: {
      int c = getByte(drawing);
      if (c == EOF) return false;
      group.integer = c;
      return true;
    }
    default:
      return false;
  }
}

bool readCode(DxfDrawing* drawing) {
  DxfGroup& group = drawing->group;
  if (drawing->binary) {
    if (drawing->wideCodes) {
      short code;
      if (xb_rshort(drawing, &code) != 1) return false;
      group.code = code;
      return true;
    }
    int c = getByte(drawing);
    if (c == EOF) return false;
    if (c == 255) {
      short code;
      if (xb_rshort(drawing, &code) != 1) return false;
      c = code;
    }
    group.code = c;
    return true;
  }
  char line[2048];
  long long code;
  if (!readLongInPlace(drawing, &code) && !(readLine(drawing, line) && parseLong(line, &code))) return false;
  if (code < INT_MIN || code > INT_MAX) return false;
  group.code = (int)code;
  return true;
}


// The common group of an ASCII drawing in one pass over its two lines, as
// the line readers would read it: a code line of spaces, an optional minus
// and digits; a value line without control characters, its number or text
// decoded in place. -1, having changed nothing the line readers rely on,
// for any other group; else what ingroup gives, the drawing's position
// where the line readers leave it.
int readPlainGroup(DxfDrawing* drawing) {
  int code;
  const char* value = dxfplain::codeLine(drawing, &code);
  if (!value) return -1;
  const char* p;
  DxfGroup& group = drawing->group;
  ValueKind kind = kindOf(code);
  switch (kind) {
    case ValueKind::Text:
    case ValueKind::Chunk: {
      bool upper = code == 0, spoiled = false;
      char* out = group.text;
      for (p = value; *p != '\n'; p++) {
        char c = *p;
        if ((unsigned char)c < ' ' || p + 1 - value >= 2046) return -1;
        if (c == '^') {
          char next = p[1];
          if (next == '\n') {
            // A caret that ends the line spoils the value.
            spoiled = true;
            p++;
            break;
          }
          if ((unsigned char)next < ' ') return -1;
          c = next == ' ' ? '^' : (char)(next - 64);
          p++;
        }
        *out++ = upper ? upperCase(c) : c;
      }
      *out = 0;
      group.code = code;
      drawing->position = size_t(p + 1 - drawing->text.begin());
      return spoiled ? 0 : 1;
    }
    case ValueKind::Real: {
      const char* start = dxfplain::afterSpaces(value);
      if (!start) return -1;
      double v;
      if (!tvtext::scanPlainDecimal(start, &p, &v)) v = tvtext::scanDouble(start, &p);
      if (p == start || *p != '\n' || p - value >= 2047) return -1;
      group.code = code;
      group.real = v;
      drawing->position = size_t(p + 1 - drawing->text.begin());
      return std::isfinite(v) ? 1 : 0;
    }
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Bool: {
      p = dxfplain::afterSpaces(value);
      if (!p) return -1;
      bool negative = *p == '-';
      if ((*p == '+' || *p == '-') && p[1] >= '0' && p[1] <= '9') p++;
      // Eighteen digits cannot overflow; longer numbers take the checked path.
      const char* first = p;
      long long v = 0;
      for (unsigned digit; (digit = unsigned(*p - '0')) <= 9 && p - first < 18; p++) v = v * 10 + digit;
      if (p == first || *p != '\n' || p - value >= 2047) return -1;
      if (negative) v = -v;
      group.code = code;
      drawing->position = size_t(p + 1 - drawing->text.begin());
      if (kind == ValueKind::Int16 || kind == ValueKind::Bool) {
        if (v < INT_MIN || v > INT_MAX) return 0;
        group.integer = (int)v;
      } else {
        group.longInteger = (long)v;
        group.integer = (int)v;
      }
      return 1;
    }
    default:
      return -1;
  }
}

}  // namespace

int ingroup(DxfDrawing* drawing) {
  DxfGroup& group = drawing->group;
  for (;;) {
    if (!drawing->binary) {
      int plain = readPlainGroup(drawing);
      if (plain == 0 || plain == 1) return plain;
    }
    if (!readCode(drawing)) return 0;
    ValueKind kind = kindOf(group.code);
    if (kind == ValueKind::Bad) return 0;
    if (drawing->binary) {
      if (kind == ValueKind::Comment) return 0;
      return readBinaryValue(drawing, kind) ? 1 : 0;
    }
    if (kind == ValueKind::Comment) {
      char line[2048];
      if (!readLine(drawing, line)) return 0;
      continue;
    }
    return readAsciiValue(drawing, kind) ? 1 : 0;
  }
}

int xb_rshort(DxfDrawing* drawing, short* destination) {
  unsigned char b[2];
  if (!readBytes(drawing, b, 2)) return 0;
  *destination = (short)(b[0] | (b[1] << 8));
  return 1;
}

int xb_rlong(DxfDrawing* drawing, long* destination) {
  unsigned char b[4];
  if (!readBytes(drawing, b, 4)) return 0;
  *destination = (int32_t)((uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24));
  return 1;
}

int xb_rreal(DxfDrawing* drawing, double* destination) {
  unsigned char b[8];
  if (!readBytes(drawing, b, 8)) return 0;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; i--) bits = (bits << 8) | b[i];
  std::memcpy(destination, &bits, 8);
  return 1;
}

int usrbrk() { return 0; }
