// Small routines every unit of the world tools uses: formatting into a ring
// of static buffers, text allocation, angle conversion and byte order.
#pragma once

// Formats like printf into the next of 16 buffers of 512 bytes and returns it;
// the result stays valid for the next 15 calls. Longer results are cut.
const char* str_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A new empty text with room for n bytes, pointer-free collected memory.
char* str_new(int n);
// A copy of s in such memory (an empty text for null).
char* str_new(const char* s);
// Frees a text made by str_new; pool memory is left to its pool.
void str_delete(char* s);

float deg_to_rad(float x);
float rad_to_deg(float x);

// Host order to and from the standard (big-endian) order.
void float_to_std(const void* src, void* dst);
void std_to_float(const void* src, void* dst);
void int_to_std(const void* src, void* dst);
void std_to_int(const void* src, void* dst);
void short_to_std(const void* src, void* dst);
void std_to_short(const void* src, void* dst);
