// The converter's fatal end: a bell, "ABORTING" and the message on the error
// stream, then exit status 1.
#pragma once

[[noreturn]] void erabt(const char* format, ...) __attribute__((format(printf, 1, 2)));
