/*
 * Builds a template in the scratch folder, has mkstemp complete and open it, and wraps the
 * descriptor in a stream.
 */
#include "wdb_scratch.h"

#include "Std_Env.h"

#include <unistd.h>

#include <cstdlib>

const char* wdb_scratch_dir() { return std_scratch_dir(); }

FILE* wdb_create_temp(const char* prefix, char* path, size_t size) {
  int n = snprintf(path, size, "%s/%sXXXXXX", wdb_scratch_dir(), prefix);
  if (n < 0 || static_cast<size_t>(n) >= size) return nullptr;
  int fd = mkstemp(path);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "w");
  // Without a stream nobody would close the descriptor or use the file.
  if (file == nullptr) {
    close(fd);
    unlink(path);
  }
  return file;
}
