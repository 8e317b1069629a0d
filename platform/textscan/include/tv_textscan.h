// Text input at memory speed: a file read whole into one buffer that ends in
// a NUL, and number scanners that give exactly what strtof, strtod and strtol
// give in the C locale, but without their per-call cost.
#pragma once

#include <cstddef>

#include "tv_plaindecimal.h"

namespace tvtext {

// The whole content of a file, followed by one NUL that is not counted.
class FileText {
 public:
  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() { release(); }
  // Frees the text.
  void release();

  // Reads `path`; false with errno set when it cannot be opened or read.
  bool read(const char* path);
  // As read(path), for a reader that never writes into the text: a regular
  // file's pages are then the disk cache's own, and data() is read-only.
  bool readShared(const char* path);
  // Reads an open descriptor: a regular file from its start, anything else
  // (a pipe) from where it stands.
  bool read(int fd);
  // After a failed read: whether the file was opened (and the reading failed).
  bool opened() const { return opened_; }

  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  // A writable view, for readers that edit lines in place (not after
  // readShared).
  char* data() { return data_; }

 private:
  bool open(const char* path, bool editable);
  bool readDescriptor(int fd);
  bool mapRegularFile(int fd, size_t bytes);
  bool reserve(size_t bytes);
  static char empty_[1];
  char* data_ = empty_;
  size_t size_ = 0;
  size_t capacity_ = 0;  // of a mapping; 0 while data_ is empty_
  bool opened_ = false;
  bool editable_ = true;
};

// Where a text's content starts: past the UTF-8 byte-order mark that some
// Windows programs write first, if there is one.
inline const char* afterByteOrderMark(const char* begin, const char* end) {
  return end - begin >= 3 && begin[0] == '\xef' && begin[1] == '\xbb' && begin[2] == '\xbf' ? begin + 3 : begin;
}

// White space as isspace gives it in the C locale.
inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// As strtof(s, &end) in the C locale: leading white space, a sign, decimal,
// hexadecimal, "inf" and "nan" forms; `end` is `s` when nothing was read.
// `s` must lie in a NUL-terminated text.
float scanFloat(const char* s, const char** end);
// As strtod(s, &end) in the C locale.
double scanDouble(const char* s, const char** end);
// As strtol(s, &end, 10), values clamped to LONG_MIN..LONG_MAX.
long scanLong(const char* s, const char** end);

// As sscanf(s, format, ...) for the formats that line readers use: blanks
// (any amount of white space, none included), other characters matched
// exactly, and the conversions %d (int*), %f (float*), %lf (double*) and %Ns
// (char* of N + 1 bytes, N required). Returns the number of values stored,
// or -1 when the text ended before the first conversion.
int scanFormat(const char* s, const char* format, ...);

}  // namespace tvtext
