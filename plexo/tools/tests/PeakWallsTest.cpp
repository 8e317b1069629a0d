// Peak and raise walls, the model side, without a display.
#include <cmath>

#include "StoreTest.h"
#include "shell/standins/StandIns.h"
#include "store/Accessors.h"
#include "store/CleanUp.h"
#include "tools/PeakWalls.h"
#include "store/DisplaySettings.h"

namespace {

// Runs the peak and lift tools on small flat polygons built straight in the store and checks
// counts, heights, messages and undo. A test marks polygons through Select, starts a tool, feeds
// it heights in ruler squares, then looks at the object's own lists. Both tools read the global
// CapBottoms, so SetUp clears it, and TearDown ends both tools whichever one was used, even after
// an ASSERT has left a test early.
class PeakWalls : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    FirstLod();
    CapBottoms = 0;
    SelectionsSolid = 0;
  }
  void TearDown() override {
    EndPeak();
    EndLift();
  }
  static Polygon *Square(double x0, double y0, double size = 1, Polygon *parent = nullptr) {
    return MakePolygon({{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}},
                       parent);
  }
  static void Select(std::initializer_list<Polygon *> polygons) {
    for (Polygon *p : polygons) p->Selected = 1;
    *PolygonSelectionChanged() = 1;
    CleanUpObject();
  }
  static int Corners(Polygon *p) {
    int n = 0;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) n++;
    return n;
  }
  static int CountWithCorners(int corners) {
    int n = 0;
    for (Polygon *p = *FirstPolygon(); p; p = p->Next) n += Corners(p) == corners;
    return n;
  }
  static double Highest() {
    // Starts below any real coordinate, so an object without vertices gives -1e300.
    double z = -1e300;
    for (Vertex *v = *FirstVertex(); v; v = v->Next) z = std::fmax(z, v->Coordinate[2]);
    return z;
  }
};

TEST_F(PeakWalls, PeakRisesAlongTheNormalFromTheCentre) {
  Square(0, 0, 2);
  Select({*FirstPolygon()});
  // Starts at 1 so that the check for 0 proves StartPeak writes it.
  int skipped = 1;
  ASSERT_EQ(StartPeak(0.5, &skipped), 1);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(CountPolygons(), 4);  // the base is out while "Close base" is off
  UpdatePeakHeight(0);
  EXPECT_DOUBLE_EQ(Highest(), 0);  // four triangles in the square's plane
  UpdatePeakHeight(2);
  EXPECT_DOUBLE_EQ(Highest(), 1);  // 2 squares of 0.5 along +z
  Vertex *apex = nullptr;
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    if (v->Coordinate[2] == 1) apex = v;
  ASSERT_NE(apex, nullptr);
  EXPECT_DOUBLE_EQ(apex->Coordinate[0], 1);
  EXPECT_DOUBLE_EQ(apex->Coordinate[1], 1);
  // A tall apex grows the object's sphere.
  UpdatePeakHeight(1000);
  // 1000 squares of 0.5 put the apex at z = 500, so a smaller radius would leave it outside.
  EXPECT_GE((*CurrentObject())->Radius, 500);
}

TEST_F(PeakWalls, TheBaseStaysReversedOnlyWithCloseBase) {
  for (int toggles : {0, 1, 2, 5}) {
    // Each round needs a fresh store and CapBottoms at 0; polygons from the round before must not
    // count.
    SetUp();
    Polygon *t = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Vertex *second = t->FirstBead->Next->Vertex;
    Select({t});
    int skipped = 0;
    ASSERT_EQ(StartPeak(1, &skipped), 1);
    for (int i = 0; i < toggles; i++) {
      // The switch is flipped first because ChangeCapping acts on its new value. An odd number of
      // flips leaves it on: 5 gives 3 sides + 1 base.
      CapBottoms = !CapBottoms;
      ChangeCapping();
    }
    EndPeak();
    CleanUpObject();
    int on = toggles % 2;
    EXPECT_EQ(CountPolygons(), 3 + on) << toggles;
    if (on) {
      bool inObject = false;
      // Comparing pointers shows that the base is the original polygon and not a copy.
      for (Polygon *p = *FirstPolygon(); p; p = p->Next) inObject |= p == t;
      EXPECT_TRUE(inObject);
      EXPECT_EQ(t->FirstBead->Next->Vertex, second);  // a b c became c b a
      EXPECT_FLOAT_EQ(t->Normal[2], -1);
    }
    CapBottoms = 0;
  }
}

TEST_F(PeakWalls, OnlyParentPolygonsChangeNothingAndTakeNoUndoCopy) {
  Polygon *parent = Square(0, 0, 4);
  Square(1, 1, 1, parent);
  Select({parent});
  // Set beforehand, so a refused start that still marked the work as changed would show up.
  WorkSaved = 1;
  int skipped = 0;
  EXPECT_EQ(StartPeak(1, &skipped), 0);
  EXPECT_EQ(WorkSaved, 1);
  EXPECT_EQ((*CurrentObject())->UndoCopy, nullptr);
  ASSERT_EQ(StandInMessages.size(), 1u);
  EXPECT_EQ(StandInMessages[0], "You cannot peak polygons which have subpolygons...");
}

TEST_F(PeakWalls, WallsRiseRoundTopPolygonsOnlyAndBackToBack) {
  // Two squares sharing an edge, one with a sub-polygon.
  Vertex *v[6];
  // Lower row 0 1 2, upper row 3 4 5; vertices 1 and 4 belong to both squares.
  const double at[6][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  for (int i = 0; i < 6; i++) v[i] = AddVertex(at[i][0], at[i][1], 0);
  Polygon *left = MakePolygonOf({v[0], v[1], v[4], v[3]});
  Polygon *right = MakePolygonOf({v[1], v[2], v[5], v[4]});
  Polygon *sub = Square(1.25, 0.25, 0.5, right);
  Select({left, right, sub});
  ASSERT_EQ(StartLift(1), 1);
  UpdateLiftHeight(3);
  CleanUpObject();
  // 3 lifted + 8 walls; the bases are out.
  EXPECT_EQ(CountPolygons(), 3 + 8);
  for (PolygonBead *b = sub->FirstBead; b; b = b->Next) EXPECT_DOUBLE_EQ(b->Vertex->Coordinate[2], 3);
  for (PolygonBead *b = left->FirstBead; b; b = b->Next) EXPECT_DOUBLE_EQ(b->Vertex->Coordinate[2], 3);
  // The common edge x = 1 carries two walls, one of each polygon.
  int onCommonEdge = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) {
    int atOne = 0;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) atOne += b->Vertex->Coordinate[0] == 1;
    // Only a wall standing on x = 1 has all four corners there; the lifted squares and the walls
    // next to it have two.
    onCommonEdge += Corners(p) == 4 && atOne == 4;
  }
  EXPECT_EQ(onCommonEdge, 2);
  // Undo brings back the object from before the lift, and EndLift then closes the tool.
  Undo();  // Cancel
  EndLift();
  CleanUpObject();
  EXPECT_EQ(CountPolygons(), 3);
  // Six grid vertices and the four of the sub-polygon.
  EXPECT_EQ(CountVertices(), 10);
  EXPECT_DOUBLE_EQ(Highest(), 0);
}

}  // namespace
