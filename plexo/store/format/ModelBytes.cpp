/*
 * Brings one file into memory and exposes it through data_ and size_, whichever way it came in.
 * Load maps a non-empty regular file and otherwise reads the descriptor into copy_, in which case
 * mapping_ stays null. The destructor and both forget calls test mapping_, so they do nothing for
 * a copied file.
 */
#include "ModelBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace modelformat {

ModelBytes::~ModelBytes() {
  if (mapping_) munmap(mapping_, size_);
}

bool ModelBytes::Load(const char *path) {
  error_ = 0;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    error_ = EISDIR;
    return false;
  }
  // An empty file takes the read loop below, since mmap refuses a length of 0, and loads
  // successfully as zero bytes. A failed mmap falls through to the same loop.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    void *mapping = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping != MAP_FAILED) {
      madvise(mapping, static_cast<size_t>(status.st_size), MADV_SEQUENTIAL);
      mapping_ = mapping;
      data_ = static_cast<const unsigned char *>(mapping);
      size_ = static_cast<size_t>(status.st_size);
      close(fd);
      return true;
    }
  }
  unsigned char block[1 << 16];
  for (;;) {
    ssize_t got = read(fd, block, sizeof(block));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;  // a read error is no end of file
    if (got <= 0) break;
    copy_.insert(copy_.end(), block, block + got);
  }
  close(fd);
  if (error_) {
    copy_.clear();
    return false;
  }
  data_ = copy_.data();
  size_ = copy_.size();
  return true;
}

void ModelBytes::Forget(size_t offset) {
  if (!mapping_) return;
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // From the start each time: pages read again since (a vertex list still
  // in use) go too.
  size_t end = offset / page * page;
  if (end > 0) madvise(mapping_, end, MADV_DONTNEED);
}

void ModelBytes::ForgetSpan(const unsigned char *from, const unsigned char *to) const {
  if (!mapping_) return;
  uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Rounds inward so that pages shared with neighbouring bytes stay: with 4096-byte pages, 5000 to
  // 13000 drops only 8192 to 12288.
  uintptr_t first = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
  uintptr_t last = reinterpret_cast<uintptr_t>(to) / page * page;
  if (last > first) madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
}

}  // namespace modelformat
