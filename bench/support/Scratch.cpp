/*
 * Creates the program's scratch folder inside a static's initialiser, so only the first call's
 * prefix counts and later calls get that same path back.
 */
#include "tvbench/Scratch.h"

#include <cstdio>
#include <cstdlib>

namespace tvbench {

const std::string& scratchFolder(const char* prefix) {
  static const std::string folder = [prefix] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "_XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    return pattern;
  }();
  return folder;
}

}  // namespace tvbench
