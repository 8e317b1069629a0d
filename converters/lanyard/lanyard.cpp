// lanyard: turns a VRML 1.0 file into a file the Inventor reader takes, by
// copying it and putting the Inventor 2.0 ASCII header in place of its header
// line.
//
//   lanyard file.wrl file.iv
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/types.h>

#include "YquUtil.h"

namespace {

const char kInventorHeader[] = "#Inventor V2.0 ascii\n";

bool isHeader(const char* line) {
  return std::strncmp(line, "#VRML", 5) == 0 || std::strncmp(line, "#Inventor", 9) == 0;
}

// Copies `in` to `out` line by line; the first header line, wherever it
// stands, becomes the Inventor header. Returns whether one was found.
bool copyReplacingHeader(std::FILE* in, std::FILE* out) {
  bool replaced = false;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  while ((length = getline(&line, &capacity, in)) > 0) {
    if (!replaced && isHeader(line)) {
      std::fputs(kInventorHeader, out);
      replaced = true;
    } else {
      std::fwrite(line, 1, static_cast<size_t>(length), out);
    }
  }
  std::free(line);
  return replaced;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "USAGE: lanyard <file.wrl> <file.iv>\n");
    std::fflush(stderr);
    return -1;
  }
  if (!std::getenv("VADADEVIZ")) {
    std::fprintf(stderr, "VADADEVIZ is not set...\n");
    std::fflush(stderr);
    return -1;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return -1;

  bool replaced = false;
  if (std::FILE* in = std::fopen(argv[1], "r")) {
    replaced = copyReplacingHeader(in, out);
    std::fclose(in);
  }
  bool written = !std::ferror(out);
  written = std::fclose(out) == 0 && written;
  if (!written) std::fprintf(stderr, "lanyard: could not write %s\n", argv[2]);

  if (!replaced) {
    std::string message = std::string("Could not read VRML file ") + argv[1];
    YquUtil::userError(message.c_str());
    return -1;
  }
  return written ? 0 : -1;
}
