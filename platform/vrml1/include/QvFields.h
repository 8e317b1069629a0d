// The field values of VRML 1.0 nodes, held as plain data. Multiple-value
// fields keep their components flat: entry i of a vector field is
// values[3 * i] .. values[3 * i + 2].
#pragma once

#include <string>
#include <vector>

struct QvSFBool {
  int value = 0;
};
struct QvSFFloat {
  float value = 0.0f;
};
struct QvSFLong {
  long value = 0;
};
struct QvSFBitMask {
  int value = 0;
};
// The value and its name as VRML 1.0 writes it ("PER_VERTEX", "CLOCKWISE").
struct QvSFEnum {
  int value = 0;
  const char* valueName = "";
};
struct QvSFVec2f {
  float value[2] = {0.0f, 0.0f};
};
struct QvSFVec3f {
  float value[3] = {0.0f, 0.0f, 0.0f};
};
struct QvSFColor {
  float value[3] = {0.0f, 0.0f, 0.0f};
};
struct QvSFRotation {
  float axis[3] = {0.0f, 0.0f, 1.0f};
  float angle = 0.0f;
};
// Rows in file order.
struct QvSFMatrix {
  float value[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
struct QvSFString {
  std::string value;
  const char* getString() const { return value.c_str(); }
};
// Width and height in size, rows from the bottom, components interleaved.
struct QvSFImage {
  short size[2] = {0, 0};
  int numComponents = 0;
  std::vector<unsigned char> pixels;
  const unsigned char* bytes() const { return pixels.empty() ? nullptr : pixels.data(); }
};

template <int N, class T>
struct QvMField {
  std::vector<T> values;
  int num() const { return static_cast<int>(values.size() / N); }
};

using QvMFFloat = QvMField<1, float>;
using QvMFLong = QvMField<1, long>;
using QvMFVec2f = QvMField<2, float>;
using QvMFVec3f = QvMField<3, float>;
using QvMFColor = QvMField<3, float>;
struct QvMFString {
  std::vector<std::string> values;
  int num() const { return static_cast<int>(values.size()); }
};
