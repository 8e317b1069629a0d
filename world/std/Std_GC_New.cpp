// The global operator new and delete of the world tools: uncollectable
// collector memory, so that objects not derived from Std_GC stay alive until
// deleted and everything they point to is scanned. Only the world tools' own
// programs link this file (the world_std_gc_new object library).
// The sanitizer and fuzzing builds (STD_ORDINARY_HEAP) keep the ordinary
// operator new and delete, and the leak checker on.
#include <new>

#include "Std_GC.h"

#ifndef STD_ORDINARY_HEAP

void* operator new(size_t size) {
  void* p = std_gc_alloc_uncollectable(size ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* operator new[](size_t size) { return ::operator new(size); }

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return std_gc_alloc_uncollectable(size ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return std_gc_alloc_uncollectable(size ? size : 1);
}

void operator delete(void* p) noexcept { std_gc_free(p); }
void operator delete[](void* p) noexcept { std_gc_free(p); }
void operator delete(void* p, size_t) noexcept { std_gc_free(p); }
void operator delete[](void* p, size_t) noexcept { std_gc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std_gc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std_gc_free(p); }

// The leak checker of a sanitizer build cannot see into the collector's
// heap: every block that only collector memory points to would look lost.
// The world tools' memory is the collector's business; the checker stays off.
extern "C" int __lsan_is_turned_off() { return 1; }

#endif
