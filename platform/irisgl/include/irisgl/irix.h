// The two IRIX system calls that the polygon modeller uses.
#pragma once

#include <cstdint>

// Sleeps for the given number of scheduler ticks (a hundredth of a second each);
// 0 only gives up the processor. Returns 0.
int32_t sginap(int32_t ticks);

// Fills the 64-byte buffer (when given) with this machine's identifier as text
// and returns its numeric form: the first 32 bits of the host id that
// /etc/machine-id holds, or gethostid() without that file.
uint32_t sysid(unsigned char* buffer);
