// Mirror, the polygon clipboard, delete, move and align, without a display.
#include <cmath>

#include "StoreTest.h"
#include "shell/standins/StandIns.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/CleanUp.h"
#include "tools/MirrorPolygons.h"
#include "tools/PolygonClipboard.h"
#include "tools/PolygonPlacement.h"
#include "toolkit/Maths.h"

namespace {

// Checks the commands that copy, mirror, cut, move and align selected polygons, using squares
// whose positions make each result easy to work out. Tests select through Select, run a command,
// then follow CopyLink from an original to its copy or find polygons by their smallest x. The
// clipboard lives outside the object, so TearDown frees it; otherwise a later test would not find
// it empty. Several tests depend on vertex counts, which show whether corners are shared, split or
// merged.
class PolygonEdits : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    FirstLod();  // its first level of detail holds the sub-object
  }
  void TearDown() override { FreePolygonPaste(); }

  static Polygon *Square(double x0, double y0, double size = 1, Polygon *parent = nullptr) {
    return MakePolygon({{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}},
                       parent);
  }
  // Only adds to the selection. With an empty list it just announces flags that the test has set
  // by hand.
  static void Select(std::initializer_list<Polygon *> polygons) {
    for (Polygon *p : polygons) p->Selected = 1;
    *PolygonSelectionChanged() = 1;
    CleanUpObject();
  }
  static int TopLevel() {
    int n = 0;
    // NextInOwner links the polygons of one owner, so sub-polygons are not counted here, though
    // CountPolygons includes them.
    for (Polygon *p = (*SelectedSubObject())->FirstPolygon; p; p = p->NextInOwner) n++;
    return n;
  }
  static int Selected() {
    int n = 0;
    for (Polygon *p = *FirstPolygon(); p; p = p->Next) n += p->Selected;
    return n;
  }
  static double MinX(Polygon *p) {
    double x = 1e300;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) x = std::fmin(x, b->Vertex->Coordinate[0]);
    return x;
  }
};

TEST_F(PolygonEdits, MirrorKeepsTheTreeAndSharesInPlaneVertices) {
  Polygon *parent = Square(1, 0, 2);
  Polygon *sub = Square(1.5, 0.5, 1, parent);
  Select({parent, sub});
  MirrorPolygons(nullptr, 0);
  ASSERT_EQ(CountPolygons(), 4);
  Polygon *image = parent->CopyLink, *subImage = sub->CopyLink;
  EXPECT_EQ(subImage->Parent, image);
  EXPECT_EQ(image->Parent, nullptr);
  // Without a view the plane is x = 0: the parent spans 1 to 3, its image -3 to -1.
  EXPECT_DOUBLE_EQ(MinX(image), -3);
  EXPECT_EQ(Selected(), 0);
  // The image faces the same way after reversal: its winding runs the other
  // way round the mirrored corners.
  CleanUpObject();
  EXPECT_FLOAT_EQ(image->Normal[2], parent->Normal[2]);

  // Only the sub-polygon: its image is top-level.
  InitialiseStorage();
  FirstLod();
  parent = Square(1, 0, 2);
  sub = Square(1.5, 0.5, 1, parent);
  Select({sub});
  MirrorPolygons(nullptr, 0);
  // The parent was not selected and has no image, so there is nothing for this image to hang
  // under.
  EXPECT_EQ(sub->CopyLink->Parent, nullptr);
  EXPECT_EQ(TopLevel(), 2);

  // Across the plane: the corners on x = 0 are shared after the merge.
  InitialiseStorage();
  FirstLod();
  Polygon *across = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  Select({across});
  MirrorPolygons(nullptr, 0);
  // 4 corners + 4 mirrored ones, less the 2 pairs that meet on the plane.
  EXPECT_EQ(CountVertices(), 6);
}

TEST_F(PolygonEdits, InputGridMirrorsInTheGridPlane) {
  View view{};
  // The grid lies at z = 2, so a square at z = 0 lands as far beyond it, at z = 4.
  CopyMatrix(view.gridMatrix, TranslationMatrix(0, 0, 2));
  Polygon *p = Square(0, 0);
  Select({p});
  MirrorPolygons(&view, 3);
  for (PolygonBead *b = p->CopyLink->FirstBead; b; b = b->Next) EXPECT_DOUBLE_EQ(b->Vertex->Coordinate[2], 4);
}

TEST_F(PolygonEdits, ClipboardCopiesCutsDeletesAndPastesIndependently) {
  // Empty: message 39.
  EXPECT_EQ(StartPolygonPaste(), 0);
  ASSERT_EQ(StandInMessages.size(), 1u);
  EXPECT_EQ(StandInMessages[0], "You must cut/copy some polygons before you can do this...");

  Polygon *parent = Square(0, 0, 2);
  Polygon *sub = Square(0.5, 0.5, 1, parent);
  // A bystander: never selected, it must stay out of the clipboard and survives every count below.
  Square(5, 5);
  Select({parent, sub});
  CopyPolygons();
  int clipPolygons = 0;
  for (Polygon *p = PolygonPaste; p; p = p->Next) clipPolygons++;
  EXPECT_EQ(clipPolygons, 1);  // the sub-polygon is stored once, under its parent
  ASSERT_NE(PolygonPaste->FirstChild, nullptr);
  EXPECT_EQ(PolygonPaste->FirstChild->NextInOwner, nullptr);
  int clipVertices = 0;
  for (Vertex *v = PolygonPasteVertices; v; v = v->Next) clipVertices++;
  EXPECT_EQ(clipVertices, 8);
  EXPECT_EQ(Selected(), 0);

  // Two pastes give two independent sets.
  ASSERT_EQ(StartPolygonPaste(), 1);
  // CopyLink leads from a clipboard vertex to its latest pasted copy. It is kept here because the
  // next paste points it elsewhere.
  Vertex *firstSet = PolygonPasteVertices->CopyLink;
  ApplyPolygonPaste(TranslationMatrix(10, 0, 0), 0);
  // Runs after the move: at its starting place the paste lies exactly on the originals and would
  // be merged with them.
  DeleteDuplicateVertices();
  // The clipboard itself does not move, so the difference is the whole offset.
  EXPECT_DOUBLE_EQ(firstSet->Coordinate[0], PolygonPasteVertices->Coordinate[0] + 10);
  ASSERT_EQ(StartPolygonPaste(), 1);
  EXPECT_NE(PolygonPasteVertices->CopyLink, firstSet);
  EXPECT_EQ(CountPolygons(), 3 + 2 + 2);
  // The second paste still lies on the originals, but no merge has run since, so its 8 vertices
  // count.
  EXPECT_EQ(CountVertices(), 12 + 8 + 8);

  // Delete leaves loose vertices; cut removes the unused ones.
  CleanUpObject();
  DeletePolygons();  // the second paste, still selected
  EXPECT_EQ(CountPolygons(), 5);
  EXPECT_EQ(CountVertices(), 28);
  Undo();  // deselects: cut the first paste, moved to x 10
  // Writes every flag, so nothing else stays selected. The first paste starts at x = 10 and its
  // sub-polygon at 10.5; all others start at 5 or less.
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) p->Selected = MinX(p) >= 10;
  Select({});
  CutPolygons();
  EXPECT_EQ(CountPolygons(), 5);
  // Undo brought back 7 polygons and 28 vertices; the cut takes 2 and 8 of them.
  EXPECT_EQ(CountVertices(), 20);
}

TEST_F(PolygonEdits, MoveSplitsSharedVerticesDoneMergesAndCancelRestores) {
  Vertex *v[6];
  const double at[6][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  for (int i = 0; i < 6; i++) v[i] = AddVertex(at[i][0], at[i][1], 0);
  Polygon *left = MakePolygonOf({v[0], v[1], v[4], v[3]});
  Polygon *right = MakePolygonOf({v[1], v[2], v[5], v[4]});
  Select({right});
  ASSERT_EQ(StartPolygonMove(), 1);
  // Vertices 1 and 4 get a second copy each, 6 + 2, so the move cannot drag the left square along.
  EXPECT_EQ(CountVertices(), 8);  // the shared edge split
  ApplyPolygonMove(TranslationMatrix(0, 0, 3), 0);
  EXPECT_DOUBLE_EQ(v[1]->Coordinate[2], 0);
  for (PolygonBead *b = right->FirstBead; b; b = b->Next) EXPECT_DOUBLE_EQ(b->Vertex->Coordinate[2], 3);
  // The plane z = 1. The moved square lies at z = 3, which gives a distance of 2.
  double plane[4] = {0, 0, 1, -1}, d = 0;
  EXPECT_EQ(PolygonMoveTouch(plane, &d), 1);
  EXPECT_DOUBLE_EQ(d, 2);
  CancelPolygonMove();
  EXPECT_EQ(CountVertices(), 6);
  CleanUpObject();
  left = *FirstPolygon();
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) EXPECT_DOUBLE_EQ(b->Vertex->Coordinate[2], 0);

  // Moved away and back, Done merges the edge again.
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    if (MinX(p) == 1) right = p;
  // The square is looked up again by its left edge at x = 1, as the pointer from before the cancel
  // is not relied on.
  Select({right});
  ASSERT_EQ(StartPolygonMove(), 1);
  ApplyPolygonMove(TranslationMatrix(0, 0, 3), 0);
  // Each matrix applies to the positions at the start of the move, not to the last result. The
  // identity therefore takes z from 3 back to 0, and the split corners meet again for Done to
  // merge.
  ApplyPolygonMove(IdentityMatrix, 0);
  FinishPolygonMove();
  EXPECT_EQ(CountVertices(), 6);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(PolygonEdits, TheTouchRuleReportsAStraddlingSelection) {
  // Corners on both sides of z = 0, so no single distance would bring the triangle to touch that
  // plane.
  Polygon *p = MakePolygon({{0, 0, -1}, {1, 0, 1}, {0, 1, 0.5}});
  Select({p});
  ASSERT_EQ(StartPolygonMove(), 1);
  double plane[4] = {0, 0, 1, 0}, d = 0;
  EXPECT_EQ(PolygonMoveTouch(plane, &d), 0);
  double above[4] = {0, 0, 1, 2};  // z = -2: all on the positive side
  EXPECT_EQ(PolygonMoveTouch(above, &d), 1);
  // The corners are 1, 3 and 2.5 from z = -2; the smallest is reported.
  EXPECT_DOUBLE_EQ(d, 1);
  CancelPolygonMove();
}

TEST_F(PolygonEdits, AlignMovesTheSelectedPolygonsVertices) {
  Polygon *p = Square(2, 2);
  Polygon *other = Square(10, 10);
  Select({p});
  AlignPolygons(0);  // centralise
  // The square spans 2 to 3 in x; with its centre at 0 it starts at -0.5.
  EXPECT_DOUBLE_EQ(MinX(p), -0.5);
  EXPECT_DOUBLE_EQ(MinX(other), 10);
  EXPECT_EQ(FirstSelectedVertex(), nullptr);
  // Select can only add, so the flag is cleared by hand.
  p->Selected = 0;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  AlignPolygons(0);
  ASSERT_EQ(StandInMessages.size(), 1u);
  EXPECT_EQ(StandInMessages[0], "You must select some polygons before you can do this...");
}

}  // namespace
