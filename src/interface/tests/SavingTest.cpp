// Saving in the running modeller: a save handles no event between taking
// the selection and the light icons out of the scene and writing it.
#include <gtest/gtest.h>
#include <X11/Intrinsic.h>

#include <unistd.h>

#include <string>

#include "SceneTestWindow.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

class Saving : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
};

// A timer due as the save starts (as the auto-save timer met a queued drag
// step) runs once the file is written.
TEST_F(Saving, NoEventIsHandledBetweenPreparingAndWriting) {
  for (int autoSave : {1, 0}) {
    SCOPED_TRACE(autoSave ? "auto-save" : "save");
    // A project scene of the scratch folder, which its auto-save goes beside.
    newScene();
    addObject("Box");
    std::string scene = scratch->file("saving.scene.iv");
    ASSERT_EQ(manager()->saveSceneFile(scene.c_str(), 0, 1, 1), 1);
    ASSERT_EQ(manager()->newProject(scene.c_str(), 0), 1);
    manager()->selectObj("Box");
    tvtest::processEvents(app, 200);
    YqmProject* project = manager()->getProject();
    static std::string target;
    target = autoSave ? project->sceneDir + "/" + project->getSceneFileName(1) : scratch->file("saved.scene.iv");
    unlink(target.c_str());
    static int writtenThen;
    writtenThen = -1;
    XtAppAddTimeOut(app, 0, [](XtPointer, XtIntervalId*) { writtenThen = tvtest::fileExists(target); }, nullptr);
    ASSERT_EQ(manager()->saveSceneFile(autoSave ? nullptr : target.c_str(), autoSave, 1, 1), 1);
    tvtest::processEventsUntil(app, [&] { return writtenThen >= 0; }, 10000);
    EXPECT_EQ(writtenThen, 1);
    EXPECT_EQ(manager()->getNumSelected(), 1);
  }
}

}  // namespace
