// The windows that list or show objects after the tools that remove or
// replace objects: each window opened after each tool points at live
// objects only.
#include <gtest/gtest.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSelection.h>
#include <Xm/List.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcFaceBuilder.h"
#include "YqcInline.h"
#include "YqcLod.h"
#include "YqcPotter.h"
#include "YqcSplineSurfer.h"
#include "YqcTextureEditor.h"
#include "YqcTransform.h"
#include "YqcMaterialEditor.h"
#include "YqcMoldDialog.h"
#include "YqsMold.h"
#include "YqcObjectList.h"
#include "YqcPrimitives.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProject.h"
#include "YqmTool.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqlMaterialEditor.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/MotifText.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

class LiveObjects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    makePersonalPalettes();
    // Auto-Inline writes the object into the publish folder.
    std::string publish = scratch->file("publish");
    mkdir(publish.c_str(), 0755);
    YqmProject::_publishDirName = publish;
    YqmProject::_publishDirValid = 1;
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
  static std::string labelOf(Widget w) { return tvtest::labelText(w); }
  // Whether the node is in the scene; the pointer is compared, never read.
  static bool inScene(SoNode* node) {
    SoSearchAction search;
    search.setNode(node);
    search.setSearchingAll(TRUE);
    search.apply(manager()->getSelection());
    return search.getPath() != nullptr;
  }
  // Every listed object and every object a tool holds is in the scene.
  static std::string deadPointers() {
    std::string dead;
    YqmObjectList* list = manager()->getObjectList();
    for (int i = 0; list && i < list->getLength(); i++)
      if (!inScene(list->get(i)->object)) dead += std::string(" entry ") + list->get(i)->name;
    for (int t = 0; t < YqmToolMgr::NUM_TOOLS; t++) {
      YqmTool* tool = YQM_MAIN.toolMgr->getTool((YqmToolMgr::ToolType)t);
      if (tool && tool->object && !inScene(tool->object)) dead += " tool " + std::to_string(t);
    }
    return dead;
  }
  // Opens each window that lists or shows objects, checks, closes it.
  static void openEachWindow(const std::string& after) {
    struct Window {
      const char* name;
      void (*open)();
      void (*close)();
    } windows[] = {
        {"Object List", [] { press(yqiTitleObjectList); }, [] { YqcCancelObjectSelector(nullptr, nullptr, nullptr); }},
        {"Transform", [] { YqcTransform(nullptr, nullptr, nullptr); }, [] { YqcTransformCancel(nullptr, nullptr, nullptr); }},
        {"Material", [] { press(yqiTitleMaterial); }, [] { YqcCancelMaterialEditor(nullptr, nullptr, nullptr); }},
        {"Texture", [] { press(yqiTitleTexture); }, [] { YqcCancelTextureEditor(nullptr, nullptr, nullptr); }},
        {"Level of Detail", [] { press(yqiTitleLod); }, [] { YqcLodCancel(nullptr, nullptr, nullptr); }},
    };
    for (const Window& w : windows) {
      SCOPED_TRACE(after + ", then " + w.name);
      w.open();
      settle();
      EXPECT_EQ(deadPointers(), "");
      w.close();
      settle();
      EXPECT_EQ(deadPointers(), "");
    }
  }
  static SbColor colourOf(YqnTarvoKit* kit) {
    return ((SoMaterial*)kit->getPart("appearance.material", TRUE))->diffuseColor[0];
  }
  static void settle(int ms = 50) { tvtest::processEvents(app, ms); }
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

// Each tool that removes or replaces objects, run on a new primitive (a
// duplicate, copied before it is changed), then undone: after each step
// every window that lists or shows objects opens on live objects only.
TEST_F(LiveObjects, EveryWindowAfterEveryToolAndItsUndo) {
  struct Tool {
    const char* name;
    void (*run)();
  } tools[] = {
      {"Mold", [] { press(yqiTitleMold); settle(); YqcMoldCancel(nullptr, nullptr, nullptr); }},
      {"Potter", [] { press(yqiTitlePotter); settle(); YqcChiselCancelPotter(nullptr, nullptr, nullptr); }},
      {"Spline Surfer",
       [] { press(yqiTitleSplineSurfer); settle(); YqcSplineSurferCancel(nullptr, nullptr, nullptr); }},
      {"Face Builder", [] { press(yqiTitleFaces); settle(); YqcChiselCancelFaces(nullptr, nullptr, nullptr); }},
      {"Level of Detail",
       [] {
         press(yqiTitleLod);
         settle();
         press(yqiLodInsert);
         settle();
         YqcLodCancel(nullptr, nullptr, nullptr);
       }},
      {"WWW Inline", [] { press(yqiTitleInline); settle(); YqcCancelInline(nullptr, nullptr, nullptr); }},
      {"Delete", [] { YqcDelete(nullptr, nullptr, nullptr); }},
  };
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.name);
    newScene();
    ASSERT_NE(primitive("Cube"), nullptr);
    YqcPrimitivesCancel(nullptr, nullptr, nullptr);
    t.run();
    settle();
    EXPECT_EQ(deadPointers(), "");
    openEachWindow(t.name);
    manager()->deselectAll();
    press(yqiEditUndo);
    settle();
    EXPECT_EQ(deadPointers(), "");
    openEachWindow(std::string(t.name) + " undone");
  }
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

// The object chosen as the mold tool is coloured while it molds and gets
// its own material back after: the material it shares with the other new
// objects is never written.
TEST_F(LiveObjects, MoldWithTheSelectedObjectAsToolLeavesTheSharedMaterialAlone) {
  YqnTarvoKit* target = addObject("Target", 0, 4);
  YqnTarvoKit* tool = addObject("Tool", 6, 4);
  SoMaterial* shared = YqlMaterialEditor::sharedDefaultMaterial();
  ASSERT_EQ(tool->getPart("appearance.material", TRUE), shared);
  SbColor grey = shared->diffuseColor[0];
  manager()->deselectAll();
  manager()->selectObj(target);
  press(yqiTitleMold);
  settle();
  ASSERT_NE(YqcMoldGetDialog(), nullptr);
  YqsMold* mold = YqmToolMgr::toolOf<YqsMold>(YqmToolMgr::MOLD);
  manager()->selectObj(tool);
  settle();
  ASSERT_EQ(manager()->getSelectedObj(-1), tool);
  mold->setToolStr("_selected");
  settle();
  ASSERT_EQ(mold->getToolObject(), tool) << ::testing::PrintToString(messages);
  EXPECT_NE(tool->getPart("appearance.material", TRUE), shared);
  EXPECT_EQ(shared->diffuseColor[0], grey);
  EXPECT_EQ(colourOf(target), grey);
  YqcMoldCancel(nullptr, nullptr, nullptr);
  settle();
  EXPECT_EQ(tool->getPart("appearance.material", TRUE), shared);
  EXPECT_EQ(shared->diffuseColor[0], grey);
}

}  // namespace
