// Text fields of the web and material windows typed into for real (xdotool):
// Apply follows the edits; a name field starts empty.
#include <gtest/gtest.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Xm/List.h>
#include <Inventor/nodes/SoTransform.h>
#include <Xm/TextF.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "SceneTestWindow.h"
#include "ViewPointer.h"
#include "SoXtMaterialPaletteGizmo.h"
#include "YqcAnchor.h"
#include "YqcCameraControl.h"
#include "YqmMainWindow.h"
#include "YqxViewer.h"
#include "YqcMaterialEditor.h"
#include "YqcText.h"
#include "YqcTransform.h"
#include "YqmTransform.h"
#include "YqnTarvoKit.h"
#include "YqlMaterialEditor.h"
#include "YqmToolMgr.h"
#include "YqxPalette.h"
#include "YqcCommands.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

// The viewer's camera type button, as the viewer calls it.
struct CameraTypeButton : SoXtViewer {
  static void press(SoXtViewer* viewer) { (viewer->*(&CameraTypeButton::toggleCameraType))(); }
};

class DialogFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    makePersonalPalettes();
  }
  void SetUp() override { newScene(); }
  static void settle(int ms = 50) { tvtest::processEvents(app, ms); }
  // Clicks into the field and types the text with real key events.
  static void typeInto(Widget field, const std::string& text) {
    Widget top = field;
    while (top && !XtIsShell(top)) top = XtParent(top);
    Display* d = XtDisplay(field);
    XRaiseWindow(d, XtWindow(top));
    XSync(d, False);
    int x = 0, y = 0;
    Window child;
    Dimension w = 0, h = 0;
    XtVaGetValues(field, XmNwidth, &w, XmNheight, &h, nullptr);
    XTranslateCoordinates(d, XtWindow(field), DefaultRootWindow(d), w - 5, h / 2, &x, &y, &child);
    ASSERT_EQ(xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    settle(200);
    ASSERT_EQ(xdo({"type", text}), 0);
    ASSERT_TRUE(waitFor([&] {
      char* t = XmTextFieldGetString(field);
      bool done = std::string(t).find(text) != std::string::npos;
      XtFree(t);
      return done;
    }));
  }
};

TEST_F(DialogFields, AnchorApplyFollowsTypedEdits) {
  addObject("Sign");
  addObject("Post", 2);
  manager()->selectObj("Sign");
  press(yqiTitleAnchor);
  settle();
  ASSERT_NE(YqcAnchorGetDialog(), nullptr);
  YqcCancelAnchor(nullptr, nullptr, nullptr);
  settle();
  manager()->deselectAll();
  manager()->selectObj("Post");
  press(yqiIconAnchor);
  settle();
  ASSERT_NE(YqcAnchorGetDialog(), nullptr);
  EXPECT_FALSE(XtIsSensitive(yqiAnchorApply));
  typeInto(yqiAnchorURLField, "example.org");
  EXPECT_TRUE(XtIsSensitive(yqiAnchorApply));
  press(yqiAnchorApply);
  settle();
  EXPECT_FALSE(XtIsSensitive(yqiAnchorApply));
  typeInto(yqiAnchorDescription, " sign");
  EXPECT_TRUE(XtIsSensitive(yqiAnchorApply));
  YqcCancelAnchor(nullptr, nullptr, nullptr);
}

// A click on a slot past the palette's materials keeps the material being
// edited and names nothing: Save's Name field then starts empty.
TEST_F(DialogFields, AnEmptyPaletteSlotLoadsAndNamesNothing) {
  press(yqiTitleMaterial);
  ASSERT_TRUE(waitFor([] { return YqcMaterialEditorGetDialog() != nullptr; }));
  settle();
  YqlMaterialEditor* tool = YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
  SoXtMaterialPaletteGizmo* view = tool->getPaletteView();
  ASSERT_GT(view->getFound(), 0);
  ASSERT_LT(view->getFound(), (int)SoXtMaterialPaletteGizmo::SLOTS);
  Widget area = view->getRenderArea()->getNormalWidget();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  Time time = 1000;
  // The pointer moves onto the slot, then presses there.
  auto click = [&](int slot) {
    int x = (slot % 6) * w / 6 + w / 12, y = (slot / 6) * h / 6 + h / 12;
    XEvent move = {};
    move.type = MotionNotify;
    move.xmotion.x = x, move.xmotion.y = y, move.xmotion.time = time += 1000;
    view->handleEvent(&move);
    XEvent e = {};
    e.type = ButtonPress;
    e.xbutton.x = x, e.xbutton.y = y, e.xbutton.button = Button1, e.xbutton.time = time += 1000;
    view->handleEvent(&e);
    settle();
  };
  click(0);
  SbColor loaded = view->slotMaterial(0)->diffuseColor[0];
  EXPECT_EQ(tool->getWorkingMaterial()->diffuseColor[0], loaded);
  EXPECT_EQ(tool->getPalette()->getSelected(), view->slotName(0));
  click(view->getFound());
  EXPECT_EQ(view->getSelectedSlot(), view->getFound());
  EXPECT_EQ(tool->getWorkingMaterial()->diffuseColor[0], loaded);
  EXPECT_EQ(tool->getPalette()->getSelected(), "");
  press(tool->getPalette()->itemSave);
  settle();
  ASSERT_NE(tool->getPalette()->saveNameField, nullptr);
  EXPECT_EQ(fieldText(tool->getPalette()->saveNameField), "");
  // A material's own name is offered selected, so that typing replaces it.
  Widget cancel = XtNameToWidget(XtParent(tool->getPalette()->saveNameField), "Cancel");
  ASSERT_NE(cancel, nullptr);
  press(cancel);
  settle();
  click(0);
  press(tool->getPalette()->itemSave);
  settle();
  Widget name = tool->getPalette()->saveNameField;
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(fieldText(name), view->slotName(0));
  char* chosen = XmTextFieldGetSelection(name);
  EXPECT_EQ(std::string(chosen ? chosen : ""), view->slotName(0));
  XtFree(chosen);
  YqcCancelMaterialEditor(nullptr, nullptr, nullptr);
}

// With the 3D Text window open, Attribute > Transform... edits the text
// object: a typed translation moves it. The side profile's points become the
// target only when one is picked there.
TEST_F(DialogFields, TransformEditsTheTextWithThe3DTextWindowOpen) {
  press(yqiTitleText3D);
  settle();
  ASSERT_NE(YqcText3dGetDialog(), nullptr);
  YqnTarvoKit* text = manager()->getSelectedObj(-1);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(YqnTarvoKit::getType(text), YqnTarvoKit::TEXT3D);
  YqcTransform(nullptr, nullptr, nullptr);
  settle();
  ASSERT_NE(YqcTransformGetDialog(), nullptr);
  YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
  EXPECT_EQ(transform->getTargetKind(), YqmTransform::OBJECT);
  toggle(yqiTransformTranslate, true);
  type(yqiTransformTextX, "3");
  settle();
  EXPECT_EQ(((SoTransform*)text->getPart("transform", TRUE))->translation.getValue()[0], 3.0f);
  YqcTransformCancel(nullptr, nullptr, nullptr);
  YqcChiselCancelText3d(nullptr, nullptr, nullptr);
  settle();
}

// A viewpoint saved from the perspective view and chosen after the camera
// type button made the view orthographic shows the same view: the height
// the angle spans at the focal distance, not the angle as a height.
TEST_F(DialogFields, AViewpointChosenInAnOrthographicViewShowsTheSameView) {
  addObject("Wall");
  YqxViewer* view = YQM_MAIN.mainWindow->getViewer();
  view->viewAll(1.5f, YqxViewer::CURRENT);
  settle();
  ASSERT_TRUE(view->getCamera()->isOfType(SoPerspectiveCamera::getClassTypeId()));
  SoPerspectiveCamera* saved = new SoPerspectiveCamera;
  saved->ref();
  saved->copyFieldValues(view->getCamera(), FALSE);
  press(yqiTitleCameraControl);
  settle();
  ASSERT_NE(YqcCameraControlGetDialog(), nullptr);
  YqcCameraVantageCreate(nullptr, nullptr, nullptr);
  XmTextFieldSetString(yqiCameraNameField, (char*)"door");
  YqcCameraVantageNameOk(nullptr, nullptr, nullptr);
  settle();
  CameraTypeButton::press(view->getToolkitViewer());
  settle();
  ASSERT_TRUE(view->getCamera()->isOfType(SoOrthographicCamera::getClassTypeId()));
  view->getCamera()->position = SbVec3f(40, 40, 40);
  XmString door = XmStringCreateLocalized((char*)"door");
  XmListSelectItem(yqiCameraList, door, True);
  XmStringFree(door);
  settle();
  SoOrthographicCamera* now = (SoOrthographicCamera*)view->getCamera();
  ASSERT_TRUE(now->isOfType(SoOrthographicCamera::getClassTypeId()));
  EXPECT_EQ(now->position.getValue(), saved->position.getValue());
  float height = 2 * saved->focalDistance.getValue() * tanf(saved->heightAngle.getValue() / 2);
  saved->unref();
  EXPECT_NEAR(now->height.getValue(), height, 1e-4f * height);
  YqcCancelCameraControl(nullptr, nullptr, nullptr);
  CameraTypeButton::press(view->getToolkitViewer());
  settle();
}

}  // namespace
