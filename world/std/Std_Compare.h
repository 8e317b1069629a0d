// Ordering, equality and hashing of the basic key types, in the shapes that
// the hash tables and hash sets accept for their functions.
#pragma once

#include <cstdint>
#include <cstring>

// cmp gives -1, 0 or 1 (charptr_cmp: the text comparison's own result); equal
// is true when cmp would give 0; hash gives an unsigned 32-bit value.
#define STD_COMPARE_FUNCTIONS(NAME, T, HASH_EXPRESSION)                              \
  inline int NAME##_cmp(const T& a, const T& b) { return a > b ? 1 : (a < b ? -1 : 0); } \
  inline bool NAME##_equal(const T& a, const T& b) { return NAME##_cmp(a, b) == 0; }  \
  inline unsigned int NAME##_hash(const T& v) { return HASH_EXPRESSION; }

// (value AND 0x0FFFFFFF) times 3, the value taken as 32 bits.
inline unsigned int std_masked_hash(uint32_t v) { return (v & 0x0FFFFFFFu) * 3u; }

// The magnitude truncated to 32 bits; NaN and magnitudes of 2^32 or more
// hash as 0.
inline unsigned int float_magnitude_hash(float x) {
  double magnitude = x < 0 ? -static_cast<double>(x) : static_cast<double>(x);
  if (!(magnitude < 4294967296.0)) return 0;
  return std_masked_hash(static_cast<uint32_t>(magnitude));
}

STD_COMPARE_FUNCTIONS(bool, bool, std_masked_hash(v ? 1u : 0u))
STD_COMPARE_FUNCTIONS(int8, signed char, std_masked_hash(static_cast<uint32_t>(static_cast<int32_t>(v))))
STD_COMPARE_FUNCTIONS(int16, short, std_masked_hash(static_cast<uint32_t>(static_cast<int32_t>(v))))
STD_COMPARE_FUNCTIONS(int32, int, std_masked_hash(static_cast<uint32_t>(v)))
STD_COMPARE_FUNCTIONS(int64, long long, std_masked_hash(static_cast<uint32_t>(v)))
STD_COMPARE_FUNCTIONS(uint8, unsigned char, static_cast<unsigned int>(v) * 3u)
STD_COMPARE_FUNCTIONS(uint16, unsigned short, static_cast<unsigned int>(v) * 3u)
STD_COMPARE_FUNCTIONS(uint32, unsigned int, std_masked_hash(v))
STD_COMPARE_FUNCTIONS(uint64, unsigned long long, std_masked_hash(static_cast<uint32_t>(v)))
STD_COMPARE_FUNCTIONS(int, int, std_masked_hash(static_cast<uint32_t>(v)))
STD_COMPARE_FUNCTIONS(float, float, float_magnitude_hash(v))

#undef STD_COMPARE_FUNCTIONS

// Characters order as unsigned bytes.
inline int char_cmp(const char& a, const char& b) {
  unsigned char x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
  return x > y ? 1 : (x < y ? -1 : 0);
}
inline bool char_equal(const char& a, const char& b) { return a == b; }
inline unsigned int char_hash(const char& c) { return static_cast<unsigned char>(c) * 3u; }

inline int voidptr_cmp(const void* const& a, const void* const& b) {
  uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return x > y ? 1 : (x < y ? -1 : 0);
}
inline bool voidptr_equal(const void* const& a, const void* const& b) { return a == b; }
inline unsigned int voidptr_hash(const void* const& p) {
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(p) >> 2);
}

inline int charptr_cmp(const char* const& a, const char* const& b) { return strcmp(a, b); }
inline bool charptr_equal(const char* const& a, const char* const& b) { return strcmp(a, b) == 0; }
// Each byte, the first twice, rotated in by 7 bits; 0 for the empty text.
inline unsigned int charptr_hash(const char* const& s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  if (*p == 0) return 0;
  uint32_t h = *p;
  for (; *p; ++p) h = ((h << 7) | (h >> 25)) ^ *p;
  return h & 0x7FFFFFFFu;
}
