// The copies the kernel makes into the program's memory (read, pread,
// readv, preadv, recv, recvfrom, recvmsg, and fread) go through the
// functions here: one whose destination is a watched record block lifts the
// watch first, for a watched block would fail the copy (EFAULT) and lose its
// data without a fault to lift the watch.
#pragma once

// Finds the library's own functions that these pass the calls on to; false
// when one is missing (the watch is then not set).
bool KernelWritesLiftTheWatch();
