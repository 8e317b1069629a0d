// Big-endian numbers, newline-ended strings and size fields.
#include <sys/stat.h>

#include <cstring>

#include "PlexoInternal.h"
#include "PlexoStream.h"

int PlexoError = 0;
int PlexoErrorType = 0;
int Compatibility = 305;

// The error flag is sticky: the byte and word routines return false at once while it is set, so a
// run of calls can be tested at its end and the code of the first failure is kept.
void SetError(int code) {
  PlexoError = 1;
  PlexoErrorType = code;
}

bool GetByte(FILE* f, int* value) {
  if (PlexoError) return false;
  int c = getc(f);
  if (c == EOF) {
    SetError(REACHED_END);
    return false;
  }
  *value = c;
  return true;
}

// The high byte comes first and the result is unsigned: bytes 1 and 2 give 258, and a -1 written
// by PutShort comes back as 65535.
bool GetShort(FILE* f, int* value) {
  if (PlexoError) return false;
  unsigned char b[2];
  if (fread(b, 1, 2, f) != 2) {
    SetError(BAD_FILE);
    return false;
  }
  *value = b[0] << 8 | b[1];
  return true;
}

namespace {

bool GetWords(FILE* f, uint32_t* words, int count) {
  if (PlexoError) return false;
  unsigned char b[4];
  for (int i = 0; i < count; ++i) {
    if (fread(b, 1, 4, f) != 4) {
      SetError(BAD_FILE);
      return false;
    }
    // Each byte is widened before its shift, because a first byte of 128 or more would overflow a
    // signed int when moved up 24 bits.
    words[i] = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  }
  return true;
}

// Up to 16 words at a time go out in one unlocked write: the writer owns its
// stream, and one locked call per word was most of the cost of writing.
bool PutWords(FILE* f, const uint32_t* words, int count) {
  if (PlexoError) return false;
  while (count > 0) {
    unsigned char b[64];
    int n = count < 16 ? count : 16;
    for (int i = 0; i < n; ++i) {
      uint32_t w = words[i];
      b[4 * i] = uint8_t(w >> 24);
      b[4 * i + 1] = uint8_t(w >> 16);
      b[4 * i + 2] = uint8_t(w >> 8);
      b[4 * i + 3] = uint8_t(w);
    }
    if (fwrite_unlocked(b, 4, size_t(n), f) != size_t(n)) {
      // Write failures use -1, apart from the reader's codes, which index PlexoErrorList.
      SetError(-1);
      return false;
    }
    words += n;
    count -= n;
  }
  return true;
}

}  // namespace

bool GetInts(FILE* f, int32_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t w;
    if (!GetWords(f, &w, 1)) return false;
    values[i] = int32_t(w);
  }
  return true;
}

bool GetFloats(FILE* f, real* values, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t w;
    if (!GetWords(f, &w, 1)) return false;
    // The bits are copied, not converted: the word 3F800000 becomes 1.0, not a large whole number.
    memcpy(&values[i], &w, 4);
  }
  return true;
}

// The maximum counts the terminating zero, so a buffer of 10 takes at most 9 characters, newline
// included. The newline is cut off afterwards.
bool GetString(FILE* f, char* buffer, int maximum) {
  if (PlexoError) return false;
  if (!fgets(buffer, maximum, f)) {
    SetError(BAD_STRING);
    return false;
  }
  size_t n = strlen(buffer);
  while (n > 0 && buffer[n - 1] == '\n') buffer[--n] = 0;
  return true;
}

bool SkipData(FILE* f, long count) {
  if (PlexoError) return false;
  // Checked beforehand because fseek accepts a position past the end of a file, and a damaged size
  // would go unnoticed until a later read.
  if (count < 0 || count > BytesLeft(f)) {
    SetError(REACHED_END);
    return false;
  }
  return fseek(f, count, SEEK_CUR) == 0;
}

// Sizes from 1 to 255 take one byte; a zero byte announces a full four-byte number. So 200 is C8,
// and 300 is 00 followed by 00 00 01 2C. PutSize writes the same form.
bool GetSize(FILE* f, int32_t* size) {
  int small;
  if (!GetByte(f, &small)) return false;
  if (small != 0) {
    *size = small;
    return true;
  }
  return GetInts(f, size, 1);
}

// Steps over a block that starts with its own size, so a reader can pass data it does not know.
bool SkipFuture(FILE* f) {
  int32_t size;
  return GetSize(f, &size) && SkipData(f, size);
}

// Measures from the logical read position, so buffered bytes count as unread. A stream whose size
// or position cannot be had gives 0, which makes SkipData refuse any skip but an empty one.
long BytesLeft(FILE* f) {
  struct stat st;
  long here = ftell(f);
  if (fstat(fileno(f), &st) != 0 || here < 0) return 0;
  return st.st_size > here ? long(st.st_size - here) : 0;
}

void TwistReal(real* v) {
  // Vectors are converted only at compatibility 300 or lower; the starting value of 305 leaves
  // them as read. GetMatrix follows the same rule.
  if (Compatibility <= 300) Twist(v);
}

void TwistFloat(real* v) {
  if (Compatibility <= 300) Twist(v);
}

bool GetMatrix(FILE* f, MMatrix m) {
  if (!GetFloats(f, &m[0][0], 16)) return false;
  if (Compatibility <= 300) TwistMatrix(m, Twist);
  return true;
}

bool PutByte(FILE* f, int value) {
  if (PlexoError) return false;
  if (putc_unlocked(value & 0xFF, f) == EOF) {
    SetError(-1);
    return false;
  }
  return true;
}

// PutByte keeps the low eight bits of what it is given, so 258 goes out as 1, then 2.
bool PutShort(FILE* f, int value) { return PutByte(f, value >> 8) && PutByte(f, value); }

bool PutInts(FILE* f, const int32_t* values, int count) {
  static_assert(sizeof(int32_t) == sizeof(uint32_t));
  return PutWords(f, reinterpret_cast<const uint32_t*>(values), count);
}

bool PutFloats(FILE* f, const real* values, int count) {
  static_assert(sizeof(real) == sizeof(uint32_t));
  uint32_t words[16];
  while (count > 0) {
    // Groups of 16 fit the local array and fill one of PutWords' buffers, so each group costs a
    // single write.
    int n = count < 16 ? count : 16;
    memcpy(words, values, size_t(n) * 4);
    if (!PutWords(f, words, n)) return false;
    values += n;
    count -= n;
  }
  return true;
}

// A newline ends a string in the file, so one inside the text becomes a blank.
bool PutString(FILE* f, const char* text) {
  for (const char* c = text; *c; ++c)
    if (!PutByte(f, *c == '\n' ? ' ' : *c)) return false;
  return PutByte(f, '\n');
}

bool PutMatrix(FILE* f, const MMatrix m) { return PutFloats(f, &m[0][0], 16); }

bool PutSize(FILE* f, int32_t size) {
  if (size > 0 && size < 256) return PutByte(f, size);
  return PutByte(f, 0) && PutInts(f, &size, 1);
}
