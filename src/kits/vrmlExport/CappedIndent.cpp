/*
 * Puts a stdio stream in front of another one and thins out leading blanks on the way through. The
 * Filter is the stream's cookie: it carries the line and string state from one write to the next,
 * since stdio may split the text anywhere, and it is freed on close.
 */
#include "CappedIndent.h"

#include <sys/types.h>

#include <cstring>
#include <new>

namespace {

struct Filter {
  FILE* to;
  bool lineStart = true;
  size_t blanks = 0;
  bool quoted = false, escaped = false;
};

ssize_t writeCapped(void* cookie, const char* data, size_t size) {
  Filter& f = *(Filter*)cookie;
  char kept[4096];
  size_t n = 0;
  for (size_t i = 0; i < size; i++) {
    char c = data[i];
    if (f.quoted) {
      // As Inventor reads a string: a backslash makes the quote after it
      // part of the string, and only a quote.
      if (c == '"' && !f.escaped) f.quoted = false;
      f.escaped = c == '\\';
    } else if (f.lineStart && (c == ' ' || c == '\t')) {
      // Counts from 0, so blanks 1 to 40 pass and the 41st is dropped.
      if (f.blanks++ >= kDeepestIndent) continue;
    } else {
      f.lineStart = c == '\n';
      f.blanks = 0;
      f.quoted = c == '"';
    }
    kept[n++] = c;
    if (n == sizeof kept) {
      if (fwrite(kept, 1, n, f.to) != n) return -1;
      n = 0;
    }
  }
  if (n > 0 && fwrite(kept, 1, n, f.to) != n) return -1;
  // Dropped blanks count as written; a smaller number would look like a failed write to stdio.
  return (ssize_t)size;
}

int closeCapped(void* cookie) {
  Filter* f = (Filter*)cookie;
  int status = fflush(f->to) == 0 && !ferror(f->to) ? 0 : EOF;
  delete f;
  return status;
}

}  // namespace

FILE* openCappedIndent(FILE* to) {
  Filter* filter = new (std::nothrow) Filter{to};
  if (!filter) return nullptr;
  cookie_io_functions_t io = {};
  io.write = writeCapped;
  io.close = closeCapped;
  FILE* stream = fopencookie(filter, "w", io);
  if (!stream) delete filter;
  return stream;
}
