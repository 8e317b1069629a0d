// The copies the kernel makes into the program's memory (read, pread,
// readv, preadv, preadv2, recv, recvfrom, recvmsg, recvmmsg, fread,
// fread_unlocked, and the checked forms the compiler calls in their place)
// go through the functions here: one whose destination is a watched record
// block lifts the watch first, for a watched block would fail the copy
// (EFAULT) and lose its data without a fault to lift the watch. Other calls
// into the kernel that write into memory they are handed (syscall(SYS_read),
// io_uring, aio_read, stat and the like) are not covered: no caller hands
// them a record.
#pragma once

#include <stdio.h>
#include <sys/socket.h>
#include <sys/types.h>

// The C library's checked forms, declared by its headers only when the
// program is built to call them.
extern "C" {
ssize_t __read_chk(int fd, void *into, size_t bytes, size_t room);
ssize_t __pread_chk(int fd, void *into, size_t bytes, off_t at, size_t room);
ssize_t __pread64_chk(int fd, void *into, size_t bytes, off64_t at, size_t room);
ssize_t __recv_chk(int fd, void *into, size_t bytes, size_t room, int flags);
ssize_t __recvfrom_chk(int fd, void *into, size_t bytes, size_t room, int flags, struct sockaddr *from,
                       socklen_t *fromBytes);
size_t __fread_chk(void *into, size_t room, size_t size, size_t count, FILE *stream);
size_t __fread_unlocked_chk(void *into, size_t room, size_t size, size_t count, FILE *stream);
}

// Finds the library's own functions that these pass the calls on to; false
// when one is missing (the watch is then not set).
bool KernelWritesLiftTheWatch();
