/*
 * Sets up and removes the surroundings of one test: managers reachable through YQM_MAIN and an
 * untitled project in the scratch folder. Later steps use earlier ones, so the tool manager is
 * made after the project manager whose selection it takes, and deleted before it.
 */
#include "ProjectFixture.h"

#include <unistd.h>

#include "SceneTestSetup.h"
#include "YqcRegistration.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqtUndo.h"

void ProjectFixture::SetUpTestSuite() { initSceneClasses(); }

void ProjectFixture::SetUp() {
  YqmProject::_projectDirName = dir.path();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  if (withUndo) YqtUndo::init(nullptr);
  YQM_MAIN.resourceMgr = new YqmResourceMgr;
  manager = new YqmProjectMgr;
  YQM_MAIN.projectMgr = manager;
  YqcRegisterCallbacks();  // the tool makers
  YQM_MAIN.toolMgr = new YqmToolMgr(manager->getSelection());
  ASSERT_EQ(manager->newProject(nullptr, 0), 1);
}

void ProjectFixture::TearDown() {
  if (withUndo) YqtUndo::close();
  delete YQM_MAIN.toolMgr;
  YQM_MAIN.toolMgr = nullptr;
  delete manager;
  YQM_MAIN.projectMgr = nullptr;
  delete YQM_MAIN.resourceMgr;
  YQM_MAIN.resourceMgr = nullptr;
  // dir is destroyed after this, so the process leaves that folder first.
  if (chdir("/") != 0) ADD_FAILURE();
}
