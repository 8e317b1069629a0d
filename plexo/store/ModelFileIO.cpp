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

// The writer is the stream's only user: no lock is taken for each item, and
// the few bytes of most items go straight into the stream's buffer.
int WriteBytes(FILE *f, const unsigned char *bytes, size_t count) {
  if (PlexoError) return 0;
  if (count <= 64) {
    for (size_t i = 0; i < count; i++)
      if (putc_unlocked(bytes[i], f) == EOF) {
        SetError(-1);
        return 0;
      }
    return 1;
  }
  if (fwrite_unlocked(bytes, 1, count, f) != count) {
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

}  // namespace

int PutByte(FILE *f, int value) {
  unsigned char byte = static_cast<unsigned char>(value);
  return WriteBytes(f, &byte, 1);
}

int PutShort(FILE *f, int value) {
  unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  return WriteBytes(f, bytes, 2);
}

namespace {

// Writes 4-byte values as big-endian words, a chunk of them in one call.
int PutWords(FILE *f, const unsigned char *values, int count) {
  unsigned char bytes[64];
  for (int done = 0; done < count; done += 16) {
    int n = count - done < 16 ? count - done : 16;
    for (int i = 0; i < n; i++) {
      uint32_t word;
      memcpy(&word, values + 4 * (done + i), 4);
      BigEndian(word, bytes + 4 * i);
    }
    if (!WriteBytes(f, bytes, 4 * static_cast<size_t>(n))) return 0;
  }
  return !PlexoError;
}

}  // namespace

int PutInts(FILE *f, const int *values, int count) {
  static_assert(sizeof(int) == 4, "model files hold 32-bit integers");
  if (count <= 0) return !PlexoError;
  return PutWords(f, reinterpret_cast<const unsigned char *>(values), count);
}

int PutFloats(FILE *f, const float *values, int count) {
  static_assert(sizeof(float) == 4, "model files hold 32-bit reals");
  if (count <= 0) return !PlexoError;
  return PutWords(f, reinterpret_cast<const unsigned char *>(values), count);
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

int GetShort(ModelInput *in, int *value) {
  if (PlexoError) return 0;
  int high = in->Next();
  int low = in->Next();
  if (high < 0 || low < 0) {
    SetError(BAD_FILE);
    return 0;
  }
  *value = high * 256 + low;
  return 1;
}

int GetWordsSlowly(ModelInput *in, uint32_t *words, int count) {
  // A chunk of words is only handed over once all of it has been read.
  uint32_t chunk[16];
  for (int done = 0; done < count; done += 16) {
    int n = count - done < 16 ? count - done : 16;
    for (int i = 0; i < n; i++) {
      uint32_t word = 0;
      for (int byte = 0; byte < 4; byte++) {
        int c = in->Next();
        if (c < 0) {
          SetError(BAD_FILE);
          return 0;
        }
        word = (word << 8) | static_cast<uint32_t>(c);
      }
      chunk[i] = word;
    }
    memcpy(words + done, chunk, 4 * static_cast<size_t>(n));
  }
  return 1;
}

int GetReals(ModelInput *in, double *values, int count) {
  if (count > 16) {
    ErrorMessage("Tried to read too many reals...");
    KillProgram(KillFatalError);
  }
  float floats[16];
  if (!GetFloats(in, floats, count)) return 0;
  for (int i = 0; i < count; i++) values[i] = floats[i];
  return 1;
}

int GetString(ModelInput *in, char *buffer, int max) {
  if (PlexoError) return 0;
  int length = 0, c = 0;
  bool any = false;
  while ((c = in->Next()) >= 0) {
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

int SkipData(ModelInput *in, unsigned n) {
  if (PlexoError) return 0;
  if (in->Take(nullptr, n) != n) {
    SetError(REACHED_END);
    return 0;
  }
  return 1;
}

int GetSize(ModelInput *in, unsigned *n) {
  int byte;
  if (!GetByte(in, &byte)) return 0;
  if (byte != 0) {
    *n = static_cast<unsigned>(byte);
    return 1;
  }
  int value;
  if (!GetInts(in, &value, 1)) return 0;
  *n = static_cast<unsigned>(value);
  return 1;
}

int SkipFuture(ModelInput *in) {
  unsigned n;
  return GetSize(in, &n) && SkipData(in, n);
}

int GetMatrix(ModelInput *in, double *m) {
  for (int row = 0; row < 4; row++)
    if (!GetReals(in, m + 4 * row, 4)) return 0;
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
