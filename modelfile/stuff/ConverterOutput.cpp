// The end of every conversion: a target that could not be written in full
// is reported and removed, so nothing truncated looks like a good file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ConverterShell.h"
#include "PlexoFileIO.h"

namespace {

bool Failed(const char* target, int error, ConversionErrorCallback errorCallback) {
  struct stat st;
  if (lstat(target, &st) == 0 && S_ISREG(st.st_mode)) unlink(target);
  char text[1200];
  snprintf(text, sizeof text, "Failed to write file!\nreason:%s\n", strerror(error ? error : EIO));
  errorCallback(text);
  return false;
}

}  // namespace

bool WriteModel(const char* target, ConversionErrorCallback errorCallback) {
  errno = 0;
  if (WritePlexo(target)) return true;
  return Failed(target, errno, errorCallback);
}

bool FinishTarget(FILE* out, const char* target, ConversionErrorCallback errorCallback) {
  errno = 0;
  bool written = fflush(out) == 0 && !ferror(out);
  int error = errno;
  if (fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  return written || Failed(target, error, errorCallback);
}
