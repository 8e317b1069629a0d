// Reading the big-endian numbers of one IFF chunk that is held in memory.
// Every read is checked against the chunk's end: a short chunk ends the
// conversion with "Truncated <id> chunk" instead of reading past it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace marlin {

class ChunkReader {
 public:
  ChunkReader(const std::string& id, const unsigned char* data, size_t size)
      : id_(id), data_(data), size_(size) {}

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ >= size_; }

  uint8_t u8() {
    need(1);
    return data_[pos_++];
  }
  uint16_t u16() {
    need(2);
    const unsigned char* p = data_ + pos_;
    pos_ += 2;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
  }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() {
    need(4);
    const unsigned char* p = data_ + pos_;
    pos_ += 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  }
  float f32() {
    uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void skip(size_t count) {
    need(count);
    pos_ += count;
  }
  // Moves to `position` (at most the size), for a reader that read ahead in
  // data() itself.
  void moveTo(size_t position) { pos_ = position; }
  // The next `count` bytes as a chunk of their own, named `id`; this reader
  // moves past them.
  ChunkReader sub(const std::string& id, size_t count) {
    need(count);
    ChunkReader part(id, data_ + pos_, count);
    pos_ += count;
    return part;
  }

 private:
  void need(size_t count) const {
    if (count > size_ - pos_) truncated();
  }
  [[noreturn]] void truncated() const;

  std::string id_;
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace marlin
