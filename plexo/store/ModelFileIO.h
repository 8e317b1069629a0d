// The error state that the model file's reader and writer share: once
// PlexoError is set, reading stops. The bytes themselves are coded by the
// model file's shared reader and writer (store/format).
#pragma once

#include <cstdio>

#include "store/FileFormat.h"

extern int PlexoError;
extern int PlexoErrorType;  // a PlexoReadError code; -1 a failed write
// Version of the file being read, times 100.
extern int Compatibility;

void SetError(int code);

// Single items written straight to a stream: 1 on success.
int PutShort(FILE *f, int value);
int PutString(FILE *f, const char *text);
int PutSize(FILE *f, unsigned size);
