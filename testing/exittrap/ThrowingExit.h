// Forced into the sources of a program library's trapped variant (see
// tv_program_library in cmake/TvBuild.cmake). The C library declares exit() as a function that never
// throws, so the compiler may leave a call to it out of a frame's clean-up
// table; the trapped exit throws, and unwinding through such a frame ends
// the program. The reader's calls go to a function of ours instead, which
// makes no such promise and calls exit (wrapped by the target that traps it).
#pragma once

#include <cstdlib>

[[noreturn]] void fuzzingThrowingExit(int status);
namespace std {
using ::fuzzingThrowingExit;
}

#define exit(status) fuzzingThrowingExit(status)
