// Reverse, double-sided, slice, push and pop, without a display.
#include "StoreTest.h"
#include "shell/standins/StandIns.h"
#include "store/Accessors.h"
#include "store/CleanUp.h"
#include "tools/DoublePolygons.h"
#include "tools/SlicePolygons.h"
#include "tools/SubPolygons.h"

namespace {

// Checks the commands that turn polygons round, double them, cut them by a plane or move them
// within the tree of sub-polygons. Most tests build a small tree, select part of it, run one
// command and then read Parent, FirstChild and the order of the beads. Reversal is checked by
// remembering a vertex and finding it at its mirrored place in the chain. Select must come before
// each command, since it both sets the flags and has the object cleaned up.
class PolygonFacing : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    FirstLod();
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
  // Takes 1 or 0 and returns the polygons with that flag in list order; after a slice this
  // separates front from back.
  static std::vector<Polygon *> Polygons(int selected) {
    std::vector<Polygon *> out;
    for (Polygon *p = *FirstPolygon(); p; p = p->Next)
      if (p->Selected == selected) out.push_back(p);
    return out;
  }
  static int Corners(Polygon *p) {
    int n = 0;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) n++;
    return n;
  }
};

TEST_F(PolygonFacing, ReversingAnOrphanedSubPolygonMakesItTopLevel) {
  Polygon *parent = Square(0, 0, 4);
  Polygon *sub = Square(1, 1, 1, parent);
  Polygon *grandchild = Square(1.2, 1.2, 0.5, sub);
  Vertex *second = sub->FirstBead->Next->Vertex;
  Select({sub});
  ReversePolygons();
  // The parent was not selected and keeps facing the old way, so the reversed polygon leaves it.
  EXPECT_EQ(sub->Parent, nullptr);
  EXPECT_EQ(grandchild->Parent, sub);  // a selected parent keeps its tree
  EXPECT_EQ(sub->FirstBead->Next->Next->Vertex, second);  // a b c d became d c b a
  EXPECT_EQ(parent->FirstChild, nullptr);
}

TEST_F(PolygonFacing, TwinsFormTheSameTreeAndSmoothOnesGetAnUnusedGroup) {
  Polygon *smooth = Square(0, 0, 4);
  smooth->Lighting = Smooth;
  smooth->LightGroup = 1;
  Polygon *sub = Square(1, 1, 1, smooth);
  sub->Lighting = Lit;
  sub->LightGroup = 3;
  Polygon *other = Square(10, 0);
  other->LightGroup = 0;
  Select({smooth});
  DoublePolygons();
  // Only the outer polygon was selected, but its sub-polygon is doubled with it: 3 + 2.
  ASSERT_EQ(CountPolygons(), 5);
  Polygon *twin = smooth->CopyLink, *subTwin = sub->CopyLink;
  EXPECT_EQ(subTwin->Parent, twin);
  EXPECT_EQ(twin->Selected, 0);
  EXPECT_EQ(subTwin->LightGroup, 3);  // flat-lit: its own group
  // 0, 1 and 3 are the groups already held by the other polygons, so the twin must have a
  // different one.
  for (int used : {0, 1, 3}) EXPECT_NE(twin->LightGroup, used);
  // The same vertices, reversed.
  EXPECT_EQ(twin->FirstBead->Vertex, smooth->FirstBead->Next->Next->Next->Vertex);
  // Corners a b c d become d c b a: the twin starts at d and has b in third place, on the original
  // vertices and not on copies.
  EXPECT_EQ(twin->FirstBead->Next->Next->Vertex, smooth->FirstBead->Next->Vertex);
}

TEST_F(PolygonFacing, SlicingCutsInTwoAndTheFrontOwnsItsCut) {
  const double plane[4] = {1, 0, 0, -0.5};  // x = 0.5, front towards +x
  struct Case {
    std::vector<std::vector<double>> corners;
    // frontCorners is 0 where no front piece is expected.
    int pieces, frontCorners;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2, 4},        // two opposite edges: two quads
      {{{0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1, 0}}, 1, 4},    // an edge in the plane is in front
      {{{0.5, 0.5, 0}, {1, 0, 0}, {2, 0.5, 0}, {1, 1, 0}}, 1, 4},  // touching with one corner: not cut
      {{{-2, 0, 0}, {-1, 0, 0}, {-1, 1, 0}}, 1, 0},                // wholly behind: unselected
  };
  for (const Case &c : cases) {
    // Each case starts with an empty store, or pieces of the last one would be counted.
    SetUp();
    Polygon *p = MakePolygon(c.corners);
    // Lies wholly in front but is not selected, so it must stay whole and turn up among the
    // unselected.
    Polygon *bystander = Square(5, 5);
    Select({p});
    SlicePolygonsByPlane(plane);
    CleanUpObject();
    std::vector<Polygon *> front = Polygons(1), back = Polygons(0);
    // The bystander is taken off: the first case has 1 front, 1 back and the bystander, 3 - 1 = 2.
    EXPECT_EQ(int(front.size() + back.size()) - 1, c.pieces) << c.corners[0][0];
    EXPECT_EQ(int(front.size()), c.frontCorners ? 1 : 0);
    for (Polygon *f : front) {
      EXPECT_EQ(Corners(f), c.frontCorners);
      for (PolygonBead *b = f->FirstBead; b; b = b->Next) {
        EXPECT_GE(b->Vertex->Coordinate[0], 0.5);
        EXPECT_EQ(b->Vertex->UseCount, 1);  // its own vertices along the cut
      }
    }
    for (Polygon *b : back)
      if (b != bystander) {
        // The quad is cut through opposite edges and leaves a quad behind; the triangle behind the
        // plane keeps its 3 corners.
        EXPECT_EQ(Corners(b), int(c.corners.size()));
        for (PolygonBead *bead = b->FirstBead; bead; bead = bead->Next) EXPECT_LE(bead->Vertex->Coordinate[0], 0.5);
      }
  }
}

TEST_F(PolygonFacing, PushingOntoItsOwnSubPolygonLiftsItsChildrenFirst) {
  Polygon *top = Square(0, 0, 8);
  Polygon *p = Square(1, 1, 4, top);
  Polygon *a = Square(2, 2, 1, p), *b = Square(3.5, 3.5, 1, p);
  Polygon *deep = Square(2.2, 2.2, 0.5, a);
  Select({p});
  EXPECT_EQ(PushSelectedOnto(p), 0);  // a selected target is refused
  EXPECT_EQ(PushSelectedOnto(nullptr), 0);
  // The target lies below p, through a, so hanging p there directly would close a loop in the
  // tree. Its children a and b first go up to top, and the result is top, a, deep, p.
  ASSERT_EQ(PushSelectedOnto(deep), 1);
  EXPECT_EQ(p->Parent, deep);
  EXPECT_EQ(a->Parent, top);
  EXPECT_EQ(b->Parent, top);
  EXPECT_EQ(p->FirstChild, nullptr);
  EXPECT_EQ(p->Selected, 0);

  // Pop: back to the top level with its own sub-polygons.
  Polygon *child = Square(2.5, 2.5, 0.2, p);
  Select({p});
  PopPolygon();
  // One pop goes straight to the top level, not just up to deep.
  EXPECT_EQ(p->Parent, nullptr);
  EXPECT_EQ(child->Parent, p);
  EXPECT_EQ((*SelectedSubObject())->FirstPolygon, p);
  PopPolygon();  // already top-level: stays, at the head
  EXPECT_EQ((*SelectedSubObject())->FirstPolygon, p);
  EXPECT_NE((*CurrentObject())->UndoCopy, nullptr);
}

}  // namespace
