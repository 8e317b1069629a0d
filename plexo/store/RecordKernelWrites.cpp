/*
 * Defines functions under the C library's own names, so that the program's calls arrive here
 * first. Each lifts the record watch over the memory the call may fill, then passes the unchanged
 * arguments to the next definition of the same name and returns its result. Those definitions are
 * found through dlsym and kept in one atomic pointer per function. KernelWritesLiftTheWatch looks
 * them all up ahead of time and must succeed before the watch is set.
 */
#include "store/RecordKernelWrites.h"

#include <dlfcn.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "store/RecordWatch.h"

namespace {

// The next definition of `name` (the C library's, or a sanitizer's), found
// once; only an atomic load after that, so a signal handler may read.
template <typename Function>
Function Next(std::atomic<void *> &found, const char *name) {
  // Threads may race through the first lookup: they find the same function and store the same
  // pointer, so no lock is needed. A failed lookup stores null and is tried again on the next
  // call.
  void *function = found.load(std::memory_order_acquire);
  if (!function) {
    // RTLD_NEXT searches after the object this code is in; a plain lookup could find the function
    // here and make it call itself.
    function = dlsym(RTLD_NEXT, name);
    found.store(function, std::memory_order_release);
  }
  return reinterpret_cast<Function>(function);
}

// Takes type, pointer and text from the one name: TV_NEXT(read) becomes
// Next<decltype(&::read)>(next_read, "read"). A new function therefore needs its own next_ pointer
// below.
#define TV_NEXT(name) Next<decltype(&::name)>(next_##name, #name)

// Static storage starts as null, so a call made before the lookups have run still finds its
// function on first use.
std::atomic<void *> next_read, next_pread, next_pread64, next_readv, next_preadv, next_preadv64, next_preadv2,
    next_preadv64v2, next_recv, next_recvfrom, next_recvmsg, next_recvmmsg, next_fread, next_fread_unlocked,
    next___read_chk, next___pread_chk, next___pread64_chk, next___recv_chk, next___recvfrom_chk, next___fread_chk,
    next___fread_unlocked_chk;

// The parts may lie in different blocks, so each is lifted on its own. A null array or a count of
// 0 or less lifts nothing, and the call still goes on to the library.
void LiftOver(const struct iovec *parts, int count) {
  for (int i = 0; parts && i < count; ++i) LiftRecordWatchOver(parts[i].iov_base, parts[i].iov_len);
}

// Besides the data, the kernel may fill in the sender's address and the control buffer, so both
// are lifted too.
void LiftOver(const struct msghdr *message) {
  if (!message) return;
  LiftOver(message->msg_iov, (int)message->msg_iovlen);
  LiftRecordWatchOver(message->msg_name, message->msg_namelen);
  LiftRecordWatchOver(message->msg_control, message->msg_controllen);
}

// A product that overflows becomes SIZE_MAX, not a small wrapped length: with a 64-bit size_t,
// 2^33 times 2^31 would wrap to 0 and lift nothing.
size_t Product(size_t size, size_t count) {
  size_t bytes = 0;
  return __builtin_mul_overflow(size, count, &bytes) ? SIZE_MAX : bytes;
}

}  // namespace

// Looking up every function here also means that later calls need only the atomic load, even from
// a signal handler. The list must name each function defined below.
bool KernelWritesLiftTheWatch() {
  return TV_NEXT(read) && TV_NEXT(pread) && TV_NEXT(pread64) && TV_NEXT(readv) && TV_NEXT(preadv) &&
         TV_NEXT(preadv64) && TV_NEXT(preadv2) && TV_NEXT(preadv64v2) && TV_NEXT(recv) && TV_NEXT(recvfrom) &&
         TV_NEXT(recvmsg) && TV_NEXT(recvmmsg) && TV_NEXT(fread) && TV_NEXT(fread_unlocked) && TV_NEXT(__read_chk) &&
         TV_NEXT(__pread_chk) && TV_NEXT(__pread64_chk) && TV_NEXT(__recv_chk) && TV_NEXT(__recvfrom_chk) &&
         TV_NEXT(__fread_chk) && TV_NEXT(__fread_unlocked_chk);
}

extern "C" {

ssize_t read(int fd, void *into, size_t bytes) {
  // The whole requested length is lifted, as how much will arrive is not known before the call.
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
  // On entry `fromBytes` holds the room for the address; without either pointer the length is 0.
  LiftRecordWatchOver(from, from && fromBytes ? *fromBytes : 0);
  return TV_NEXT(recvfrom)(fd, into, bytes, flags, from, fromBytes);
}

ssize_t preadv2(int fd, const struct iovec *parts, int count, off_t at, int flags) {
  LiftOver(parts, count);
  return TV_NEXT(preadv2)(fd, parts, count, at, flags);
}

ssize_t preadv64v2(int fd, const struct iovec *parts, int count, off64_t at, int flags) {
  LiftOver(parts, count);
  return TV_NEXT(preadv64v2)(fd, parts, count, at, flags);
}

ssize_t recvmsg(int fd, struct msghdr *message, int flags) {
  LiftOver(message);
  return TV_NEXT(recvmsg)(fd, message, flags);
}

int recvmmsg(int fd, struct mmsghdr *messages, unsigned int count, int flags, struct timespec *timeout) {
  // All `count` entries are lifted, though fewer messages may arrive. The kernel also writes each
  // entry's msg_len, which lies outside the msghdr that LiftOver handles.
  for (unsigned int i = 0; messages && i < count; ++i) {
    LiftOver(&messages[i].msg_hdr);
    LiftRecordWatchOver(&messages[i].msg_len, sizeof messages[i].msg_len);
  }
  return TV_NEXT(recvmmsg)(fd, messages, count, flags, timeout);
}

size_t fread(void *into, size_t size, size_t count, FILE *stream) {
  // Needed although read is covered: the library may fill the destination straight from the kernel
  // without calling the read defined here.
  LiftRecordWatchOver(into, Product(size, count));
  return TV_NEXT(fread)(into, size, count, stream);
}

size_t fread_unlocked(void *into, size_t size, size_t count, FILE *stream) {
  LiftRecordWatchOver(into, Product(size, count));
  return TV_NEXT(fread_unlocked)(into, size, count, stream);
}

// The forms the compiler calls where it checks the destination's size.
ssize_t __read_chk(int fd, void *into, size_t bytes, size_t room) {
  // `room` is the destination's size for the library's own check; the lift goes by the bytes asked
  // for.
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(__read_chk)(fd, into, bytes, room);
}

ssize_t __pread_chk(int fd, void *into, size_t bytes, off_t at, size_t room) {
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(__pread_chk)(fd, into, bytes, at, room);
}

ssize_t __pread64_chk(int fd, void *into, size_t bytes, off64_t at, size_t room) {
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(__pread64_chk)(fd, into, bytes, at, room);
}

ssize_t __recv_chk(int fd, void *into, size_t bytes, size_t room, int flags) {
  LiftRecordWatchOver(into, bytes);
  return TV_NEXT(__recv_chk)(fd, into, bytes, room, flags);
}

ssize_t __recvfrom_chk(int fd, void *into, size_t bytes, size_t room, int flags, struct sockaddr *from,
                       socklen_t *fromBytes) {
  LiftRecordWatchOver(into, bytes);
  LiftRecordWatchOver(from, from && fromBytes ? *fromBytes : 0);
  return TV_NEXT(__recvfrom_chk)(fd, into, bytes, room, flags, from, fromBytes);
}

// Here `room` comes second, before size and count, unlike in the read and recv forms; the order
// must match the library's, as the arguments are passed on by position.
size_t __fread_chk(void *into, size_t room, size_t size, size_t count, FILE *stream) {
  LiftRecordWatchOver(into, Product(size, count));
  return TV_NEXT(__fread_chk)(into, room, size, count, stream);
}

size_t __fread_unlocked_chk(void *into, size_t room, size_t size, size_t count, FILE *stream) {
  LiftRecordWatchOver(into, Product(size, count));
  return TV_NEXT(__fread_unlocked_chk)(into, room, size, count, stream);
}

}  // extern "C"
