// The byte stream the model file reader takes its items from: the rest of an
// open file, read in large blocks so that each byte costs a few instructions
// instead of a library call.
#pragma once

#include <cstddef>
#include <cstdio>

class ModelInput {
 public:
  // Reads `file` from its current position; the file stays the caller's.
  explicit ModelInput(FILE *file);
  ModelInput(const ModelInput &) = delete;
  ModelInput &operator=(const ModelInput &) = delete;

  // The next byte, or -1 at the end of the file.
  int Next() {
    if (position_ == end_ && !Refill()) return -1;
    return data_[position_++];
  }
  // The next `count` bytes when the buffer holds them all, else null; they
  // are consumed.
  const unsigned char *Span(size_t count) {
    if (end_ - position_ < count) return nullptr;
    const unsigned char *span = data_ + position_;
    position_ += count;
    return span;
  }
  // Copies up to `count` bytes (all of them when `out` is null, the bytes
  // are passed over); returns how many the file still had.
  size_t Take(unsigned char *out, size_t count);
  // Offset in the file of the next byte, -1 when it is not known.
  long Tell() const;

 private:
  bool Refill();

  static const size_t BufferSize = 1 << 17;
  FILE *file_;
  long start_;           // file offset of the first byte read, -1 unknown
  long long fetched_ = 0;  // bytes taken from the file so far
  size_t position_ = 0, end_ = 0;
  unsigned char data_[BufferSize];
};
