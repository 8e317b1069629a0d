// The byte-level primitives of model files. Every get and put returns false at
// once when an error is already recorded, so a failed read or write unwinds.
#pragma once

#include <cstdint>
#include <cstdio>

#include "PlexoFileIO.h"

void SetError(int code);

// Version of the file being read, times 100.
extern int Compatibility;

bool GetByte(FILE* f, int* value);
bool GetShort(FILE* f, int* value);
bool GetInts(FILE* f, int32_t* values, int count);
bool GetFloats(FILE* f, real* values, int count);
bool GetString(FILE* f, char* buffer, int maximum);
bool SkipData(FILE* f, long count);
bool GetSize(FILE* f, int32_t* size);
bool SkipFuture(FILE* f);
bool GetMatrix(FILE* f, MMatrix m);
// The old axis convention is turned into the new one for files of 3.00 and older.
void TwistReal(real* v);
void TwistFloat(real* v);
// Bytes left in the file being read (so counts can be checked against them).
long BytesLeft(FILE* f);

bool PutByte(FILE* f, int value);
bool PutShort(FILE* f, int value);
bool PutInts(FILE* f, const int32_t* values, int count);
bool PutFloats(FILE* f, const real* values, int count);
bool PutString(FILE* f, const char* text);
bool PutMatrix(FILE* f, const MMatrix m);
bool PutSize(FILE* f, int32_t size);
