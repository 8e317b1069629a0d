// Linked into every GoogleTest program of a sanitizer build. A test program
// keeps what its cases built (models, windows, scenes) until it ends, so the
// leak checker stays off here; it checks the programs the tests run and the
// fuzz replays. (Weak: the world tools' operator new says the same.)
extern "C" __attribute__((weak)) int __lsan_is_turned_off() { return 1; }
