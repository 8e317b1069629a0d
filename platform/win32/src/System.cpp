// Time, thread identity, the last error and the end of the process.
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include "win32/tvwin.h"

namespace {
// Each thread sees only the errors of its own calls.
thread_local DWORD lastError = 0;
tvwin::ExitHook exitHook;
}

DWORD GetCurrentThreadId() { return DWORD(syscall(SYS_gettid)); }

void GetSystemTime(SYSTEMTIME* out) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct tm utc;
  gmtime_r(&now.tv_sec, &utc);
  // The C library counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  out->wYear = WORD(utc.tm_year + 1900);
  out->wMonth = WORD(utc.tm_mon + 1);
  out->wDayOfWeek = WORD(utc.tm_wday);
  out->wDay = WORD(utc.tm_mday);
  out->wHour = WORD(utc.tm_hour);
  out->wMinute = WORD(utc.tm_min);
  out->wSecond = WORD(utc.tm_sec);
  out->wMilliseconds = WORD(now.tv_usec / 1000);
}

DWORD GetTickCount() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Cut to 32 bits, the count wraps after about 49.7 days. Compare times by unsigned subtraction,
  // which stays right across one wrap.
  return DWORD(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

void ExitProcess(UINT code) {
  // The hook only observes: when it returns, the process still ends.
  if (exitHook) exitHook(code);
  fflush(nullptr);
  exit(int(code));
}

namespace tvwin {
void setExitHook(ExitHook hook) { exitHook = std::move(hook); }
}
