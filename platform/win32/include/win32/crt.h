// The C library random numbers the demonstration scenes were made with:
// state = state x 214013 + 2531011 (32 bits), result = bits 16 to 30, first
// state 1. glibc's rand gives another sequence, so the scenes call this one.
#pragma once

namespace tvwin {
int rand();
void srand(unsigned seed);
constexpr int RAND_MAX_VALUE = 0x7fff;
}
