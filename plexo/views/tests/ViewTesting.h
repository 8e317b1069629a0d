// The main window with one viewport on the test display, a fresh model for
// each test, and helpers that build small models, draw them off screen and
// press the left button in the viewport.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ToolkitTesting.h"
#include "ModelBuilders.h"
#include "store/Accessors.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "toolkit/Allocator.h"
#include "irisgl/gl.h"
#include "shell/Defaults.h"
#include "shell/StartUp.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/CleanUp.h"
#include "views/Picking.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"

namespace viewtest {

class ModelWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr);
    ConnectSubsystems();
    InitialiseStorage();
    FirstLod();  // the object's first level of detail holds its sub-object
    ObjectIsolated = 1;
    // At the bottom right of the display, clear of the windows of other
    // tests that share it.
    MainWindowOpened = 1;
    MainX = 1280 - 750 - 8;
    MainY = 8;
    MainW = 750;
    MainH = 525;
    NoViewports = 1;
    SolidView = 1;
    TextureOn = 1;
    Backface = 0;
    SelectionsSolid = 0;
    OpenMainWindow();
    WindowChange = ChangeWindow;
    SpecialEvent = HandleSpecialEvents;
    Settle();
  }
  void TearDown() override {
    DoToolClear();
    CloseAllWindows();
    Settle();
    MainWindow = nullptr;
    for (Window *&v : Viewport) v = nullptr;
    LeftShift = LeftCtrl = LeftAlt = 0;
  }

  static void Settle() {
    for (int i = 0; i < 8; ++i)
      if (CheckEvents() == -1) break;
  }

  static void Refresh() {
    *ConnectionsOK() = 0;
    MaterialsNeedDefining = 1;
    *NormalsOK() = 0;
    for (View &v : (*CurrentObject())->Views) v.defined = 0;
    (*CurrentObject())->Default3D.defined = 0;
    for (View &v : (*CurrentObject())->Default2D) v.defined = 0;
  }

  // A unit square centred at (x, y) in the z = 0 plane, facing +z (the top
  // view) unless flipped.
  static Polygon *MakeSquareAt(double x, double y, int flip = 0) {
    std::vector<std::vector<double>> c = {
        {x - 0.5, y - 0.5, 0}, {x + 0.5, y - 0.5, 0}, {x + 0.5, y + 0.5, 0}, {x - 0.5, y + 0.5, 0}};
    if (flip) std::swap(c[1], c[3]);
    Polygon *p = MakePolygon(c);
    Refresh();
    return p;
  }
  static Polygon *MakeSquare(int flip) { return MakeSquareAt(0, 0, flip); }

  // A square with a 4 x 4 black and white texture.
  static Polygon *MakeTexturedSquare() {
    Polygon *p = MakeSquareAt(0, 0);
    Texture *t = NewTexture();
    t->GLIndex = 7;
    t->Width = t->Height = 4;
    t->Components = 4;
    uint32_t texels[16];
    for (int i = 0; i < 16; ++i) texels[i] = ((i + i / 4) % 2) ? 0xffffffff : 0xff000000;
    PushToWindow(Viewport[0]);
    float props[] = {TX_MINFILTER, TX_POINT, TX_MAGFILTER, TX_POINT, TX_NULL};
    texdef2d(7, 4, 4, 4, texels, 0, props);
    PopWindow();
    p->Texture = t;
    p->TextureMaterial = p->NormalMaterial;
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int i = 0;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next, ++i) {
      b->TextureCoord[0] = uv[i][0];
      b->TextureCoord[1] = uv[i][1];
    }
    return p;
  }

  // Viewport 0 looks from the top.
  static View *TopView() {
    SetDefaultObjectView(ObjectView(0), 0);
    ObjectView(0)->newProjection = 1;
    PushToWindow(Viewport[0]);
    DrawView();
    PopWindow();
    return ObjectView(0);
  }

  // Where a model point shows in viewport 0.
  static void At(View *view, double x, double y, double z, int *wx, int *wy) {
    double p[4] = {x, y, z, 1}, e[4], q[4];
    Transform4dCoordinate(p, view->transform, e);
    Transform4dCoordinate(e, view->projectMatrix, q);
    *wx = int(q[0] / q[3] * Viewport[0]->width / 2 + Viewport[0]->width / 2);
    *wy = int(q[1] / q[3] * Viewport[0]->height / 2 + Viewport[0]->height / 2);
  }

  static int PixelsPerUnit(View *view) {
    int x0, y0, x1, y1;
    At(view, 0, 0, 0, &x0, &y0);
    At(view, 1, 0, 0, &x1, &y1);
    return std::abs(x1 - x0);
  }

  // The picture of a view in viewport 0 (its back buffer).
  static std::vector<uint32_t> Picture(View *view) {
    PushToWindow(Viewport[0]);
    view->newProjection = 1;
    DrawWorkWindow(view);
    int w = Viewport[0]->width, h = Viewport[0]->height;
    std::vector<uint32_t> pixels(size_t(w) * h);
    readsource(SRC_BACK);
    lrectread(0, 0, short(w - 1), short(h - 1), pixels.data());
    PopWindow();
    for (uint32_t &p : pixels) p &= 0xffffff;
    return pixels;
  }

  // A left press in viewport 0 at (x0, y0), released at (x1, y1).
  static void Press(View *view, int x0, int y0, int x1, int y1) {
    SetWindow(Viewport[0]);
    int32_t ox = 0, oy = 0;
    getorigin(&ox, &oy);
    MouseX = x0;
    MouseY = y0;
    shelltest::QueueLeftRelease(ox + x1, oy + y1);
    SelectThings(view, 0);
    CleanUpObject();
  }
};

}  // namespace viewtest
