// Selection sets, whole-model selection, flood selection and quad strips.
#include <vector>

#include "StoreTest.h"
#include "store/MaterialLists.h"
#include "store/CleanUp.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"

namespace {

// A strip of n unit quads along x sharing their edges, in one sub-object.
std::vector<Polygon *> MakeStrip(int n, bool closed = false) {
  std::vector<Vertex *> bottom, top;
  // A closed strip has no extra column: its last quad uses the first column again. Only the links
  // form a ring; the coordinates still run along x.
  int columns = closed ? n : n + 1;
  for (int i = 0; i < columns; i++) {
    bottom.push_back(AddVertex(i, 0, 0));
    top.push_back(AddVertex(i, 1, 0));
  }
  std::vector<Polygon *> quads;
  for (int i = 0; i < n; i++) {
    // With 6 closed quads the last gives (5 + 1) % 6 = 0. In an open strip i + 1 stays below
    // columns, so the remainder changes nothing.
    int j = (i + 1) % columns;
    quads.push_back(MakePolygonOf({bottom[i], bottom[j], top[j], top[i]}));
  }
  return quads;
}

// Checks how selections are made and how they spread: from polygons to vertices and back, over a
// whole object or scene, by flooding across shared edges, and along strips of quads. Tests set
// flags directly, let CleanUpObject rebuild the selected and loose chains, and then walk these.
// Modifier keys, masks and ObjectIsolated are globals that change what the commands do, so SetUp
// resets them before each test; one test leaves Shift held down.
class Selection : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    LeftShift = RightShift = LeftAlt = RightAlt = 0;
    ObjectIsolated = 1;
    MaskPolygonSelections = MaskTextureSelections = 0;
  }
};

}  // namespace

TEST_F(Selection, ChainsAreRebuiltLazily) {
  std::vector<Polygon *> quads = MakeStrip(2);
  Vertex *loose = AddVertex(9, 9, 9);
  (void)*FirstLod();
  quads[1]->Selected = 1;
  CleanUpObject();
  EXPECT_EQ(FirstSelectedPolygon(), quads[1]);
  EXPECT_EQ(quads[1]->NextSelected, nullptr);
  EXPECT_EQ(FirstLooseVertex(), loose);
  SelectVerticesFromPolygons();
  CleanUpObject();
  int selected = 0;
  for (Vertex *vertex = FirstSelectedVertex(); vertex; vertex = vertex->Chain) selected++;
  // Just the corners of the second quad; the two it shares with the first are what lets the next
  // step select both.
  EXPECT_EQ(selected, 4);
  DeselectAllPolygons();
  SelectPolygonsFromVertices();  // both quads touch a selected vertex
  CleanUpObject();
  EXPECT_TRUE(quads[0]->Selected && quads[1]->Selected);
}

TEST_F(Selection, SelectAllSkipsSubPolygonsButTakesLooseVertices) {
  Polygon *outer = MakePolygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  Polygon *inner = MakePolygon({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, outer);
  Vertex *loose = AddVertex(9, 9, 9);
  (void)*FirstLod();
  CleanUpObject();
  SelectAllPolygons();
  EXPECT_EQ(outer->Selected, 1);
  // A sub-polygon is left out although it lies in the same object.
  EXPECT_EQ(inner->Selected, 0);
  SelectAllVertices();
  EXPECT_EQ(loose->Selected, 1);
  EXPECT_EQ(outer->FirstBead->Vertex->Selected, 1);
}

TEST_F(Selection, DeselectingTheWholeSceneReachesEveryObject) {
  Object *first = *CurrentObject();
  AddVertex(0, 0, 0)->Selected = 1;
  // The new object becomes the current one, so the next vertex goes into it.
  AddObject("Second", 0, 0);
  AddVertex(0, 0, 0)->Selected = 1;
  Object *second = *CurrentObject();
  // With isolation off the command covers the whole scene and must leave the second object
  // current.
  ObjectIsolated = 0;
  DeselectAllVertices();
  EXPECT_EQ(first->FirstVertex->Selected, 0);
  EXPECT_EQ(second->FirstVertex->Selected, 0);
  EXPECT_EQ(*CurrentObject(), second);
}

TEST_F(Selection, FloodWalksThroughMaskedPolygons) {
  std::vector<Polygon *> quads = MakeStrip(3);
  Material *other = *FirstMaterial();
  Material *wanted = other->Next;
  quads[0]->NormalMaterial = quads[2]->NormalMaterial = wanted;
  // The middle quad has the wrong material and is the only link between the outer two. The mask
  // keeps it from being selected but does not stop the flood.
  quads[1]->NormalMaterial = other;
  *CurrentMaterial() = wanted;
  MaskPolygonSelections = 1;
  (void)*FirstLod();
  CleanUpObject();
  SelectConnectedPolygons(quads[0]);
  EXPECT_EQ(quads[0]->Selected, 1);
  EXPECT_EQ(quads[1]->Selected, 0);
  EXPECT_EQ(quads[2]->Selected, 1);
  LeftShift = 1;  // Shift inverts
  SelectConnectedPolygons(quads[0]);
  // The same flood now flips the flag from 1 to 0.
  EXPECT_EQ(quads[2]->Selected, 0);
}

TEST_F(Selection, LightingFloodStopsAtOtherLighting) {
  std::vector<Polygon *> quads = MakeStrip(3);
  quads[1]->Lighting = Unlit;
  (void)*FirstLod();
  CleanUpObject();
  SelectConnectedLighting(quads[0]);
  EXPECT_EQ(quads[0]->Selected, 1);
  // It has the same lighting as the start, but the only way to it leads through the unlit quad,
  // which ends this flood.
  EXPECT_EQ(quads[2]->Selected, 0);
}

TEST_F(Selection, QuadStripRunsFromTheFirstQuadToTheTarget) {
  std::vector<Polygon *> quads = MakeStrip(6, true);
  CleanUpObject();
  // The strip starts from the quad that is already selected.
  quads[0]->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  SelectQstripTo(quads[3]);
  ASSERT_EQ(LastSelectionWasQstrip, 1);
  int length = 0;
  for (Polygon *polygon = FirstSelectedPolygon(); polygon; polygon = polygon->NextSelected) length++;
  // The target is three steps away either way round the ring, so the strip has at least 4 quads
  // with both ends.
  EXPECT_GE(length, 4);
  std::vector<PolygonBead *> firsts;
  FeedBackQstrip(
      [](PolygonBead *b0, PolygonBead *b1, PolygonBead *b2, PolygonBead *b3, void *arg) {
        // The lambda captures nothing, so the vector reaches it through the argument pointer.
        static_cast<std::vector<PolygonBead *> *>(arg)->push_back(b0);
        EXPECT_NE(b0->Vertex, b1->Vertex);
        EXPECT_NE(b2->Vertex, b3->Vertex);
      },
      &firsts);
  EXPECT_EQ(static_cast<int>(firsts.size()), length);
  // Quads are fed back in the order of the selected chain, one call for each.
  for (size_t i = 1; i < firsts.size(); i++) EXPECT_EQ(firsts[i]->Owner, firsts[i - 1]->Owner->NextSelected);
}

TEST_F(Selection, StripBlockedByATriangleLeavesTheFirstQuad) {
  std::vector<Polygon *> quads = MakeStrip(2);
  Polygon *triangle = MakePolygon({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
  // Shares no vertex with the strip, so no run of quads can lead to it.
  Polygon *far = MakePolygon({{8, 0, 0}, {9, 0, 0}, {9, 1, 0}, {8, 1, 0}});
  (void)triangle;
  CleanUpObject();
  quads[0]->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  SelectQstripTo(far);
  EXPECT_EQ(LastSelectionWasQstrip, 0);
  EXPECT_EQ(quads[0]->Selected, 1);
  // A failed search leaves no partly selected path behind.
  EXPECT_EQ(quads[1]->Selected, 0);
  SelectQstripTo(triangle);
  // Only the last message is read, so it does not matter whether the failed attempt before it also
  // gave one.
  EXPECT_EQ(StandInMessages.back(), "Qstrip polygons must have 4 sides...");
}
