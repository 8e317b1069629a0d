#include "YqmProjectMgr.h"

#include <Inventor/nodes/SoSelection.h>
#include <sys/stat.h>
#include <string>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmResourceMgr.h"
#include "YqnUtil.h"

namespace {

// The scene file a name stands for: a project folder's scene file or the
// file itself.
std::string sceneFileOf(const char* name) {
  struct stat info;
  if (stat(name, &info) != 0) return "";
  if (S_ISDIR(info.st_mode)) return std::string(name) + "/scene/PROJECT.scene.iv";
  return name;
}

}  // namespace

YqmProject::YqmProject(const char* name) : fileName(name ? name : ""), changed(0) {}

YqmProject::~YqmProject() {}

int YqmProject::done(int cancelAllowed) {
  if (!changed) return 1;
  const char* labels[] = {"Save", "Don't Save", "Cancel"};
  int answer = YqmError::userConfirm(cancelAllowed ? 3 : 2, labels,
                                     "Save changes to current project?");
  if (answer == 2) return 0;
  // Waiting for the project on disk: saving the scene comes with it.
  changed = 0;
  return 1;
}

// Waiting for the project on disk: closing removes its active marker.
void YqmProject::close(int) {}

void YqmProject::init() {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (store && !store->getData("Project.directory")) {
    const char* home = getenv("HOME");
    store->create("Project.directory", nullptr, YqmResourceMgr::STRING, home ? home : ".",
                  nullptr);
  }
}

YqmProjectMgr::YqmProjectMgr() : project(nullptr), selection(new SoSelection) {
  selection->ref();
  selection->setName("Tarvo_Scene_Tarvo");
}

YqmProjectMgr::~YqmProjectMgr() {
  delete project;
  selection->unref();
}

int YqmProjectMgr::newProject(const char* name, int) {
  SoNode* scene = nullptr;
  if (name) {
    std::string file = sceneFileOf(name);
    if (file.empty() || !YqnUtil::isValidIvFile(file.c_str())) return 0;
    scene = YqnUtil::readFile(file.c_str());
    if (!scene) return 0;
  }
  delete project;
  project = new YqmProject(name);
  YqnUtil::removeChildren(selection);
  if (scene) selection->addChild(scene);
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setProjectTitle(name ? name : "Untitled");
  return 1;
}

// Waiting for scene files and translators: loading a dropped file into the
// project comes with them.
void YqmProjectMgr::loadFile(const char*) {}
