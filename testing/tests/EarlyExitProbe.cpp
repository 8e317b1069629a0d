// A test that ends its program on its own, as an exit routine that always
// exits with status 0 would; the test main must report it as a failure.
#include <gtest/gtest.h>
#include <unistd.h>

TEST(EarlyExitProbe, EndsTheProgramWithStatusZero) { _exit(0); }
