/*
 * Formats text into a static ring of buffers, makes and frees pointer-free text blocks through the
 * collector's placements, and converts angles and byte order. The ring is shared by all callers,
 * so a result that must last has to be copied, for instance with str_new. The byte order routines
 * share one helper, since the same reversal serves both directions.
 */
#include "Std_Common.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Std_GC.h"

namespace {

const int RING_SIZE = 16;
const int RING_BUFFER_SIZE = 512;
char ring[RING_SIZE][RING_BUFFER_SIZE];
int ring_index = 0;

const double PI = 3.141592653589793;

bool host_is_big_endian() {
  const unsigned short probe = 1;
  return *reinterpret_cast<const unsigned char*>(&probe) == 0;
}

void to_or_from_std(const void* src, void* dst, int n) {
  const unsigned char* s = static_cast<const unsigned char*>(src);
  unsigned char bytes[4];
  // On a little-endian host the bytes 04 03 02 01 become 01 02 03 04. The local array lets src and
  // dst be the same place; it limits n to 4.
  for (int i = 0; i < n; ++i) bytes[i] = host_is_big_endian() ? s[i] : s[n - 1 - i];
  memcpy(dst, bytes, n);
}

}  // namespace

const char* str_format(const char* format, ...) {
  ring_index = (ring_index + 1) % RING_SIZE;
  char* buffer = ring[ring_index];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, RING_BUFFER_SIZE, format, args);
  va_end(args);
  return buffer;
}

char* str_new(int n) { return new (GCAtomic) char[n > 0 ? n : 1]; }

char* str_new(const char* s) {
  if (s == nullptr) s = "";
  size_t n = strlen(s);
  char* copy = new (GCAtomic) char[n + 1];
  memcpy(copy, s, n + 1);
  return copy;
}

void str_delete(char* s) { std_gc_free(s); }

float deg_to_rad(float x) { return static_cast<float>(static_cast<double>(x / 180.0f) * PI); }
float rad_to_deg(float x) { return static_cast<float>(x / PI * 180.0); }

void float_to_std(const void* src, void* dst) { to_or_from_std(src, dst, 4); }
void std_to_float(const void* src, void* dst) { to_or_from_std(src, dst, 4); }
void int_to_std(const void* src, void* dst) { to_or_from_std(src, dst, 4); }
void std_to_int(const void* src, void* dst) { to_or_from_std(src, dst, 4); }
void short_to_std(const void* src, void* dst) { to_or_from_std(src, dst, 2); }
void std_to_short(const void* src, void* dst) { to_or_from_std(src, dst, 2); }
