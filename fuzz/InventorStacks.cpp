// Linked into the targets that use Inventor: its library is built without
// frame pointers, so the leak checker must unwind the slow way to see which
// of its functions allocated (testing/sanitizer/lsan-suppressions.txt names
// Inventor's own leaks by function).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
