// Linked into the targets of the world tools: their objects live on the
// collector's heap, which the leak checker cannot see, so every block that
// only such an object points to would look lost. Memory is the collector's
// business here; the leak checker stays off.
extern "C" int __lsan_is_turned_off() { return 1; }
