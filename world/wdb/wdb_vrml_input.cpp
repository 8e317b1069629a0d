/*
 * Runs an external converter as a child process and hands its standard output to the caller as a
 * stdio stream. A successful start fills in both the stream and the pid, and the finish call must
 * follow to release them. The image check is separate and keeps no state: it compares resolved
 * folder paths, then looks at the file itself.
 */
#include "wdb_vrml_input.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Std_Assert.h"
#include "Std_Common.h"
#include "tv_process.h"
#include "wdb_scratch.h"

namespace {

const char CONVERTER[] = "kaz_fromvrml";
const char IMAGE_PREFIX[] = "KAZTX";

// The converter beside the running program, or the bare name for a PATH
// search.
std::string converter_program() {
  char self[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = '\0';
    char* slash = strrchr(self, '/');
    if (slash != nullptr) {
      std::string beside = std::string(self, slash + 1) + CONVERTER;
      if (access(beside.c_str(), X_OK) == 0) return beside;
    }
  }
  return CONVERTER;
}

}  // namespace

bool wdb_start_converter(const char* input_path, const char* base_name, WDB_Converter& converter) {
  int input = open(input_path, O_RDONLY | O_CLOEXEC);
  if (input < 0) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    close(input);
    return false;
  }
  std::string program = converter_program();
  const char* argv[] = {program.c_str(), "-tmp", base_name, nullptr};
  tvproc::Spawn how;
  how.stdinFd = input;
  how.stdoutFd = fds[1];
  pid_t pid;
  int error = tvproc::start(argv, how, &pid);
  close(input);
  // The parent's copy of the write end has to go, or the reader would never see end of file.
  close(fds[1]);
  if (error != 0) {
    close(fds[0]);
    std_assert(STD_INFO, str_format("Cannot start the VRML converter %s: %s", program.c_str(), strerror(error)),
               "wdb_vrml_input", __LINE__);
    return false;
  }
  converter.output = fdopen(fds[0], "r");
  if (converter.output == nullptr) {
    close(fds[0]);
    tvproc::wait(pid);
    return false;
  }
  converter.pid = pid;
  return true;
}

bool wdb_finish_converter(WDB_Converter& converter) {
  // Closing before waiting matters: a converter still writing then gets a broken pipe instead of
  // blocking forever on a full one.
  if (converter.output != nullptr) fclose(converter.output);
  converter.output = nullptr;
  bool succeeded = false;
  if (converter.pid > 0) succeeded = tvproc::wait(converter.pid).succeeded();
  // With both fields reset, a second call does nothing and returns false.
  converter.pid = -1;
  return succeeded;
}

bool wdb_is_converter_image(const char* path) {
  const char* slash = strrchr(path, '/');
  if (slash == nullptr || strncmp(slash + 1, IMAGE_PREFIX, sizeof IMAGE_PREFIX - 1) != 0) return false;
  std::string folder(path, slash);
  char real_folder[PATH_MAX], real_scratch[PATH_MAX];
  // For "/KAZTX1" the folder part is empty, which means the root.
  if (realpath(folder.empty() ? "/" : folder.c_str(), real_folder) == nullptr) return false;
  if (realpath(wdb_scratch_dir(), real_scratch) == nullptr) return false;
  if (strcmp(real_folder, real_scratch) != 0) return false;
  struct stat st;
  return lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}
