// Builds outline font files byte by byte for the tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

class FontBytes {
 public:
  FontBytes &Character(int code, float advance) {
    bytes_ += char(0);
    bytes_ += char(code);
    Floats({advance});
    return *this;
  }
  FontBytes &Triangle(std::initializer_list<float> six) {
    bytes_ += char(1);
    Floats(six);
    return *this;
  }
  FontBytes &Edge(std::initializer_list<float> four, int smooth) {
    bytes_ += char(2);
    Floats(four);
    bytes_ += char(smooth);
    return *this;
  }
  FontBytes &End() { return Raw(3); }
  FontBytes &Raw(int byte) {
    bytes_ += char(byte);
    return *this;
  }
  // A unit square glyph of that advance: two triangles and its four edges
  // (counter-clockwise), the first edge smooth.
  FontBytes &Square(int code, float advance) {
    Character(code, advance);
    Triangle({0, 0, 1, 0, 1, 1});
    Triangle({0, 0, 1, 1, 0, 1});
    Edge({0, 0, 1, 0}, 1);
    Edge({1, 0, 1, 1}, 0);
    Edge({1, 1, 0, 1}, 0);
    return Edge({0, 1, 0, 0}, 0);
  }
  const std::string &bytes() const { return bytes_; }
  const unsigned char *data() const { return reinterpret_cast<const unsigned char *>(bytes_.data()); }
  size_t size() const { return bytes_.size(); }

 private:
  void Floats(std::initializer_list<float> values) {
    for (float f : values) {
      uint32_t bits;
      memcpy(&bits, &f, 4);
      for (int shift = 24; shift >= 0; shift -= 8) bytes_ += char((bits >> shift) & 0xff);
    }
  }
  std::string bytes_;
};
