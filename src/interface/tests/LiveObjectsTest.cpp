// The windows that list or show objects after the tools that remove or
// replace objects: each window opened after each tool points at live
// objects only.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Xm/List.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcInline.h"
#include "YqcMaterialEditor.h"
#include "YqcMoldDialog.h"
#include "YqcObjectList.h"
#include "YqcPrimitives.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqlMaterialEditor.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

class LiveObjects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    // The personal palette folder, which the Material window asks to make.
    std::string home = getenv("HOME");
    mkdir((home + "/.Tarvo2.0").c_str(), 0755);
    mkdir((home + "/.Tarvo2.0/materials").c_str(), 0755);
  }
  void SetUp() override { newScene(); }
  void TearDown() override {
    YqcCancelObjectSelector(nullptr, nullptr, nullptr);
    YqcMoldCancel(nullptr, nullptr, nullptr);
    YqcPrimitivesCancel(nullptr, nullptr, nullptr);
    YqcCancelInline(nullptr, nullptr, nullptr);
    YqcCancelMaterialEditor(nullptr, nullptr, nullptr);
    tvtest::processEvents(app, 30);
  }
  static std::string labelOf(Widget w) {
    XmString label = nullptr;
    XtVaGetValues(w, XmNlabelString, &label, nullptr);
    char* text = nullptr;
    XmStringGetLtoR(label, (char*)XmFONTLIST_DEFAULT_TAG, &text);
    std::string result = text ? text : "";
    XtFree(text);
    XmStringFree(label);
    return result;
  }
  static SbColor colourOf(YqnTarvoKit* kit) {
    return ((SoMaterial*)kit->getPart("appearance.material", TRUE))->diffuseColor[0];
  }
  static void settle(int ms = 50) { tvtest::processEvents(app, ms); }
  // Model > Primitives..., the entry chosen, Create.
  static YqnTarvoKit* primitive(const char* name) {
    press(yqiTitlePrimitives);
    settle();
    XmListCallbackStruct call = {};
    call.reason = XmCR_DEFAULT_ACTION;
    call.item = XmStringCreateLocalized((char*)name);
    XtCallCallbacks(yqiPrimitivesList, XmNdefaultActionCallback, &call);
    XmStringFree(call.item);
    settle();
    return manager()->getSelectedObj(-1);
  }
};

TEST_F(LiveObjects, ObjectListAfterMoldOfAPrimitive) {
  ASSERT_NE(primitive("Cylinder"), nullptr);
  YqcPrimitivesCancel(nullptr, nullptr, nullptr);
  answers.push_back(0);  // Ok to "may lose Primitive information"
  press(yqiTitleMold);
  settle(200);
  ASSERT_NE(YqcMoldGetDialog(), nullptr);
  ASSERT_TRUE(closeWindowTitled("Mold", 10));
  ASSERT_TRUE(waitFor([] { return YqcMoldGetDialog() == nullptr; }));
  press(yqiTitleObjectList);
  settle();
  ASSERT_NE(YqcObjectListGetDialog(), nullptr);
  EXPECT_EQ(YqcObjectListLines(), (std::vector<std::string>{"o Cylinder001"}));
}

// Edit > Undo takes a new object out and Edit > Redo brings it back, as
// often as asked; the Object List follows.
TEST_F(LiveObjects, UndoAndRedoOfCreateObject) {
  YqnTarvoKit* cube = primitive("Cube");
  ASSERT_NE(cube, nullptr);
  YqcPrimitivesCancel(nullptr, nullptr, nullptr);
  press(yqiTitleObjectList);
  settle();
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    EXPECT_EQ(labelOf(yqiEditUndo), "Undo Create Object");
    press(yqiEditUndo);
    settle();
    EXPECT_EQ(manager()->getObj("Cube001"), nullptr);
    EXPECT_EQ(YqcObjectListLines(), std::vector<std::string>{});
    EXPECT_TRUE(XtIsSensitive(yqiEditRedo));
    EXPECT_EQ(labelOf(yqiEditRedo), "Redo Create Object");
    press(yqiEditRedo);
    settle();
    EXPECT_EQ(manager()->getObj("Cube001"), cube);
    EXPECT_EQ(manager()->getSelectedObj(-1), cube);
    EXPECT_EQ(YqcObjectListLines(), (std::vector<std::string>{"o Cube001"}));
  }
}

// A red cone, nothing selected, the WWW Inline window opened and closed:
// the other objects and the next new one keep the default colour.
TEST_F(LiveObjects, InlineWindowLeavesTheSharedMaterialAlone) {
  YqnTarvoKit* cube = primitive("Cube");
  YqnTarvoKit* cone = primitive("Cone");
  ASSERT_TRUE(cube && cone);
  SbColor grey = colourOf(cube);
  press(yqiTitleMaterial);
  settle();
  SoMaterial* red = new SoMaterial;
  red->ref();
  red->diffuseColor.setValue(1, 0, 0);
  YqlMaterialEditor::materialChangedCB(YQM_MAIN.toolMgr->getTool(YqmToolMgr::MATERIAL), red);
  red->unref();
  EXPECT_EQ(colourOf(cone), SbColor(1, 0, 0));
  YqcCancelMaterialEditor(nullptr, nullptr, nullptr);
  YqcDeselectAll(nullptr, nullptr, nullptr);
  press(yqiTitleInline);
  settle();
  ASSERT_NE(YqcInlineGetDialog(), nullptr);
  YqcCancelInline(nullptr, nullptr, nullptr);
  settle();
  EXPECT_EQ(colourOf(cube), grey);
  EXPECT_EQ(YqlMaterialEditor::sharedDefaultMaterial()->diffuseColor[0], grey);
  YqnTarvoKit* sphere = primitive("Sphere");
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(colourOf(sphere), grey);
}

}  // namespace
