// The get and put routines of the model file, with the error state that the
// reader and the writer share: once PlexoError is set every routine fails.
#pragma once

#include <cstdio>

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

int GetByte(FILE *f, int *value);
int GetShort(FILE *f, int *value);
int GetInts(FILE *f, int *values, int count);
int GetFloats(FILE *f, float *values, int count);
int GetReals(FILE *f, double *values, int count);
// Reads a line; keeps at most max - 1 characters (the rest of a longer line
// is passed over).
int GetString(FILE *f, char *buffer, int max);
int SkipData(FILE *f, unsigned n);
int GetSize(FILE *f, unsigned *n);
int SkipFuture(FILE *f);
int GetMatrix(FILE *f, double *matrix);
// Old-axis conversion of a coordinate or normal for files up to 3.00.
void TwistReal(double *triple);
void TwistFloat(float *triple);
