// The get and put routines of the model file, with the error state that the
// reader and the writer share: once PlexoError is set every routine fails.
#pragma once

#include <cstdio>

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
int GetInts(ModelInput *in, int *values, int count);
int GetFloats(ModelInput *in, float *values, int count);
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
