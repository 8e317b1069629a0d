// The polygon and vertex tools on the test display: the ruler, peak and
// walls through their windows, and every editing command of the menus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ViewTesting.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "shell/Gadgets.h"
#include "shell/Quit.h"
#include "store/Storage.h"
#include "tools/PeakWalls.h"
#include "tools/Ruler.h"

namespace {

using viewtest::ModelWindow;

std::vector<double> changes;
int cancels = 0, dones = 0;
void Changed(double v) { changes.push_back(v); }
void Cancelled() { ++cancels; }
void Done() { ++dones; }

class RulerWindow : public ModelWindow {
 protected:
  void SetUp() override {
    ModelWindow::SetUp();
    changes.clear();
    cancels = dones = 0;
    RulerGizmoOpened = 1;  // clear of other tests' windows
    RulerX = 8;
    RulerY = 1024 - 200;
  }
  static void Open(int size, double initial = 1.0) {
    RulerSize = size;
    SetWindow(Viewport[0]);
    OpenRulerGizmo("Height:", Changed, nullptr, Cancelled, Done, initial);
    Settle();
  }
  static void CloseAndSettle() {
    shelltest::SettleUntil([] { return RulerGizmo == nullptr; });
  }
};

TEST_F(RulerWindow, ScaleDragsRangesAndTypedValues) {
  Open(0);
  ASSERT_NE(RulerGizmo, nullptr);
  ASSERT_EQ(RulerGizmo->width, 548);
  EXPECT_EQ(RulerValueToPixel(1), 100);  // range "5": 100 pixels a square
  EXPECT_EQ(RulerMarker(), 100);
  RulerDragTo(-50);
  EXPECT_EQ(RulerValue(), 0);
  RulerDragTo(5000);
  EXPECT_DOUBLE_EQ(RulerValue(), 5);
  RulerDragTo(24 + 250);
  EXPECT_DOUBLE_EQ(changes.back(), 2.5);
  EXPECT_STREQ(RulerText(), "2.50");
  // Switched to "  10  " the marker keeps its place: 5.0, told to the tool.
  RulerSize = 1;
  ChangeRulerSize();
  EXPECT_DOUBLE_EQ(changes.back(), 5);
  EXPECT_EQ(RulerValueToPixel(1), 50);
  // Typed 12: beyond the scale, and still passed on.
  strcpy(RulerText(), "12");
  RulerReturn();
  EXPECT_DOUBLE_EQ(changes.back(), 12);
  EXPECT_GT(RulerMarker(), 500);
  // Not a number, or not finite: nothing changes.
  for (const char *bad : {"abc", "1e999"}) {
    strcpy(RulerText(), bad);
    RulerReturn();
    EXPECT_DOUBLE_EQ(changes.back(), 12) << bad;
  }
  CloseRulerWindow(1);
  CloseAndSettle();
  EXPECT_EQ(dones, 1);
  EXPECT_EQ(cancels, 0);
}

TEST_F(RulerWindow, AWindowManagerCloseCancelsAndABadSizeShowsTen) {
  Open(7);
  EXPECT_EQ(RulerSize, 1);
  ShutWindow(RulerGizmo);
  EXPECT_EQ(RulerGizmo, nullptr);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(dones, 0);
}

TEST_F(RulerWindow, PeakThroughTheMenuTheRulerAndCloseBase) {
  MakeSquare(0);
  (*FirstPolygon())->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
  RulerSize = 0;
  CapBottoms = 0;
  SetWindow(Viewport[0]);
  DealWithPulldown(50);  // Polygon > Peak
  Settle();
  ASSERT_NE(RulerGizmo, nullptr);
  EXPECT_EQ(CountPolygons(), 4);
  strcpy(RulerText(), "0");
  RulerReturn();
  CleanUpObject();
  double top = -1;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) top = std::fmax(top, v->Coordinate[2]);
  EXPECT_DOUBLE_EQ(top, 0);
  CapBottoms = 1;
  ChangeCapping();
  EXPECT_EQ(CountPolygons(), 5);
  // The tool bar's Cancel (149) restores the square.
  KeyCheckFunc(ObjectView(0), 149);
  CloseAndSettle();
  EXPECT_EQ(CountPolygons(), 1);
  EXPECT_EQ(KeyCheckFunc, nullptr);
  CapBottoms = 0;
}

}  // namespace
