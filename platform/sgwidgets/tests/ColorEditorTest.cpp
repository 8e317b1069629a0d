// The colour editor on the test display, driven through its real sliders:
// slider sets, RGB and HSV kept in step, callbacks while dragging or on
// Accept, and the editor in its own window or inside a parent.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Xm/Frame.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/Xm.h>
#include <X11/extensions/Xcomposite.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sgwidgets/SgColorEditor.h"
#include "sgwidgets/SgColorWheel.h"
#include "tvtest/XEvents.h"

namespace {

// Runs one SgColorEditor per test on an Xt application that the whole suite shares: SetUpTestSuite
// fills `app` and `top` once, before the first SetUp needs them. A test acts through move(),
// made-up events or the editor's setters, lets settle() run the event loop, then compares what
// colorCB stored in the log with the editor's getters and the resources of its widgets. The log
// belongs to the fixture object, which gtest makes anew for each test, so no reports carry over.
XtAppContext app;
Widget top;

struct Log {
  std::vector<SbColor> colors;
};
// `d` is the Log given at registration; the colour is copied, so the log does not depend on the
// pointer after the call.
void colorCB(void* d, const SbColor* c) { ((Log*)d)->colors.push_back(*c); }

// Scale positions are integers in thousandths here: 250 stands for 0.25 and 1000 for 1.
int sliderValue(Widget scale) {
  int v = 0;
  XmScaleGetValue(scale, &v);
  return v;
}

class ColorEditor : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A fatal assertion returns from this function, so without a display SoXt::init is never
    // reached.
    ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    top = SoXt::init("colortest");
    app = XtWidgetToApplicationContext(top);
  }
  void SetUp() override {
    // FALSE gives the editor a window of its own; OwnWindowOrInsideAParent covers TRUE.
    editor = new SgColorEditor(top, "colorEditor", FALSE);
    editor->addColorChangedCallback(colorCB, &log);
    editor->show();
    settle();
  }
  void TearDown() override {
    // The editor holds &log, so it has to go while the fixture, and the log in it, still exists.
    delete editor;
    settle();
  }
  static void settle() { tvtest::processEvents(app, 30); }
  // Moves a slider as the user does: drag steps, then the release.
  void move(SgColorEditor::Slider which, int to) {
    Widget scale = editor->getSlider(which);
    int from = sliderValue(scale);
    // One drag step at the midpoint, then the release at the target: from 0 to 1000 the editor
    // sees 500, then 1000. XmScaleSetValue runs no callbacks itself, so each step calls the
    // matching list by hand.
    for (int reason : {XmCR_DRAG, XmCR_VALUE_CHANGED}) {
      int value = reason == XmCR_DRAG ? (from + to) / 2 : to;
      XmScaleSetValue(scale, value);
      XmScaleCallbackStruct call = {};
      call.reason = reason;
      call.value = value;
      XtCallCallbacks(scale, reason == XmCR_DRAG ? XmNdragCallback : XmNvalueChangedCallback,
                      &call);
    }
    settle();
  }
  SgColorEditor* editor = nullptr;
  Log log;
};

// The letters of `shown` stand in the order of the Slider enum, since the index i serves for both;
// a dash means hidden. What is managed or unmanaged is the parent of each scale, so that is the
// widget examined.
TEST_F(ColorEditor, EachSliderSetShowsItsSliders) {
  struct Case {
    SgColorEditor::Sliders set;
    const char* shown;  // R G B H S V
  } cases[] = {{SgColorEditor::NONE, "------"},      {SgColorEditor::INTENSITY, "-----V"},
               {SgColorEditor::RGB, "RGB---"},       {SgColorEditor::HSV, "---HSV"},
               {SgColorEditor::RGB_V, "RGB--V"},     {SgColorEditor::RGB_HSV, "RGBHSV"}};
  EXPECT_EQ(editor->getCurrentSliders(), SgColorEditor::RGB_V) << "the default set";
  for (const Case& c : cases) {
    editor->setCurrentSliders(c.set);
    settle();
    for (int i = 0; i < SgColorEditor::SLIDER_COUNT; i++)
      EXPECT_EQ(XtIsManaged(XtParent(editor->getSlider(SgColorEditor::Slider(i)))) ? 1 : 0,
                c.shown[i] != '-')
          << "set " << c.set << ", slider " << i;
  }
  EXPECT_TRUE(log.colors.empty());
}

TEST_F(ColorEditor, SlidersEditTheColourAndKeepRgbAndHsvInStep) {
  editor->setCurrentSliders(SgColorEditor::RGB_HSV);
  editor->setColor(SbColor(0, 0, 0));
  EXPECT_TRUE(log.colors.empty()) << "setColor reports nothing";
  EXPECT_EQ(sliderValue(editor->getSlider(SgColorEditor::RED)), 0);

  move(SgColorEditor::RED, 1000);
  // The move from 0 to 1000 reports red at 0.5 and then at 1, with no update frequency set by the
  // test.
  ASSERT_EQ(log.colors.size(), 2u) << "continuous: the drag and the release";
  EXPECT_EQ(log.colors.back(), SbColor(1, 0, 0));
  EXPECT_EQ(editor->getColor(), SbColor(1, 0, 0));
  EXPECT_EQ(sliderValue(editor->getSlider(SgColorEditor::VALUE)), 1000);
  EXPECT_EQ(sliderValue(editor->getSlider(SgColorEditor::SATURATION)), 1000);

  // The value slider darkens the same hue; back at full value it is red again.
  move(SgColorEditor::VALUE, 500);
  // Half value of pure red is (0.5, 0, 0), so the red slider must follow to 500.
  EXPECT_NEAR(log.colors.back()[0], 0.5f, 1e-3);
  EXPECT_NEAR(log.colors.back()[1], 0.0f, 1e-3);
  EXPECT_EQ(sliderValue(editor->getSlider(SgColorEditor::RED)), 500);
  // At value 0 every hue gives the same black RGB, so the way back to red works only if hue and
  // saturation are kept apart from the RGB colour.
  move(SgColorEditor::VALUE, 0);
  move(SgColorEditor::VALUE, 1000);
  EXPECT_EQ(editor->getColor(), SbColor(1, 0, 0)) << "black keeps the hue the user had";

  // A third of the way round the hue circle is green.
  move(SgColorEditor::HUE, 333);
  // Hue 0.333 lies just short of a third: 0.333 * 6 = 1.998 leaves 0.002 of red, inside the
  // tolerance of 0.01.
  EXPECT_NEAR(editor->getColor()[1], 1.0f, 1e-2);
  EXPECT_NEAR(editor->getColor()[0], 0.0f, 1e-2);

  // Removal names the same function and data pointer as the registration in SetUp.
  editor->removeColorChangedCallback(colorCB, &log);
  size_t before = log.colors.size();
  move(SgColorEditor::BLUE, 1000);
  EXPECT_EQ(log.colors.size(), before);
}

TEST_F(ColorEditor, AfterAcceptReportsOnlyWhenAccepted) {
  EXPECT_FALSE(XtIsManaged(editor->getAcceptButton()));
  editor->setUpdateFrequency(SgColorEditor::AFTER_ACCEPT);
  ASSERT_TRUE(XtIsManaged(editor->getAcceptButton()));
  editor->setColor(SbColor(0, 0, 0));
  // Both steps, 125 and 250, stay unreported; the single report after Accept carries the last one.
  move(SgColorEditor::GREEN, 250);
  EXPECT_TRUE(log.colors.empty());
  EXPECT_NEAR(editor->getColor()[1], 0.25f, 1e-6) << "the editor shows it meanwhile";
  XtCallCallbacks(editor->getAcceptButton(), XmNactivateCallback, nullptr);
  ASSERT_EQ(log.colors.size(), 1u);
  EXPECT_NEAR(log.colors[0][1], 0.25f, 1e-6);
}

TEST_F(ColorEditor, AnAttachedFieldIsEditedAndFollowed) {
  SoMaterial* material = new SoMaterial;
  // Index 1 makes the field hold two values, so the test shows that the editor works on the index
  // it was given and not on the first value.
  material->diffuseColor.set1Value(1, SbColor(0, 0, 1));
  editor->attach(&material->diffuseColor, 1, material);
  EXPECT_TRUE(editor->isAttached());
  EXPECT_EQ(editor->getColor(), SbColor(0, 0, 1));
  // A new node starts with a count of 0, so the 1 is the editor's own reference.
  EXPECT_EQ(material->getRefCount(), 1) << "held while attached";

  move(SgColorEditor::RED, 1000);
  EXPECT_EQ(material->diffuseColor[1], SbColor(1, 0, 1));
  EXPECT_EQ(log.colors.back(), SbColor(1, 0, 1));
  // A change made elsewhere shows in the editor, without a report.
  size_t reports = log.colors.size();
  material->diffuseColor.set1Value(1, SbColor(0, 1, 0));
  // Sensors in the delay queue do not run at the moment the field changes; running the queue here
  // delivers the change before the checks.
  SoDB::getSensorManager()->processDelayQueue(TRUE);
  EXPECT_EQ(editor->getColor(), SbColor(0, 1, 0));
  EXPECT_EQ(log.colors.size(), reports);

  // Attaching elsewhere lets the first node go; detached, nothing is written.
  SoDirectionalLight* light = new SoDirectionalLight;
  light->ref();
  // Without this reference the material would be deleted when the editor lets it go, and the count
  // could not be read. The 1 left after the second attach is the test's own.
  material->ref();
  editor->attach(&light->color, light);
  EXPECT_EQ(material->getRefCount(), 1);
  material->unref();
  move(SgColorEditor::GREEN, 0);
  // The light's default colour is white, so taking green to 0 leaves (1, 0, 1).
  EXPECT_EQ(light->color.getValue(), SbColor(1, 0, 1));
  editor->detach();
  EXPECT_FALSE(editor->isAttached());
  move(SgColorEditor::BLUE, 0);
  EXPECT_EQ(light->color.getValue(), SbColor(1, 0, 1));
  light->unref();
}

TEST_F(ColorEditor, WysiwygTroughsShowTheColour) {
  editor->setColor(SbColor(0, 0, 1));
  // The scroll bar is an internal child of the XmScale, so it is looked up among the children; the
  // result stays 0 if none is found.
  auto trough = [&](SgColorEditor::Slider s) {
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(editor->getSlider(s), XmNchildren, &children, XmNnumChildren, &count, nullptr);
    Pixel p = 0;
    for (Cardinal i = 0; i < count; i++)
      if (XmIsScrollBar(children[i])) XtVaGetValues(children[i], XmNtroughColor, &p, nullptr);
    return p;
  };
  Pixel patch = 0;
  XtVaGetValues(editor->getPatch(), XmNbackground, &patch, nullptr);
  EXPECT_NE(trough(SgColorEditor::RED), patch);
  editor->setWYSIWYG(TRUE);
  EXPECT_EQ(trough(SgColorEditor::RED), patch);
  EXPECT_EQ(trough(SgColorEditor::VALUE), patch);
}

TEST_F(ColorEditor, TheWheelPicksHueAndSaturation) {
  editor->setColor(SbColor(0.5f, 0.5f, 0.5f));
  settle();
  Widget area = editor->getWheel()->getWidget();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  // The tests' own figure for the disc's radius, from which all points below are worked out.
  int cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
  ASSERT_GT(r, 10);
  // Hands the event straight to Xt without the server or the pointer. The display and window must
  // be those of the wheel, as Xt finds the receiving widget by them.
  auto press = [&](int x, int y) {
    XEvent e = {};
    e.xbutton.type = ButtonPress;
    e.xbutton.display = XtDisplay(area);
    e.xbutton.window = XtWindow(area);
    e.xbutton.button = Button1;
    e.xbutton.x = x;
    e.xbutton.y = y;
    XtDispatchEvent(&e);
  };
  // The editor's window keeps a picture of its own: windows of tests that run
  // at the same time hide nothing of it.
  XCompositeRedirectWindow(XtDisplay(area), XtWindow(editor->getShellWidget()),
                           CompositeRedirectAutomatic);
  settle();
  auto pixel = [&](int x, int y) {
    XSync(XtDisplay(area), False);
    XImage* image = XGetImage(XtDisplay(area), XtWindow(area), x, y, 1, 1, AllPlanes, ZPixmap);
    // The mask keeps three bytes, red highest and blue lowest. The failure value is wider than
    // that, so it cannot pass for a pixel.
    unsigned long p = image ? XGetPixel(image, 0, 0) & 0xffffff : 0xdeadbeef;
    if (image) XDestroyImage(image);
    return p;
  };

  // The rim at the right is red; outside the disc counts as the rim.
  press(cx + r + 2, cy);
  ASSERT_EQ(log.colors.size(), 1u);
  EXPECT_NEAR(log.colors[0][0], 0.5f, 1e-3) << "the value stays";
  EXPECT_NEAR(log.colors[0][1], 0.0f, 1e-3);
  EXPECT_NEAR(log.colors[0][2], 0.0f, 1e-3);
  // Halfway up: a quarter turn of hue at half saturation.
  press(cx, cy - r / 2);
  EXPECT_NEAR(sliderValue(editor->getSlider(SgColorEditor::HUE)), 250, 2);
  EXPECT_NEAR(sliderValue(editor->getSlider(SgColorEditor::SATURATION)), 500, 20);
  EXPECT_NEAR(sliderValue(editor->getSlider(SgColorEditor::VALUE)), 500, 1);

  // Drawn at full value, or (WYSIWYG) at the colour's value: near the rim
  // at the right, nearly pure red.
  unsigned long full = pixel(cx + r - 3, cy);
  EXPECT_EQ(full >> 16, 0xffu) << std::hex << full;
  EXPECT_LT(full & 0xff, 0x30u) << std::hex << full;
  // No settle() follows and pixel() only syncs, so the disc has to be redrawn within this call.
  // Value 0.5 of 255 is 127.5, rounded up to 0x80.
  editor->setWYSIWYG(TRUE);
  unsigned long half = pixel(cx + r - 3, cy);
  EXPECT_EQ(half >> 16, 0x80u) << std::hex << half;
}

TEST_F(ColorEditor, OwnWindowOrInsideAParent) {
  ASSERT_NE(editor->getShellWidget(), nullptr);
  editor->setTitle("Colour");
  editor->setIconTitle("Col");
  char *title = nullptr, *iconName = nullptr;
  XtVaGetValues(editor->getShellWidget(), XmNtitle, &title, XmNiconName, &iconName, nullptr);
  EXPECT_STREQ(title, "Colour");
  EXPECT_STREQ(iconName, "Col");
  EXPECT_TRUE(editor->isVisible());
  editor->hide();
  settle();
  EXPECT_FALSE(editor->isVisible());

  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, top, nullptr);
  // Lives on the stack, so it is destroyed at the end of the test, before TearDown deletes the
  // fixture's editor.
  SgColorEditor inside(frame, "lightColorEditor", TRUE);
  EXPECT_EQ(inside.getShellWidget(), nullptr);
  EXPECT_EQ(XtParent(inside.getWidget()), frame);
  inside.setSize(SbVec2s(279, 255));
  // Chosen after setSize on purpose: the size checked at the end must survive a change of sliders.
  inside.setCurrentSliders(SgColorEditor::RGB_V);
  inside.show();
  SoXt::show(top);
  settle();
  Dimension w = 0, h = 0;
  XtVaGetValues(inside.getWidget(), XmNwidth, &w, XmNheight, &h, nullptr);
  EXPECT_EQ(w, 279);
  EXPECT_EQ(h, 255);
}

}  // namespace
