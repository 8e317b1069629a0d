#include "Std_GC.h"

#include <gc/gc.h>

#include <cstring>

namespace {

char gc_marker, no_gc_marker, gc_atomic_marker, no_gc_atomic_marker;

// Warnings of the collector (large blocks, repeated allocation) are noise for
// command-line tools.
void ignore_gc_warning(char*, GC_word) {}

struct Quiet_Collector {
  Quiet_Collector() { GC_set_warn_proc(ignore_gc_warning); }
} quiet_collector;

}  // namespace

STD_TMP_ALLOC_POOL_T* const GC = reinterpret_cast<STD_TMP_ALLOC_POOL_T*>(&gc_marker);
STD_TMP_ALLOC_POOL_T* const NoGC = reinterpret_cast<STD_TMP_ALLOC_POOL_T*>(&no_gc_marker);
STD_TMP_ALLOC_POOL_T* const GCAtomic =
    reinterpret_cast<STD_TMP_ALLOC_POOL_T*>(&gc_atomic_marker);
STD_TMP_ALLOC_POOL_T* const NoGCAtomic =
    reinterpret_cast<STD_TMP_ALLOC_POOL_T*>(&no_gc_atomic_marker);

void* std_gc_alloc(size_t size, STD_TMP_ALLOC_POOL_T* placement, Std_Finaliser finaliser,
                   void* data) {
  void* p;
  if (placement == nullptr || placement == GC) {
    p = GC_malloc(size);
  } else if (placement == GCAtomic) {
    p = GC_malloc_atomic(size);
    if (p && size > 0) memset(p, 0, size);
  } else if (placement == NoGC || placement == NoGCAtomic) {
    return GC_malloc_uncollectable(size);
  } else {
    return std_tmp_alloc(placement, static_cast<unsigned int>(size));
  }
  if (p && finaliser) GC_register_finalizer(p, finaliser, data, nullptr, nullptr);
  return p;
}

void* std_gc_alloc_uncollectable(size_t size) { return GC_malloc_uncollectable(size); }

void std_gc_free(void* p) {
  if (p == nullptr || std_tmp_get_pool(p) != nullptr) return;
  GC_free(p);
}

STD_TMP_ALLOC_POOL_T* std_get_placement(const void* p) {
  if (STD_TMP_ALLOC_POOL_T* pool = std_tmp_get_pool(p)) return pool;
  if (p && GC_base(const_cast<void*>(p))) return GC;
  return nullptr;
}

STD_TMP_ALLOC_POOL_T* std_get_subobject_placement(const void* p) {
  if (STD_TMP_ALLOC_POOL_T* pool = std_tmp_get_pool(p)) return pool;
  return GC;
}

void* operator new(size_t size, STD_TMP_ALLOC_POOL_T* placement, Std_Finaliser finaliser,
                   void* data) {
  return std_gc_alloc(size, placement, finaliser, data);
}

void* operator new[](size_t size, STD_TMP_ALLOC_POOL_T* placement, Std_Finaliser finaliser,
                     void* data) {
  return std_gc_alloc(size, placement, finaliser, data);
}

void operator delete(void* p, STD_TMP_ALLOC_POOL_T*, Std_Finaliser, void*) noexcept {
  std_gc_free(p);
}

void operator delete[](void* p, STD_TMP_ALLOC_POOL_T*, Std_Finaliser, void*) noexcept {
  std_gc_free(p);
}

void* Std_GC::operator new(size_t size) { return GC_malloc(size); }
void* Std_GC::operator new[](size_t size) { return GC_malloc(size); }
void* Std_GC::operator new(size_t size, STD_TMP_ALLOC_POOL_T* placement) {
  return std_gc_alloc(size, placement);
}
void* Std_GC::operator new[](size_t size, STD_TMP_ALLOC_POOL_T* placement) {
  return std_gc_alloc(size, placement);
}
void Std_GC::operator delete(void* p) noexcept { std_gc_free(p); }
void Std_GC::operator delete[](void* p) noexcept { std_gc_free(p); }
void Std_GC::operator delete(void* p, STD_TMP_ALLOC_POOL_T*) noexcept { std_gc_free(p); }
void Std_GC::operator delete[](void* p, STD_TMP_ALLOC_POOL_T*) noexcept { std_gc_free(p); }

Std_GC_Cleanup::Std_GC_Cleanup(int register_finaliser) {
  void* block = GC_base(this);
  if (block == nullptr) return;  // not collector memory: nothing to finalise
  if (register_finaliser) {
    GC_register_finalizer_ignore_self(
        block, gc_cleanup_callback,
        reinterpret_cast<void*>(reinterpret_cast<char*>(this) - static_cast<char*>(block)),
        nullptr, nullptr);
  } else {
    GC_register_finalizer(block, nullptr, nullptr, nullptr, nullptr);
  }
}

Std_GC_Cleanup::Std_GC_Cleanup(const Std_GC_Cleanup&) : Std_GC() {}

Std_GC_Cleanup::~Std_GC_Cleanup() {
  void* block = GC_base(this);
  if (block) GC_register_finalizer(block, nullptr, nullptr, nullptr, nullptr);
}

void Std_GC_Cleanup::gc_cleanup_callback(void* block, void* offset) {
  Std_GC_Cleanup* object = reinterpret_cast<Std_GC_Cleanup*>(
      static_cast<char*>(block) + reinterpret_cast<size_t>(offset));
  object->~Std_GC_Cleanup();
}
