// Object undo, the integrity check, sorting and the whole-file scans.
#include <gmock/gmock.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "StoreTest.h"
#include "toolkit/ProgramState.h"
#include "store/FileInformation.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/SceneTree.h"
#include "store/CleanUp.h"
#include "store/DisplaySettings.h"

using Storage = StoreTest;

TEST_F(Storage, UndoSwapsWithTheCopyAndBack) {
  Polygon *polygon = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  polygon->Selected = 1;
  Object *original = *CurrentObject();
  Branch *branch = AddBranch(*Scene(), 0);
  // Undo replaces the object record, so scene branches that refer to it have to be redirected,
  // here to the restored object and later back to the original.
  branch->Obj = original;
  original->Views[0].defined = 1;
  original->GridSteps = 9;
  CopyCurrentObject();
  // Taking the undo copy marks the work as unsaved.
  EXPECT_EQ(WorkSaved, 0);
  MakePolygon({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
  // Changed after the copy was taken, so finding 3.0 after the undo shows that the view comes from
  // the object being replaced, not from the copy.
  original->Views[0].magnification = 3.0;

  Undo();
  Object *restored = *CurrentObject();
  EXPECT_NE(restored, original);
  EXPECT_EQ(CountPolygons(), 1);
  EXPECT_EQ(branch->Obj, restored);
  EXPECT_EQ(restored->Views[0].magnification, 3.0);  // the viewing state carries over
  EXPECT_EQ(restored->GridSteps, 9);
  // The polygon was selected when the copy was made, but its copy comes back deselected.
  EXPECT_EQ((*FirstPolygon())->Selected, 0);
  EXPECT_EQ((*FirstPolygon())->FirstBead->Owner, *FirstPolygon());

  Undo();  // redo
  // The first Undo kept the replaced object as the new copy, so the second returns that very
  // record with both polygons.
  EXPECT_EQ(*CurrentObject(), original);
  EXPECT_EQ(CountPolygons(), 2);
  EXPECT_EQ(branch->Obj, original);
}

// The copy's corners stand on the copy's own vertices, shared as the
// original's are.
TEST_F(Storage, UndoCopySharesItsOwnVertices) {
  std::vector<Vertex *> v;
  // The vertices are (0,0), (1,1), (2,4) and (3,9), so each pair in the rings below names one
  // vertex.
  for (double x : {0.0, 1.0, 2.0, 3.0}) v.push_back(AddVertex(x, x * x, 0));
  MakePolygonOf({v[0], v[1], v[2]});
  MakePolygonOf({v[2], v[1], v[3]});
  AddVertex(9, 9, 9);  // unused
  Object *original = *CurrentObject();
  CopyCurrentObject();
  // Makes the copy the current object, so that its lists can be walked.
  Undo();
  Object *copy = *CurrentObject();
  ASSERT_NE(copy, original);
  std::vector<Vertex *> copies;
  for (Vertex *vertex = copy->FirstVertex; vertex; vertex = vertex->Next) copies.push_back(vertex);
  // Four corners and the unused vertex: vertices without a polygon are copied as well.
  EXPECT_EQ(copies.size(), 5u);
  std::vector<std::vector<double>> rings;
  for (Polygon *polygon = copy->FirstPolygon; polygon; polygon = polygon->Next)
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) {
      EXPECT_NE(std::find(copies.begin(), copies.end(), bead->Vertex), copies.end());
      rings.push_back({bead->Vertex->Coordinate[0], bead->Vertex->Coordinate[1]});
    }
  // The list is newest first: the second polygon, then the first.
  EXPECT_EQ(rings, (std::vector<std::vector<double>>{{2, 4}, {1, 1}, {3, 9}, {0, 0}, {1, 1}, {2, 4}}));
  Polygon *second = copy->FirstPolygon, *first = second->Next;
  // Compares pointers, because equal coordinates could also come from duplicated vertices. Vertex
  // (2,4) is the first corner of the second polygon and the third of the first; (1,1) is the
  // second corner of both.
  EXPECT_EQ(second->FirstBead->Vertex, first->FirstBead->Next->Next->Vertex);
  EXPECT_EQ(second->FirstBead->Next->Vertex, first->FirstBead->Next->Vertex);
}

TEST_F(Storage, UndoWithoutACopyDoesNothing) {
  Object *object = *CurrentObject();
  Undo();
  EXPECT_EQ(*CurrentObject(), object);
}

TEST_F(Storage, ScanDiscardsTheUndoCopy) {
  MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  CopyCurrentObject();
  Material *other = NewMaterial();
  AddMaterial(other);
  // Afterwards there is no copy to return to, so an Undo at this point would leave the object as
  // it is.
  SearchAndReplaceMaterial(*FirstMaterial(), other);
  EXPECT_EQ((*FirstPolygon())->NormalMaterial, other);
  EXPECT_EQ((*CurrentObject())->UndoCopy, nullptr);
}

TEST_F(Storage, IntegrityFailuresEndTheProgram) {
  struct Case {
    const char *text;
    void (*damage)(Polygon *a, Polygon *b);
  };
  // Each case breaks one link of a sound pair of polygons and names the message it must cause.
  // Here a is the head of the object's polygon list and b the one after it.
  const Case cases[] = {
      {"First polygon has a previous", [](Polygon *a, Polygon *) { a->Prev = a; }},
      {"Next polygon doesn't point back", [](Polygon *a, Polygon *) { a->Next->Prev = nullptr; }},
      {"Polygon bead has bad owner", [](Polygon *a, Polygon *b) { a->FirstBead->Owner = b; }},
      {"Polygon has bad owner", [](Polygon *a, Polygon *) { a->SubObject = AddSubObject("Other"); }},
      {"Polygon has NULL owner", [](Polygon *a, Polygon *) { a->SubObject = nullptr; }},
      {"Polygon not part of a sub object",
       [](Polygon *a, Polygon *) {
         // Takes a out of its sub-object's list while a still names that sub-object as its owner.
         // The new head's back link is cleared so that a's absence is the only fault.
         SubObject *sub = a->SubObject;
         sub->FirstPolygon = a->NextInOwner;
         sub->FirstPolygon->PrevInOwner = nullptr;
       }},
      {"Lod bead doesn't point back to owner", [](Polygon *, Polygon *) { (*FirstLod())->FirstBead->Owner = nullptr; }},
  };
  for (const Case &c : cases) {
    // The damage is done in the test's own process and only the check runs in the death test's
    // child, so each case needs fresh stores.
    SetUp();
    MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    MakePolygon({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    Polygon *a = *FirstPolygon();
    // Has to pass before the damage; a failure here would end the test program itself.
    CheckIntegrity();
    c.damage(a, a->Next);
    std::string expected = std::string("data integrity failure - ") + c.text + "!";
    // The program ends with status 0 even on a failure, so the text on standard error is what
    // tells the cases apart.
    EXPECT_EXIT(CheckIntegrity(), testing::ExitedWithCode(0), testing::HasSubstr(expected)) << c.text;
  }
}

TEST_F(Storage, SortingIsAscendingWithEqualKeysReversed) {
  Object *b = AddObject("b", 0, 0);
  Object *upper = AddObject("A", 0, 0);
  Object *lower = AddObject("a", 0, 0);
  // The list is a, A, b with the newest first; make it b, A, a.
  MainFile.FirstObject = b;
  b->Prev = nullptr;
  b->Next = upper;
  upper->Prev = b;
  upper->Next = lower;
  lower->Prev = upper;
  lower->Next = nullptr;
  // Letter case is ignored, so A and a are equal keys and change places: b, A, a becomes a, A, b.
  SortObjectList();
  Object *first = *FirstObject();
  EXPECT_EQ(first, lower);
  EXPECT_EQ(first->Next, upper);
  EXPECT_EQ(first->Next->Next, b);

  AddSubObject("a");
  AddSubObject("A");
  AddSubObject("b");
  SortObject();
  SubObject *sub = *FirstSubObject();
  EXPECT_STREQ(sub->Name, "A");
  EXPECT_STREQ(sub->Next->Name, "a");
  EXPECT_STREQ(sub->Next->Next->Name, "b");
}

TEST_F(Storage, LongListsSortTheSameWay) {
  const char *names[] = {"c", "B", "a", "b", "A", "C"};
  // The names shift by one place with every six objects: i = 0 gives "c", i = 6 gives index 43 % 6
  // = 1, "B". Each group of six holds every name once, so each letter ends up with 20 equal keys.
  for (int i = 0; i < 60; i++) AddObject(names[(i * 7 + i / 6) % 6], 0, 0);
  std::vector<Object *> before;
  for (Object *object = *FirstObject(); object; object = object->Next) before.push_back(object);
  SortObjectList();
  std::vector<Object *> after;
  for (Object *object = *FirstObject(); object; object = object->Next) {
    // Checks the backward links along with the forward ones, since a sort has to rewrite both.
    EXPECT_EQ(object->Prev, after.empty() ? nullptr : after.back());
    after.push_back(object);
  }
  ASSERT_EQ(after.size(), before.size());
  auto placeBefore = [&](Object *object) { return std::find(before.begin(), before.end(), object) - before.begin(); };
  for (size_t i = 0; i + 1 < after.size(); i++) {
    int order = strcasecmp(after[i]->Name, after[i + 1]->Name);
    EXPECT_LE(order, 0) << i;
    // Among equal keys, the one that stood later before the sort must now come first.
    if (order == 0) EXPECT_GT(placeBefore(after[i]), placeBefore(after[i + 1])) << i;  // equal keys reversed
  }
}

TEST_F(Storage, LevelsInOrderAreLeftAlone) {
  (void)*FirstLod();
  Lod *near = AddLod("Near");
  near->SwitchOut = 10.0;
  // New levels go to the head, so near at 10 already stands before Lod1 at 1,000,000. The order is
  // ascending and the result 0 reports that nothing was moved.
  EXPECT_EQ(SortLods(), 0);
  EXPECT_EQ(*FirstLod(), near);
  Lod *far = AddLod("Far");
  far->SwitchOut = 5000000.0;
  // Far also entered at the head, giving 5,000,000, 10, 1,000,000. Sorting makes it near, Lod1,
  // Far and returns 1.
  EXPECT_EQ(SortLods(), 1);
  EXPECT_EQ(*FirstLod(), near);
  EXPECT_EQ(near->Next->Next, far);
}

TEST_F(Storage, ResetForANewFileResetsTheDisplaySettings) {
  MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  NoViewports = 1;
  Backface = 0;
  GridSnap = 1;
  strcpy(FileTitle, "old");
  // Tells ResetStorage that the reset is for a new file. It is a global, so it is put back to 0
  // right after the call.
  DoingNew = 1;
  ResetStorage();
  DoingNew = 0;
  EXPECT_EQ(NoViewports, 3);
  EXPECT_EQ(Backface, 1);
  EXPECT_EQ(GridSnap, 0);
  EXPECT_EQ(FileTitle[0], '\0');
  // Read from MainFile directly, because the CurrentObject accessor would make a new unnamed
  // object.
  EXPECT_EQ(MainFile.FirstObject, nullptr);
  EXPECT_EQ(MainFile.FirstMaterial, nullptr);
}

TEST_F(Storage, AnythingInMemory) {
  (void)*CurrentObject();
  // The unnamed object made on demand does not count as content, but a single vertex without a
  // polygon does.
  EXPECT_FALSE(AnythingInMemory());
  EXPECT_FALSE(AnythingInObject());
  AddVertex(1, 2, 3);
  EXPECT_TRUE(AnythingInMemory());
  EXPECT_TRUE(AnythingInObject());
}
