// The title's change mark in the running modeller: opening a project,
// selecting, exporting and reverting change nothing; an edit does.
#include <gtest/gtest.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodes/SoTransform.h>

#include <string>

#include "SceneTestWindow.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

// Follows the project's changed flag through a series of actions in the running program, with
// settle() between many of them so that late notifications are caught too. The order matters: the
// flag must be 0 before an action for a wrong mark to show, which is why the scene is saved and
// reopened first, and saved again after the deliberate move.
class ChangeMark : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  static void settle() { tvtest::processEvents(app, 200); }
  static int changed() { return manager()->getProject()->isChanged(); }
};

TEST_F(ChangeMark, OpeningSelectingExportingAndRevertingChangeNothing) {
  newScene();
  addObject("Box");
  std::string scene = scratch->file("marks.scene.iv");
  ASSERT_EQ(manager()->saveSceneFile(scene.c_str(), 0, 1, 0), 1);
  ASSERT_EQ(manager()->newProject(scene.c_str(), 0), 1);
  settle();
  EXPECT_EQ(changed(), 0) << "opened";
  manager()->selectObj("Box");
  settle();
  EXPECT_EQ(changed(), 0) << "selected";
  manager()->deselectAll();
  settle();
  EXPECT_EQ(changed(), 0) << "deselected";
  ((SoTransform*)manager()->getObj("Box")->getPart("transform", TRUE))->translation = SbVec3f(0, 1, 0);
  EXPECT_EQ(changed(), 1) << "moved";
  // Called without a name after the scene was opened from a file; the save must clear the mark the
  // move has set.
  ASSERT_EQ(manager()->saveSceneFile(nullptr, 0, 1, 0), 1);
  EXPECT_EQ(changed(), 0) << "saved";
  std::string exported = scratch->file("marks.wrl");
  manager()->saveFile(exported.c_str(), nullptr, YqmProjectMgr::SCENE);
  settle();
  EXPECT_EQ(changed(), 0) << "exported";
  manager()->restoreLastSave();
  settle();
  EXPECT_EQ(changed(), 0) << "reverted";
  // Dragging the selected object's handles is a change.
  manager()->selectObj("Box");
  settle();
  // Selecting puts a manipulator in place of the plain transform, so the part is fetched anew
  // after the selection and its type is checked before it is moved.
  SoTransform* handles = (SoTransform*)manager()->getObj("Box")->getPart("transform", TRUE);
  ASSERT_TRUE(handles->isOfType(SoTransformManip::getClassTypeId()));
  handles->translation = SbVec3f(1, 0, 0);
  settle();
  EXPECT_EQ(changed(), 1) << "dragged";
}

}  // namespace
