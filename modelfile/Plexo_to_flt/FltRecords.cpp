/*
 * Builds one OpenFlight record in memory and writes it out in a single call. The constructor fills
 * in opcode and length, the put methods overwrite zero bytes at given offsets without a bounds
 * check, and write sends as many bytes as the length field says.
 */
#include "FltRecords.h"

#include <cmath>
#include <cstring>

FltRecord::FltRecord(int opcode, int length) : bytes_(size_t(length), '\0') {
  put16(0, opcode);
  put16(2, length);
}

void FltRecord::put16(size_t at, int value) {
  bytes_[at] = char(value >> 8);
  bytes_[at + 1] = char(value);
}

void FltRecord::put32(size_t at, int32_t value) {
  uint32_t w = uint32_t(value);
  for (int i = 0; i < 4; ++i) bytes_[at + size_t(i)] = char(w >> (24 - 8 * i));
}

void FltRecord::putFloat(size_t at, float value) {
  int32_t w;
  memcpy(&w, &value, 4);
  put32(at, w);
}

void FltRecord::putText(size_t at, const std::string& text, size_t width) {
  memcpy(&bytes_[at], text.data(), std::min(width, text.size()));
}

void FltRecord::putName(size_t at, const char* name) { putText(at, std::string(name ? name : "").substr(0, 7), 7); }

void FltRecord::write(FILE* out) const {
  size_t length = size_t(uint8_t(bytes_[2])) << 8 | uint8_t(bytes_[3]);
  fwrite(bytes_.data(), 1, length, out);
}

int32_t ToInt(double value) {
  // Both limits are tested before the cast, because converting a double outside the range of
  // int32_t is undefined.
  if (!(value > -2147483648.0)) return INT32_MIN;  // NaN too
  if (value >= 2147483647.0) return INT32_MAX;
  return int32_t(value);
}
