// Reading the big-endian numbers of one IFF chunk that is held in memory.
// Every read is checked against the chunk's end: a short chunk ends the
// conversion with "Truncated <id> chunk" instead of reading past it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace marlin {

class ChunkReader {
 public:
  ChunkReader(const std::string& id, const std::vector<unsigned char>& bytes)
      : id_(id), data_(bytes.data()), size_(bytes.size()) {}
  ChunkReader(const std::string& id, const unsigned char* data, size_t size)
      : id_(id), data_(data), size_(size) {}

  size_t size() const { return size_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ >= size_; }

  uint8_t u8();
  uint16_t u16();
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32();
  float f32();
  void skip(size_t count);
  // The next `count` bytes as a chunk of their own, named `id`; this reader
  // moves past them.
  ChunkReader sub(const std::string& id, size_t count);

 private:
  void need(size_t count) const;

  std::string id_;
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Reads exactly `length` bytes of the chunk `id` from the stream into `bytes`;
// a stream that ends first is a truncated chunk. Memory grows with the bytes
// actually read, so a bogus length cannot ask for gigabytes up front.
void readChunkBytes(std::FILE* stream, const std::string& id, uint32_t length,
                    std::vector<unsigned char>& bytes);

}  // namespace marlin
