// imageFormat.yq SOURCE FORMAT TARGET REMOVE: converts SOURCE (any image the
// image utility reads) into FORMAT (an export format of the utility, "bw"
// a one-channel SGI image), written through a temporary file beside TARGET
// that is renamed onto it, so that a failed run leaves no partial target.
// SOURCE is removed only when REMOVE is "TRUE". Exit status 0 only on
// success.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "YquImageUtil.h"
#include "YquScratch.h"
#include "YquSystem.h"

namespace {

// A new private file: the folder, "/", the prefix and a unique ending.
std::string scratchFile(const std::string& folder, const char* prefix) {
  std::string name = folder + "/" + prefix + "XXXXXX";
  int fd = mkstemp(&name[0]);
  if (fd < 0) return "";
  close(fd);
  return name;
}

int fail(const char* what, const char* file) {
  fprintf(stderr, "imageFormat.yq: %s%s\n", what, file ? file : "");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: imageFormat.yq SOURCE FORMAT TARGET REMOVE\n"
           "Writes the image SOURCE as TARGET in FORMAT; REMOVE \"TRUE\" then removes SOURCE.\n");
    return fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc != 5) {
    fputs("usage: imageFormat.yq SOURCE FORMAT TARGET REMOVE\n", stderr);
    return 2;
  }
  const char* source = argv[1];
  const char* format = argv[2];
  const char* target = argv[3];
  bool remove = strcmp(argv[4], "TRUE") == 0;
  YquImageUtil::initClass();
  struct stat st;
  if (stat(source, &st) == 0 && S_ISDIR(st.st_mode)) {
    std::string folder = std::string(source) + ": " + strerror(EISDIR);
    return fail("cannot read ", folder.c_str());
  }
  if (!YquSystem::fileIsReadable(source)) {
    std::string missing = std::string(source) + ": " + strerror(errno ? errno : EACCES);
    return fail("cannot read ", missing.c_str());
  }
  // The source as an SGI image, converted first when it is in another format.
  std::string sgi = source;
  std::string converted;
  if (!YquImageUtil::isInDefaultFormat(source)) {
    converted = scratchFile(YquScratch::folder(), ".imageFormat.");
    if (converted.empty() || !YquImageUtil::convertFrom(source, converted.c_str(), nullptr, 0)) {
      if (!converted.empty()) unlink(converted.c_str());
      return fail("not an image: ", source);
    }
    sgi = converted;
  }
  std::string folder = YquSystem::dirname(target);
  std::string partial = scratchFile(folder.empty() ? "/" : folder, ".imageFormat.");
  bool ok = !partial.empty();
  std::string reason = ok ? "" : strerror(errno);
  if (ok) {
    ok = strcmp(format, "sgi") == 0 ? YquSystem::cp(sgi.c_str(), partial.c_str(), 0) == 1
                                    : YquImageUtil::convertTo(sgi.c_str(), partial.c_str(), format, 0) != 0;
    if (!ok) reason = std::string("the conversion of ") + source + " into " + format + " failed";
    // The target gets the mode a new file of the user gets.
    mode_t mask = umask(0);
    umask(mask);
    if (ok && (chmod(partial.c_str(), 0666 & ~mask) != 0 || rename(partial.c_str(), target) != 0)) {
      ok = false;
      reason = strerror(errno);
    }
    if (!ok) unlink(partial.c_str());
  }
  if (!converted.empty()) unlink(converted.c_str());
  if (!ok) return fail("could not write ", (std::string(target) + ": " + reason).c_str());
  if (remove && unlink(source) != 0) return fail("could not remove ", source);
  return 0;
}
