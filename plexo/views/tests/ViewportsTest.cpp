// The main window with a model on the test display: viewport layout, the
// three ways of drawing, the tool bar, and picks and selection by mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "ViewTesting.h"
#include "shell/Actions.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "shell/Quit.h"
#include "views/Picking.h"
#include "views/EyeLine.h"
#include "views/ModelDrawing.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "store/WorkPolygons.h"

namespace {

using viewtest::ModelWindow;

TEST_F(ModelWindow, ViewportsSitWhereTheLayoutPutsThem) {
  struct Rect {
    int x, y, w, h;
  };
  auto where = [](Window *w) {
    int *d = static_cast<int *>(w->data);
    return Rect{d[1], d[2], w->width, w->height};
  };
  ASSERT_EQ(MainWindow->width, 750);
  ASSERT_EQ(MainWindow->height, 525);
  Rect one = where(Viewport[0]);
  EXPECT_EQ(one.x, 4);
  EXPECT_EQ(one.y, 29);
  EXPECT_EQ(one.w, 742);
  EXPECT_EQ(one.h, 457);
  EXPECT_EQ(Viewport[1], nullptr);

  ChangeNoViewports();
  Settle();
  ASSERT_EQ(NoViewports, 3);
  Rect expected[3] = {{4, 29, 492, 457}, {504, 261, 242, 225}, {504, 29, 242, 224}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Viewport[i], nullptr);
    Rect r = where(Viewport[i]);
    EXPECT_EQ(r.x, expected[i].x) << i;
    EXPECT_EQ(r.y, expected[i].y) << i;
    EXPECT_EQ(r.w, expected[i].w) << i;
    EXPECT_EQ(r.h, expected[i].h) << i;
  }
  // 3D on the left, front and top on the right.
  EXPECT_TRUE(ViewportView(0)->threeDee);
  EXPECT_FALSE(ViewportView(1)->threeDee);
  EXPECT_FALSE(ViewportView(2)->threeDee);
  EXPECT_EQ(ViewportView(1)->axis, DefaultViewDir[1]);
  EXPECT_EQ(ViewportView(2)->axis, DefaultViewDir[2]);

  ChangeNoViewports();
  Settle();
  EXPECT_EQ(NoViewports, 1);
  EXPECT_EQ(Viewport[1], nullptr);
  EXPECT_EQ(where(Viewport[0]).w, 742);
}

// The main window at its first size: every control of its top strip lies
// inside it and shows in its picture (the strip's gadgets in the order the
// window adds them: backdrop, the two chopped menu bars, the mode buttons and
// "Edit scene").
TEST_F(ModelWindow, EveryControlOfTheMainWindowShowsAtItsDefaultWidth) {
  ASSERT_EQ(MainWindow->width, 750);
  RedrawWindow(MainWindow);
  int W = MainWindow->width, H = MainWindow->height;
  std::vector<uint32_t> strip(size_t(W) * 35);
  PushToWindow(MainWindow);
  readsource(SRC_FRONT);
  lrectread(0, short(H - 35), short(W - 1), short(H - 1), strip.data());
  readsource(SRC_BACK);
  PopWindow();
  auto at = [&](int x, int y) { return strip[size_t(y - (H - 35)) * W + x] & 0xffffff; };
  std::vector<Gooey *> entries;
  for (Gooey *e = MainWindow->gadgets; e; e = e->nextEntry) entries.push_back(e);
  ASSERT_EQ(entries.size(), 9u);

  // The object mode's menu headers: each title's black text within it.
  MenuBar *bar = static_cast<MenuBar *>(entries[5]->data);
  int headers = 0;
  for (MenuHeader *h = bar->headers; h; h = h->next, ++headers) {
    SCOPED_TRACE(h->title);
    ASSERT_LE(h->x + h->width, W);
    int black = 0;
    for (int x = h->x; x < h->x + h->width; ++x)
      for (int y = H - 35; y < H; ++y) black += at(x, y) == 0;
    EXPECT_GT(black, 20);
  }
  EXPECT_EQ(headers, 9);

  // "Polygon" and "Vertex": whole, their right frames drawn.
  int buttons = 0;
  for (Gooey *n = entries[7]->nextNode; n; n = n->nextNode, ++buttons) {
    Button *b = static_cast<Button *>(n->data);
    SCOPED_TRACE(b->label);
    ASSERT_LT(b->x + b->width, W);
    int y = b->y < 0 ? b->y + H : b->y;
    EXPECT_NE(at(b->x + b->width - 1, y + b->height / 2), at(b->x + b->width + 2, y + b->height / 2));
  }
  EXPECT_EQ(buttons, 2);

  // "Edit scene": its box and its label inside, the box standing out.
  CheckBox *box = static_cast<CheckBox *>(entries[8]->data);
  ASSERT_STREQ(box->label, "Edit scene");
  PushToWindow(MainWindow);
  int right = box->x + box->labelOffset + SmallWidth(box->label);
  PopWindow();
  EXPECT_LT(right, W);
  int y = box->y < 0 ? box->y + H : box->y;
  EXPECT_NE(at(box->x, y + box->size / 2), at(box->x + box->size / 2, y + box->size / 2))
      << "the box's frame differs from its inside";
}

TEST_F(ModelWindow, TheModelShowsWireSolidAndTextured) {
  MakeTexturedSquare();
  View *top = TopView();
  SolidView = 0;
  std::vector<uint32_t> wire = Picture(top);
  SolidView = 1;
  TextureOn = 0;
  std::vector<uint32_t> solid = Picture(top);
  TextureOn = 1;
  std::vector<uint32_t> textured = Picture(top);
  for (auto *picture : {&wire, &solid, &textured}) {
    std::set<uint32_t> colours(picture->begin(), picture->end());
    EXPECT_GT(colours.size(), 1u) << "a blank picture";
  }
  EXPECT_NE(wire, solid);
  EXPECT_NE(solid, textured);
  EXPECT_NE(wire, textured);
}

TEST_F(ModelWindow, TheTitleIsCutToItsBuffer) {
  std::string name(300, 'n');
  CopyBounded(FileName, name.c_str(), sizeof FileName);
  WorkSaved = 0;
  ChangeWindowTitle();  // no overflow, and the title keeps its star
  WorkSaved = 1;
  FileName[0] = 0;
}

int keyGiven = 0;
int RecordKey(View *, int key) {
  keyGiven = key;
  return 1;
}
void CancelPressed() { BasicButtonChoice(RecordKey); }

TEST_F(ModelWindow, OneToolBarAtATimeAndItsCancelIsKey149) {
  Gooey *menus = MainWindow->gadgets;
  GenerateToolBar(nullptr, CancelPressed);
  Gooey *bar = MainWindow->gadgets;
  EXPECT_NE(bar, menus);
  testing::internal::CaptureStderr();
  GenerateToolBar(nullptr, CancelPressed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Toolbar already in use!\a\n");
  EXPECT_EQ(MainWindow->gadgets, bar);
  ButtonChoice = 1;
  CancelPressed();
  EXPECT_EQ(keyGiven, 149);
  ClearToolBar();
  Settle();
  EXPECT_EQ(MainWindow->gadgets, menus);
}

TEST_F(ModelWindow, AClickPicksThePolygonUnderThePointer) {
  Polygon *square = MakeSquare(0);
  View *top = TopView();
  SetWindow(Viewport[0]);  // where the click arrives
  MouseX = Viewport[0]->width / 2 + 3;
  MouseY = Viewport[0]->height / 2 + 3;
  EXPECT_EQ(SelectSinglePolygon(top), square);
  MouseX = 2;
  MouseY = 2;
  EXPECT_EQ(SelectSinglePolygon(top), nullptr);
}

TEST_F(ModelWindow, BackFacesAreSkippedOnlyWhenRemoved) {
  Polygon *square = MakeSquare(1);  // facing away from the top view
  View *top = TopView();
  SetWindow(Viewport[0]);
  MouseX = Viewport[0]->width / 2 + 3;
  MouseY = Viewport[0]->height / 2 + 3;
  Backface = 0;
  EXPECT_EQ(SelectSinglePolygon(top), square);
  Backface = 1;
  EXPECT_EQ(SelectSinglePolygon(top), nullptr);
  Backface = 0;
}

TEST_F(ModelWindow, PressesSelectByClickOrBoxWithTheModifierRules) {
  // Two squares side by side in the top view.
  Polygon *left = MakeSquareAt(-0.6, 0);
  Polygon *right = MakeSquareAt(0.6, 0);
  View *top = TopView();
  int px = PixelsPerUnit(top);
  int leftX, rightX, cy;
  At(top, -0.6, 0, 0, &leftX, &cy);
  At(top, 0.6, 0, 0, &rightX, &cy);
  ASSERT_GT(px, 20);

  // A click on the left one selects it alone.
  right->Selected = 1;
  Press(top, leftX + 2, cy + 2, leftX + 2, cy + 2);
  EXPECT_FALSE(LastPressWasBox());
  EXPECT_EQ(left->Selected, 1);
  EXPECT_EQ(right->Selected, 0);

  // Ctrl adds, Shift inverts.
  LeftCtrl = 1;
  Press(top, rightX + 2, cy + 2, rightX + 2, cy + 2);
  LeftCtrl = 0;
  EXPECT_EQ(left->Selected, 1);
  EXPECT_EQ(right->Selected, 1);
  LeftShift = 1;
  Press(top, leftX + 2, cy + 2, leftX + 2, cy + 2);
  LeftShift = 0;
  EXPECT_EQ(left->Selected, 0);
  EXPECT_EQ(right->Selected, 1);

  // One pixel is still a click (on empty space: clears); two make a box.
  Press(top, 3, 3, 4, 3);
  EXPECT_FALSE(LastPressWasBox());
  EXPECT_EQ(right->Selected, 0);
  Press(top, leftX - px, cy - px, leftX - px + 2, cy - px);
  EXPECT_TRUE(LastPressWasBox());
  EXPECT_EQ(left->Selected + right->Selected, 0);
  // A box over the left square only, from its corner outwards.
  Press(top, leftX, cy, leftX - px, cy - px);
  EXPECT_EQ(left->Selected, 1);
  EXPECT_EQ(right->Selected, 0);
  // A box inside the right square catches it (the box is in the polygon).
  Press(top, rightX - 3, cy - 3, rightX + 3, cy + 3);
  EXPECT_EQ(left->Selected, 0);
  EXPECT_EQ(right->Selected, 1);
}

}  // namespace

namespace {

using viewtest::ModelWindow;

TEST_F(ModelWindow, AClickInTheScenePicksThePlacedObject) {
  MakeSquare(0);
  Object *object = *CurrentObject();
  Branch *branch = AddBranch(*Scene(), 0);
  branch->Obj = object;
  branch->Visible = 1;
  CopyMatrix(branch->Trans, TranslationMatrix(3, 0, 0));
  ObjectIsolated = 0;
  NoSceneSelection = 0;
  SetDefaultSceneView(&SceneView[0], 0);
  SceneView[0].newProjection = 1;
  View *top = &SceneView[0];
  PushToWindow(Viewport[0]);
  DrawView();
  PopWindow();
  SetWindow(Viewport[0]);
  int x, y;
  At(top, 3.1, 0.1, 0, &x, &y);
  MouseX = x;
  MouseY = y;
  EXPECT_EQ(SelectSingleObject(top), object);
  EXPECT_EQ(ClickedBranch, branch);
  At(top, 0, 0, 0, &x, &y);  // where the object would be without its placement
  MouseX = x;
  MouseY = y;
  EXPECT_EQ(SelectSingleObject(top), nullptr);
  EXPECT_EQ(SelectSinglePolygon(top), nullptr) << "no model polygon while the scene is shown";
  ObjectIsolated = 1;
}

}  // namespace

namespace {

using viewtest::ModelWindow;

// A square placed in the scene scaled by 2, lifted by 2 and moved 3 along x:
// picks give its corners, and the point clicked on it, in scene coordinates.
TEST_F(ModelWindow, AScenePolygonPickGivesThePlacedCorners) {
  Polygon *square = MakeSquare(0);
  Branch *branch = AddBranch(*Scene(), 0);
  branch->Obj = *CurrentObject();
  branch->Visible = 1;
  double scale[16], move[16];
  CopyMatrix(scale, ScaleMatrix(2, 2, 1));
  CopyMatrix(move, TranslationMatrix(3, 0, 2));
  MultMatrix(scale, move, branch->Trans);
  ObjectIsolated = 0;
  NoSceneSelection = 0;
  SetDefaultSceneView(&SceneView[0], 0);
  SceneView[0].newProjection = 1;
  View *top = &SceneView[0];
  PushToWindow(Viewport[0]);
  DrawView();
  PopWindow();
  SetWindow(Viewport[0]);
  auto pointAt = [&](double x, double y) {
    int wx, wy;
    At(top, x, y, 0, &wx, &wy);
    MouseX = wx;
    MouseY = wy;
  };

  pointAt(3.3, 0.2);
  WorkPoly *picked = SelectScenePolygon(top);
  ASSERT_NE(picked, nullptr);
  WorkPolyBead *corner = picked->FirstBead;
  for (PolygonBead *b = square->FirstBead; b; b = b->Next, corner = corner->Next) {
    ASSERT_NE(corner, nullptr);
    double expected[3];
    TransformCoordinate(b->Vertex->Coordinate, branch->Trans, expected);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(corner->Coordinate[i], expected[i], 1e-5) << i;
  }
  EXPECT_EQ(corner, nullptr) << "one corner per polygon corner";

  // The point clicked lies in the placed polygon's plane, not the grid's.
  double eye[3], scene[3];
  ASSERT_TRUE(ClickSomewhere(top, eye, scene, 0));
  EXPECT_NEAR(scene[2], 2, 1e-6);
  double pixel = 1.0 / PixelsPerUnit(top);
  EXPECT_NEAR(scene[0], 3.3, 4 * pixel);
  EXPECT_NEAR(scene[1], 0.2, 4 * pixel);

  // Where the square would be without its placement there is nothing; the
  // earlier pick is given back either way.
  pointAt(0, 0);
  EXPECT_EQ(SelectScenePolygon(top), nullptr);
  EXPECT_FALSE(ClickSomewhere(top, eye, scene, 0));
  pointAt(3.3, 0.2);
  ASSERT_NE(SelectScenePolygon(top), nullptr);
  FreeSceneSelectPoly();
  FreeSceneSelectPoly();  // twice is harmless
  ObjectIsolated = 1;
}

}  // namespace

namespace {

using viewtest::ModelWindow;

// Dark pixels of the status box: the hint texts.
int StatusInk() {
  PushToWindow(MainWindow);
  readsource(SRC_FRONT);
  uint32_t pixels[300 * 14];
  lrectread(4, 3, 303, 16, pixels);
  readsource(SRC_AUTO);
  PopWindow();
  int ink = 0;
  for (uint32_t p : pixels) ink += (p & 0xff) < 0x80;
  return ink;
}

TEST_F(ModelWindow, TheStatusLineBlanksOutsideTheModelWindows) {
  SetWindow(Viewport[0]);
  ChangeWindow();
  EXPECT_GT(StatusInk(), 20);
  prefsize(100, 100);
  Window *other = OpenWindow("other", 0, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  SetWindow(other);
  ChangeWindow();
  EXPECT_EQ(StatusInk(), 0);
  SetWindow(Viewport[0]);
  ChangeWindow();
  EXPECT_GT(StatusInk(), 20);
}

}  // namespace
