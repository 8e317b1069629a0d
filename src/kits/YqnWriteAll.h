// Writes all of a buffer to a file descriptor, retrying short writes and
// interruptions; false on an error.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

inline bool yqnWriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= (size_t)n;
  }
  return true;
}
