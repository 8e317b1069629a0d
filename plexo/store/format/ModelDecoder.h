// The primitives of the binary model file over a byte buffer: big-endian
// shorts and 32-bit words, newline-ended strings, size fields, matrices and
// the old axis convention. Once an error is recorded every get fails, so a
// damaged file unwinds through the item readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ModelBytes.h"

namespace modelformat {

// Read errors, numbered as both readers' error texts are.
enum ReadError {
  ReachedEnd = 0,
  UnknownFile = 1,
  BadFile = 2,
  FileNotFound = 3,
  TooManyReals = 4,
  BadString = 5,
  BadRevision = 6,
  BadMaterialIndex = 7,
  BadMaterial = 8,
  BadVertex = 9,
  BadVertexIndex = 10,
  BadPolygon = 11,
  BadLighting = 12,
  BadMaterialInPoly = 13,
  NotEnoughVertices = 14,
  BadSubObject = 15,
  SubObjectNotFound = 16,
  BadLod = 17,
  BadTree = 18,
  BadObject = 19,
  BadTexture = 20,
  BadThing = 21,
  BadView = 22
};

// The first line of a model file, "Compatibility: " and the version.
struct VersionLine {
  bool present = false;     // the file has at least one byte
  bool recognised = false;  // the line names a version
  int hundredfold = -1;     // the version times 100, -1 when out of all range
  size_t length = 0;        // bytes of the line, its newline included
};
// Reads the line as a 200-byte line buffer would: at most 199 bytes.
VersionLine ReadVersionLine(const unsigned char *data, size_t size);
// Versions of the binary form that are read.
inline bool IsBinaryVersion(int hundredfold) { return hundredfold >= 200 && hundredfold <= 305; }
// The version of the old text form.
const int TextVersion = 100;

class ModelDecoder {
 public:
  // Reads `size` bytes at `data`, of a file of `version` (times 100). With
  // `source` (whose data starts at `data`), pages read are handed back to it
  // as reading goes on.
  ModelDecoder(const unsigned char *data, size_t size, int version, ModelBytes *source = nullptr)
      : at_(data), end_(data + size), start_(data), version_(version), source_(source) {}

  bool Failed() const { return failed_; }
  int Error() const { return error_; }
  // Records an error; a later one replaces the code.
  void Fail(int code) {
    failed_ = true;
    error_ = code;
  }
  int Version() const { return version_; }
  size_t Left() const { return static_cast<size_t>(end_ - at_); }
  // Where the next get reads, and the end of the data.
  const unsigned char *At() const { return at_; }
  const unsigned char *End() const { return end_; }
  // Lets the source drop the pages wholly inside [from, to), read by
  // another decoder over part of these bytes.
  void ForgetSpan(const unsigned char *from, const unsigned char *to) const {
    if (source_) source_->ForgetSpan(from, to);
  }

  bool Byte(int *value) {
    if (failed_) return false;
    if (at_ == end_) {
      Fail(ReachedEnd);
      return false;
    }
    *value = *at_++;
    return true;
  }
  bool Short(int *value) {
    const unsigned char *b = Take(2, BadFile);
    if (!b) return false;
    *value = b[0] << 8 | b[1];
    return true;
  }
  bool Ints(int32_t *values, int count) { return Words(values, count); }
  bool Floats(float *values, int count) { return Words(values, count); }
  // A line up to its newline (or the end of the data); at most max - 1
  // bytes are kept, the rest of a longer line is passed over.
  bool String(char *buffer, int max);
  bool Skip(size_t count) { return Take(count, ReachedEnd) != nullptr; }
  // The next `count` bytes, or null (a short file ends with ReachedEnd).
  const unsigned char *Span(size_t count) { return Take(count, ReachedEnd); }
  // A size field: one byte, or 0 and a 32-bit word.
  bool Size(uint32_t *size);
  // Passes over an item of a later version: its size field and data.
  bool SkipSized() {
    uint32_t size;
    return Size(&size) && Skip(size);
  }
  // Sixteen floats row by row, turned to the new axes for old files.
  bool Matrix(float *m);
  // Turns a coordinate or normal of an old file to the new axes.
  void Untwisted(float *v) const {
    if (version_ >= 301) return;
    float y = v[1];  // (x, y, z) becomes (x, -z, y)
    v[1] = -v[2];
    v[2] = y;
  }

 private:
  template <typename T>
  bool Words(T *values, int count) {
    static_assert(sizeof(T) == 4, "model files hold 32-bit words");
    if (count <= 0) return !failed_;
    const unsigned char *b = Take(4 * static_cast<size_t>(count), BadFile);
    if (!b) return false;
    for (int i = 0; i < count; i++, b += 4) {
      uint32_t word = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
      memcpy(&values[i], &word, 4);
    }
    return true;
  }
  // Consumes `count` bytes; when fewer are left records `shortError`.
  const unsigned char *Take(size_t count, int shortError) {
    if (failed_) return nullptr;
    if (Left() < count) {
      Fail(shortError);
      return nullptr;
    }
    const unsigned char *taken = at_;
    at_ += count;
    if (source_ && at_ - start_ >= forgetMark_) ForgetRead();
    return taken;
  }
  void ForgetRead();

  const unsigned char *at_, *end_, *start_;
  int version_;
  ModelBytes *source_;
  ptrdiff_t forgetMark_ = ForgetStep;
  bool failed_ = false;
  int error_ = 0;
  static const ptrdiff_t ForgetStep = 2 << 20;
};

// A big-endian 32-bit word at `b`.
inline int32_t WordAt(const unsigned char *b) {
  return static_cast<int32_t>(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
}

}  // namespace modelformat
