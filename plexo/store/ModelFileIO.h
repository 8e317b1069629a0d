// The get and put routines of the model file, with the error state that the
// reader and the writer share: once PlexoError is set every routine fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "store/FileFormat.h"
#include "store/ModelInput.h"

extern int PlexoError;
extern int PlexoErrorType;  // a PlexoReadError code; -1 a failed write
// Version of the file being read, times 100.
extern int Compatibility;

void SetError(int code);

int PutByte(FILE *f, int value);
int PutShort(FILE *f, int value);
int PutInts(FILE *f, const int *values, int count);
int PutFloats(FILE *f, const float *values, int count);
int PutReals(FILE *f, const double *values, int count);
int PutString(FILE *f, const char *text);
int PutMatrix(FILE *f, const double *matrix);
int PutSize(FILE *f, unsigned size);

inline int GetByte(ModelInput *in, int *value) {
  if (PlexoError) return 0;
  int c = in->Next();
  if (c < 0) {
    SetError(REACHED_END);
    return 0;
  }
  *value = c;
  return 1;
}
int GetShort(ModelInput *in, int *value);
// The big-endian words of GetInts and GetFloats: straight from the buffer
// when it holds them all, else through the byte-wise path.
int GetWordsSlowly(ModelInput *in, uint32_t *words, int count);
inline int GetWords(ModelInput *in, uint32_t *words, int count) {
  if (PlexoError) return 0;
  const unsigned char *bytes = in->Span(4 * static_cast<size_t>(count));
  if (!bytes) return GetWordsSlowly(in, words, count);
  for (int i = 0; i < count; i++, bytes += 4)
    words[i] = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  return 1;
}
inline int GetInts(ModelInput *in, int *values, int count) {
  static_assert(sizeof(int) == sizeof(uint32_t), "ints are 32-bit words");
  return GetWords(in, reinterpret_cast<uint32_t *>(values), count);
}
inline int GetFloats(ModelInput *in, float *values, int count) {
  static_assert(sizeof(float) == sizeof(uint32_t), "floats are 32-bit words");
  uint32_t words[16];
  for (int done = 0; done < count; done += 16) {
    int n = count - done < 16 ? count - done : 16;
    if (!GetWords(in, words, n)) return 0;
    memcpy(values + done, words, 4 * static_cast<size_t>(n));
  }
  return !PlexoError;
}
int GetReals(ModelInput *in, double *values, int count);
// Reads a line; keeps at most max - 1 characters (the rest of a longer line
// is passed over).
int GetString(ModelInput *in, char *buffer, int max);
int SkipData(ModelInput *in, unsigned n);
int GetSize(ModelInput *in, unsigned *n);
int SkipFuture(ModelInput *in);
int GetMatrix(ModelInput *in, double *matrix);
// Old-axis conversion of a coordinate or normal for files up to 3.00.
void TwistReal(double *triple);
void TwistFloat(float *triple);
