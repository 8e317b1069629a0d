/*
 * Gives readers a private folder and an input file inside it. inputFile() goes through scratch(),
 * which makes the folder on its first call; a failure in either aborts.
 */
#include "FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzzing {

namespace {

std::string made;

void removeScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(made, ignored);
}

}  // namespace

const std::string& scratch() {
  if (made.empty()) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tvfuzz.XXXXXX";
    if (!mkdtemp(&pattern[0])) {
      perror("fuzz scratch folder");
      abort();
    }
    made = pattern;
    // Set only after the folder is made, and a filled `made` skips this block later, so folders
    // never nest.
    setenv("TMPDIR", made.c_str(), 1);
    atexit(removeScratch);
  }
  return made;
}

std::string inputFile(const uint8_t* data, size_t size, const std::string& name) {
  std::string path = scratch() + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  // Empty input skips fwrite but still leaves an empty file.
  if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0) {
    perror(path.c_str());
    abort();
  }
  return path;
}

void quietOutput() {
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    // Flushed first, so text already buffered reaches the old output.
    fflush(stdout);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
}

}  // namespace fuzzing
