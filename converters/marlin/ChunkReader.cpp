#include "ChunkReader.h"

#include <algorithm>
#include <cstring>

#include "MarlinState.h"

namespace marlin {

void ChunkReader::need(size_t count) const {
  if (count > size_ - pos_) error("Truncated " + id_ + " chunk");
}

uint8_t ChunkReader::u8() {
  need(1);
  return data_[pos_++];
}

uint16_t ChunkReader::u16() {
  need(2);
  uint16_t v = static_cast<uint16_t>((data_[pos_] << 8) | data_[pos_ + 1]);
  pos_ += 2;
  return v;
}

uint32_t ChunkReader::u32() {
  need(4);
  const unsigned char* p = data_ + pos_;
  uint32_t v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  pos_ += 4;
  return v;
}

float ChunkReader::f32() {
  uint32_t bits = u32();
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void ChunkReader::skip(size_t count) {
  need(count);
  pos_ += count;
}

ChunkReader ChunkReader::sub(const std::string& id, size_t count) {
  need(count);
  ChunkReader part(id, data_ + pos_, count);
  pos_ += count;
  return part;
}

void readChunkBytes(std::FILE* stream, const std::string& id, uint32_t length,
                    std::vector<unsigned char>& bytes) {
  const size_t block = 1 << 20;
  bytes.clear();
  while (bytes.size() < length) {
    size_t want = std::min<size_t>(block, length - bytes.size());
    size_t had = bytes.size();
    bytes.resize(had + want);
    size_t got = std::fread(bytes.data() + had, 1, want, stream);
    if (got != want) error("Truncated " + id + " chunk");
  }
}

}  // namespace marlin
