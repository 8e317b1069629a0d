// Builds LightWave object files (IFF form "LWOB") byte by byte, for tests and
// the benchmark. Each helper returns the bytes of one chunk, so a test can
// also put chunks in odd orders or cut them short.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lwo {

inline std::string be16(uint16_t v) { return {char(v >> 8), char(v & 0xff)}; }
inline std::string be32(uint32_t v) { return be16(uint16_t(v >> 16)) + be16(uint16_t(v & 0xffff)); }
inline std::string f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return be32(bits);
}

// An IFF chunk: identifier, 4-byte length, data.
inline std::string chunk(const std::string& id, const std::string& data) {
  return id + be32(uint32_t(data.size())) + data;
}

// The whole file; the form length counts "LWOB" and the chunks unless given.
inline std::string form(const std::string& chunks, int64_t length = -1) {
  uint32_t l = length < 0 ? uint32_t(4 + chunks.size()) : uint32_t(length);
  return "FORM" + be32(l) + "LWOB" + chunks;
}

inline std::string pnts(const std::vector<std::array<float, 3>>& points) {
  std::string data;
  data.reserve(points.size() * 12);
  for (const auto& p : points) data += f32(p[0]) + f32(p[1]) + f32(p[2]);
  return chunk("PNTS", data);
}

// A name with its NUL, padded with a NUL to an even length.
inline std::string paddedName(const std::string& name) {
  std::string s = name + '\0';
  if (s.size() % 2) s += '\0';
  return s;
}

inline std::string srfs(const std::vector<std::string>& names) {
  std::string data;
  for (const auto& n : names) data += paddedName(n);
  return chunk("SRFS", data);
}

struct Polygon {
  std::vector<uint16_t> points;
  int16_t surface;           // 1 for the first name; negative: detail polygons follow
  uint16_t detailCount = 0;  // written only for a negative surface
};

inline std::string polygonBytes(const Polygon& p) {
  std::string data = be16(uint16_t(p.points.size()));
  for (uint16_t i : p.points) data += be16(i);
  data += be16(uint16_t(p.surface));
  if (p.surface < 0) data += be16(p.detailCount);
  return data;
}

inline std::string pols(const std::vector<Polygon>& polygons) {
  std::string data;
  for (const auto& p : polygons) data += polygonBytes(p);
  return chunk("POLS", data);
}

// A SURF sub-chunk: identifier, 2-byte length, data.
inline std::string sub(const std::string& id, const std::string& data) {
  return id + be16(uint16_t(data.size())) + data;
}

inline std::string surf(const std::string& name, const std::string& subChunks = {}) {
  return chunk("SURF", paddedName(name) + subChunks);
}

}  // namespace lwo
