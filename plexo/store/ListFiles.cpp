/*
 * Writes a list file in two steps around the caller's own printing: StartListFile opens a
 * temporary file, and FinishListFile flushes, closes and renames it. The writer keeps both paths
 * and the stream between the calls, so FinishListFile may follow only a successful start.
 */
#include "store/ListFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

void Report(const ListFileWriter &writer, int error) {
  fprintf(stderr, "Couldn't write %s file %s\n", writer.Kind, writer.Target.c_str());
  fprintf(stderr, "Reason: %s\n", strerror(error));
}

}  // namespace

bool StartListFile(ListFileWriter &writer, const char *path, const char *kind) {
  writer.Target = path;
  writer.Kind = kind;
  writer.Temporary = writer.Target + ".XXXXXX";
  int fd = mkstemp(&writer.Temporary[0]);
  if (fd >= 0) {
    // The list is the user's own file: the usual permissions, not mkstemp's.
    mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
    // 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    writer.File = fdopen(fd, "w");
    if (!writer.File) close(fd);
  }
  if (writer.File) return true;
  int error = errno;
  if (fd >= 0) unlink(writer.Temporary.c_str());
  Report(writer, error);
  return false;
}

bool FinishListFile(ListFileWriter &writer) {
  errno = 0;
  bool ok = !ferror(writer.File) && fflush(writer.File) == 0;
  // A print that failed earlier leaves just the stream's error flag, with no errno, so EIO serves
  // as the reason.
  int error = errno ? errno : EIO;
  if (fclose(writer.File) != 0 && ok) {
    ok = false;
    error = errno;
  }
  writer.File = nullptr;
  if (ok && rename(writer.Temporary.c_str(), writer.Target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) return true;
  unlink(writer.Temporary.c_str());
  Report(writer, error);
  return false;
}
