/*
 * Exercises the store from a freshly initialised state: defaults made when first asked for,
 * selections mended when read, released records handed out again, the starting values of new
 * records, and runs of vertices carved from blocks. The accessors return the address of a link, so
 * the tests dereference the result to reach the record, and the call itself may create what it
 * returns. Because the lists, the spare records and the choice between main and merge store are
 * shared state, the fixture calls InitialiseStorage before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tv_populate.h"

namespace {

class Records : public testing::Test {
 protected:
  void SetUp() override { InitialiseStorage(); }
};

}  // namespace

TEST_F(Records, EmptyStoreGetsAnUnnamedObjectAndDefaultMaterials) {
  // Cleared first, so the 1 expected below can only come from making the default object: an object
  // made on demand does not count as unsaved work.
  WorkSaved = 0;
  Object *object = *CurrentObject();
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->Name, "Unnamed");
  EXPECT_EQ(WorkSaved, 1);
  Material *grey = *FirstMaterial();
  ASSERT_NE(grey, nullptr);
  EXPECT_STREQ(grey->Name, "Grey");
  EXPECT_EQ(*CurrentMaterial(), grey);
  EXPECT_FLOAT_EQ(grey->Next->Diffuse[0], 0.5f);  // Red
  EXPECT_FLOAT_EQ(grey->Next->Specular[1], 0.8f);
  // Grey heads the list and red follows it, so three steps from Grey reach the fourth and last
  // default.
  EXPECT_STREQ(grey->Next->Next->Next->Name, "Blue");
  EXPECT_EQ(grey->Next->Next->Next->Next, nullptr);
}

TEST_F(Records, MergeStoreGetsNoDefaults) {
  // From here the accessors work on the merge store. It still gets an unnamed object on demand,
  // but no materials, and the saved flag keeps its 0.
  PointToMerge(1);
  WorkSaved = 0;
  EXPECT_STREQ((*CurrentObject())->Name, "Unnamed");
  EXPECT_EQ(*FirstMaterial(), nullptr);
  EXPECT_EQ(WorkSaved, 0);
  PointToMerge(0);
  // Read directly, because CurrentObject would make an object in the main file and hide whether
  // the merge store's one had leaked into it.
  EXPECT_EQ(MainFile.FirstObject, nullptr);
}

TEST_F(Records, FirstLodHoldsTheFirstSubObject) {
  SubObject *sub = *FirstSubObject();
  EXPECT_STREQ(sub->Name, "SubObject1");
  EXPECT_EQ(*SelectedSubObject(), sub);
  Lod *lod = *FirstLod();
  EXPECT_STREQ(lod->Name, "Lod1");
  EXPECT_EQ(lod->SwitchOut, 1000000.0);
  EXPECT_EQ(*SelectedLod(), lod);
  ASSERT_NE(lod->FirstBead, nullptr);
  EXPECT_EQ(lod->FirstBead->SubObject, sub);
  EXPECT_EQ(lod->FirstBead->Owner, lod);
  EXPECT_EQ(lod->FirstBead->Visible, 1);
}

TEST_F(Records, StaleSelectionsAreRepairedLazily) {
  SubObject *first = *FirstSubObject();
  SubObject *second = AddSubObject("Second");
  EXPECT_EQ(*SelectedSubObject(), second);
  DeleteSubObject(second, 0);
  EXPECT_EQ(*SelectedSubObject(), first);
  (*CurrentObject())->SelectedLod = nullptr;
  EXPECT_EQ(*SelectedLod(), nullptr);  // a null selection stays null
}

TEST_F(Records, ReleasedRecordsArePoisonedAndReused) {
  Vertex *vertex = NewVertex(1, 2, 3);
  FreeVertex(vertex);
  // The released record can still be read because it is kept on the spare list. Its links hold 291
  // rather than null, so a null test on a stale pointer does not pass it off as an unlinked
  // record.
  EXPECT_EQ(reinterpret_cast<unsigned long>(vertex->Prev), 291u);
  EXPECT_EQ(reinterpret_cast<unsigned long>(vertex->FirstUse), 291u);
  EXPECT_EQ(SpareVertices, vertex);
  // The spare record is taken before fresh memory, and the 291 in its links has to be wiped on the
  // way out.
  Vertex *again = NewVertex(4, 5, 6);
  EXPECT_EQ(again, vertex);
  EXPECT_EQ(again->Prev, nullptr);
  EXPECT_EQ(again->Coordinate[2], 6.0);

  Polygon *polygon = NewPolygon();
  FreePolygon(polygon);
  EXPECT_EQ(reinterpret_cast<unsigned long>(polygon->FirstBead), 291u);
  PolygonBead *bead = NewPolygonBead();
  FreePolygonBead(bead);
  EXPECT_EQ(reinterpret_cast<unsigned long>(bead->Owner), 291u);
  FreeSpareVertices();
  EXPECT_EQ(SpareVertices, nullptr);
}

TEST_F(Records, NewRecordDefaults) {
  Material *material = NewMaterial();
  EXPECT_STREQ(material->Name, "Unnamed");
  EXPECT_FLOAT_EQ(material->Diffuse[2], 0.1f);
  EXPECT_FLOAT_EQ(material->Specular[0], 1.0f);
  EXPECT_FLOAT_EQ(material->Shine, 64.0f);
  EXPECT_FLOAT_EQ(material->Alpha, 1.0f);
  FreeMaterial(material);
  Branch *branch = NewBranch();
  EXPECT_EQ(branch->Visible, 1);
  EXPECT_EQ(branch->Folded, 0);
  // Trans starts as an identity matrix: entries 0 and 15 lie on its diagonal, entry 1 beside it.
  EXPECT_EQ(branch->Trans[0], 1.0);
  EXPECT_EQ(branch->Trans[1], 0.0);
  EXPECT_EQ(branch->Trans[15], 1.0);
  FreeBranch(branch);
}

// A run of vertices is carved from the blocks as single ones are: zeroed,
// side by side, and apart from the vertices taken before and after it, with
// the pages populated ahead or not. The long runs outgrow a block and the
// stretch after which the populating lead is renewed; the single vertices
// after them fill the rest of their block and go on into the next.
TEST_F(Records, VertexRunsLieSideBySideApartFromOtherVertices) {
  static const Vertex zero = {};
  EXPECT_EQ(NewVertexRun(0), nullptr);
  for (bool populating : {false, true}) {
    SCOPED_TRACE(populating);
    tvmem::PagePopulator populator(2);
    if (populating) PopulateRecordsAhead(&populator);
    std::vector<std::pair<const char *, const char *>> taken;  // [start, end) of each
    std::vector<Vertex *> made;
    auto single = [&] {
      Vertex *vertex = NewVertex(1, 2, 3);
      made.push_back(vertex);
      taken.emplace_back(reinterpret_cast<const char *>(vertex), reinterpret_cast<const char *>(vertex + 1));
    };
    for (size_t count : {size_t{1}, size_t{900}, size_t{400000}, size_t{3}, size_t{700000}}) {
      single();
      Vertex *run = NewVertexRun(count);
      ASSERT_NE(run, nullptr);
      for (size_t i = 0; i < count; i++) {
        // Compares whole records, padding included, so the memory of a run must be zero
        // throughout.
        ASSERT_EQ(memcmp(&run[i], &zero, sizeof(Vertex)), 0) << i;
        // Dirties the record, so a later run that overlapped this one would fail the zero check.
        run[i].UseCount = 1;
        made.push_back(&run[i]);
      }
      taken.emplace_back(reinterpret_cast<const char *>(run), reinterpret_cast<const char *>(run + count));
      // With these, a round takes 1,000,005 single vertices and 1,100,904 in runs.
      for (int i = 0; i < 200000; i++) single();
    }
    // The populator is destroyed at the end of this round, so the store has to let go of it first.
    PopulateRecordsAhead(nullptr);
    std::sort(taken.begin(), taken.end());
    // After sorting by start, comparing neighbours is enough to find an overlap. An end equal to
    // the next start is allowed, since records may touch.
    for (size_t i = 1; i < taken.size(); i++) ASSERT_LE(taken[i - 1].second, taken[i].first) << i;
    for (Vertex *vertex : made) FreeVertex(vertex);
    FreeSpareVertices();  // the next round's vertices are fresh
  }
}
