/*
 * Turns a placement into memory: a marker address selects a kind of collector memory, and any
 * other non-null pointer is taken as a pool to allocate from. The operator new and delete forms
 * all funnel into one allocation and one freeing function, which have two implementations, one on
 * the ordinary heap with its own list of blocks and one on the collector. Objects with a cleanup
 * base register a finaliser on the block that holds them, and their destructor withdraws it again.
 * Freeing leaves pool memory alone throughout.
 */
#include "Std_GC.h"

#include <gc/gc.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// Only the addresses of these matter: four distinct objects give four distinct placements, which
// are compared and never dereferenced.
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

#ifdef STD_ORDINARY_HEAP
// Collected memory from the ordinary heap, where the address sanitizer sees
// overflows: every block is listed (so that the leak checker finds it
// reachable) until std_gc_release_collected frees it.
namespace {

struct Collected {
  size_t size;
  Std_Finaliser finaliser;
  void* data;
  size_t serial;  // blocks are numbered as they are made
};

size_t serials = 0;

std::map<char*, Collected>& collected() {
  // The map is never destroyed, so blocks can still be looked up and freed while static objects
  // are being torn down.
  static auto* blocks = new std::map<char*, Collected>;
  return *blocks;
}

void* collected_alloc(size_t size, Std_Finaliser finaliser, void* data) {
  void* p = calloc(1, size ? size : 1);  // collector memory starts cleared
  if (p) collected()[static_cast<char*>(p)] = Collected{size ? size : 1, finaliser, data, ++serials};
  return p;
}

// The collected block holding p, or null.
void* collected_base(const void* p) {
  auto& blocks = collected();
  // upper_bound finds the first block starting after p, so the one before it is the only
  // candidate. With a 16-byte block at 100, address 110 steps back to 100 and lies below 116, so
  // 100 is returned; address 116 gives null.
  auto at = blocks.upper_bound(static_cast<char*>(const_cast<void*>(p)));
  if (at == blocks.begin()) return nullptr;
  --at;
  return static_cast<const char*>(p) < at->first + at->second.size ? at->first : nullptr;
}

void set_finaliser(void* block, Std_Finaliser finaliser, void* data) {
  auto at = collected().find(static_cast<char*>(block));
  if (at != collected().end()) at->second.finaliser = finaliser, at->second.data = data;
}

}  // namespace

void* std_gc_alloc(size_t size, STD_TMP_ALLOC_POOL_T* placement, Std_Finaliser finaliser,
                   void* data) {
  if (placement == nullptr || placement == GC || placement == GCAtomic) return collected_alloc(size, finaliser, data);
  // These blocks are not listed, so std_gc_release_collected never frees them, and the finaliser
  // is ignored.
  if (placement == NoGC || placement == NoGCAtomic) return calloc(1, size ? size : 1);
  return std_tmp_alloc(placement, static_cast<unsigned int>(size));
}

void* std_gc_alloc_uncollectable(size_t size) { return calloc(1, size ? size : 1); }

void std_gc_free(void* p) {
  if (p == nullptr || std_tmp_get_pool(p) != nullptr) return;
  // The entry goes together with the block, or a later release would free it a second time. No
  // finaliser runs here.
  collected().erase(static_cast<char*>(p));
  free(p);
}

STD_TMP_ALLOC_POOL_T* std_get_placement(const void* p) {
  if (STD_TMP_ALLOC_POOL_T* pool = std_tmp_get_pool(p)) return pool;
  if (p && collected_base(p)) return GC;
  return nullptr;
}

size_t std_gc_collected_mark() { return serials; }

// Serials grow with each listed block: with a mark of 5, blocks 1 to 5 stay and blocks 6 and later
// are finalised and freed.
void std_gc_release_collected(size_t mark) {
  auto& blocks = collected();
  // Finalisers first, while every block is still there; one may free others.
  for (bool ran = true; ran;) {
    ran = false;
    for (auto& entry : blocks) {
      if (entry.second.serial <= mark || !entry.second.finaliser) continue;
      Std_Finaliser finaliser = entry.second.finaliser;
      // Cleared before the call so that each registration runs once. The finaliser may add or
      // erase blocks and so invalidate the iterator, which is why the scan stops after the call
      // and starts again from the beginning.
      entry.second.finaliser = nullptr;
      finaliser(entry.first, entry.second.data);
      ran = true;
      break;
    }
  }
  for (auto at = blocks.begin(); at != blocks.end();) {
    if (at->second.serial <= mark) {
      ++at;
      continue;
    }
    free(at->first);
    at = blocks.erase(at);
  }
}

size_t std_gc_heap_size() { return 0; }
void std_gc_collect() {}

#else

void* std_gc_alloc(size_t size, STD_TMP_ALLOC_POOL_T* placement, Std_Finaliser finaliser,
                   void* data) {
  void* p;
  if (placement == nullptr || placement == GC) {
    p = GC_malloc(size);
  } else if (placement == GCAtomic) {
    p = GC_malloc_atomic(size);
    // GC_malloc clears its memory but GC_malloc_atomic does not, so the zero fill that callers
    // such as str_new rely on is done here.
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
  // GC_base accepts pointers into the middle of a block and gives null for addresses outside the
  // collector's heap. The answer is GC even for a pointer-free block, since the original placement
  // is not recorded.
  if (p && GC_base(const_cast<void*>(p))) return GC;
  return nullptr;
}

size_t std_gc_collected_mark() { return 0; }
void std_gc_release_collected(size_t) {}

size_t std_gc_heap_size() { return GC_get_heap_size(); }
void std_gc_collect() { GC_gcollect(); }

namespace {
void* collected_base(const void* p) { return GC_base(const_cast<void*>(p)); }
void set_finaliser(void* block, Std_Finaliser finaliser, void* data) {
  // An object that holds a pointer to itself would otherwise count as part of a cycle and never be
  // finalised.
  GC_register_finalizer_ignore_self(block, finaliser, data, nullptr, nullptr);
}
}  // namespace

#endif

// Unlike std_get_placement this falls back to GC, so a part of an object on the stack or in static
// storage also gets a usable placement.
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

// The language calls this form when a constructor throws after the matching placement new; a plain
// delete expression does not use it.
void operator delete(void* p, STD_TMP_ALLOC_POOL_T*, Std_Finaliser, void*) noexcept {
  std_gc_free(p);
}

void operator delete[](void* p, STD_TMP_ALLOC_POOL_T*, Std_Finaliser, void*) noexcept {
  std_gc_free(p);
}

void* Std_GC::operator new(size_t size) { return std_gc_alloc(size, GC); }
void* Std_GC::operator new[](size_t size) { return std_gc_alloc(size, GC); }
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
  // This object may be a base or member inside a larger block, while finalisers belong to the
  // start of the block. The distance between the two travels as the data pointer: a block at
  // 0x1000 with the object at 0x1010 passes 0x10, which gc_cleanup_callback adds back.
  void* block = collected_base(this);
  if (block == nullptr) return;  // not collector memory: nothing to finalise
  if (register_finaliser)
    set_finaliser(block, gc_cleanup_callback,
                  reinterpret_cast<void*>(reinterpret_cast<char*>(this) - static_cast<char*>(block)));
  else
    set_finaliser(block, nullptr, nullptr);
}

Std_GC_Cleanup::Std_GC_Cleanup(const Std_GC_Cleanup&) : Std_GC() {}

Std_GC_Cleanup::~Std_GC_Cleanup() {
  void* block = collected_base(this);
  // Withdraws the finaliser, so that an object destroyed by hand is not destroyed again by the
  // collector.
  if (block) set_finaliser(block, nullptr, nullptr);
}

void Std_GC_Cleanup::gc_cleanup_callback(void* block, void* offset) {
  Std_GC_Cleanup* object = reinterpret_cast<Std_GC_Cleanup*>(
      static_cast<char*>(block) + reinterpret_cast<size_t>(offset));
  // The destructor is virtual, so the whole derived object is destroyed; the memory itself is not
  // freed here.
  object->~Std_GC_Cleanup();
}
