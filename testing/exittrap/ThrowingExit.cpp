#include <cstdlib>

// Not from ThrowingExit.h: its exit() would be this function itself.
[[noreturn]] void fuzzingThrowingExit(int status);

// Out of line, apart from its callers: the compiler must not learn that it
// never throws. A target that traps exits wraps the exit called here.
void fuzzingThrowingExit(int status) { exit(status); }
