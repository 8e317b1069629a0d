// Temporary pools: memory handed out in bulk from chunks and given back only
// as a whole, by resetting or freeing the pool.
#pragma once

struct STD_TMP_ALLOC_CHUNK_T {
  STD_TMP_ALLOC_CHUNK_T* next;
  char* begin;
  char* top;
  char* end;
};

struct STD_TMP_ALLOC_POOL_T {
  STD_TMP_ALLOC_POOL_T* next;
  STD_TMP_ALLOC_POOL_T* previous;
  STD_TMP_ALLOC_CHUNK_T* first_chunk;
  STD_TMP_ALLOC_CHUNK_T* current_chunk;
};

// A new pool with one chunk of max(size, 256) bytes, put at the head of the
// list of live pools.
STD_TMP_ALLOC_POOL_T* std_tmp_alloc_new_pool(unsigned int size);
// Memory of `size` rounded up to a multiple of 4, not cleared; null for 0.
void* std_tmp_alloc(STD_TMP_ALLOC_POOL_T* pool, unsigned int size);
// Forgets everything allocated; the chunks are zero-filled and kept.
void std_tmp_reset_pool(STD_TMP_ALLOC_POOL_T* pool);
// Unlinks the pool and frees its chunks and records.
void std_tmp_free_pool(STD_TMP_ALLOC_POOL_T* pool);
// The live pool one of whose chunks holds p, or null.
STD_TMP_ALLOC_POOL_T* std_tmp_get_pool(const void* p);
