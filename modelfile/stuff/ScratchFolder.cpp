// The scratch folder shared by the modeller and its converters, and the
// protocol files made in it.
#include "ScratchFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

std::string ScratchFolder() {
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir && *tmpdir) return tmpdir;
  struct stat st;
  if (stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode)) return "/usr/tmp";
  return "/tmp";
}

std::string ScratchFile(const std::string& name) { return ScratchFolder() + "/" + name; }

FILE* CreateProtocolFile(const std::string& path) {
  unlink(path.c_str());  // fails harmlessly when the file is not ours
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "w");
  if (!f) close(fd);
  return f;
}
