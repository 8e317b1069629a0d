/*
 * Passes the caller's variable arguments on to vfprintf and ends through exit(), so handlers
 * registered with atexit still run.
 */
#include "QuarnAbort.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void erabt(const char* format, ...) {
  std::fputs("\n", stderr);
  std::fputs("\n\aABORTING\n", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  std::exit(1);
}
