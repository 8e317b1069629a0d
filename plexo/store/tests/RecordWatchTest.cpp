// Once the record blocks are watched, any write to a record, from any thread,
// counts as a change (and is made); reads do not; a fault elsewhere still
// ends the program as before.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <thread>

#include "StoreTest.h"
#include "store/RecordLife.h"
#include "store/RecordWatch.h"

namespace {

class RecordWatch : public StoreTest {};

TEST_F(RecordWatch, AnyWriteToARecordCountsAsAChange) {
  Polygon *square = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  PolygonBead *bead = square->FirstBead;
  Vertex *corner = bead->Vertex;
  PolygonBead *spare = NewPolygonBead();
  struct Case {
    const char *what;
    std::function<void()> write;
  } cases[] = {
      {"a vertex moved", [&] { corner->Coordinate[0] = 0.5; }},
      {"a bead's texture coordinate", [&] { bead->TextureCoord[1] = 2; }},
      {"a polygon's lighting", [&] { square->Lighting = Smooth; }},
      {"a copy over a record", [&] { std::memset(bead->Normal, 0, sizeof bead->Normal); }},
      {"a write on another thread", [&] { std::thread([&] { square->Flag = 7; }).join(); }},
      {"a record freed", [&] { FreePolygonBead(spare); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    long mark = WatchRecordWrites();
    ASSERT_GE(mark, 0);
    double read = corner->Coordinate[0] + square->Normal[2];
    EXPECT_TRUE(RecordsUnchangedSince(mark)) << read;
    c.write();
    EXPECT_FALSE(RecordsUnchangedSince(mark));
    EXPECT_GE(WatchRecordWrites(), 0);  // watched again, and the write was kept
  }
  EXPECT_EQ(corner->Coordinate[0], 0.5);
  EXPECT_EQ(bead->TextureCoord[1], 2.0f);
  EXPECT_EQ(square->Lighting, Smooth);
  EXPECT_EQ(square->Flag, 7);
}

TEST_F(RecordWatch, ABlockMappedOrUnmappedCountsAsAChange) {
  long mark = WatchRecordWrites();
  ASSERT_GE(mark, 0);
  RecordBlockMapped();
  EXPECT_FALSE(RecordsUnchangedSince(mark));
  mark = WatchRecordWrites();
  ASSERT_GE(mark, 0);
  RecordBlocksUnmapping();
  EXPECT_FALSE(RecordsUnchangedSince(mark));
}

// The program's own trap (set before the watch) still takes other faults.
void Trap(int) { _exit(3); }

TEST_F(RecordWatch, AFaultOutsideTheRecordsGoesToTheHandlerBeforeIt) {
  EXPECT_EXIT(
      {
        signal(SIGSEGV, Trap);
        MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        if (WatchRecordWrites() < 0) _exit(1);
        // A read-only page of its own: faults as a watched block does.
        void *page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) _exit(2);
        *static_cast<volatile int *>(page) = 1;
        _exit(0);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
