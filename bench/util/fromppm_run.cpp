// Converts one PPM picture into a run-length SGI image with the utility
// library's fromppm, as a program, so that it is timed the way its peer is.
// Usage: fromppm_run IN OUT
#include <cstdio>

#include "YquImageConverters.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fromppm_run IN OUT\n");
    return 2;
  }
  return fromppm(argv[1], argv[2], nullptr) ? 0 : 1;
}
