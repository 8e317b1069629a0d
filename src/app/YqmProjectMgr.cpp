/*
 * Holds the current project with its scene graph, object list and selection, and tracks unsaved
 * changes. newProject() does the main work: it opens a project on disk, releases the old scene,
 * then reads or builds a new one and hands its parts to the viewer and tools. The scene root's
 * child switches have fixed positions, on which building and reading must agree. A node sensor on
 * that root sets the changed flags through setSaveChangeSensor(); it is attached once loading has
 * finished changing nodes. Reverting and its undo swap scene files on disk and reopen the project.
 */
#include "YqmProjectMgr.h"

#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodekits/SoSeparatorKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoNodeSensor.h>
#include <Inventor/sensors/SoOneShotSensor.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YqkCameraControl.h"
#include "YqmToolHooks.h"
#include "YqmTransform.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmMainWindow.h"
#include "YqmObjectList.h"
#include "YqmToolMgr.h"
#include "YqmWindowHooks.h"
#include "YqmXt.h"
#include "YqnControllerKit.h"
#include "YqkController.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"
#include "YqtVRMLTool.h"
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
      objectList(nullptr), bulkSelect(0), changeSensor(nullptr), saving(0), quietChanges(0), traverseIndex(0),
      selectedTraverseIndex(0), autoSaveTimer(nullptr), autoSaveOneShot(nullptr),
      printDialog(nullptr) {
  loadResize = 1;
  loadConvert = 1;
  autoSaveType = AUTO_OFF;
  autoSaveInterval = 5.0f;
  saveBinary = 1;
  saveCompress = 0;
  saveOptimize = 0;
  saveVerifyLocal = 1;
  saveVerifyRemote = 0;
  saveDecimal = 6;
  saveFileFormat = "TARVO-INVENTOR.iv";
  savePreviewCmd = "netscape -remote";
  defaultSaveOption = SCENE;
  previewing = 0;
  // Inventor nodes start with a count of zero, so these references keep both nodes alive until the
  // destructor drops them.
  selection->ref();
  copyHolder->ref();
  addSelectionCallbacks();
  // Called at each change, so that it can tell the user's changes from the
  // program's own by what changed.
  changeSensor = new SoNodeSensor(saveChangeSensorCB, this);
  // Priority 0 makes Inventor call the sensor inside the notification instead of queueing it.
  // isIncidentalChange() needs that, since the trigger node and field are known only then.
  changeSensor->setPriority(0);
  autoSaveTimer = new SoTimerSensor(saveAutoTimerSensorCB, this);
  autoSaveOneShot = new SoOneShotSensor(saveAutoOneShotSensorCB, this);
  setAutoSaveInterval(5.0f);
  resourceCreate();
  // The loader captures nothing and looks the manager up at each call, so it returns 0 when there
  // is none.
  YqtVRMLTool::_loader = [](const char* url, SoNode** result) {
    return YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->loadFile(url, 1, result, 1) : 0;
  };
}

YqmProjectMgr::~YqmProjectMgr() {
  // The sensors go first, so that their callbacks cannot run while the project and scene are being
  // taken down.
  delete changeSensor;
  delete autoSaveTimer;
  delete autoSaveOneShot;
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

void YqmProjectMgr::saveCameraHeadlight(int viewed) {
  YqxViewer* viewer = mainViewer();
  if (viewer && viewerSwitch) viewer->getCameraHeadlight(viewerSwitch, viewed);
}

void YqmProjectMgr::buildSceneRoot() {
  // The order of the children is part of the file format: controller, viewer, environment, lights,
  // photoreal and objects at 0 to 5, which takeSceneRoot() reads by position. The root holds no
  // reference until newProject() adds it to the selection.
  sceneRoot = new SoSeparator;
  sceneRoot->setName(kSceneRootName);
  SoSwitch* controller = namedSwitch("Tarvo_Controller", SO_SWITCH_ALL);
  controller->addChild(new YqnControllerKit);
  sceneRoot->addChild(controller);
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
  // A scene without its animation controller gets a new one.
  SoSwitch* controller = (SoSwitch*)root->getChild(0);
  if (controller->getNumChildren() == 0 ||
      !controller->getChild(0)->isOfType(YqnControllerKit::getClassTypeId()))
    controller->insertChild(new YqnControllerKit, 0);
  SoSwitch* photoreal = (SoSwitch*)root->getChild(4);
  SoNode* kit = photoreal->getNumChildren() > 0
                    ? photoreal->getChild(photoreal->getNumChildren() - 1) : nullptr;
  if (!kit || !kit->isOfType(YqnPhotorealInfoKit::getClassTypeId())) {
    kit = new YqnPhotorealInfoKit;
    photoreal->addChild(kit);
  }
  // Members are set only after the last check, so a refused scene leaves them alone.
  sceneRoot = root;
  viewerSwitch = (SoSwitch*)root->getChild(1);
  environmentSwitch = (SoSwitch*)root->getChild(2);
  lightsSwitch = (SoSwitch*)root->getChild(3);
  photorealKit = (YqnPhotorealInfoKit*)kit;
  // The objects are the last child, not child 5, so a root with extra switches still works: with
  // eight children they are child 7.
  objectsSwitch = (SoSwitch*)root->getChild(root->getNumChildren() - 1);
  return 1;
}

// Opens the named project, or an untitled one for an empty name, in place of the current one. When
// the name turns out to be no project, it is loaded as a file into the current project instead.
// Returns 1 on success; 0 may also mean that the project did open but its scene could not be read
// and an empty one took its place.
int YqmProjectMgr::newProject(const char* name, int interactive) {
  if (interactive) YqtUndo::reset(1);
  char absolute[YqmProject::PATH_SIZE] = "";
  // Made absolute now, because opening a project changes the current folder and the path is used
  // again for loadFile().
  if (name && *name) YquSystem::getAbsolutePath(name, absolute, nullptr);
  const char* given = name && *name ? absolute : nullptr;
  // The new project is opened as a separate object, so the current one stays in use when opening
  // fails.
  YqmProject* opened = new YqmProject;
  if (!opened->open(given, interactive)) {
    delete opened;
    if (!project && !newProject(nullptr, 0)) return 0;
    if (!given || YquSystem::isADirectory(given)) return 0;
    if (interactive &&
        !YqmError::userYesNo("Not a valid Tarvo project. Try loading the file into the current "
                             "project?"))
      return 0;
    // A file opened into an untitled project that holds nothing yet is what
    // the user opened, not a change: loading it leaves the project unchanged.
    bool opensFresh = !project->hasName && !project->changed && objectList->getLength() == 0;
    if (!loadFile(given)) return 0;
    // The loaded scene is shown whole in every viewer of the main window.
    if (YqxViewer* viewer = mainViewer()) viewer->viewAll(1.5f, YqxViewer::CURRENT);
    if (YQM_MAIN.mainWindow)
      for (YqxViewer* viewer : YQM_MAIN.mainWindow->getViewers())
        viewer->viewAll(1.5f, YqxViewer::CURRENT);
    if (opensFresh) setSaveChangeSensor(1, 0);
    return 1;
  }

  delete project;
  delete objectList;
  project = opened;
  objectList = new YqmObjectList;
  currentObject = nullptr;
  traverseIndex = selectedTraverseIndex = 0;
  SoXtViewer* toolkitViewer = mainToolkitViewer();
  // The head light state is kept and the light switched off for the change of scene; it is put
  // back at the end only when the new scene restored none.
  int headlight = toolkitViewer ? toolkitViewer->isHeadlight() : 1;
  if (toolkitViewer) toolkitViewer->setHeadlight(FALSE);
  // Selection, manipulators and lights still refer to the old scene, so they are let go before it
  // is removed.
  deselectAll();
  if (YqmToolMgr* tools = YQM_MAIN.toolMgr) {
    YQU_HOOK(YqmToolHooks, removeAllLights)();
    ((YqmTransform*)tools->getTool(YqmToolMgr::TRANSFORM))->detachManipFromAll();
    ((YqkCameraControl*)tools->getTool(YqmToolMgr::CAMERA_CONTROL))->activateNewProject();
  }
  // The sensor leaves the old root before that root is released. Children are removed from the
  // last down so that the remaining indices stay right.
  changeSensor->detach();
  for (int i = selection->getNumChildren() - 1; i >= 0; i--) selection->removeChild(i);
  sceneRoot = nullptr;

  SbString scenePath;
  int readScene = 0, failed = 0, viewRestored = 0;
  if (project->openSceneFile(scenePath)) {
    SoNode* scene = project->readSceneFile(scenePath.getString());
    if (!scene) {
      YqmError::userError("Could not read Project");
      failed = 1;
    } else {
      scene->ref();
      YqnTarvoKit::checkIndices(scene);
      // Local inlines are read now; remote ones only on request.
      YqnVRMLUtil::readInlines(scene, YquSystem::dirname(scenePath.getString()), 0);
      if (!isSceneNode(scene) || !takeSceneRoot(scene)) {
        YqmError::userError("Could not read ", scenePath.getString(),
                            ". May not be a valid Tarvo project scene file");
        failed = 1;
      } else {
        readScene = 1;
        YqxViewer* viewer = mainViewer();
        if (viewer) viewRestored = viewer->setCameraHeadlight(viewerSwitch);
        viewerSwitch->whichChild = SO_SWITCH_NONE;
      }
      // scene and sceneRoot are the same node here. The extra reference carries the root over
      // unref(), and unrefNoDelete() then leaves it alive with none until the selection takes it;
      // the count goes 1, 2, 1, 0. A refused scene gets no extra reference and is freed by
      // unref().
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
  if (YQM_MAIN.toolMgr)
    YqmToolMgr::toolOf<YqkController>(YqmToolMgr::CONTROLLER)
        ->setCtrlKit((YqnControllerKit*)((SoSwitch*)sceneRoot->getChild(0))->getChild(0));
  if (YqmToolMgr* tools = YQM_MAIN.toolMgr) {
    YQU_HOOK(YqmToolHooks, addRemoveLightNames)(lightsSwitch, 1);
    YQU_HOOK(YqmToolHooks, activateEnvironment)(environmentSwitch);
  }
  for (int i = 0; i < objectsSwitch->getNumChildren(); i++)
    addRemoveNamesUnderNode(objectsSwitch->getChild(i), 1, 1, 0, 1);
  // Objects are packed and cached before change tracking starts, so that
  // opening alone does not count as a change.
  for (int i = 0; i < objectList->getLength(); i++)
    YqnTarvoKit::setCache((SoNode*)objectList->get(i)->object, 1, 1);
  // A new YqmProject starts with its changed flags at 1, so this call is also what marks the
  // opened project as unchanged.
  setSaveChangeSensor(1, 0);
  setTitle(project->getName());
  if (YqmToolMgr* tools = YQM_MAIN.toolMgr)
    YQU_HOOK(YqmToolHooks, activateRenderOptions)();
  // A scene that names no head light keeps the one the view had: its
  // environment brings no ambient light of its own.
  if (!viewRestored && toolkitViewer) toolkitViewer->setHeadlight(headlight);
  YQU_HOOK(YqmWindowHooks, selectObjSensitive)(nullptr);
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
  // A project "/w/car.tarvo" gives "/w/car.tarvo/tmp/.#PROJECT.scene.iv". The buffer is twice
  // PATH_SIZE because two parts are joined.
  snprintf(path, sizeof path, "%s/.#%s", project->tmpDir.c_str(),
           project->sceneFileName.c_str());
  return path;
}

void YqmProjectMgr::restoreLastSave() {
  if (!project) return;
  // Copied because newProject() deletes the project object that owns the string.
  std::string path = project->pathName;
  // The scene as it stands is written out before reopening discards it.
  saveSceneFile(keptScenePath(project).c_str(), 0, 1, 1);
  YqtUndo::reset(1);
  YqtUndo::set(new YqtUndoData("Revert to Saved", 0, nullptr, undoRestore, this, 1, 0), 0);
  // interactive is 0 here because 1 would reset the undo list and lose the step just set.
  newProject(path.c_str(), 0);
}

// Undo puts the kept scene back and keeps the saved one for Redo, which
// reverts to it again.
void YqmProjectMgr::undoRestore(void* data, YqtUndoData* step) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  if (!self || !self->project) return;
  std::string kept = keptScenePath(self->project);
  std::string saved = kept + ".saved";
  std::string scene = self->project->sceneDir + "/" + self->project->sceneFileName;
  std::string path = self->project->pathName;
  // Undo keeps the scene file as ".saved" and copies the kept scene over it; redo writes the
  // present scene to the kept file again and copies ".saved" back. A failed copy returns before
  // the project is reopened and before an inverse is set.
  bool undoing = step->direction != 0;
  if (undoing) {
    if (!YquSystem::cp(scene.c_str(), saved.c_str(), 0)) return;
    if (!YquSystem::cp(kept.c_str(), scene.c_str(), 0)) return;
    unlink(kept.c_str());
  } else {
    self->saveSceneFile(kept.c_str(), 0, 1, 1);
    if (!YquSystem::cp(saved.c_str(), scene.c_str(), 0)) return;
    unlink(saved.c_str());
  }
  // The inverse gets the opposite flag, 0 after an undo and 1 after a redo, so the two branches
  // take turns.
  YqtUndo::setInverse(new YqtUndoData(step->label, 0, nullptr, undoRestore, self, undoing ? 0 : 1, 0));
  self->newProject(path.c_str(), 0);
}

// ---- change tracking -----------------------------------------------------------

void YqmProjectMgr::setSaveChangeSensor(int watch, int autoSaveOnly) {
  // The sensor stays attached once it has seen a change: it is called at
  // once, inside the notification, where it must not detach itself.
  if (watch) {
    changeSensor->detach();
    if (sceneRoot) changeSensor->attach(sceneRoot);
  }
  // Starting to watch means that scene and file agree, so watch 1 clears the flags and watch 0
  // sets them. With autoSaveOnly, project->changed and the title stay as they are.
  int changed = watch ? 0 : 1;
  if (!project) return;
  // Compared before the flag is set below, so the title is rewritten only when the state turns; a
  // changed car.tarvo shows as " ** car.tarvo **".
  if (!autoSaveOnly && project->changed != changed) {
    std::string title = std::string(" ") + (changed ? "** " : "   ") + project->getName() +
                        (changed ? " **" : "");
    setTitle(title.c_str());
  }
  project->autoSaveChanged = changed;
  if (!autoSaveOnly) project->changed = changed;
}

namespace {

// What the program changes by itself while the scene is shown: the viewer's
// clipping planes, the render hints of separators, a manipulator's centre
// and the scale that keeps its handles sized. (Its dragger moves with the
// user's drags.)
bool isIncidentalChange(SoNodeSensor* sensor) {
  SoNode* node = sensor->getTriggerNode();
  SoField* field = sensor->getTriggerField();
  SbName name;
  if (node && field) node->getFieldName(field, name);
  if (node && field && node->isOfType(SoCamera::getClassTypeId()))
    return name == "nearDistance" || name == "farDistance";
  if (node && field &&
      (node->isOfType(SoSeparator::getClassTypeId()) || node->isOfType(SoSeparatorKit::getClassTypeId())) &&
      (name == "renderCaching" || name == "boundingBoxCaching" || name == "renderCulling" ||
       name == "pickCulling"))
    return true;
  if (!node) return false;
  // A manipulator's own transform fields are what the user drags.
  if (node->isOfType(SoTransformManip::getClassTypeId())) return !field || name == "center";
  return node->isOfType(SoSurroundScale::getClassTypeId());
}

}  // namespace

void YqmProjectMgr::saveChangeSensorCB(void* data, SoSensor* sensor) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  YqmProject* project = self->project;
  // With both flags set there is nothing more to record. After a call with autoSaveOnly just one
  // of them may be clear, and the sensor must still act then.
  if (!project || (project->changed && project->autoSaveChanged)) return;
  if (self->saving || self->quietChanges || isIncidentalChange((SoNodeSensor*)sensor)) return;
  self->setSaveChangeSensor(0, 0);
}
