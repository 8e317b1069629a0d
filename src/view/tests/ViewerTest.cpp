// The view window on the test display: switching view kinds among the four
// toolkit viewers, and saving the view into a scene's viewer switch.
#include <gtest/gtest.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/viewers/SoXtFullViewer.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <X11/Xutil.h>

#include "PrivateDisplay.h"
#include "YqxColorEditor.h"
#include "YqxViewHooks.h"
#include "YqxViewer.h"
#include "YqxViewerKinds.h"
#include "tvtest/XEvents.h"

namespace {

// Set once for the whole suite, as the toolkit is initialised a single time; the forms of the
// tests are created under top.
XtAppContext app;
Widget top;

// Builds the layout the tests index by number: title 0, viewer 1, background colour 2, cameras 3
// and headlight 4. The switch comes back without a reference, so the caller must take one.
SoSwitch* viewerSwitch() {
  SoSwitch* sw = new SoSwitch;
  const char* names[] = {"Title", "Viewer", "BackgroundColor"};
  for (const char* name : names) {
    SoInfo* info = new SoInfo;
    info->setName(name);
    sw->addChild(info);
  }
  SoSwitch* cameras = new SoSwitch;
  cameras->setName("Cameras");
  sw->addChild(cameras);
  SoSwitch* light = new SoSwitch;
  light->setName("Tarvo_Headlight");
  sw->addChild(light);
  return sw;
}

class Viewer : public ::testing::Test {
 protected:
  // The display has to be up before SoXt::init() connects to it, and it is static so that it lasts
  // beyond this function, for as long as the tests use it.
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    top = SoXt::init("viewertest");
    app = XtWidgetToApplicationContext(top);
    // The windows above the views, which this test has none of.
    XtCallbackProc none = [](Widget, XtPointer, XtPointer) {};
    YqxViewHooks = {none, none, none, none, none, [] {}, [](int) {}};
  }
  void SetUp() override {
    selection = new SoSelection;
    selection->ref();
    selection->addChild(new SoCube);
    form = XtVaCreateManagedWidget("form", xmFormWidgetClass, top, XmNwidth, 400, XmNheight,
                                   300, nullptr);
  }
  // The view goes before the form that holds its widgets. A test that has deleted its view itself
  // must leave the pointer null, so that it is not deleted twice.
  void TearDown() override {
    delete view;
    XtDestroyWidget(form);
    selection->unref();
  }
  // Opens a view of kind FRONT with the given menu flags and runs the event loop for a while, so
  // that its windows are mapped before the test looks at them. The view is kept in the fixture for
  // TearDown() to delete.
  YqxViewer* make(int flags) {
    view = new YqxViewer(form, YqxViewer::FRONT, selection, "view", 1, flags);
    view->show();
    SoXt::show(top);
    tvtest::processEvents(app, 200);
    return view;
  }
  SoSelection* selection = nullptr;
  Widget form = nullptr;
  YqxViewer* view = nullptr;
};

TEST_F(Viewer, FixedViewsShareOneViewerAndThreeDKindsGetTheirOwn) {
  make(7);
  EXPECT_EQ(view->getKind(), YqxViewer::FRONT);
  SoXtViewer* plane = view->getToolkitViewer();
  ASSERT_NE(plane, nullptr);
  SoCamera* front = view->getCamera();
  view->setViewer(YqxViewer::TOP);
  EXPECT_EQ(view->getToolkitViewer(), plane) << "Front to Top keeps the plane viewer";
  EXPECT_NE(view->getCamera(), front);
  EXPECT_STREQ(view->getTitle(), "Top");

  view->setBackgroundColor(SbColor(0.5f, 0, 0));
  // Switched off before the change of kind, so that the check below can tell a carried-over state
  // from a fresh one.
  view->setViewing(0);
  view->setViewer(YqxViewer::EXAMINER);
  EXPECT_NE(view->getToolkitViewer(), plane);
  EXPECT_EQ(view->getBackgroundColor(), SbColor(0.5f, 0, 0)) << "carried over";
  EXPECT_EQ(view->isViewing(), 0);
  EXPECT_TRUE(view->is3D(YqxViewer::CURRENT));
  EXPECT_FALSE(view->is3D(YqxViewer::BOTTOM));

  // A second visit keeps the camera the user left.
  SoCamera* examiner = view->getCamera();
  examiner->position.setValue(1, 2, 3);
  view->setViewer(YqxViewer::WALK);
  view->setViewer(YqxViewer::EXAMINER);
  EXPECT_EQ(view->getCamera()->position.getValue(), SbVec3f(1, 2, 3));
}

TEST_F(Viewer, TheViewIsSavedIntoAndRestoredFromTheViewerSwitch) {
  make(7);
  view->setViewer(YqxViewer::WALK);
  view->setHeadlight(1);
  SoSwitch* sw = viewerSwitch();
  sw->ref();
  // Despite its name this call writes the view into the switch, and setCameraHeadlight() below
  // reads it back into the view. Both return 1 on success.
  ASSERT_EQ(view->getCameraHeadlight(sw), 1);
  EXPECT_EQ(((SoInfo*)sw->getChild(1))->string.getValue(), "walk");
  SoSwitch* cameras = (SoSwitch*)sw->getChild(3);
  ASSERT_EQ(cameras->getNumChildren(), 1);
  EXPECT_EQ(cameras->whichChild.getValue(), 0);
  EXPECT_EQ(((SoSwitch*)sw->getChild(4))->getNumChildren(), 3);

  // Changes both the kind and the headlight first, so that the restored values cannot be mistaken
  // for ones left over.
  view->setViewer(YqxViewer::FRONT);
  view->setHeadlight(0);
  ASSERT_EQ(view->setCameraHeadlight(sw), 1);
  EXPECT_EQ(view->getKind(), YqxViewer::WALK);
  EXPECT_EQ(view->isHeadlight(), 1);

  // Saved from a fixed view: the examiner's camera and "examiner".
  view->setViewer(YqxViewer::LEFT);
  view->getCameraHeadlight(sw);
  EXPECT_EQ(((SoInfo*)sw->getChild(1))->string.getValue(), "examiner");
  sw->unref();
}

TEST_F(Viewer, ASwitchWithoutTheTitleGetsOneAndAWrongHeadlightIsOff) {
  make(0);
  SoSwitch* sw = viewerSwitch();
  sw->ref();
  // With the title gone the other children move down by one, so the cameras are now child 2 and
  // the headlight child 3. The headlight switch then gets a single light, where a saved one has
  // three children.
  sw->removeChild(0);  // a scene from before the title
  ((SoSwitch*)sw->getChild(2))->addChild(new SoPerspectiveCamera);
  ((SoSwitch*)sw->getChild(3))->addChild(new SoDirectionalLight);
  ASSERT_EQ(view->setCameraHeadlight(sw), 1);
  EXPECT_STREQ(sw->getChild(0)->getName().getString(), "Title");
  EXPECT_EQ(view->getKind(), YqxViewer::EXAMINER);
  EXPECT_EQ(view->isHeadlight(), 0);
  sw->unref();
}

TEST_F(Viewer, TheMenuFlagsDecideThePopupMenu) {
  make(0);
  EXPECT_FALSE(((SoXtFullViewer*)view->getToolkitViewer())->isPopupMenuEnabled());
  // make() overwrites the pointer, so the first view is deleted here; setting it to null keeps
  // TearDown() from deleting it again should the second one fail to be made.
  delete view;
  view = nullptr;
  // Flags 5 are 4 + 1: the grid entry is asked for, while bit 2 for the viewer types is clear.
  make(5);
  EXPECT_TRUE(((SoXtFullViewer*)view->getToolkitViewer())->isPopupMenuEnabled());
  EXPECT_EQ(view->getMenuFlags() & 2, 0);

  // The menu is made at the first press of the menu button.
  auto* plane = dynamic_cast<YqxPlaneViewer*>(view->getToolkitViewer());
  ASSERT_NE(plane, nullptr);
  Widget drawing = plane->getDrawingWidget();
  XEvent press = {};
  // Fills in what the path of the event needs: window and display for Xt to find the drawing
  // widget, the button for press() to accept it, and the root position for XmMenuPosition() to
  // place the menu.
  press.xbutton.type = ButtonPress;
  press.xbutton.display = XtDisplay(drawing);
  press.xbutton.window = XtWindow(drawing);
  press.xbutton.button = Button3;
  press.xbutton.x_root = press.xbutton.y_root = 50;
  XtDispatchEvent(&press);
  Widget menu = XtNameToWidget(drawing, "*menu");
  ASSERT_NE(menu, nullptr);
  Widget grid = XtNameToWidget(menu, "Grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(XtNameToWidget(menu, "Viewer Type"), nullptr);
  Widget gridMenu = nullptr;
  XtVaGetValues(grid, XmNsubMenuId, &gridMenu, nullptr);
  ASSERT_NE(gridMenu, nullptr);
  EXPECT_NE(XtNameToWidget(gridMenu, "visible"), nullptr);
  EXPECT_NE(XtNameToWidget(gridMenu, "axes"), nullptr);
  // build() adds the ground after the three parts that flat views get as well, so its presence
  // shows that the viewer counted as 3D.
  EXPECT_NE(XtNameToWidget(gridMenu, "ground"), nullptr) << "every viewer class answers is3D";
  // Takes the posted menu down again before the widgets are destroyed.
  XtUnmanageChild(menu);
}

// The top-level windows in stacking order, lowest first (no window manager
// on the test display: shells are children of the root).
std::vector<Window> stacking(Display* d) {
  Window rootWindow, parent, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(d, DefaultRootWindow(d), &rootWindow, &parent, &children, &count);
  // XQueryTree lists the children from bottom to top, so back() is the window on top. They are
  // copied because the list itself must go back to Xlib.
  std::vector<Window> order(children, children + count);
  if (children) XFree(children);
  return order;
}

TEST_F(Viewer, TheBackgroundColourEditorSetsTheViewersBackground) {
  make(7);
  view->setViewer(YqxViewer::EXAMINER);
  view->setBackgroundColor(SbColor(0, 0, 0.5f));
  view->editColor(1);
  ASSERT_TRUE(tvtest::processEventsUntil(
      app, [&] { return view->getColorEditor() && view->getColorEditor()->isVisible(); }));
  YqxColorEditor* editor = view->getColorEditor();
  Widget shell = editor->getShellWidget();
  ASSERT_NE(shell, nullptr) << "in a window of its own";
  EXPECT_TRUE(editor->isVisible());
  char *title = nullptr, *iconName = nullptr;
  Dimension w = 0, h = 0;
  XtVaGetValues(shell, XmNtitle, &title, XmNiconName, &iconName, XmNwidth, &w, XmNheight, &h,
                nullptr);
  EXPECT_STREQ(title, "Color Editor");
  EXPECT_STREQ(iconName, "Color");
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 260);
  EXPECT_TRUE(editor->isWYSIWYG());
  EXPECT_EQ(editor->getColor(), SbColor(0, 0, 0.5f)) << "loaded with the current colour";

  // Moving the red slider to the end turns the background magenta.
  Widget red = editor->getSlider(SgColorEditor::RED);
  ASSERT_TRUE(XtIsManaged(XtParent(red)));
  // XmScaleSetValue() moves the slider without running its callbacks, so the value change is then
  // announced by hand, as a user's drag would do. The slider's 1000 stands for a full red of 1.0.
  XmScaleSetValue(red, 1000);
  XmScaleCallbackStruct call = {};
  call.reason = XmCR_VALUE_CHANGED;
  call.value = 1000;
  XtCallCallbacks(red, XmNvalueChangedCallback, &call);
  SoXtViewer* viewer = view->getToolkitViewer();
  EXPECT_EQ(viewer->getSceneManager()->getBackgroundColor(), SbColor(1, 0, 0.5f));

  // A second opening raises the same window above one shown since.
  Widget other = XtVaAppCreateShell("other", "Other", topLevelShellWidgetClass, XtDisplay(top),
                                    XmNwidth, 50, XmNheight, 50, nullptr);
  XtRealizeWidget(other);
  XtMapWidget(other);
  // Waits until the other shell really is on top; otherwise the check after the second opening
  // would pass without a raise.
  ASSERT_TRUE(tvtest::processEventsUntil(
      app, [&] { return stacking(XtDisplay(top)).back() == XtWindow(other); }));
  view->editColor(1);
  XSync(XtDisplay(top), False);
  EXPECT_EQ(view->getColorEditor(), editor);
  EXPECT_EQ(stacking(XtDisplay(top)).back(), XtWindow(shell));
  XtDestroyWidget(other);

  view->editColor(0);
  EXPECT_TRUE(tvtest::processEventsUntil(app, [&] { return !editor->isVisible(); }));
  // The editor no longer covers the view: its pixels show the colour.
  view->render();
  XSync(XtDisplay(top), False);
  Widget area = view->getDrawArea();
  // Reads one pixel near the corner, away from the cube in the middle, so that it shows the
  // background.
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 2, 2, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // The colour (1, 0, 0.5) gives ff, 00 and, with 0.5 x 255 = 127.5 rounded up, 80. The mask drops
  // the bits above the 24 of the colour.
  EXPECT_EQ(pixel & 0xffffff, 0xff0080u) << std::hex << pixel;
  view->editColor(0);  // hiding a hidden editor does nothing
  // Hiding must have kept the editor, so showing it again has to bring back the same object.
  view->editColor(1);
  EXPECT_TRUE(tvtest::processEventsUntil(app, [&] { return editor->isVisible(); }));
  EXPECT_EQ(view->getColorEditor(), editor);
}

}  // namespace
