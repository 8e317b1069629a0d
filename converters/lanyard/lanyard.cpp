// lanyard: turns a VRML 1.0 file into a file the Inventor reader takes, by
// copying it and putting the Inventor 2.0 ASCII header in place of its header
// line. A file whose header names VRML 2.0 (or X3D) is refused: Inventor
// reads none of its nodes.
//
//   lanyard [-confirm] file.wrl file.iv
//
// A bad input is said on the error stream; with -confirm (the modeller's
// import translator) also in the confirm box, which waits for the user.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "QvVersion.h"
#include "YquUtil.h"
#include "lanyard.h"
#include "tv_outfile.h"

namespace {

const char kInventorHeader[] = "#Inventor V2.0 ascii\n";

bool isHeader(const char* line) {
  return std::strncmp(line, "#VRML", 5) == 0 || std::strncmp(line, "#Inventor", 9) == 0 ||
         std::strncmp(line, "#X3D", 4) == 0;
}

enum class Header { Missing, Replaced, OtherVersion };

// Copies `in` to `out` line by line; the first header line, wherever it
// stands, becomes the Inventor header. A header of another VRML version
// stops the copy, naming the version in `version`.
Header copyReplacingHeader(std::FILE* in, std::FILE* out, std::string* version) {
  Header found = Header::Missing;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  while ((length = getline(&line, &capacity, in)) > 0) {
    if (found == Header::Missing && isHeader(line)) {
      *version = QvOtherVersion(line);
      if (!version->empty()) {
        found = Header::OtherVersion;
        break;
      }
      std::fputs(kInventorHeader, out);
      found = Header::Replaced;
    } else {
      std::fwrite(line, 1, static_cast<size_t>(length), out);
    }
  }
  std::free(line);
  return found;
}

const char kUsage[] = "USAGE: lanyard [-confirm] <file.wrl> <file.iv>\n";
bool showConfirmBox = false;

// An input that cannot be read: said on the error stream and, when asked,
// in the confirm box (which needs a display).
int inputError(const char* name, const std::string& reason, bool reasonInBox = false) {
  std::fprintf(stderr, "lanyard: cannot read %s: %s\n", name, reason.c_str());
  std::fflush(stderr);
  if (showConfirmBox) {
    std::string message = std::string("Could not read VRML file ") + name;
    if (reasonInBox) message += ":\n" + reason;
    YquUtil::userError(message.c_str());
  }
  return 1;
}

}  // namespace

int lanyard_main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "-confirm") == 0) {
    showConfirmBox = true;
    --argc;
    ++argv;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    std::fflush(stderr);
    return -1;
  }
  if (!std::getenv("VADADEVIZ")) {
    std::fprintf(stderr, "VADADEVIZ is not set...\n");
    std::fflush(stderr);
    return -1;
  }
  // The input is opened first: a bad input leaves the output as it was.
  std::FILE* in = std::fopen(argv[1], "r");
  if (!in) return inputError(argv[1], std::strerror(errno));
  struct stat st;
  if (fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(in);
    return inputError(argv[1], std::strerror(EISDIR));
  }
  tvout::OutputFile out;
  std::string reason;
  if (!out.open(argv[2], &reason)) {
    std::fclose(in);
    std::fprintf(stderr, "lanyard: could not write %s: %s\n", argv[2], reason.c_str());
    return 1;
  }
  std::string version;
  Header header = copyReplacingHeader(in, out.stream(), &version);
  bool readFailed = std::ferror(in);
  int readError = errno;
  std::fclose(in);
  if (readFailed) {
    out.abandon();
    return inputError(argv[1], std::strerror(readError));
  }
  if (header == Header::OtherVersion) {
    out.abandon();
    return inputError(argv[1], QvVersionRefusal(version), true);
  }
  if (!out.commit(&reason)) {
    std::fprintf(stderr, "lanyard: could not write %s: %s\n", argv[2], reason.c_str());
    return 1;
  }
  // Without a header line the copy is written unchanged, and said.
  if (header == Header::Missing) return inputError(argv[1], "no VRML or Inventor header line");
  return 0;
}
