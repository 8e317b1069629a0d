// Forced into a trapped reader's own sources (see TRAP_EXIT in
// CMakeLists.txt). The C library declares exit() as a function that never
// throws, so the compiler may leave a call to it out of a frame's clean-up
// table; the trapped exit throws, and unwinding through such a frame ends
// the program. The reader's calls go to a function of ours instead, which
// makes no such promise and calls the wrapped exit.
#pragma once

#include <cstdlib>

[[noreturn]] void fuzzingThrowingExit(int status);
namespace std {
using ::fuzzingThrowingExit;
}

#define exit(status) fuzzingThrowingExit(status)
