// OpenFlight records as the writer prepares them: big-endian fields at fixed
// offsets of a zero-filled record whose first four bytes are the opcode and
// the length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class FltRecord {
 public:
  FltRecord(int opcode, int length);
  void put16(size_t at, int value);
  void put32(size_t at, int32_t value);
  void putFloat(size_t at, float value);
  void putText(size_t at, const std::string& text, size_t width);  // zero-padded, cut at width
  // A name field: the first seven characters, then zero bytes (eight in all).
  void putName(size_t at, const char* name);
  // Writes the record; its length is taken from its own length field.
  void write(FILE* out) const;

 private:
  std::string bytes_;
};

// Float to integer, truncated and held to the 32-bit range.
int32_t ToInt(double value);
