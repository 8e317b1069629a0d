// The Antialiasing and Transparency dialogs opened from a view's pop-up
// menu in the running modeller on a private display.
#include "SceneDialogsRun.h"  // gtest before the X headers

#include <GL/glx.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <cstring>
#include <string>

#include "YqcViewerDrawing.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqxViewer.h"
#include "YqxViewerKinds.h"

// The widget tree's own records, to find the pop-up menu's entries.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>

using namespace scenedialogs;

namespace {

// The widget of that name at or below w, pop-up children included.
Widget findWidget(Widget w, const char* name) {
  if (!w) return nullptr;
  if (!strcmp(XtName(w), name)) return w;
  for (Cardinal i = 0; XtIsWidget(w) && i < w->core.num_popups; i++)
    if (Widget found = findWidget(w->core.popup_list[i], name)) return found;
  if (XtIsComposite(w)) {
    CompositeWidget c = (CompositeWidget)w;
    for (Cardinal i = 0; i < c->composite.num_children; i++)
      if (Widget found = findWidget(c->composite.children[i], name)) return found;
  }
  return nullptr;
}

// Chooses the entry of the view's pop-up menu, which the right button
// builds and posts over the drawing area.
void popupEntry(YqxViewer* view, const char* entry) {
  SoXtViewer* kind = view->getToolkitViewer();
  Widget area = nullptr;
  if (auto* v = dynamic_cast<YqxExaminerViewer*>(kind)) area = v->getDrawingWidget();
  if (auto* v = dynamic_cast<YqxPlaneViewer*>(kind)) area = v->getDrawingWidget();
  if (auto* v = dynamic_cast<YqxWalkViewer*>(kind)) area = v->getDrawingWidget();
  if (auto* v = dynamic_cast<YqxFlyViewer*>(kind)) area = v->getDrawingWidget();
  ASSERT_NE(area, nullptr);
  XEvent press = {};
  press.xbutton.type = ButtonPress;
  press.xbutton.display = XtDisplay(area);
  press.xbutton.window = XtWindow(area);
  press.xbutton.button = Button3;
  press.xbutton.x = press.xbutton.y = 20;
  press.xbutton.same_screen = True;
  XtDispatchEvent(&press);
  settle();
  Widget button = findWidget(view->getWidget(), entry);
  ASSERT_NE(button, nullptr) << entry;
  Widget menu = XtParent(button);
  XtCallCallbacks(button, XmNactivateCallback, nullptr);
  XtUnmanageChild(menu);
  settle();
}

SoXtViewer* viewer(YqxViewer* view) { return view->getToolkitViewer(); }

void antialiasing(YqxViewer* view, SbBool& smoothing, int& passes) {
  viewer(view)->getSceneManager()->getAntialiasing(smoothing, passes);
}

int passes(YqxViewer* view) {
  SbBool smoothing;
  int n;
  antialiasing(view, smoothing, n);
  return n;
}

class ViewDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override { messages.clear(); }
  static YqxViewer* mainView() { return YQM_MAIN.mainWindow->getViewer(); }
};

TEST_F(ViewDrawing, AntialiasingPassesFromToggleSliderAndField) {
  YqxViewer* view = mainView();
  viewer(view)->setAntialiasing(FALSE, 1);
  popupEntry(view, "Antialiasing...");
  ASSERT_NE(YqcAntialiasingGetDialog(), nullptr);
  EXPECT_FALSE(isOn(yqiAntialiasingMultipass));
  EXPECT_FALSE(XtIsSensitive(yqiAntialiasingNumPassesFrame));
  EXPECT_EQ(fieldText(yqiAntialiasingNumPassesText), "");
  // A second opening, from this view or another, is refused.
  popupEntry(YQM_MAIN.mainWindow->addViewer("second", YqxViewer::EXAMINER), "Antialiasing...");
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Cannot set antialiasing type for more than one viewer at the same time!"}));
  push(YqcAntialiasingCancel);

  // Opened on 4 passes; Multi-pass on gives 2, off 1, smoothing kept.
  viewer(view)->setAntialiasing(TRUE, 4);
  ASSERT_EQ(passes(view), 4);
  // Multi-pass antialiasing draws through an accumulation buffer, which the
  // view's visual gets for it (Mesa under Xvfb offers one).
  XVisualInfo* visual = viewer(view)->getNormalVisual();
  int accumulation = 0;
  if (visual) glXGetConfig(XtDisplay(view->getWidget()), visual, GLX_ACCUM_RED_SIZE, &accumulation);
  EXPECT_GT(accumulation, 0);
  popupEntry(view, "Antialiasing...");
  EXPECT_TRUE(isOn(yqiAntialiasingMultipass));
  EXPECT_TRUE(isOn(yqiAntialiasingSmoothing));
  EXPECT_EQ(scaleValue(yqiAntialiasingNumPasses), 4);
  click(yqiAntialiasingMultipass, false);
  EXPECT_EQ(passes(view), 1);
  click(yqiAntialiasingMultipass, true);
  EXPECT_EQ(passes(view), 2);
  SbBool smoothing;
  int n;
  antialiasing(view, smoothing, n);
  EXPECT_TRUE(smoothing);

  const struct { const char* typed; int applied; const char* shown; int slider; } cases[] = {
      {"50", 50, "50", 10}, {"300", 255, "255", 10}, {"0", 1, "1", 1}, {"many", 1, "1", 1},
      {"3", 3, "3", 3}};
  for (const auto& c : cases) {
    type(yqiAntialiasingNumPassesText, c.typed);
    EXPECT_EQ(passes(view), c.applied) << c.typed;
    EXPECT_EQ(fieldText(yqiAntialiasingNumPassesText), c.shown) << c.typed;
    EXPECT_EQ(scaleValue(yqiAntialiasingNumPasses), c.slider) << c.typed;
  }
  // Smoothing applies the slider's passes.
  type(yqiAntialiasingNumPassesText, "50");
  click(yqiAntialiasingSmoothing, false);
  antialiasing(view, smoothing, n);
  EXPECT_FALSE(smoothing);
  EXPECT_EQ(n, 10);
  // A drag shows the number; letting go (or a click in the trough) applies
  // the number the slider shows.
  dragScale(yqiAntialiasingNumPasses, 7);
  EXPECT_EQ(fieldText(yqiAntialiasingNumPassesText), "7");
  EXPECT_EQ(passes(view), 10);
  type(yqiAntialiasingNumPassesText, "2");
  moveScale(yqiAntialiasingNumPasses, 6);
  EXPECT_EQ(fieldText(yqiAntialiasingNumPassesText), "6");
  EXPECT_EQ(passes(view), 6);
  push(YqcAntialiasingCancel);
  EXPECT_EQ(YqcAntialiasingGetDialog(), nullptr);
  EXPECT_EQ(passes(view), 6) << "closing keeps what was set";
}

TEST_F(ViewDrawing, TransparencyTypesShownAndChosen) {
  YqxViewer* view = mainView();
  auto type = [&] { return (int)viewer(view)->getSceneManager()->getGLRenderAction()->getTransparencyType(); };
  viewer(view)->setTransparencyType(SoGLRenderAction::DELAYED_BLEND);
  popupEntry(view, "Transparency...");
  ASSERT_NE(YqcTransparencyGetDialog(), nullptr);
  EXPECT_TRUE(isOn(yqiTransparencyAlphaBlending));
  EXPECT_TRUE(isOn(yqiTranspADelayedMultip));
  EXPECT_TRUE(XtIsSensitive(yqiTransparencyAlphaType));
  popupEntry(view, "Transparency...");
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Cannot set transparency type for more than one viewer at the same time!"}));

  click(yqiTransparencyScreenDoor);
  EXPECT_EQ(type(), 0);
  EXPECT_FALSE(XtIsSensitive(yqiTransparencyAlphaType));
  click(yqiTranspASortedDelayedAdditive);
  click(yqiTransparencyAlphaBlending);
  EXPECT_EQ(type(), 4) << "alpha blending starts at multiplicative";
  EXPECT_TRUE(isOn(yqiTranspAMultip));
  EXPECT_FALSE(isOn(yqiTranspASortedDelayedAdditive));
  click(yqiTranspASortedDelayedMultip);
  EXPECT_EQ(type(), 6);
  click(yqiTranspAAdditive);
  EXPECT_EQ(type(), 1);
  push(YqcTransparencyCancel);
  EXPECT_EQ(YqcTransparencyGetDialog(), nullptr);

  // Screen-door shows only its toggle, the alpha kinds greyed.
  popupEntry(view, "Transparency...");
  EXPECT_TRUE(isOn(yqiTransparencyAlphaBlending));
  EXPECT_TRUE(isOn(yqiTranspAAdditive));
  push(YqcTransparencyCancel);
  viewer(view)->setTransparencyType(SoGLRenderAction::SCREEN_DOOR);
  popupEntry(view, "Transparency...");
  EXPECT_TRUE(isOn(yqiTransparencyScreenDoor));
  EXPECT_FALSE(isOn(yqiTransparencyAlphaBlending));
  EXPECT_FALSE(XtIsSensitive(yqiTransparencyAlphaType));
  push(YqcTransparencyCancel);
}

}  // namespace
