#include "store/ModelFileIO.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shell/ProgramState.h"
#include "store/FileFormat.h"
#include "tools/CleanUp.h"

int PlexoError = 0;
int PlexoErrorType = 0;
int Compatibility = WrittenCompatibility;

void SetError(int code) {
  PlexoError = 1;
  PlexoErrorType = code;
}

namespace {

int WriteBytes(FILE *f, const unsigned char *bytes, size_t count) {
  if (PlexoError) return 0;
  if (fwrite(bytes, 1, count, f) != count) {
    SetError(-1);
    return 0;
  }
  return 1;
}

void BigEndian(uint32_t value, unsigned char out[4]) {
  out[0] = static_cast<unsigned char>(value >> 24);
  out[1] = static_cast<unsigned char>(value >> 16);
  out[2] = static_cast<unsigned char>(value >> 8);
  out[3] = static_cast<unsigned char>(value);
}

int ReadWords(FILE *f, uint32_t *words, int count) {
  if (PlexoError) return 0;
  // The reader is single-threaded: the unlocked byte reads are the fast path.
  for (int i = 0; i < count; i++) {
    uint32_t word = 0;
    for (int byte = 0; byte < 4; byte++) {
      int c = getc_unlocked(f);
      if (c == EOF) {
        SetError(BAD_FILE);
        return 0;
      }
      word = (word << 8) | static_cast<uint32_t>(c);
    }
    words[i] = word;
  }
  return 1;
}

}  // namespace

int PutByte(FILE *f, int value) {
  unsigned char byte = static_cast<unsigned char>(value);
  return WriteBytes(f, &byte, 1);
}

int PutShort(FILE *f, int value) {
  unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  return WriteBytes(f, bytes, 2);
}

int PutInts(FILE *f, const int *values, int count) {
  for (int i = 0; i < count; i++) {
    unsigned char bytes[4];
    BigEndian(static_cast<uint32_t>(values[i]), bytes);
    if (!WriteBytes(f, bytes, 4)) return 0;
  }
  return !PlexoError;
}

int PutFloats(FILE *f, const float *values, int count) {
  for (int i = 0; i < count; i++) {
    uint32_t word;
    memcpy(&word, &values[i], 4);
    unsigned char bytes[4];
    BigEndian(word, bytes);
    if (!WriteBytes(f, bytes, 4)) return 0;
  }
  return !PlexoError;
}

int PutReals(FILE *f, const double *values, int count) {
  if (count > 16) {
    ErrorMessage("Tried to write too many reals...");
    KillProgram(KillFatalError);
  }
  float floats[16];
  for (int i = 0; i < count; i++) floats[i] = static_cast<float>(values[i]);
  return PutFloats(f, floats, count);
}

int PutString(FILE *f, const char *text) {
  if (!WriteBytes(f, reinterpret_cast<const unsigned char *>(text), strlen(text))) return 0;
  return PutByte(f, 10);
}

int PutMatrix(FILE *f, const double *matrix) {
  for (int row = 0; row < 4; row++)
    if (!PutReals(f, matrix + 4 * row, 4)) return 0;
  return 1;
}

int PutSize(FILE *f, unsigned size) {
  if (size < 256) return PutByte(f, static_cast<int>(size));
  int value = static_cast<int>(size);
  return PutByte(f, 0) && PutInts(f, &value, 1);
}

int GetByte(FILE *f, int *value) {
  if (PlexoError) return 0;
  int c = getc_unlocked(f);
  if (c == EOF) {
    SetError(REACHED_END);
    return 0;
  }
  *value = c;
  return 1;
}

int GetShort(FILE *f, int *value) {
  if (PlexoError) return 0;
  int high = getc_unlocked(f);
  int low = getc_unlocked(f);
  if (high == EOF || low == EOF) {
    SetError(BAD_FILE);
    return 0;
  }
  *value = high * 256 + low;
  return 1;
}

int GetInts(FILE *f, int *values, int count) {
  uint32_t words[16];
  for (int done = 0; done < count; done += 16) {
    int n = count - done < 16 ? count - done : 16;
    if (!ReadWords(f, words, n)) return 0;
    for (int i = 0; i < n; i++) values[done + i] = static_cast<int32_t>(words[i]);
  }
  return !PlexoError;
}

int GetFloats(FILE *f, float *values, int count) {
  uint32_t words[16];
  for (int done = 0; done < count; done += 16) {
    int n = count - done < 16 ? count - done : 16;
    if (!ReadWords(f, words, n)) return 0;
    memcpy(values + done, words, 4 * n);
  }
  return !PlexoError;
}

int GetReals(FILE *f, double *values, int count) {
  if (count > 16) {
    ErrorMessage("Tried to read too many reals...");
    KillProgram(KillFatalError);
  }
  float floats[16];
  if (!GetFloats(f, floats, count)) return 0;
  for (int i = 0; i < count; i++) values[i] = floats[i];
  return 1;
}

int GetString(FILE *f, char *buffer, int max) {
  if (PlexoError) return 0;
  int length = 0, c = 0;
  bool any = false;
  while ((c = getc_unlocked(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (length < max - 1) buffer[length++] = static_cast<char>(c);
  }
  if (!any) {
    SetError(BAD_STRING);
    return 0;
  }
  buffer[length] = '\0';
  return 1;
}

int SkipData(FILE *f, unsigned n) {
  if (PlexoError) return 0;
  char chunk[4096];
  while (n > 0) {
    size_t want = n < sizeof(chunk) ? n : sizeof(chunk);
    if (fread(chunk, 1, want, f) != want) {
      SetError(REACHED_END);
      return 0;
    }
    n -= static_cast<unsigned>(want);
  }
  return 1;
}

int GetSize(FILE *f, unsigned *n) {
  int byte;
  if (!GetByte(f, &byte)) return 0;
  if (byte != 0) {
    *n = static_cast<unsigned>(byte);
    return 1;
  }
  int value;
  if (!GetInts(f, &value, 1)) return 0;
  *n = static_cast<unsigned>(value);
  return 1;
}

int SkipFuture(FILE *f) {
  unsigned n;
  return GetSize(f, &n) && SkipData(f, n);
}

int GetMatrix(FILE *f, double *m) {
  for (int row = 0; row < 4; row++)
    if (!GetReals(f, m + 4 * row, 4)) return 0;
  if (Compatibility < 301) {
    for (int row = 0; row < 4; row++) TwistReal(m + 4 * row);
    for (int column = 0; column < 3; column++) {
      double row1 = m[4 + column];
      m[4 + column] = -m[8 + column];
      m[8 + column] = row1;
    }
  }
  return 1;
}

void TwistReal(double *triple) {
  if (Compatibility >= 301) return;
  double y = triple[1];
  triple[1] = -triple[2];
  triple[2] = y;
}

void TwistFloat(float *triple) {
  if (Compatibility >= 301) return;
  float y = triple[1];
  triple[1] = -triple[2];
  triple[2] = y;
}
