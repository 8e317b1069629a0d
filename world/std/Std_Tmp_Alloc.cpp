/*
 * Hands out memory by advancing a top pointer through the chunks chained in a pool. Chunks after
 * current_chunk hold nothing in use; a request that does not fit moves on to the next of them or
 * links a new chunk in behind the current one. The live pools form one global list, kept without a
 * lock, through which the owner of an address is found.
 */
#include "Std_Tmp_Alloc.h"

#include <gc/gc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Std_Assert.h"

namespace {

const unsigned int MIN_CHUNK_SIZE = 256;

STD_TMP_ALLOC_POOL_T* live_pools = nullptr;

#ifdef STD_ORDINARY_HEAP
void* uncollectable(size_t size) { return calloc(1, size); }
void release(void* p) { free(p); }
#else
// The collector scans this memory but does not reclaim it, so a pointer stored in a pool keeps its
// object alive.
void* uncollectable(size_t size) { return GC_malloc_uncollectable(size); }
void release(void* p) { GC_free(p); }
#endif

void* uncollectable_or_die(size_t size) {
  void* p = uncollectable(size);
  if (p == nullptr) std_assert(STD_FATAL, "Out of memory", "Std_Tmp_Alloc", __LINE__);
  return p;
}

STD_TMP_ALLOC_CHUNK_T* new_chunk(size_t size) {
  STD_TMP_ALLOC_CHUNK_T* chunk =
      static_cast<STD_TMP_ALLOC_CHUNK_T*>(uncollectable_or_die(sizeof(STD_TMP_ALLOC_CHUNK_T)));
  chunk->next = nullptr;
  chunk->begin = static_cast<char*>(uncollectable_or_die(size));
  chunk->top = chunk->begin;
  chunk->end = chunk->begin + size;
  return chunk;
}

size_t chunk_size(const STD_TMP_ALLOC_CHUNK_T* chunk) {
  return static_cast<size_t>(chunk->end - chunk->begin);
}

// The top must stay strictly below the end.
void* bump(STD_TMP_ALLOC_CHUNK_T* chunk, size_t n) {
  // A fresh chunk of 256 bytes therefore serves at most 252.
  if (static_cast<size_t>(chunk->end - chunk->top) <= n) return nullptr;
  void* p = chunk->top;
  chunk->top += n;
  return p;
}

}  // namespace

STD_TMP_ALLOC_POOL_T* std_tmp_alloc_new_pool(unsigned int size) {
  STD_TMP_ALLOC_POOL_T* pool =
      static_cast<STD_TMP_ALLOC_POOL_T*>(uncollectable_or_die(sizeof(STD_TMP_ALLOC_POOL_T)));
  pool->first_chunk = new_chunk(std::max(size, MIN_CHUNK_SIZE));
  pool->current_chunk = pool->first_chunk;
  pool->previous = nullptr;
  pool->next = live_pools;
  if (live_pools) live_pools->previous = pool;
  live_pools = pool;
  return pool;
}

void* std_tmp_alloc(STD_TMP_ALLOC_POOL_T* pool, unsigned int size) {
  if (size == 0) return nullptr;
  // A size of 10 becomes 13, then 12 once the low two bits are cleared.
  size_t n = (static_cast<size_t>(size) + 3) & ~static_cast<size_t>(3);
  STD_TMP_ALLOC_CHUNK_T* current = pool->current_chunk;
  if (void* p = bump(current, n)) return p;

  STD_TMP_ALLOC_CHUNK_T* next = current->next;
  if (next && n < chunk_size(next)) {
    // Its old top may date from before a reset, so it is rewound first.
    next->top = next->begin;
    pool->current_chunk = next;
    if (void* p = bump(next, n)) return p;
  }
  // Doubling n makes the strict test in bump succeed: n = 300 gets 600 bytes. At the end of the
  // chain the new chunk is also no smaller than the first.
  size_t size_of_new = std::max<size_t>(2 * n, MIN_CHUNK_SIZE);
  if (next == nullptr) size_of_new = std::max(size_of_new, chunk_size(pool->first_chunk));
  STD_TMP_ALLOC_CHUNK_T* chunk = new_chunk(size_of_new);
  chunk->next = pool->current_chunk->next;
  pool->current_chunk->next = chunk;
  pool->current_chunk = chunk;
  return bump(chunk, n);
}

void std_tmp_reset_pool(STD_TMP_ALLOC_POOL_T* pool) {
  for (STD_TMP_ALLOC_CHUNK_T* chunk = pool->first_chunk; chunk; chunk = chunk->next) {
    // Clearing also drops stale pointers, which would otherwise keep collected objects alive.
    memset(chunk->begin, 0, chunk_size(chunk));
    chunk->top = chunk->begin;
  }
  pool->current_chunk = pool->first_chunk;
}

void std_tmp_free_pool(STD_TMP_ALLOC_POOL_T* pool) {
  if (pool->previous) pool->previous->next = pool->next;
  else live_pools = pool->next;
  if (pool->next) pool->next->previous = pool->previous;
  STD_TMP_ALLOC_CHUNK_T* chunk = pool->first_chunk;
  while (chunk) {
    STD_TMP_ALLOC_CHUNK_T* next = chunk->next;
    release(chunk->begin);
    release(chunk);
    chunk = next;
  }
  release(pool);
}

STD_TMP_ALLOC_POOL_T* std_tmp_get_pool(const void* p) {
  if (p == nullptr) return nullptr;
  const char* c = static_cast<const char*>(p);
  for (STD_TMP_ALLOC_POOL_T* pool = live_pools; pool; pool = pool->next)
    for (STD_TMP_ALLOC_CHUNK_T* chunk = pool->first_chunk; chunk; chunk = chunk->next)
      if (chunk->begin <= c && c < chunk->end) return pool;
  return nullptr;
}
