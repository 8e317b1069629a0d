/*
 * Splits setting lines into words, takes file names apart, swaps unwanted characters, quotes text
 * for the shell and reads numbers. parseLine, makeNiceName and concatStrings each keep their
 * result in a static 1024-byte buffer of their own, so a result lasts until the same operation
 * runs again, and threads must not share them. Null text is accepted and counts as empty or as no
 * match, depending on the method.
 */
#include "YquString.h"

#include <locale.h>
#include <stdlib.h>
#include <cmath>

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "YquUtil.h"

namespace {

char wordBuffer[1024];
char niceNameBuffer[1024];
char concatBuffer[1024];

const char* const DEFAULT_NICE_SET = ".:~ \t";
const char* const UNSAFE_FILENAME_CHARS = " `()[]{}@!$%^&*~";

// strchr also finds the zero that ends the set, so without the first test a zero character would
// count as one of the set.
int YquIsANiceChar(char c, const char* set) {
  if (!set) set = DEFAULT_NICE_SET;
  return c == 0 || strchr(set, c) == nullptr;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int YquString::getTextFromFile(FILE* file, char** text) {
  if (!text) return 0;
  *text = static_cast<char*>(malloc(65536));
  if (!*text) return YquUtil::userError("can't allocate memory for help message");
  // One byte less than the buffer is read, which leaves room for the closing zero; a null file
  // gives an empty text.
  size_t count = file ? fread(*text, 1, 65535, file) : 0;
  (*text)[count] = 0;
  return int(count);
}

// The words point into wordBuffer, so the caller's line stays unchanged and the next call
// overwrites them all. With room 3 the line a "b c" d gives a, then b c, then the closing empty
// text, and d is dropped.
int YquString::parseLine(const char* line, char** words, int room, char comment) {
  static char emptyWord[1] = "";
  if (room < 1) return 0;
  snprintf(wordBuffer, sizeof wordBuffer, "%s", line ? line : "");
  char* p = wordBuffer;
  int count = 0;
  while (count < room - 1) {
    while (isBlank(*p)) p++;
    if (*p == 0 || *p == '\n') break;
    char* end;
    if (*p == '"') {
      p++;
      end = p;
      while (*end && *end != '"' && *end != '\n') end++;
    } else {
      end = p;
      while (*end && !isBlank(*end) && *end != '\n') end++;
    }
    words[count++] = p;
    char stop = *end;
    *end = 0;
    // The stop character was saved before the zero replaced it; at the end of the text, p must not
    // step past that zero.
    if (stop == 0 || stop == '\n') break;
    p = end + 1;
  }
  words[count] = emptyWord;
  if (comment && count > 0 && words[0][0] == comment) return 0;
  return count;
}

void YquString::basename(const char* path, char* result) {
  if (!result) return;
  size_t length = path ? strlen(path) : 0;
  // "/a/b/" gives "b", while "/" alone gives an empty text.
  if (length > 0 && path[length - 1] == '/') length--;
  size_t start = length;
  while (start > 0 && path[start - 1] != '/') start--;
  size_t n = length - start;
  if (n > 1023) n = 1023;
  if (n) memcpy(result, path + start, n);
  result[n] = 0;
}

const char* YquString::extension(const char* name) {
  const char* point = name ? strrchr(name, '.') : nullptr;
  return point ? point + 1 : nullptr;
}

int YquString::hasExtension(const char* name, const char* suffix) {
  if (!name || !suffix) return 0;
  size_t n = strlen(name), s = strlen(suffix);
  return n >= s && strcmp(name + n - s, suffix) == 0;
}

int YquString::containsString(const char* text, const char* part, int caseSensitive) {
  if (!text || !part) return 0;
  if (caseSensitive) return strstr(text, part) != nullptr;
  if (!*text) return 0;
  size_t n = strlen(text), m = strlen(part);
  // Written as a sum because n - m would wrap around when the part is longer than the text.
  for (size_t i = 0; i + m <= n; i++) {
    if (strncasecmp(text + i, part, m) == 0) return 1;
  }
  return 0;
}

int YquString::containsSpaces(const char* text) {
  return text && strchr(text, ' ') != nullptr;
}

int YquString::isANiceFilename(const char* name) {
  if (!name) return 1;
  for (const char* p = name; *p; p++) {
    if (strchr(UNSAFE_FILENAME_CHARS, *p)) return 0;
  }
  return 1;
}

const char* YquString::makeNiceFilename(const char* name) {
  return makeNiceName(name, nullptr);
}

const char* YquString::makeNiceName(const char* name, const char* set) {
  snprintf(niceNameBuffer, sizeof niceNameBuffer, "%s", name ? name : "");
  for (char* p = niceNameBuffer; *p; p++) {
    if (!YquIsANiceChar(*p, set)) *p = '_';
  }
  return niceNameBuffer;
}

int YquString::characterCt(const char* text, char c) {
  int count = 0;
  for (const char* p = text; p && *p; p++) count += *p == c;
  return count;
}

int YquString::truncateAtChar(char* text, char c, int first) {
  if (!text) return 0;
  char* at = first ? strchr(text, c) : strrchr(text, c);
  if (!at) return 0;
  *at = 0;
  return 1;
}

int YquString::split(const char* text, char c, int n, char* head, char* tail) {
  if (!text) text = "";
  size_t length = strlen(text);
  size_t cut = length;
  int seen = 0;
  // For "a:b:c" and n = 2 the head is "a:b" and the tail "c". With fewer than n separators, or n
  // below 1, the head takes the whole text and the tail is empty.
  for (size_t i = 0; i < length && n > 0; i++) {
    if (text[i] == c && ++seen == n) {
      cut = i;
      break;
    }
  }
  if (head) snprintf(head, 1024, "%.*s", int(cut), text);
  if (tail) snprintf(tail, 1024, "%s", cut < length ? text + cut + 1 : "");
  return int(length);
}

std::string YquString::quoteForShell(const char* text) {
  std::string quoted = "'";
  for (const char* p = text ? text : ""; *p; p++) {
    if (*p == '\'')
      quoted += "'\\''";
    else
      quoted += *p;
  }
  return quoted + "'";
}

const char* YquString::concatStrings(const char* a, const char* b, const char* c, const char* d) {
  const char* parts[] = {a, b, c, d};
  size_t total = 0;
  for (const char* part : parts) total += part ? strlen(part) : 0;
  // The length is checked before anything is copied, since strcat has no limit of its own.
  if (total >= sizeof concatBuffer) {
    snprintf(concatBuffer, sizeof concatBuffer, "%s", a ? a : "");
    return concatBuffer;
  }
  concatBuffer[0] = 0;
  for (const char* part : parts) {
    if (part) strcat(concatBuffer, part);
  }
  return concatBuffer;
}

int YquString::toNumber(const char* text, double& value) {
  if (!text) return 0;
  // Made once and kept, so "." is the decimal point whatever locale the program has set.
  static locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  char* end = nullptr;
  double read = strtod_l(text, &end, c);
  if (end == text) return 0;
  while (*end == ' ' || *end == '\t' || *end == '\n') end++;
  // Trailing text as in "1.5mm" is refused, and so are infinity and NaN.
  if (*end || !std::isfinite(read)) return 0;
  value = read;
  return 1;
}

int YquString::toFloat(const char* text, float& value) {
  double read = 0;
  if (!toNumber(text, read)) return 0;
  value = (float)read;
  return 1;
}
