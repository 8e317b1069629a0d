/*
 * Checks where memory comes from and who gives it back: the garbage collector, the uncollected
 * placements, and the temporary pools that are reset or freed as a whole. Pools are examined
 * through their chunk list, so the tests depend on the exact rounding and growth of chunks. With
 * STD_ORDINARY_HEAP defined there is no collector, and some tests take another branch or are
 * skipped.
 */
#include <gtest/gtest.h>

#include <gc/gc.h>

#include "Std_GC.h"
#include "Std_Obj.h"
#include "Std_Tmp_Alloc.h"

TEST(StdGC, PlacementsGiveTheirKindOfMemory) {
  unsigned char* atomic = new (GCAtomic) unsigned char[100];
  // Atomic memory is not scanned for pointers, but it still arrives zeroed.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(atomic[i], 0) << i;
  EXPECT_EQ(std_get_placement(atomic), GC);

  void** scanned = new (GC) void*[4];
  EXPECT_EQ(std_get_placement(scanned), GC);
  void* kept = new (NoGC) char[16];
  void* kept_atomic = new (NoGCAtomic) char[16];
#ifndef STD_ORDINARY_HEAP
  // Uncollected blocks also lie in the collector's heap, so the placement reported for them is GC
  // too.
  EXPECT_EQ(std_get_placement(kept), GC);
  EXPECT_EQ(std_get_placement(kept_atomic), GC);
  EXPECT_TRUE(GC_is_heap_ptr(kept));
#endif
  // C++ has no delete expression with a placement, so the matching operator is called by hand; the
  // collector would not reclaim these blocks.
  operator delete[](kept, NoGC, nullptr, nullptr);
  operator delete[](kept_atomic, NoGCAtomic, nullptr, nullptr);

  int on_stack = 0;
  EXPECT_EQ(std_get_placement(&on_stack), nullptr);
  // For an address in no known heap the subobject query falls back to GC, where the plain query
  // gives null.
  EXPECT_EQ(std_get_subobject_placement(&on_stack), GC);
}

TEST(StdGC, GlobalNewIsUncollectableAndDeleteFreesIt) {
#ifdef STD_ORDINARY_HEAP
  GTEST_SKIP() << "the ordinary heap: no collector";
#endif
  int* p = new int(42);
  // GC_base is null for addresses outside the collector's heap.
  EXPECT_NE(GC_base(p), nullptr);
  GC_gcollect();
  EXPECT_EQ(*p, 42);
  delete p;
  delete static_cast<int*>(nullptr);
}

TEST(StdTmpAlloc, PoolRules) {
  STD_TMP_ALLOC_POOL_T* pool = std_tmp_alloc_new_pool(10);
  STD_TMP_ALLOC_CHUNK_T* first = pool->first_chunk;
  // The requested 10 bytes are raised to a chunk of 256.
  EXPECT_EQ(first->end - first->begin, 256);

  EXPECT_EQ(std_tmp_alloc(pool, 0), nullptr);
  // Sizes are rounded up to multiples of four, so requests of 1, 2, 3 and 4 bytes each advance the
  // pool by 4.
  char* a = static_cast<char*>(std_tmp_alloc(pool, 1));
  char* b = static_cast<char*>(std_tmp_alloc(pool, 2));
  char* c = static_cast<char*>(std_tmp_alloc(pool, 3));
  char* d = static_cast<char*>(std_tmp_alloc(pool, 4));
  EXPECT_EQ(a, first->begin);
  EXPECT_EQ(b - a, 4);
  EXPECT_EQ(c - b, 4);
  EXPECT_EQ(d - c, 4);

  // 63 four-byte allocations fit in 256 bytes; the 64th starts a new chunk.
  for (int i = 4; i < 63; ++i) {
    // Four allocations are already made, so the loop ends with the 63rd, at 252 bytes. One more
    // would end exactly at 256, and a chunk is not filled to its last byte.
    std_tmp_alloc(pool, 4);
    ASSERT_EQ(pool->current_chunk, first) << i;
  }
  void* sixty_fourth = std_tmp_alloc(pool, 4);
  EXPECT_NE(pool->current_chunk, first);
  EXPECT_EQ(first->next, pool->current_chunk);
  EXPECT_EQ(std_tmp_get_pool(sixty_fourth), pool);
  EXPECT_EQ(std_get_placement(sixty_fourth), pool);
  EXPECT_EQ(std_get_subobject_placement(sixty_fourth), pool);

  // Deleting pool memory does nothing.
  memset(a, 0x55, 4);
  operator delete(a, pool, nullptr, nullptr);
  Std_GC::operator delete(b);
  EXPECT_EQ(a[0], 0x55);

  // A reset keeps the chunks and starts again at the first one. The memory is handed out zeroed
  // once more, although 0x55 was written there.
  std_tmp_reset_pool(pool);
  EXPECT_EQ(pool->current_chunk, first);
  char* again = static_cast<char*>(std_tmp_alloc(pool, 8));
  EXPECT_EQ(again, first->begin);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(again[i], 0);

  std_tmp_free_pool(pool);
  // After the pool is freed its addresses belong to no pool; the old pointer is only looked up
  // here, not read.
  EXPECT_EQ(std_tmp_get_pool(again), nullptr);
  EXPECT_EQ(std_tmp_get_pool(nullptr), nullptr);
}

TEST(StdTmpAlloc, LargeAllocationsGetChunksOfTheirOwn) {
  STD_TMP_ALLOC_POOL_T* pool = std_tmp_alloc_new_pool(300);
  void* big = std_tmp_alloc(pool, 1000);
  // A request too large for the current chunk gets a chunk of twice its size.
  EXPECT_EQ(pool->current_chunk->end - pool->current_chunk->begin, 2000);
  EXPECT_EQ(std_tmp_get_pool(big), pool);
  // After a reset the large chunk is reused from the start.
  std_tmp_reset_pool(pool);
  // With 200 of 300 bytes taken, the next 1000 cannot fit in the first chunk and move on to the
  // kept large one.
  std_tmp_alloc(pool, 200);
  void* reused = std_tmp_alloc(pool, 1000);
  EXPECT_EQ(reused, pool->first_chunk->next->begin);

  STD_TMP_ALLOC_POOL_T* second = std_tmp_alloc_new_pool(0);
  Std_Obj* in_pool = new (second) Std_Obj;
  EXPECT_EQ(std_get_placement(in_pool), second);
  std_tmp_free_pool(pool);
  std_tmp_free_pool(second);
}

namespace {

int destroyed = 0;

class Counted : public Std_GC_Cleanup {
 public:
  ~Counted() override { ++destroyed; }
};

}  // namespace

TEST(StdGCCleanup, CollectorRunsTheDestructor) {
  // The counter is shared by the whole file, so it starts from zero here.
  destroyed = 0;
  delete new Counted;
  EXPECT_EQ(destroyed, 1);
#ifdef STD_ORDINARY_HEAP
  // The ordinary heap lists collected memory until it is released.
  char* kept = new (GCAtomic) char[8];
  // Release destroys what was allocated after the mark: the 1000 objects, which with the one
  // deleted above make 1001.
  size_t mark = std_gc_collected_mark();
  for (int i = 0; i < 1000; ++i) new Counted;
  char* text = new (GCAtomic) char[8];
  // An address inside a block is recognized as well as its start.
  EXPECT_EQ(std_get_placement(text + 7), GC);
  std_gc_release_collected(mark);
  EXPECT_EQ(destroyed, 1001);
  EXPECT_EQ(std_get_placement(kept), GC);  // made before the mark
  return;
#endif

  // No pointer is kept, so the objects are garbage at once; their destructors run as finalizers.
  for (int i = 0; i < 1000; ++i) new Counted;
  GC_gcollect();
  GC_invoke_finalizers();
  // The collector is conservative: most, not necessarily all, are reclaimed.
  EXPECT_GT(destroyed, 500);
}
