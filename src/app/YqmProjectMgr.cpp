#include "YqmProjectMgr.h"

#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YqcProjectWindows.h"
#include "YqlRenderOptions.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmObjectList.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YquSystem.h"
#include "YqxViewer.h"

namespace {

const char kSceneRootName[] = "Tarvo_Scene_Tarvo";

SoSwitch* namedSwitch(const char* name, int which) {
  SoSwitch* node = new SoSwitch;
  node->setName(name);
  node->whichChild = which;
  return node;
}

SoInfo* namedInfo(const char* name) {
  SoInfo* node = new SoInfo;
  node->setName(name);
  return node;
}

YqxViewer* mainViewer() {
  return YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
}

SoXtViewer* mainToolkitViewer() {
  YqxViewer* viewer = mainViewer();
  return viewer ? viewer->getToolkitViewer() : nullptr;
}

void setTitle(const char* text) {
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setProjectTitle(text);
}

}  // namespace

// ---- life ------------------------------------------------------------------

YqmProjectMgr::YqmProjectMgr()
    : project(nullptr), selection(new SoSelection), sceneRoot(nullptr), lightsSwitch(nullptr),
      viewerSwitch(nullptr), environmentSwitch(nullptr), photorealKit(nullptr),
      objectsSwitch(nullptr), copyHolder(new SoSeparator), currentObject(nullptr),
      objectList(nullptr), bulkSelect(0), changeSensor(nullptr), saving(0), traverseIndex(0),
      selectedTraverseIndex(0) {
  selection->ref();
  copyHolder->ref();
  addSelectionCallbacks();
  changeSensor = new SoNodeSensor(saveChangeSensorCB, this);
  // Waiting for scene files and auto-save: the auto-save sensors, the timer
  // and the save settings are set up here once they exist.
}

YqmProjectMgr::~YqmProjectMgr() {
  delete changeSensor;
  delete project;
  delete objectList;
  selection->unref();
  copyHolder->unref();
}

// ---- projects ----------------------------------------------------------------

int YqmProjectMgr::isSceneNode(SoNode* node) {
  return node && node->isOfType(SoSeparator::getClassTypeId()) &&
         strcmp(node->getName().getString(), kSceneRootName) == 0;
}

const char* YqmProjectMgr::getCurrProjectScenePath() {
  return project ? project->sceneDir.c_str() : nullptr;
}

SoSwitch* YqmProjectMgr::getCameraSwitch() {
  return viewerSwitch ? (SoSwitch*)YqnUtil::getChildByType(viewerSwitch,
                                                           SoSwitch::getClassTypeId(), 0)
                      : nullptr;
}

void YqmProjectMgr::saveCameraHeadlight() {
  YqxViewer* viewer = mainViewer();
  if (viewer && viewerSwitch) viewer->getCameraHeadlight(viewerSwitch);
}

void YqmProjectMgr::buildSceneRoot() {
  sceneRoot = new SoSeparator;
  sceneRoot->setName(kSceneRootName);
  // Waiting for the animation controller: its kit goes into this switch.
  sceneRoot->addChild(namedSwitch("Tarvo_Controller", SO_SWITCH_ALL));
  viewerSwitch = namedSwitch("Tarvo_Viewer", SO_SWITCH_NONE);
  viewerSwitch->addChild(namedInfo("Title"));
  viewerSwitch->addChild(namedInfo("Viewer"));
  viewerSwitch->addChild(namedInfo("BackgroundColor"));
  viewerSwitch->addChild(namedSwitch("Cameras", SO_SWITCH_NONE));
  viewerSwitch->addChild(namedSwitch("Tarvo_Headlight", SO_SWITCH_NONE));
  sceneRoot->addChild(viewerSwitch);
  saveCameraHeadlight();
  environmentSwitch = namedSwitch("Tarvo_Environment", SO_SWITCH_ALL);
  sceneRoot->addChild(environmentSwitch);
  lightsSwitch = namedSwitch("Tarvo_Lights", SO_SWITCH_ALL);
  sceneRoot->addChild(lightsSwitch);
  SoSwitch* photoreal = namedSwitch("Tarvo_Photoreal", SO_SWITCH_ALL);
  photorealKit = new YqnPhotorealInfoKit;
  photoreal->addChild(photorealKit);
  sceneRoot->addChild(photoreal);
  objectsSwitch = namedSwitch("Tarvo_Objects", SO_SWITCH_ALL);
  sceneRoot->addChild(objectsSwitch);
}

// Takes the parts of a read scene root by position; 0 when it lacks them.
int YqmProjectMgr::takeSceneRoot(SoNode* scene) {
  SoSeparator* root = (SoSeparator*)scene;
  if (root->getNumChildren() < 6) return 0;
  for (int i = 0; i < root->getNumChildren(); i++)
    if (!root->getChild(i)->isOfType(SoSwitch::getClassTypeId())) return 0;
  SoSwitch* photoreal = (SoSwitch*)root->getChild(4);
  SoNode* kit = photoreal->getNumChildren() > 0
                    ? photoreal->getChild(photoreal->getNumChildren() - 1) : nullptr;
  if (!kit || !kit->isOfType(YqnPhotorealInfoKit::getClassTypeId())) {
    kit = new YqnPhotorealInfoKit;
    photoreal->addChild(kit);
  }
  sceneRoot = root;
  viewerSwitch = (SoSwitch*)root->getChild(1);
  environmentSwitch = (SoSwitch*)root->getChild(2);
  lightsSwitch = (SoSwitch*)root->getChild(3);
  photorealKit = (YqnPhotorealInfoKit*)kit;
  objectsSwitch = (SoSwitch*)root->getChild(root->getNumChildren() - 1);
  return 1;
}

int YqmProjectMgr::newProject(const char* name, int interactive) {
  if (interactive) YqtUndo::reset(1);
  char absolute[YqmProject::PATH_SIZE] = "";
  if (name && *name) YquSystem::getAbsolutePath(name, absolute, nullptr);
  const char* given = name && *name ? absolute : nullptr;
  YqmProject* opened = new YqmProject;
  if (!opened->open(given, interactive)) {
    delete opened;
    if (!project && !newProject(nullptr, 0)) return 0;
    if (!given || YquSystem::isADirectory(given)) return 0;
    if (interactive &&
        !YqmError::userYesNo("Not a valid Tarvo project. Try loading the file into the current "
                             "project?"))
      return 0;
    // Waiting for scene files: loading the file into the current project
    // comes with them.
    loadFile(given);
    return 0;
  }

  delete project;
  delete objectList;
  project = opened;
  objectList = new YqmObjectList;
  currentObject = nullptr;
  traverseIndex = selectedTraverseIndex = 0;
  SoXtViewer* toolkitViewer = mainToolkitViewer();
  int headlight = toolkitViewer ? toolkitViewer->isHeadlight() : 1;
  if (toolkitViewer) toolkitViewer->setHeadlight(FALSE);
  deselectAll();
  // Waiting for the lights and transform tools: the lights are removed from
  // the lights tool and the manipulators detached from all objects here.
  changeSensor->detach();
  for (int i = selection->getNumChildren() - 1; i >= 0; i--) selection->removeChild(i);
  sceneRoot = nullptr;

  SbString scenePath;
  int readScene = 0, failed = 0;
  if (project->openSceneFile(scenePath)) {
    SoNode* scene = project->readSceneFile(scenePath.getString());
    if (!scene) {
      YqmError::userError("Could not read Project");
      failed = 1;
    } else {
      scene->ref();
      // Waiting for the VRML helpers: inline contents are fetched here.
      if (!isSceneNode(scene) || !takeSceneRoot(scene)) {
        YqmError::userError("Could not read ", scenePath.getString(),
                            ". May not be a valid Tarvo project scene file");
        failed = 1;
      } else {
        readScene = 1;
        YqxViewer* viewer = mainViewer();
        if (viewer) viewer->setCameraHeadlight(viewerSwitch);
        viewerSwitch->whichChild = SO_SWITCH_NONE;
      }
      if (readScene) sceneRoot->ref();
      scene->unref();
      if (readScene) sceneRoot->unrefNoDelete();
    }
  }
  // A scene that could not be read is never written over by an empty one:
  // the project keeps an empty scene to work in, but refuses to save it.
  if (failed) project->sceneUnreadable = 1;
  if (!readScene) buildSceneRoot();
  selection->addChild(sceneRoot);
  // Waiting for the controller and environment tools: they take the
  // project's controller kit and environment here.
  for (int i = 0; i < objectsSwitch->getNumChildren(); i++)
    addRemoveNamesUnderNode(objectsSwitch->getChild(i), 1, 1);
  // Objects are packed and cached before change tracking starts, so that
  // opening alone does not count as a change.
  for (int i = 0; i < objectList->getLength(); i++)
    YqnTarvoKit::setCache((SoNode*)objectList->get(i)->object, 1, 1);
  setSaveChangeSensor(1, 0);
  setTitle(project->getName());
  if (YqmToolMgr* tools = YQM_MAIN.toolMgr)
    ((YqlRenderOptions*)tools->getTool(YqmToolMgr::RENDER_OPTIONS))->activateNewProject();
  if (!readScene && toolkitViewer) toolkitViewer->setHeadlight(headlight);
  YqcSelectObjSensitive(nullptr);
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
  return failed ? 0 : 1;
}

int YqmProjectMgr::nameProject(const char* newName) {
  if (!project || !project->name(newName)) return 0;
  setTitle(project->getName());
  return 1;
}

// The scene kept for undoing a revert: "%s/.#%s" in the scratch folder.
static std::string keptScenePath(YqmProject* project) {
  char path[2 * YqmProject::PATH_SIZE];
  snprintf(path, sizeof path, "%s/.#%s", project->tmpDir.c_str(),
           project->sceneFileName.c_str());
  return path;
}

void YqmProjectMgr::restoreLastSave() {
  if (!project) return;
  std::string path = project->pathName;
  saveSceneFile(keptScenePath(project).c_str(), 0, 0, 1);
  YqtUndo::reset(1);
  YqtUndo::set(new YqtUndoData("Revert to Saved", 0, nullptr, undoRestore, this, 1, 0), 0);
  newProject(path.c_str(), 0);
}

void YqmProjectMgr::undoRestore(void* data, YqtUndoData*) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  if (!self || !self->project) return;
  std::string kept = keptScenePath(self->project);
  std::string scene = self->project->sceneDir + "/" + self->project->sceneFileName;
  std::string path = self->project->pathName;
  if (!YquSystem::cp(kept.c_str(), scene.c_str(), 0)) return;
  unlink(kept.c_str());
  self->newProject(path.c_str(), 0);
}

// Waiting for scene files and translators: the save options, formats,
// compression and the write set-up come with them; this writes the scene
// root in the program's own format, through a temporary file.
int YqmProjectMgr::saveSceneFile(const char* fileName, int autoSave, int, int binary) {
  if (!project || !sceneRoot) return 0;
  std::string path = fileName ? fileName
                              : project->sceneDir + "/" + project->getSceneFileName(autoSave);
  saving = 1;
  viewerSwitch->whichChild = SO_SWITCH_ALL;
  saveCameraHeadlight();
  int written = YqnUtil::writeFile(path.c_str(), sceneRoot, binary, 6);
  viewerSwitch->whichChild = SO_SWITCH_NONE;
  saving = 0;
  if (!written) {
    YqmError::userError("Could not write ", path.c_str());
    return 0;
  }
  project->setHasName(1);
  if (!fileName) setSaveChangeSensor(1, autoSave);
  return 1;
}

// Waiting for scene files and translators: loading a dropped file into the
// project comes with them.
void YqmProjectMgr::loadFile(const char*) {}

// ---- change tracking -----------------------------------------------------------

void YqmProjectMgr::setSaveChangeSensor(int watch, int autoSaveOnly) {
  changeSensor->detach();
  if (watch && sceneRoot) changeSensor->attach(sceneRoot);
  int changed = watch ? 0 : 1;
  if (!project) return;
  if (!autoSaveOnly && project->changed != changed) {
    std::string title = std::string(" ") + (changed ? "** " : "   ") + project->getName() +
                        (changed ? " **" : "");
    setTitle(title.c_str());
  }
  project->autoSaveChanged = changed;
  if (!autoSaveOnly) project->changed = changed;
}

void YqmProjectMgr::saveChangeSensorCB(void* data, SoSensor*) {
  ((YqmProjectMgr*)data)->setSaveChangeSensor(0, 0);
}
