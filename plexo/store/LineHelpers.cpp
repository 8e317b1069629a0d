/*
 * Reads text files a line at a time into one global buffer and matches the lines against keys.
 * Each read overwrites FileData, so RestOfLine and the pointer from MatchAsciiLine hold good only
 * until the next read. FindLineInFile skips lines until one fits, while the readers built on
 * MatchAsciiLine require the very next line to fit.
 */
#include "store/LineHelpers.h"

#include <strings.h>

#include <cctype>
#include <cstring>

char FileData[FileDataSize];
char *RestOfLine = FileData;

int ReadLineFromFile(FILE *f) {
  if (!fgets(FileData, FileDataSize, f)) return 0;
  char *newline = strchr(FileData, '\n');
  if (newline) *newline = '\0';
  return 1;
}

int FindLineInFile(FILE *f, const char *key) {
  size_t length = strlen(key);
  while (ReadLineFromFile(f)) {
    if (strncmp(FileData, key, length) == 0) {
      RestOfLine = FileData + length;
      return 1;
    }
  }
  return 0;
}

char *MatchAsciiLine(FILE *f, const char *key) {
  if (!ReadLineFromFile(f)) return nullptr;
  size_t length = strlen(key);
  if (strncasecmp(FileData, key, length) != 0) return nullptr;
  char *rest = FileData + length;
  while (*rest && isspace(static_cast<unsigned char>(*rest))) rest++;
  return *rest ? rest : nullptr;
}

int ReadAsciiFloats(FILE *f, const char *key, float *floats, int count) {
  char *rest = MatchAsciiLine(f, key);
  if (!rest) return 0;
  for (int i = 0; i < count; i++) {
    int used = 0;
    bool last = i == count - 1;
    // %n is reached only after the comma has matched, so used stays 0 when a separator is missing:
    // "0.30,0.50" read with count 3 fails at the second value.
    if (sscanf(rest, last ? " %f%n" : " %f ,%n", &floats[i], &used) < 1 || used == 0) return 0;
    rest += used;
  }
  return 1;
}

int ReadAsciiToken(FILE *f, const char *key, const char *const *tokens, int count) {
  char *rest = MatchAsciiLine(f, key);
  if (!rest) return -1;
  for (int i = 0; i < count; i++)
    if (strcasecmp(rest, tokens[i]) == 0) return i;
  return -1;
}

int AsciiFileError(FILE *f) {
  fclose(f);
  return 0;
}
