// Allocation on the collected heap: the placements that say which kind of
// collector memory a new object or array gets, the base class whose objects
// live on the collected heap, and the base class whose destructor the
// collector runs.
//
// The replacement of the global operator new and delete lives apart, in the
// world_std_gc_new object library, which only the world tools' own programs
// link.
#pragma once

#include <cstddef>

#include "Std_Tmp_Alloc.h"

// Placements: compared by identity only; any other non-null value is a pool.
extern STD_TMP_ALLOC_POOL_T* const GC;          // collected, scanned
extern STD_TMP_ALLOC_POOL_T* const NoGC;        // uncollectable, scanned
extern STD_TMP_ALLOC_POOL_T* const GCAtomic;    // collected, pointer-free, zero-filled
extern STD_TMP_ALLOC_POOL_T* const NoGCAtomic;  // uncollectable (as NoGC)

typedef void (*Std_Finaliser)(void* object, void* data);

// Memory of `size` bytes from the placement; a finaliser is registered for
// GC and GCAtomic memory only.
void* std_gc_alloc(size_t size, STD_TMP_ALLOC_POOL_T* placement,
                   Std_Finaliser finaliser = nullptr, void* data = nullptr);
// Gives memory back: nothing for null or pool memory, else GC_free.
void std_gc_free(void* p);
// Uncollectable memory, as the global operator new hands out.
void* std_gc_alloc_uncollectable(size_t size);

// The sanitizer and fuzzing builds (STD_ORDINARY_HEAP) take all of this
// memory from the ordinary heap, where overflows and leaks show: collected
// memory is then listed, and a program that ends a unit of work frees what
// the work made with std_gc_release_collected(mark), the mark taken before
// it (finalisers run first); with the collector both do nothing.
size_t std_gc_collected_mark();
void std_gc_release_collected(size_t mark);
// The collector's heap size, and a collection (0 and nothing without it).
size_t std_gc_heap_size();
void std_gc_collect();

// The pool that holds p; else GC for collector memory; else null.
STD_TMP_ALLOC_POOL_T* std_get_placement(const void* p);
// The pool that holds p, else GC.
STD_TMP_ALLOC_POOL_T* std_get_subobject_placement(const void* p);

void* operator new(size_t size, STD_TMP_ALLOC_POOL_T* placement,
                   Std_Finaliser finaliser = nullptr, void* data = nullptr);
void* operator new[](size_t size, STD_TMP_ALLOC_POOL_T* placement,
                     Std_Finaliser finaliser = nullptr, void* data = nullptr);
void operator delete(void* p, STD_TMP_ALLOC_POOL_T*, Std_Finaliser, void*) noexcept;
void operator delete[](void* p, STD_TMP_ALLOC_POOL_T*, Std_Finaliser, void*) noexcept;

// Objects of classes derived from Std_GC are collected memory.
class Std_GC {
 public:
  static void* operator new(size_t size);
  static void* operator new[](size_t size);
  static void* operator new(size_t size, STD_TMP_ALLOC_POOL_T* placement);
  static void* operator new[](size_t size, STD_TMP_ALLOC_POOL_T* placement);
  static void operator delete(void* p) noexcept;
  static void operator delete[](void* p) noexcept;
  static void operator delete(void* p, STD_TMP_ALLOC_POOL_T*) noexcept;
  static void operator delete[](void* p, STD_TMP_ALLOC_POOL_T*) noexcept;
};

// Objects of classes derived from Std_GC_Cleanup have their destructor run by
// the collector before their memory is reclaimed.
class Std_GC_Cleanup : public Std_GC {
 public:
  explicit Std_GC_Cleanup(int register_finaliser = 1);
  Std_GC_Cleanup(const Std_GC_Cleanup&);
  Std_GC_Cleanup& operator=(const Std_GC_Cleanup&) { return *this; }
  virtual ~Std_GC_Cleanup();
  static void gc_cleanup_callback(void* block, void* offset);
};
