// The arguments of the whole-process reader programs: [--count] FILE.
#pragma once

#include <cstdio>
#include <cstring>

namespace tvbench {

// The file to read, with *count set when --count comes first; null after
// printing the usage of program when the arguments are wrong.
inline const char* readerFile(int argc, char** argv, const char* program, bool* count) {
  *count = argc == 3 && std::strcmp(argv[1], "--count") == 0;
  if (argc != 2 && !*count) {
    std::fprintf(stderr, "usage: %s [--count] FILE\n", program);
    return nullptr;
  }
  return argv[argc - 1];
}

}  // namespace tvbench
