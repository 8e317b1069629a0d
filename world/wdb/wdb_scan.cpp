#include "wdb_scan.h"

#include "wdb_number.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

bool wdb_is_name_char(char c) {
  return isalnum(static_cast<unsigned char>(c)) || (c != '\0' && strchr("-_./+*", c) != nullptr);
}

namespace {

// The white space of the C locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void WDB_Scanner::skip_space() {
  while (is_space(*at)) ++at;
}

void WDB_Scanner::skip_word() {
  skip_space();
  while (wdb_is_name_char(*at)) ++at;
}

bool WDB_Scanner::expect(const char* word) {
  skip_space();
  size_t n = strlen(word);
  if (strncmp(at, word, n) != 0) return false;
  at += n;
  return true;
}

bool WDB_Scanner::number(float& value) {
  skip_space();
  const char* end = wdb_parse_float(at, value);
  if (end == at) return false;
  at = end;
  return true;
}

bool WDB_Scanner::numbers(float* values, int count) {
  const char* start = at;
  for (int i = 0; i < count; ++i)
    if (!number(values[i])) {
      at = start;
      return false;
    }
  return true;
}

int WDB_Scanner::name(char* out, int size) {
  skip_space();
  int n = 0;
  while (wdb_is_name_char(at[n])) ++n;
  if (n >= size) return TOO_LONG;
  memcpy(out, at, n);
  out[n] = '\0';
  at += n;
  return n;
}

int WDB_Scanner::string(char* out, int size) {
  skip_space();
  if (*at != '"') return 0;
  // A backslash before a double quote keeps the quote in the string (the
  // converters write quotes in file names that way); other backslashes stay.
  const char* p = at + 1;
  int n = 0;
  for (; *p != '\0' && *p != '"'; ++p, ++n) {
    if (p[0] == '\\' && p[1] == '"') ++p;
    if (n >= size - 1) return TOO_LONG;
    out[n] = *p;
  }
  if (n == 0) return 0;
  out[n] = '\0';
  at = *p == '"' ? p + 1 : p;
  return n;
}
