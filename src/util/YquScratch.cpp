#include "YquScratch.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

int YquScratch::createFile(const char* path, int mode) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  // Only a stale file of our own goes; anything else makes the open fail.
  // Another of our programs may create the name between the removal and the
  // open (two sessions asking at once): its file counts as stale too, and a
  // program that opened it keeps reading it through its descriptor.
  for (int attempt = 0; attempt < 100; attempt++) {
    struct stat st;
    if (lstat(path, &st) == 0 && (st.st_uid != geteuid() || S_ISDIR(st.st_mode))) break;
    unlink(path);
    int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // The mode is what protocol peers rely on, whatever the umask says.
    if (fd >= 0) fchmod(fd, mode_t(mode));
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}
