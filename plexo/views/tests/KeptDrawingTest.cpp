// The model's passes are drawn again from what the graphics layer kept, in a
// view move and in redraws outside one: the picture must be the one the
// records draw, under each new view, and an edit, an undo or a selection
// change after a kept frame must be drawn, never the kept frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ToolkitTesting.h"
#include "ViewTesting.h"
#include "store/SceneTree.h"
#include "store/Structure.h"
#include "store/Selection.h"
#include "views/KeptDrawing.h"

namespace {

using viewtest::ModelWindow;

class KeptDrawing : public ModelWindow {
 protected:
  // Four squares in two materials, one of them textured over a child square
  // drawn on it (the masks of a parent's depth pass).
  void SetUp() override {
    ModelWindow::SetUp();
    ForgetKeptPasses();  // none left by the tests before, in one process
    Material *first = *FirstMaterial(), *second = first->Next;
    ASSERT_NE(second, nullptr);
    Polygon *squares[3] = {MakeSquareAt(-1.5, 0), MakeSquareAt(0, 1.5), MakeSquareAt(1.5, 0)};
    squares[1]->NormalMaterial = second;
    Polygon *textured = MakeTexturedSquare();
    MakePolygon({{-0.25, -0.25, 0}, {0.25, -0.25, 0}, {0.25, 0.25, 0}, {-0.25, 0.25, 0}}, textured)
        ->NormalMaterial = second;
    moved = squares[2];
    Refresh();
    view = TopView();
  }

  // The view turned a little about the vertical, as a view move turns it.
  void Turn(double degrees) {
    double turned[16];
    MultMatrix(view->viewMatrix, YawMatrix(degrees), turned);
    CopyMatrix(view->viewMatrix, turned);
  }

  static size_t Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }

  View *view = nullptr;
  Polygon *moved = nullptr;
};

TEST_F(KeptDrawing, AViewMoveDrawsWhatTheRecordsDrawUnderEachView) {
  std::vector<uint32_t> kept;
  {
    ViewOnlyMove move;
    Picture(view);
    ASSERT_EQ(KeptPasses(), 1);
    Turn(25);
    kept = Picture(view);
  }
  EXPECT_EQ(KeptPasses(), 1);  // kept for the redraws after the move
  ForgetKeptPasses();
  std::vector<uint32_t> records = Picture(view);
  EXPECT_EQ(Differing(kept, records), 0u);
  Turn(-25);
  EXPECT_GT(Differing(Picture(view), records), 0u);  // the view did move
}

TEST_F(KeptDrawing, ASceneDrawsOneKeptPassUnderEachPlacementOfItsObject) {
  Object *object = *CurrentObject();
  Branch *left = AddBranch(*Scene(), 0), *right = AddBranch(left, 1);
  for (Branch *b : {left, right}) {
    b->Obj = object;
    b->Visible = 1;
  }
  CopyMatrix(left->Trans, TranslationMatrix(-3, 0, 0));
  CopyMatrix(right->Trans, TranslationMatrix(3, 1, 0));
  ObjectIsolated = 0;
  SolidView = 1;
  SetDefaultSceneView(&SceneView[0], 0);
  View *scene = &SceneView[0];
  std::vector<uint32_t> kept;
  {
    ViewOnlyMove move;
    Picture(scene);
    EXPECT_EQ(KeptPasses(), 1);
    long drawn = PassesDrawnFromKept();
    kept = Picture(scene);
    EXPECT_EQ(PassesDrawnFromKept(), drawn + 2);
  }
  ForgetKeptPasses();
  EXPECT_EQ(Differing(kept, Picture(scene)), 0u);
  std::vector<uint32_t> background(kept.size(), kept[0]);
  EXPECT_GT(Differing(kept, background), 1000u) << "both placements show";
  ObjectIsolated = 1;
}

TEST_F(KeptDrawing, AMiddleButtonDragDrawsFromWhatItKeptAndKeepsItForTheNextRedraws) {
  View *turned = ViewportView(0);  // the top view: the drag pans it
  double before[16];
  CopyMatrix(before, turned->viewMatrix);
  long drawn = PassesDrawnFromKept();
  int32_t ox = 0, oy = 0;
  SetWindow(Viewport[0]);
  getorigin(&ox, &oy);
  int x = ox + Viewport[0]->width / 2, y = oy + Viewport[0]->height / 2;
  shelltest::ScriptedDrag::Run(Viewport[0], MIDDLEMOUSE, {{x, y}, {x + 20, y}, {x + 40, y + 10}, {x + 60, y}});
  EXPECT_GT(PassesDrawnFromKept(), drawn);
  EXPECT_GE(KeptPasses(), 1);
  double moved = 0;
  for (int i = 0; i < 16; ++i) moved += std::fabs(turned->viewMatrix[i] - before[i]);
  EXPECT_GT(moved, 0.01);
}

TEST_F(KeptDrawing, EditsUndoAndSelectionAfterAKeptFrameAreDrawn) {
  struct Case {
    const char *what;
    std::function<void(Polygon *)> change;
  } cases[] = {
      {"a polygon moved", [](Polygon *p) {
         for (PolygonBead *b = p->FirstBead; b; b = b->Next) b->Vertex->Coordinate[1] -= 1.5;
       }},
      {"an undo", [](Polygon *) { Undo(); }},
      {"polygons selected", [](Polygon *) { SelectAllPolygons(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CopyCurrentObject();  // what the undo goes back to
    DeletePolygon(*FirstPolygon(), 0);
    Refresh();
    view = TopView();
    std::vector<uint32_t> before;
    {
      ViewOnlyMove move;
      Picture(view);
      long drawn = PassesDrawnFromKept();
      before = Picture(view);
      ASSERT_GT(PassesDrawnFromKept(), drawn);
    }
    c.change(moved);
    Refresh();
    view = TopView();
    std::vector<uint32_t> after = Picture(view);
    EXPECT_GT(Differing(after, before), 0u);
    std::vector<uint32_t> fromRecords = (ForgetKeptPasses(), Picture(view));
    EXPECT_EQ(Differing(after, fromRecords), 0u);
    // Kept again after the change, the pass still draws what the records do.
    {
      ViewOnlyMove move;
      Picture(view);
      EXPECT_EQ(Differing(Picture(view), after), 0u);
    }
    DeselectAllPolygons();
  }
}

// Outside a move a pass is kept once it drew the same twice, and used while
// it would draw the same; a change of the records is drawn at once.
TEST_F(KeptDrawing, RedrawsOutsideAMoveUseTheKeptPassWhileTheRecordsStayTheSame) {
  ForgetKeptPasses();
  std::vector<uint32_t> records = Picture(view);
  Picture(view);
  EXPECT_EQ(KeptPasses(), 0) << "not kept while it may still be changing";
  Picture(view);
  ASSERT_EQ(KeptPasses(), 1);
  long drawn = PassesDrawnFromKept();
  EXPECT_EQ(Differing(Picture(view), records), 0u);
  EXPECT_EQ(PassesDrawnFromKept(), drawn + 1);

  for (PolygonBead *b = moved->FirstBead; b; b = b->Next) b->Vertex->Coordinate[0] += 0.5;
  drawn = PassesDrawnFromKept();
  std::vector<uint32_t> edited = Picture(view);
  EXPECT_EQ(PassesDrawnFromKept(), drawn) << "an edited model is drawn from its records";
  EXPECT_GT(Differing(edited, records), 0u);
  ForgetKeptPasses();
  EXPECT_EQ(Differing(Picture(view), edited), 0u);

  // A polygon given the other material: only a state change differs.
  for (int i = 0; i < 3; ++i) Picture(view);
  ASSERT_EQ(KeptPasses(), 1);
  moved->NormalMaterial = (*FirstMaterial())->Next;
  std::vector<uint32_t> recoloured = Picture(view);
  EXPECT_GT(Differing(recoloured, edited), 0u);
  ForgetKeptPasses();
  EXPECT_EQ(Differing(Picture(view), recoloured), 0u);
}

}  // namespace

namespace {

// While nothing writes to the records a kept pass is used without walking
// them; a change of what it read outside them (an unlit polygon's colour,
// which its material holds) has it checked again, and drawn from the records.
TEST_F(KeptDrawing, AKeptPassIsUsedWithoutAWalkWhileNothingIsWritten) {
  moved->Lighting = Unlit;
  ForgetKeptPasses();
  for (int i = 0; i < 3; ++i) Picture(view);
  ASSERT_EQ(KeptPasses(), 1);
  long checks = PassesChecked(), drawn = PassesDrawnFromKept();
  Picture(view);
  Turn(10);
  Picture(view);
  Turn(-10);
  EXPECT_EQ(PassesChecked(), checks) << "no walk of unchanged records";
  EXPECT_EQ(PassesDrawnFromKept(), drawn + 2);

  Material *colour = moved->NormalMaterial;
  int pack = colour->Pack;
  colour->Pack = pack ^ 0x00ffff;
  Picture(view);
  EXPECT_EQ(PassesChecked(), checks + 1);
  EXPECT_EQ(PassesDrawnFromKept(), drawn + 2) << "the new colour is drawn from the records";
  colour->Pack = pack;
}

}  // namespace
