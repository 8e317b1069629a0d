// Line-oriented text helpers shared by the old model reader and the text
// list readers. They share one line buffer.
#pragma once

#include <cstdio>

const int FileDataSize = 1000;
extern char FileData[FileDataSize];
extern char *RestOfLine;

int ReadLineFromFile(FILE *f);
int FindLineInFile(FILE *f, const char *key);
char *MatchAsciiLine(FILE *f, const char *key);
int ReadAsciiFloats(FILE *f, const char *key, float *floats, int count);
int ReadAsciiToken(FILE *f, const char *key, const char *const *tokens, int count);
int AsciiFileError(FILE *f);
