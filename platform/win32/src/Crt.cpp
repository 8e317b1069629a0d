/*
 * Steps a linear congruential generator whose single state all callers share.
 */
#include <stdint.h>

#include "win32/crt.h"

namespace {
uint32_t state = 1;
}

namespace tvwin {

int rand() {
  state = state * 214013u + 2531011u;
  return int((state >> 16) & 0x7fff);
}

void srand(unsigned seed) { state = seed; }

}  // namespace tvwin
