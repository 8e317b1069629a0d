#include "store/RecordKernelWrites.h"

#include <dlfcn.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>

#include "store/RecordWatch.h"

namespace {

// The next definition of `name` (the C library's, or a sanitizer's), found
// once; only an atomic load after that, so a signal handler may read.
template <typename Function>
Function Next(std::atomic<void *> &found, const char *name) {
  void *function = found.load(std::memory_order_acquire);
  if (!function) {
    function = dlsym(RTLD_NEXT, name);
    found.store(function, std::memory_order_release);
  }
  return reinterpret_cast<Function>(function);
}

#define TV_NEXT(name) Next<decltype(&::name)>(next_##name, #name)

std::atomic<void *> next_read, next_pread, next_pread64, next_readv, next_preadv, next_preadv64, next_recv,
    next_recvfrom, next_recvmsg, next_fread;

void LiftOver(const struct iovec *parts, int count) {
  for (int i = 0; parts && i < count; ++i) LiftRecordWatchOver(parts[i].iov_base, parts[i].iov_len);
}

}  // namespace

bool KernelWritesLiftTheWatch() {
  return TV_NEXT(read) && TV_NEXT(pread) && TV_NEXT(pread64) && TV_NEXT(readv) && TV_NEXT(preadv) &&
         TV_NEXT(preadv64) && TV_NEXT(recv) && TV_NEXT(recvfrom) && TV_NEXT(recvmsg) && TV_NEXT(fread);
}

extern "C" {

ssize_t read(int fd, void *into, size_t bytes) {
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(read)(fd, into, bytes);
}

ssize_t pread(int fd, void *into, size_t bytes, off_t at) {
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(pread)(fd, into, bytes, at);
}

ssize_t pread64(int fd, void *into, size_t bytes, off64_t at) {
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(pread64)(fd, into, bytes, at);
}

ssize_t readv(int fd, const struct iovec *parts, int count) {
  LiftOver(parts, count);
  return TV_NEXT(readv)(fd, parts, count);
}

ssize_t preadv(int fd, const struct iovec *parts, int count, off_t at) {
  LiftOver(parts, count);
  return TV_NEXT(preadv)(fd, parts, count, at);
}

ssize_t preadv64(int fd, const struct iovec *parts, int count, off64_t at) {
  LiftOver(parts, count);
  return TV_NEXT(preadv64)(fd, parts, count, at);
}

ssize_t recv(int fd, void *into, size_t bytes, int flags) {
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(recv)(fd, into, bytes, flags);
}

ssize_t recvfrom(int fd, void *into, size_t bytes, int flags, struct sockaddr *from, socklen_t *fromBytes) {
  LiftRecordWatchOver(into, bytes);
  LiftRecordWatchOver(from, from && fromBytes ? *fromBytes : 0);
  return TV_NEXT(recvfrom)(fd, into, bytes, flags, from, fromBytes);
}

ssize_t recvmsg(int fd, struct msghdr *message, int flags) {
  if (message) {
    LiftOver(message->msg_iov, (int)message->msg_iovlen);
    LiftRecordWatchOver(message->msg_name, message->msg_namelen);
    LiftRecordWatchOver(message->msg_control, message->msg_controllen);
  }
  return TV_NEXT(recvmsg)(fd, message, flags);
}

size_t fread(void *into, size_t size, size_t count, FILE *stream) {
  LiftRecordWatchOver(into, size * count);
  return TV_NEXT(fread)(into, size, count, stream);
}

}  // extern "C"
