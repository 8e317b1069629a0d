// The IRIX calls sginap and sysid.
#include "irisgl/irix.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

// A tick is a hundredth of a second: 250 waits 2 s and 50 * 10000000 ns. Zero or less only yields
// the processor.
int32_t sginap(int32_t ticks) {
  if (ticks <= 0) {
    sched_yield();
    return 0;
  }
  timespec wait{ticks / 100, (ticks % 100) * 10000000L};
  // A signal cuts nanosleep short and leaves the unslept time in wait, so the loop sleeps just the
  // rest.
  while (nanosleep(&wait, &wait) != 0) {
  }
  return 0;
}

uint32_t sysid(unsigned char* buffer) {
  uint32_t id = 0;
  if (FILE* file = std::fopen("/etc/machine-id", "r")) {
    char text[64] = {0};
    if (std::fgets(text, sizeof text, file)) {
      for (int i = 0; i < 8 && text[i]; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
        id = id * 16 + uint32_t(digit);
      }
    }
    std::fclose(file);
  } else {
    id = uint32_t(gethostid());
  }
  // The buffer must hold 64 bytes, since all are zeroed.
  if (buffer) {
    std::memset(buffer, 0, 64);
    std::snprintf(reinterpret_cast<char*>(buffer), 64, "%u", id);
  }
  return id;
}
