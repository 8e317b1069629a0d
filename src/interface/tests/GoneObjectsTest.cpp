// Each window that shows or edits objects, opened on an object that then
// leaves the scene (deleted, its creation undone, replaced by a tool) and
// used again: it edits nothing that is gone and names none of it.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>
#include <Xm/List.h>
#include <Xm/Text.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqcFaceBuilder.h"
#include "YqcLod.h"
#include "YqcMaterialEditor.h"
#include "YqcObjectList.h"
#include "YqcPrimitives.h"
#include "YqcStatistics.h"
#include "YqcTextureEditor.h"
#include "YqcTransform.h"
#include "YqiTitleBar.h"
#include "YqlMaterialEditor.h"
#include "YqlTextureEditor.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

void settle(int ms = 50) { tvtest::processEvents(app, ms); }

std::string titleOf(Widget shell) {
  char* title = nullptr;
  if (shell) XtVaGetValues(shell, XmNtitle, &title, nullptr);
  return title ? title : "";
}

// The gone object, held by the test so that its fields can be read.
struct Gone {
  YqnTarvoKit* kit = nullptr;
  std::string name;
  SbColor colour;
  SbVec3f translation;
  int textures = 0;
  void take(YqnTarvoKit* k) {
    drop();
    kit = k;
    kit->ref();
    name = YqnUtil::getName(kit);
    colour = material()->diffuseColor[0];
    translation = transform()->translation.getValue();
    textures = render()->getNumTextures();
  }
  void drop() {
    if (kit) kit->unref();
    kit = nullptr;
  }
  SoMaterial* material() { return (SoMaterial*)kit->getPart("appearance.material", TRUE); }
  SoTransform* transform() { return (SoTransform*)kit->getPart("transform", TRUE); }
  YqnRenderKit* render() { return (YqnRenderKit*)kit->getPart("render", TRUE); }
  // What was changed on the gone object, empty when nothing.
  std::string edits() {
    std::string changed;
    if (material()->diffuseColor[0] != colour) changed += " material";
    if (transform()->translation.getValue() != translation) changed += " transform";
    if (render()->getNumTextures() != textures) changed += " texture";
    return changed;
  }
};

class GoneObjects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    makePersonalPalettes();
  }
  void SetUp() override { newScene(); }
  void TearDown() override {
    closeAll();
    gone.drop();
  }
  static void closeAll() {
    YqcCancelObjectSelector(nullptr, nullptr, nullptr);
    YqcTransformCancel(nullptr, nullptr, nullptr);
    answers.push_back(1);  // "No" to updating the main scene
    YqcCancelTextureEditor(nullptr, nullptr, nullptr);
    answers.clear();
    YqcCancelMaterialEditor(nullptr, nullptr, nullptr);
    YqcLodCancel(nullptr, nullptr, nullptr);
    YqcPrimitivesCancel(nullptr, nullptr, nullptr);
    YqcChiselCancelFaces(nullptr, nullptr, nullptr);
    settle();
  }
  // A new primitive, its window closed.
  static YqnTarvoKit* primitive(const char* name) {
    YqnTarvoKit* made = scenetest::primitive(name);
    YqcPrimitivesCancel(nullptr, nullptr, nullptr);
    settle();
    return made;
  }
  static std::string lastInfo() {
    const auto& lines = YQM_MAIN.info->getHistory();
    return lines.empty() ? "" : lines.back();
  }
  Gone gone;
};

struct ObjectWindow {
  const char* name;
  void (*open)();
  Widget (*shell)();
  bool titled;  // its title names its object
  // What the window still holds of the gone object, empty when nothing.
  std::string (*holds)(YqnTarvoKit* gone);
  // Uses the window as after a choice: Update, a colour, a value.
  void (*apply)();
};

std::string toolHolds(YqmToolMgr::ToolType type, YqnTarvoKit* gone) {
  YqmTool* tool = YQM_MAIN.toolMgr->getTool(type);
  return tool && tool->object == gone ? " object" : "";
}

const ObjectWindow windows[] = {
    {"Texture", [] { press(yqiTitleTexture); }, YqcTextureEditorGetDialog, true,
     [](YqnTarvoKit* gone) {
       auto* tool = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
       std::string held = toolHolds(YqmToolMgr::TEXTURE, gone);
       if (tool->getMainObject() == gone) held += " main object";
       if (tool->getPreviewObject() != tool->getDefaultObject() && manager()->getNumSelected() == 0)
         held += " preview";
       return held;
     },
     [] {
       auto* tool = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
       tool->selectTexture(tvtest::fixturePath("sgi/hopper.rgb").c_str());
       if (XtIsSensitive(yqiTextureUpdate)) press(yqiTextureUpdate);
     }},
    {"Material", [] { press(yqiTitleMaterial); }, YqcMaterialEditorGetDialog, true,
     [](YqnTarvoKit* gone) { return toolHolds(YqmToolMgr::MATERIAL, gone); },
     [] {
       SoMaterial* red = new SoMaterial;
       red->ref();
       red->diffuseColor.setValue(1, 0, 0);
       YqlMaterialEditor::materialChangedCB(YQM_MAIN.toolMgr->getTool(YqmToolMgr::MATERIAL), red);
       red->unref();
     }},
    {"Transform", [] { YqcTransform(nullptr, nullptr, nullptr); }, YqcTransformGetDialog, true,
     [](YqnTarvoKit* gone) { return toolHolds(YqmToolMgr::TRANSFORM, gone); },
     [] { YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM)->setValue(0, 5); }},
    {"Level of Detail", [] { press(yqiTitleLod); }, YqcLodGetDialog, false,
     [](YqnTarvoKit* gone) { return toolHolds(YqmToolMgr::LOD, gone); },
     [] { press(yqiLodInsert); }},
    {"Object List", [] { press(yqiTitleObjectList); }, YqcObjectListGetDialog, false,
     [](YqnTarvoKit* gone) {
       std::string name = YqnUtil::getName(gone);
       if (manager()->getObj(name.c_str())) return std::string();  // handed on to the new object
       for (const std::string& line : YqcObjectListLines())
         if (line.find(name) != std::string::npos) return std::string(" line ") + line;
       return std::string();
     },
     nullptr},
};

struct Leaving {
  const char* name;
  // Makes the object and opens the window on it (open after the object is
  // made and selected), then takes the object out of the scene.
  void (*out)();
};

const Leaving leavings[] = {
    {"Delete", [] { YqcDelete(nullptr, nullptr, nullptr); }},
    {"Undo of its creation",
     [] {
       manager()->deselectAll();
       press(yqiEditUndo);
     }},
    {"Face Builder", [] { press(yqiTitleFaces); }},
};

TEST_F(GoneObjects, NoWindowEditsOrNamesAnObjectThatLeft) {
  for (const Leaving& leaving : leavings)
    for (const ObjectWindow& window : windows)
      for (bool openFirst : {true, false}) {
        SCOPED_TRACE(std::string(window.name) + " window, " + leaving.name +
                     (openFirst ? ", the window open" : ", the window opened after"));
        newScene();
        YqnTarvoKit* other = primitive("Sphere");
        ASSERT_NE(other, nullptr);
        YqnTarvoKit* cube = primitive("Cube");
        ASSERT_NE(cube, nullptr);
        gone.take(cube);
        window.open();
        settle();
        ASSERT_NE(window.shell(), nullptr);
        if (window.titled)
          EXPECT_NE(titleOf(window.shell()).find(gone.name), std::string::npos) << titleOf(window.shell());
        if (!openFirst) closeAll();  // it has shown the object once
        leaving.out();
        settle();
        YqcChiselCancelFaces(nullptr, nullptr, nullptr);
        settle();
        ASSERT_NE(manager()->getObj(gone.name.c_str()), gone.kit) << "the object is out";
        if (!openFirst) {
          window.open();
          settle();
        }
        // A window that needs a selected object may not open.
        if (!window.shell()) continue;
        // A replacing tool may hand the name on to the new object.
        if (!manager()->getObj(gone.name.c_str()))
          EXPECT_EQ(titleOf(window.shell()).find(gone.name), std::string::npos) << titleOf(window.shell());
        EXPECT_EQ(window.holds(gone.kit), "");
        if (window.apply) window.apply();
        settle();
        EXPECT_EQ(gone.edits(), "");
        if (!manager()->getObj(gone.name.c_str()))
          EXPECT_EQ(lastInfo().find("object: " + gone.name), std::string::npos) << lastInfo();
        closeAll();
        gone.drop();
      }
}

// Select All reports no object unless it selected only one.
TEST_F(GoneObjects, SelectAllNamesOnlyALoneObject) {
  addObject("Only");
  manager()->deselectAll();
  YQM_MAIN.info->infoWindow("before\n");
  manager()->selectAll();
  EXPECT_NE(lastInfo().find("object: Only"), std::string::npos) << lastInfo();
  addObject("Second", 3);
  manager()->deselectAll();
  YQM_MAIN.info->infoWindow("before\n");
  manager()->selectAll();
  ASSERT_EQ(manager()->getNumSelected(), 2);
  EXPECT_EQ(lastInfo(), "before\n");
}

// A renamed object's lines leave the information line under its old name,
// those written while it was of another kind too.
TEST_F(GoneObjects, ARenamedObjectIsNamedOnlyByItsNewName) {
  YqnTarvoKit* cube = primitive("Cube");
  ASSERT_NE(cube, nullptr);
  std::string old = YqnUtil::getName(cube);
  press(yqiTitleFaces);  // the cube becomes Faces under its name
  settle();
  YqcChiselCancelFaces(nullptr, nullptr, nullptr);
  settle();
  YqnTarvoKit* faces = (YqnTarvoKit*)manager()->getObj(old.c_str());
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(YqnTarvoKit::getType(faces), YqnTarvoKit::FACES);
  manager()->deselectAll();
  manager()->selectObj(faces);
  ASSERT_TRUE(manager()->replaceName(old.c_str(), "Box"));
  for (const std::string& line : YQM_MAIN.info->getHistory())
    EXPECT_EQ(line.find("object: " + old + "\n"), std::string::npos) << line;
  EXPECT_NE(lastInfo().find("object: Box"), std::string::npos) << lastInfo();
}

// The statistics of the whole scene count a level-of-detail object once,
// whatever its levels.
TEST_F(GoneObjects, StatisticsCountALevelOfDetailObjectOnce) {
  primitive("Cube");
  primitive("Sphere");
  press(yqiTitleLod);
  settle();
  press(yqiLodInsert);
  settle();
  manager()->deselectAll();
  settle();
  char* text = XmTextGetString(yqiStatisticsText);
  std::string shown = text ? text : "";
  XtFree(text);
  EXPECT_NE(shown.find("Entire Scene"), std::string::npos) << shown;
  EXPECT_NE(shown.find("# of Objects:            2\n"), std::string::npos) << shown;
}

// The texture window stops saying that the previous object could not be
// mapped once it previews one that can.
TEST_F(GoneObjects, TextureWindowDropsTheCannotMapNoteForAMappableObject) {
  addObject("Left");
  addObject("Right", 3);
  YqnTarvoKit* both = group("Both", {"Left", "Right"});
  YqnTarvoKit* faces = addObject("Plate", 6);
  ASSERT_TRUE(both && faces);
  manager()->deselectAll();
  manager()->selectObj(both);
  press(yqiTitleTexture);
  settle();
  auto* tool = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
  ASSERT_EQ(tool->isCannotTextureShown(), 1) << "a group is not mapped";
  manager()->deselectAll();
  manager()->selectObj(faces);
  settle();
  EXPECT_NE(tool->getPreviewObject(), tool->getDefaultObject());
  EXPECT_EQ(tool->isCannotTextureShown(), 0);
  char* label = YqcLabelGetString(yqiTextureNameLabel);
  EXPECT_STRNE(label, "Object cannot be texture mapped.");
  XtFree(label);
}

}  // namespace
