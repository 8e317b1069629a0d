// Reads one group (a code and its value) from an ASCII or binary DXF file.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DxfDrawing.h"

int gcode;
char sval[2048];
double rval;
int ival;
long lval;

namespace {

enum class ValueKind { Text, Chunk, Real, Int16, Int32, Int64, Bool, Comment, Bad };

// The value kind of a group code. Release 12 uses the text, real, 16-bit and
// comment classes; later releases add the others, which are read so that
// their drawings can be converted too.
ValueKind kindOf(int code) {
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

// One text line of at most 2047 characters without carriage returns.
bool readLine(FILE* stream, char* line) {
  if (!std::fgets(line, 2048, stream)) return false;
  char* out = line;
  for (char* in = line; *in; in++)
    if (*in != '\r') *out++ = *in;
  *out = 0;
  return true;
}

// Copies a text value, turning caret pairs into control characters.
bool decodeText(const char* line, bool upper) {
  size_t n = 0;
  for (const char* p = line; *p && *p != '\n'; p++) {
    char c = *p;
    if (c == '^') {
      char next = p[1];
      if (next == 0 || next == '\n') return false;
      c = next == ' ' ? '^' : (char)(next - 64);
      p++;
    }
    sval[n++] = upper ? (char)std::toupper((unsigned char)c) : c;
  }
  sval[n] = 0;
  return true;
}

// Whole-line number conversions, as "%ld" and "%le" would read them.
bool parseLong(const char* line, long long* value) {
  char* end;
  errno = 0;
  *value = std::strtoll(line, &end, 10);
  return end != line && errno != ERANGE;
}

// A drawing has no use for infinities or NaNs: they are malformed numbers.
bool parseDouble(const char* line, double* value) {
  char* end;
  *value = std::strtod(line, &end);
  return end != line && std::isfinite(*value);
}

bool readAsciiValue(FILE* stream, ValueKind kind) {
  char line[2048];
  if (!readLine(stream, line)) return false;
  switch (kind) {
    case ValueKind::Text:
    case ValueKind::Chunk:
      return decodeText(line, gcode == 0);
    case ValueKind::Real:
      return parseDouble(line, &rval);
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Bool: {
      long long v;
      if (!parseLong(line, &v)) return false;
      if (kind == ValueKind::Int16 || kind == ValueKind::Bool) {
        if (v < INT_MIN || v > INT_MAX) return false;
        ival = (int)v;
      } else {
        lval = (long)v;
        ival = (int)v;
      }
      return true;
    }
    default:
      return false;
  }
}

bool readBytes(FILE* stream, void* destination, size_t count) {
  return std::fread(destination, 1, count, stream) == count;
}

bool readBinaryValue(FILE* stream, ValueKind kind) {
  switch (kind) {
    case ValueKind::Text: {
      for (size_t n = 0; n < sizeof sval; n++) {
        int c = std::getc(stream);
        if (c == EOF) return false;
        sval[n] = (char)c;
        if (c == 0) return true;
      }
      return false;  // no NUL within 2047 characters
    }
    case ValueKind::Chunk: {
      int length = std::getc(stream);
      if (length == EOF || length >= 128) return false;
      sval[0] = (char)length;
      if (!readBytes(stream, sval + 1, length)) return false;
      sval[length + 1] = 0;
      return true;
    }
    case ValueKind::Real:
      return xb_rreal(stream, &rval) == 1 && std::isfinite(rval);
    case ValueKind::Int16: {
      short v;
      if (xb_rshort(stream, &v) != 1) return false;
      ival = v;
      return true;
    }
    case ValueKind::Int32:
      if (xb_rlong(stream, &lval) != 1) return false;
      ival = (int)lval;
      return true;
    case ValueKind::Int64: {
      unsigned char b[8];
      if (!readBytes(stream, b, 8)) return false;
      long long v = 0;
      for (int i = 7; i >= 0; i--) v = (v << 8) | b[i];
      lval = (long)v;
      ival = (int)v;
      return true;
    }
    case ValueKind::Bool: {
      int c = std::getc(stream);
      if (c == EOF) return false;
      ival = c;
      return true;
    }
    default:
      return false;
  }
}

bool readCode(DxfDrawing* drawing) {
  FILE* stream = drawing->stream;
  if (drawing->binary) {
    if (drawing->wideCodes) {
      short code;
      if (xb_rshort(stream, &code) != 1) return false;
      gcode = code;
      return true;
    }
    int c = std::getc(stream);
    if (c == EOF) return false;
    if (c == 255) {
      short code;
      if (xb_rshort(stream, &code) != 1) return false;
      c = code;
    }
    gcode = c;
    return true;
  }
  char line[2048];
  long long code;
  if (!readLine(stream, line) || !parseLong(line, &code) || code < INT_MIN || code > INT_MAX) return false;
  gcode = (int)code;
  return true;
}

}  // namespace

int ingroup(DxfDrawing* drawing) {
  for (;;) {
    if (!readCode(drawing)) return 0;
    ValueKind kind = kindOf(gcode);
    if (kind == ValueKind::Bad) return 0;
    if (drawing->binary) {
      if (kind == ValueKind::Comment) return 0;
      return readBinaryValue(drawing->stream, kind) ? 1 : 0;
    }
    if (kind == ValueKind::Comment) {
      char line[2048];
      if (!readLine(drawing->stream, line)) return 0;
      continue;
    }
    return readAsciiValue(drawing->stream, kind) ? 1 : 0;
  }
}

int xb_rshort(FILE* stream, short* destination) {
  unsigned char b[2];
  if (std::fread(b, 1, 2, stream) != 2) return 0;
  *destination = (short)(b[0] | (b[1] << 8));
  return 1;
}

int xb_rlong(FILE* stream, long* destination) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, stream) != 4) return 0;
  *destination = (int32_t)((uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24));
  return 1;
}

int xb_rreal(FILE* stream, double* destination) {
  unsigned char b[8];
  if (std::fread(b, 1, 8, stream) != 8) return 0;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; i--) bits = (bits << 8) | b[i];
  std::memcpy(destination, &bits, 8);
  return 1;
}

int usrbrk() { return 0; }
