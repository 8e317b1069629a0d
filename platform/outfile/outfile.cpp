#include "tv_outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tvout {

namespace {

// The file a symbolic link leads to, whether or not it is there yet: the
// link itself stays (a dangling link is followed, as the shell's ">" does).
std::string finalTarget(const std::string& target) {
  std::string path = target;
  // As many links as the system follows in a path.
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved) {
      path = resolved;
      std::free(resolved);
      return path;
    }
    char next[PATH_MAX];
    ssize_t length = readlink(path.c_str(), next, sizeof next - 1);
    if (length <= 0) break;
    next[length] = 0;
    size_t slash = path.rfind('/');
    path = next[0] == '/' || slash == std::string::npos ? std::string(next) : path.substr(0, slash + 1) + next;
  }
  return path;
}

mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::string& target, std::string* error) {
  abandon();
  // A file-size limit makes the write fail, as a full disk does, instead of
  // ending the program half-way through.
  std::signal(SIGXFSZ, SIG_IGN);
  target_ = finalTarget(target);
  struct stat st;
  bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    if (error) *error = std::strerror(EISDIR);
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    stream_ = std::fopen(target_.c_str(), "wb");
  } else {
    temporary_ = target_ + ".XXXXXX";
    int fd = mkstemp(&temporary_[0]);
    if (fd >= 0) {
      fchmod(fd, exists ? st.st_mode & 07777 : newFileMode());
      stream_ = fdopen(fd, "wb");
      if (!stream_) {
        int saved = errno;
        close(fd);
        unlink(temporary_.c_str());
        errno = saved;
      }
    }
    if (!stream_) temporary_.clear();
  }
  if (!stream_) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool OutputFile::commit(std::string* error) {
  if (!stream_) {
    if (error) *error = std::strerror(EBADF);
    return false;
  }
  // A write that failed before left its reason in errno.
  int reason = std::ferror(stream_) ? errno : 0;
  bool ok = !std::ferror(stream_);
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) ok = false, reason = errno ? errno : reason;
  if (std::fclose(stream_) != 0 && ok) ok = false, reason = errno;
  stream_ = nullptr;
  if (ok && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) ok = false, reason = errno;
  if (!ok) {
    if (!temporary_.empty()) unlink(temporary_.c_str());
    if (error) *error = std::strerror(reason ? reason : EIO);
  }
  temporary_.clear();
  return ok;
}

void OutputFile::abandon() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace tvout
