// Builds model-file bytes item by item for the reader tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Each call appends to one string and returns the object, so a chain reads in file order. Nothing
// checks that items are closed.
class ModelBytes {
 public:
  explicit ModelBytes(const std::string &header = "Compatibility: 3.05\n") : bytes_(header) {}
  ModelBytes &byte(int value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  ModelBytes &bytes(std::initializer_list<int> values) {
    for (int value : values) byte(value);
    return *this;
  }
  ModelBytes &int32(int value) {
    uint32_t word = static_cast<uint32_t>(value);
    // High byte first: 300 becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) byte(static_cast<int>((word >> shift) & 255));
    return *this;
  }
  // byte() keeps the low eight bits, so 0x1234 gives 12 34.
  ModelBytes &shortValue(int value) { return byte(value >> 8).byte(value); }
  ModelBytes &real(float value) {
    uint32_t word;
    // Copies the bits, not the number: 1.0f becomes 3F 80 00 00.
    memcpy(&word, &value, 4);
    return int32(static_cast<int>(word));
  }
  ModelBytes &reals(std::initializer_list<float> values) {
    for (float value : values) real(value);
    return *this;
  }
  ModelBytes &text(const std::string &value) {
    bytes_ += value;
    return byte(10);
  }
  const std::string &str() const { return bytes_; }

 private:
  std::string bytes_;
};
