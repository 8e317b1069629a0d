#include "YquScratch.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

const char* YquScratch::folder() {
  static char buffer[1024];
  const char* tmpdir = getenv("TMPDIR");
  struct stat st;
  if (tmpdir && *tmpdir)
    snprintf(buffer, sizeof buffer, "%s", tmpdir);
  else if (stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode))
    snprintf(buffer, sizeof buffer, "/usr/tmp");
  else
    snprintf(buffer, sizeof buffer, "/tmp");
  return buffer;
}

char* YquScratch::path(const char* name, char* result) {
  snprintf(result, 1024, "%s/%s", folder(), name ? name : "");
  return result;
}

std::string YquScratch::resolve(const char* name) {
  static const char head[] = "/usr/tmp";
  std::string text = name ? name : "";
  size_t n = sizeof head - 1;
  if (text.compare(0, n, head) != 0 || (text.size() > n && text[n] != '/')) return text;
  return folder() + text.substr(n);
}

int YquScratch::createFile(const char* path, int mode) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  // Only a stale file of our own gives way; anything else makes it fail.
  struct stat st;
  if (lstat(path, &st) == 0 && (st.st_uid != geteuid() || S_ISDIR(st.st_mode))) {
    errno = EEXIST;
    return -1;
  }
  // The file is made under a name of its own and renamed into place, so two
  // of our programs making it at once each get a file and neither fails.
  std::string made = std::string(path) + ".XXXXXX";
  int fd = mkostemp(&made[0], O_CLOEXEC);
  if (fd < 0) return -1;
  // The mode is what protocol peers rely on, whatever the umask says.
  if (fchmod(fd, mode_t(mode)) != 0 || rename(made.c_str(), path) != 0) {
    int error = errno;
    close(fd);
    unlink(made.c_str());
    errno = error;
    return -1;
  }
  return fd;
}
