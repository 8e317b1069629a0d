// Object list, selection and level-of-detail benchmarks of the modeller on a
// private display, each figure a median of turns taken with its peer
// (tvbench/Turns.h), and each growth from one size to twice and four times
// it. Each size runs in a process of its own, so that a larger one does not
// meet the memory the smaller ones left behind:
// - Refill: the Object List window refilled for 5,000, 10,000 and 20,000
//   objects, a tenth of them in groups of ten, in registration and in
//   alphabetical order; goals: under 150 ms at 20,000, twice the objects at
//   most 2.2 times the time. The peer, the floor, is the list widget itself
//   emptied and given the same lines at once (XmListDeleteAllItems,
//   XmListAddItemsUnselected).
// - A click on one line (the scene selects its object, the manipulator, the
//   windows and the list follow); goal under 16 ms. The peer, the floor, is
//   the list widget selecting that line alone.
// - Select All with the list open, at the same sizes, the first of the
//   process (which makes the manipulators) apart from the turns after it,
//   with the process's peak memory up to the first; goals: under 2 s at
//   20,000, first time included, under 300 MB, twice the objects at most
//   2.2 times the time.
//   The peer is Inventor's own SoSelection selecting as many paths of plain
//   shapes.
// - Delete of every object after Select All, the list open, at the same
//   sizes: goal twice the objects at most 2.2 times the time. The peer is
//   SoSelection deselecting as many plain shapes and their group letting
//   them go, one by one.
// - A user's session on a scene of as many small objects (see
//   measureSession): open, select one, one drag step, Select All, Delete,
//   Undo and Save, each beside its peer; goals: Select All under 2 s, a drag
//   step within 1.2 times the plain render area's frame, Save within 1.5
//   times ivcat -b, Delete and Undo within 3 times their peers.
// - An LOD object of three levels drawn in Idle mode by the main view beside
//   a plain render area of the same size drawing a plain SoLOD of the same
//   level nodes; goal: within 1.1 times. Then the same main view drawing
//   the plain SoLOD in place of the object, as the view draws a grid, axes
//   and a highlight pass that the plain area does not.
// With a number as argument, the sizes are it, twice and four times it;
// "--list N", "--select N", "--delete N" and "--session N" measure one size
// (the runs it starts).
#include <GL/gl.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodekits/SoSeparatorKit.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSwitch.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcLod.h"
#include "YqcObjectList.h"
#include "YqcProjectWindows.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtManipList.h"
#include "YqtUndo.h"
#include "YqsLod.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "tvbench/ManyObjects.h"
#include "tvbench/Turns.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

XtAppContext app;
SoXtRenderArea* peer = nullptr;
int madeObjects = 0;

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// A new, empty project, as File > New makes one: the steps to undo go with
// the objects of the project before, which would otherwise stay alive (and
// keep their render caches) through every later turn.
void newProject() {
  YqtUndo::reset(1);
  manager()->newProject(nullptr, 0);
}

SoXtViewer* mainViewer() { return YQM_MAIN.mainWindow->getViewer()->getToolkitViewer(); }

// A Faces object: a strip of `triangles` triangles from x on.
YqnTarvoKit* strip(float x, int triangles) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  points.setNum(triangles + 2);
  shape->coordIndex.setNum(triangles + 3);
  for (int i = 0; i < triangles + 2; i++) {
    points.set1Value(i, x + 0.01f * (i / 2), (float)(i % 2), 0);
    shape->coordIndex.set1Value(i, i);
  }
  shape->coordIndex.set1Value(triangles + 2, -1);
  kit->setPart("shape", shape);
  return kit;
}

// A project of `count` objects with names in no order, a tenth of them in
// groups of ten, and the list open.
void makeObjects(int count) {
  if (madeObjects == count) return;
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  newProject();
  char name[32];
  for (int i = 0; i < count; i++) {
    snprintf(name, sizeof name, "part%05d", (i * 7919) % count);
    manager()->addObj(strip(float(i % 100), 1), name, nullptr);
  }
  for (int g = 0; g < count / 100; g++) {
    manager()->deselectAll();
    for (int k = 0; k < 10; k++) {
      snprintf(name, sizeof name, "part%05d", ((g * 10 + k) * 7919) % count);
      manager()->selectObj(name);
    }
    manager()->group();
  }
  manager()->deselectAll();
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  madeObjects = count;
}

int lineCount() { return (int)YqcObjectListLines().size(); }

// The list widget given the same lines at once: the floor of a refill.
double widgetFill() {
  std::vector<std::string> lines = YqcObjectListLines();
  std::vector<XmString> items;
  for (const std::string& line : lines) items.push_back(XmStringCreateLocalized((char*)line.c_str()));
  double ms = tvbench::millisecondsOf([&] {
    XmListDeleteAllItems(yqiObjectSelectionBox);
    XmListAddItemsUnselected(yqiObjectSelectionBox, items.data(), (int)items.size(), 0);
  });
  for (XmString item : items) XmStringFree(item);
  return ms;
}

double refill(int order) {
  YqmObjectList::_arrangeType = order;
  double ms = tvbench::millisecondsOf([] { yqcObjectListNames(0); });
  YqmObjectList::_arrangeType = 0;
  return ms;
}

// A click on a line of the list: the list selects it, then calls back.
int clickLine = 1;
double click() {
  clickLine = clickLine % 2 ? clickLine + 1 : clickLine - 1;
  int line = clickLine;
  return tvbench::millisecondsOf([line] {
    XmListDeselectAllItems(yqiObjectSelectionBox);
    XmListSelectPos(yqiObjectSelectionBox, line, False);
    XmString* items = nullptr;
    XtVaGetValues(yqiObjectSelectionBox, XmNitems, &items, nullptr);
    XmListCallbackStruct call = {};
    call.reason = XmCR_BROWSE_SELECT;
    call.item = items[line - 1];
    call.item_position = line;
    YqcObjectListSelect(yqiObjectSelectionBox, nullptr, &call);
  });
}

double widgetClick() {
  int line = clickLine;
  return tvbench::millisecondsOf([line] {
    XmListDeselectAllItems(yqiObjectSelectionBox);
    XmListSelectPos(yqiObjectSelectionBox, line, False);
  });
}

double selectAll(int* selected) {
  manager()->deselectAll();
  double ms = tvbench::millisecondsOf([] { YqcSelectAll(nullptr, nullptr, nullptr); });
  *selected = manager()->getNumSelected();
  manager()->deselectAll();
  return ms;
}

// Inventor's SoSelection selecting `count` paths of plain shapes, one by one.
double plainSelectAll(int count, int* selected) {
  SoSelection* plain = new SoSelection;
  plain->ref();
  plain->policy = SoSelection::SHIFT;
  for (int i = 0; i < count; i++) {
    SoSeparator* s = new SoSeparator;
    s->addChild(new SoCube);
    plain->addChild(s);
  }
  double ms = tvbench::millisecondsOf([&] {
    for (int i = 0; i < count; i++) {
      SoPath* path = new SoPath(plain);
      path->ref();
      path->append(i);
      plain->select(path);
      path->unref();
    }
  });
  *selected = plain->getNumSelected();
  plain->unref();
  return ms;
}

// A figure of the process's memory in /proc/self/status, in MiB: "VmHWM"
// its peak resident memory so far, "VmRSS" what it holds now.
double memoryMiB(const char* key) {
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  std::string format = std::string(key) + ": %ld kB";
  long kib = 0;
  while (fgets(line, sizeof line, status))
    if (sscanf(line, format.c_str(), &kib) == 1) break;
  fclose(status);
  return kib / 1024.0;
}

double peakMiB() { return memoryMiB("VmHWM"); }

void printLine(const std::string& what, int count, const tvbench::TurnsResult& now,
               const tvbench::TurnsResult* before) {
  char label[96];
  snprintf(label, sizeof label, "%s, %d", what.c_str(), count);
  tvbench::printTurnsLine(label, now, before, "ms");
}

// --- level of detail

SoSeparator* peerRoot = nullptr;
SoSwitch* plainInTheView = nullptr;  // in the main view's scene, off but in turns
bool lodMade = false;

// An object of three levels (20,000, 5,000 and 1,250 triangles) made in
// the window as a user does (the slider past the end appends a level, Set
// Selected puts a coarser object in its place), then Idle mode; the peer's
// SoLOD holds the same level nodes.
void slideTo(int level) {
  XmScaleSetValue(yqiLodLevel, level);
  XmScaleCallbackStruct call = {};
  call.reason = XmCR_VALUE_CHANGED;
  call.value = level;
  XtCallCallbacks(yqiLodLevel, XmNvalueChangedCallback, &call);
}

void makeLod() {
  if (lodMade) return;
  YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  newProject();
  madeObjects = 0;
  manager()->addObj(strip(0, 20000), "Car", nullptr);
  manager()->addObj(strip(0, 5000), "Coarse", nullptr);
  manager()->addObj(strip(0, 1250), "Coarsest", nullptr);
  manager()->deselectAll();
  manager()->selectObj("Car");
  YqcLevelOfDetail(nullptr, nullptr, nullptr);
  const char* coarser[] = {"Coarse", "Coarsest"};
  for (int level = 2; level <= 3; level++) {
    slideTo(level);
    manager()->deselectAll();
    manager()->selectObj(coarser[level - 2]);
    YqcLodSet(nullptr, nullptr, nullptr);
  }
  XmToggleButtonSetState(yqiLodIdle, True, True);
  YqcLodCancel(nullptr, nullptr, nullptr);
  manager()->deselectAll();
  mainViewer()->viewAll();
  SoLOD* levels = (SoLOD*)YqnTarvoKit::getWrapNode(manager()->getObj("Car"));
  SoLOD* plain = new SoLOD;
  plain->range = levels->range;
  for (int i = 0; i < levels->getNumChildren(); i++) plain->addChild(levels->getChild(i));
  if (peerRoot) peerRoot->unref();
  peerRoot = new SoSeparator;
  peerRoot->ref();
  SoPerspectiveCamera* camera = new SoPerspectiveCamera;
  camera->copyFieldValues(mainViewer()->getCamera());
  peerRoot->addChild(camera);
  peerRoot->addChild(new SoPointLight);
  peerRoot->addChild(plain);
  peer->setSceneGraph(peerRoot);
  plainInTheView = new SoSwitch;
  plainInTheView->whichChild = SO_SWITCH_NONE;
  plainInTheView->addChild(plain);
  manager()->getSceneRoot()->addChild(plainInTheView);
  tvtest::processEvents(app, 200);
  lodMade = true;
}

void frame(SoXtRenderArea* area) {
  area->render();
  glFinish();
}

const int kFrames = 10;

double lodFrames(SoXtRenderArea* area) {
  return tvbench::millisecondsOf([area] {
           for (int i = 0; i < kFrames; i++) frame(area);
         }) /
         kFrames;
}

// The same main view drawing the plain SoLOD in place of the LOD object:
// its grid, axes and highlight pass are drawn by both sides.
double viewWithPlainLod() {
  SoSwitch* objects = manager()->getObjectsSwitch();
  objects->whichChild = SO_SWITCH_NONE;
  plainInTheView->whichChild = SO_SWITCH_ALL;
  double took = lodFrames(mainViewer());
  plainInTheView->whichChild = SO_SWITCH_NONE;
  objects->whichChild = SO_SWITCH_ALL;
  return took;
}

// Starts the modeller on a display of its own, with the peer render area.
void startWithPeer() {
  app = startTarvo();
  peer = openPeerRenderArea(app);
}

void printFigure(const char* key, const tvbench::TurnsResult& result) {
  printf("@ %s %.6f %.6f\n", key, result.ours, result.peer);
  fflush(stdout);
}

// The list figures for `count` objects, in a process of its own. Figures
// go out as "@ key ours peer".
int measureList(int count) {
  printf("load average %.1f\n", tvbench::loadAverageNow());
  double made = tvbench::millisecondsOf([count] { makeObjects(count); });
  printf("%d objects made and listed in %.1f s (%d lines)\n", count, made / 1000, lineCount());
  const int turns = 9;
  printFigure("refill0", tvbench::takeTurns([] { return refill(0); }, widgetFill, turns));
  printFigure("refill1", tvbench::takeTurns([] { return refill(1); }, widgetFill, turns));
  printFigure("click", tvbench::takeTurns(click, widgetClick, turns));
  if (manager()->getNumSelected() != 1) printf("the click selected %d objects\n", manager()->getNumSelected());
  return tvbench::comparisonStatus();
}

// Select All of `count` objects, in a process of its own: Inventor keeps
// every name it was ever given, and looks names up in tables that grow
// slower with each, so a larger list before would slow it.
int measureSelectAll(int count) {
  printf("load average %.1f\n", tvbench::loadAverageNow());
  makeObjects(count);
  int ours = 0, peers = 0;
  // The first Select All of the process makes a manipulator for each object
  // (the first of them a whole dragger); the turns after it take back the
  // ones the Deselect All before them kept. The first is a figure of its
  // own, beside the peer's first, with the peak memory up to it.
  double first = selectAll(&ours);
  double peak = peakMiB();
  printFigure("selectfirst", {first, plainSelectAll(count, &peers)});
  printFigure("selectpeak", {peak, 0});
  printFigure("selectall", tvbench::takeTurns([&] { return selectAll(&ours); },
                                              [&] { return plainSelectAll(count, &peers); }, 5));
  // Select All selects the top-level objects: the groups' members go with their group.
  tvbench::checkCounts("objects Select All selected", ours, manager()->getObjectsSwitch()->getNumChildren());
  return tvbench::comparisonStatus();
}

// SoSelection deselecting `count` selected plain shapes and their group
// letting them go one by one; `left` is what remains of both.
double plainDeleteAll(int count, int* left) {
  SoSelection* plain = new SoSelection;
  plain->ref();
  plain->policy = SoSelection::SHIFT;
  SoSeparator* group = new SoSeparator;
  plain->addChild(group);
  for (int i = 0; i < count; i++) {
    SoSeparator* s = new SoSeparator;
    s->addChild(new SoCube);
    group->addChild(s);
  }
  SoPath* path = new SoPath(plain);
  path->ref();
  path->append(0);
  for (int i = 0; i < count; i++) {
    path->append(i);
    plain->select(path);
    path->truncate(2);
  }
  path->unref();
  double ms = tvbench::millisecondsOf([&] {
    plain->deselectAll();
    for (int i = group->getNumChildren() - 1; i >= 0; i--) group->removeChild(i);
  });
  *left = group->getNumChildren() + plain->getNumSelected();
  plain->unref();
  return ms;
}

// Delete of `count` objects (a tenth in groups of ten) after Select All, the
// list open, in a process of its own. Each turn makes the project again and
// selects all, untimed.
int measureDelete(int count) {
  printf("load average %.1f\n", tvbench::loadAverageNow());
  int left = -1, peerLeft = -1;
  auto deleteAll = [&] {
    madeObjects = 0;
    makeObjects(count);
    YqcSelectAll(nullptr, nullptr, nullptr);
    double ms = tvbench::millisecondsOf([] {
      manager()->deleteSel(0);
      YqmXt::flushEvents();
    });
    left = manager()->getObjectsSwitch()->getNumChildren() + lineCount();
    return ms;
  };
  auto plainDelete = [&] { return plainDeleteAll(count, &peerLeft); };
  printFigure("delete", tvbench::takeTurns(deleteAll, plainDelete, 3));
  tvbench::checkCounts("objects and lines left after Delete", left, peerLeft);
  return tvbench::comparisonStatus();
}

// The question whether to convert plain objects, answered "Ok" once and
// for all as a user ticking "Don't repeat" would.
void answerConversionOnce() {
  YqmError::addToDontRepeatList(
      "Loading non-Tarvo objects. If you convert them to, TARVO-INVENTOR format, you can "
      "do further modeling, apply colors, materials and textures, and render the objects. "
      "Note that some information may be lost or modified while doing so. If you leave "
      "them \"as is\", you can only move or resize these objects. Also note that Tarvo "
      "may have to leave some geometries (such as Inventor NURBS) \"as-is\".\n\nConvert "
      "to TARVO-INVENTOR format?",
      0);
}

// Inventor in this process reading `scene` and writing it as text to `copy`
// (what ivcat does), in milliseconds.
double inventorReadAndWrite(const std::string& scene, const std::string& copy) {
  return tvbench::millisecondsOf([&] {
    SoInput in;
    if (!in.openFile(scene.c_str())) return;
    SoSeparator* root = SoDB::readAll(&in);
    if (!root) return;
    root->ref();
    SoOutput out;
    out.openFile(copy.c_str());
    SoWriteAction(&out).apply(root);
    out.closeFile();
    root->unref();
  });
}

// Loading a scene of `count` small objects (tvbench/ManyObjects.h) into a
// new project with the list open, as File > Load does, beside Inventor in
// this process reading the same file and writing it as text (what ivcat
// does), in a process of its own.
int measureLoad(int count, const std::string& folder) {
  printf("load average %.1f\n", tvbench::loadAverageNow());
  std::string scene = folder + "/objects.iv", copy = folder + "/copy.iv";
  tvbench::writeManyObjectsScene(scene, count);
  answerConversionOnce();
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  int loaded = 0;
  // The warm-up turns are the process's first open and first read, as when
  // the program starts: a figure of their own ("load_first").
  std::vector<double> ours, theirs, pictures;
  auto load = [&] {
    newProject();
    tvtest::processEvents(app, 20);
    double picture = 0;
    double ms = tvbench::millisecondsOf([&] {
      manager()->loadFile(scene.c_str());
      picture = tvbench::millisecondsOf([&] { tvtest::processEvents(app, 1); });
    });
    pictures.push_back(picture);
    loaded = manager()->getObjectsSwitch()->getNumChildren();
    ours.push_back(ms);
    return ms;
  };
  auto readAndWrite = [&] {
    theirs.push_back(inventorReadAndWrite(scene, copy));
    return theirs.back();
  };
  printFigure("load", tvbench::takeTurns(load, readAndWrite, 3));
  printFigure("load_first", {ours.front(), theirs.front()});
  printf("of the open, the first picture: %.0f ms (turns' median), %.0f ms (the process's first)\n",
         tvbench::median(std::vector<double>(pictures.begin() + 1, pictures.end())), pictures.front());
  tvbench::checkCounts("objects loaded", loaded, count);
  return tvbench::comparisonStatus();
}

// A scene file as plain Inventor nodes, its cameras left out, under a copy
// of the main view's camera, a light and the fit to the grid that Open gives
// the objects (the peers draw the picture the main view shows): what the
// peers draw and write. Its last child is the file's root, whose Separators
// are the objects.
// What a command left for the views to draw, drawn: the events it queued,
// then the delay queue, where the views' redraws wait.
void drawPending() {
  YqmXt::flushEvents();
  SoDB::getSensorManager()->processDelayQueue(TRUE);
  glFinish();
}

SoSeparator* plainSceneOf(const std::string& path) {
  SoInput in;
  if (!in.openFile(path.c_str())) return nullptr;
  SoSeparator* read = SoDB::readAll(&in);
  if (!read) return nullptr;
  read->ref();
  YqnUtil::removeNodes(read, SoCamera::getClassTypeId());
  SoSeparator* scene = new SoSeparator;
  scene->ref();
  SoPerspectiveCamera* camera = new SoPerspectiveCamera;
  camera->copyFieldValues(mainViewer()->getCamera());
  scene->addChild(camera);
  scene->addChild(new SoDirectionalLight);
  if (SoTransform* fit = YqxGrid::resizeScene(read)) scene->addChild(fit);
  scene->addChild(read);
  read->unref();
  scene->unrefNoDelete();
  return scene;
}

SoGroup* plainObjectsOf(SoSeparator* plainScene) {
  return (SoGroup*)plainScene->getChild(plainScene->getNumChildren() - 1);
}

// The plain scene's objects taken out (untimed) and taken back one by one,
// then drawn once in the plain render area, as an undone Delete does; in
// milliseconds, the taking back alone (the floor) in `floor`.
double plainUndoOfDelete(SoSeparator* plainScene, double* floor) {
  SoGroup* objects = plainObjectsOf(plainScene);
  std::vector<SoNode*> taken;
  for (int i = objects->getNumChildren() - 1; i >= 0; i--) {
    SoNode* child = objects->getChild(i);
    if (!child->isOfType(SoSeparator::getClassTypeId())) continue;
    child->ref();
    taken.push_back(child);
    objects->removeChild(i);
  }
  peer->setSceneGraph(plainScene);
  frame(peer);
  double back = tvbench::millisecondsOf([&] {
    for (size_t i = taken.size(); i-- > 0;) objects->addChild(taken[i]);
  });
  double drawn = tvbench::millisecondsOf([] { frame(peer); });
  for (SoNode* child : taken) child->unref();
  *floor = back;
  return back + drawn;
}

// Inventor writing the scene in its binary form into a buffer of the
// process, in milliseconds; the bytes written in `bytes`.
double inventorWritesBinary(SoNode* scene, size_t* bytes) {
  size_t size = 1 << 20;
  void* buffer = malloc(size);
  double ms = tvbench::millisecondsOf([&] {
    SoOutput out;
    out.setBinary(TRUE);
    out.setBuffer(buffer, size, realloc);
    SoWriteAction(&out).apply(scene);
    out.getBuffer(buffer, size);
    *bytes = size;
  });
  free(buffer);
  return ms;
}

long fileBytes(const std::string& path) {
  struct stat about;
  return stat(path.c_str(), &about) == 0 ? (long)about.st_size : -1;
}

// The main view's frames drawn, counted by a callback node at its top.
int framesDrawn = 0;
void countFrame(void*, SoAction* action) {
  if (action->isOfType(SoGLRenderAction::getClassTypeId())) framesDrawn++;
}

// The path to what a press at `at` in the main view meets first, as the
// view's event handling picks it; nullptr where it meets nothing.
const SoPickedPoint* firstUnder(SoRayPickAction& pick, SbVec2s at) {
  pick.setPoint(at);
  pick.apply(mainViewer()->getSceneManager()->getSceneGraph());
  return pick.getPickedPoint();
}

// The object that `path` goes through, a child of the objects switch.
SoNode* objectOn(const SoPath* path) {
  const SoFullPath* full = (const SoFullPath*)path;
  SoSwitch* objects = manager()->getObjectsSwitch();
  for (int i = 0; i + 1 < full->getLength(); i++)
    if (full->getNode(i) == objects) return full->getNode(i + 1);
  return nullptr;
}

// The points around `centre` out to `reach` pixels, nearest first, until
// `found` takes one.
bool nearestFirst(SbVec2s centre, int reach, const std::function<bool(SbVec2s)>& found) {
  for (int distance = 0; distance <= reach; distance++)
    for (int dy = -distance; dy <= distance; dy++)
      for (int dx = -distance; dx <= distance; dx++)
        if (std::max(std::abs(dx), std::abs(dy)) == distance &&
            found(SbVec2s((short)(centre[0] + dx), (short)(centre[1] + dy))))
          return true;
  return false;
}

// The object a user sees first nearest to `at` in the main view.
SoNode* objectSeenNear(SbVec2s at) {
  SoRayPickAction pick(mainViewer()->getViewportRegion());
  SoNode* seen = nullptr;
  nearestFirst(at, 40, [&](SbVec2s point) {
    const SoPickedPoint* hit = firstUnder(pick, point);
    seen = hit ? objectOn(hit->getPath()) : nullptr;
    return seen != nullptr;
  });
  return seen;
}

// Where a user presses to drag a selected `object`: the point nearest to
// the middle of its picture where what the pointer meets first is one of
// the object's handles (its manipulator's, not its shape nor another
// object's), within a few pixels; false where there is none.
bool pressAt(SoNode* object, SbVec2s& at) {
  const SbViewportRegion& region = mainViewer()->getViewportRegion();
  SoSearchAction search;
  search.setNode(object);
  search.apply(manager()->getSceneRoot());
  if (!search.getPath()) return false;
  SoGetBoundingBoxAction box(region);
  box.apply(search.getPath());
  SbVec3f onScreen;
  mainViewer()->getCamera()->getViewVolume(region.getViewportAspectRatio())
      .projectToScreen(box.getBoundingBox().getCenter(), onScreen);
  SbVec2s size = region.getViewportSizePixels();
  SbVec2s centre((short)(onScreen[0] * size[0]), (short)(onScreen[1] * size[1]));
  SoRayPickAction pick(region);
  return nearestFirst(centre, 4, [&](SbVec2s point) {
    const SoPickedPoint* hit = firstUnder(pick, point);
    if (!hit || objectOn(hit->getPath()) != object) return false;
    const SoFullPath* path = (const SoFullPath*)hit->getPath();
    for (int i = 0; i < path->getLength(); i++)
      if (path->getNode(i)->isOfType(SoTransformManip::getClassTypeId())) {
        at = point;
        return true;
      }
    return false;
  });
}

// A user's session on a scene of `count` small objects, in a process of its
// own: open it (File > Load), select one object, drag it, Select All, a
// frame and a drag step with everything selected, Delete, Undo and Save,
// each step beside its peer, a warm-up round and three rounds, medians; a
// step that draws is timed until the views have drawn. Peers: opening,
// Inventor reading and writing the scene; selecting one, SoSelection
// selecting one plain shape and the plain render area drawing the scene; a
// drag step (the manipulator moved, the tool told, the main view drawn), a
// frame of a plain SoXtRenderArea of its own drawing the same file as plain
// Inventor nodes under the main view's camera and a light; Select All and
// Delete as in their own benchmarks; the first frame after Select All and a
// later one, each beside the main view's frame with nothing selected; a drag step of the whole
// selection, the drag step of one object; Undo, the scene file read as plain
// Inventor nodes, its objects taken out and back, and the plain render area
// drawing it once (also printed beside the taking back alone, the floor);
// Save (binary), Inventor writing the saved file's plain nodes in binary
// into a buffer of the process, and `ivcat -b` of the saved scene as a
// process of its own. Then five cycles of Select All, Delete, Undo and
// Save, with the process's peak memory after each.
int measureSession(int count, const std::string& folder) {
  printf("load average %.1f\n", tvbench::loadAverageNow());
  std::string scene = folder + "/objects.iv", copy = folder + "/copy.iv";
  std::string saved = folder + "/saved.iv", ivcatOut = folder + "/ivcat.iv";
  tvbench::writeManyObjectsScene(scene, count);
  answerConversionOnce();
  YqcChiselerObjectList(nullptr, nullptr, nullptr);
  const char* steps[] = {"open",     "selectone", "dragstep", "selectall", "allframe",  "alldrag",
                         "delete",   "undo",      "save",     "savebuffer", "firstframe"};
  const int kSteps = 11;
  std::vector<double> ours[kSteps], peers[kSteps];
  int loaded = 0, selected = 0, peerSelected = 0, left = -1, peerLeft = -1, back = 0;
  int dragsMoved = 0, drags = 0, dragSteps_ = 0, stepsMovedAndDrawn = 0;
  double undoFloor[4] = {}, undoDraws[4] = {};
  size_t bufferBytes = 0;
  SoSeparator* plainScene = plainSceneOf(scene);
  if (!plainScene) {
    tvbench::measurementFailed("the session", "Inventor cannot read " + scene);
    return 1;
  }
  plainScene->ref();
  // Drag steps of a selected object's handles through the main view's
  // events, as a user drags: a press where the first thing under the
  // pointer is one of the object's handles (pressAt), `steps` moves of a
  // pixel, each handled and drawn, and the release; the milliseconds of a
  // step, or -1 where no press reaches the handles. Each step is checked
  // to have moved the object and drawn the view.
  auto dragSteps = [&](SoNode* object, int steps) {
    SoSceneManager* events = mainViewer()->getSceneManager();
    SoTransform* placed = (SoTransform*)((SoBaseKit*)object)->getPart("transform", TRUE);
    SbVec2s at;
    if (!pressAt(object, at)) return -1.0;
    SoGroup* viewRoot = (SoGroup*)events->getSceneGraph();
    SoCallback* counter = new SoCallback;
    counter->setCallback(countFrame, nullptr);
    viewRoot->addChild(counter);
    const SbVec3f before = placed->translation.getValue();
    SoMouseButtonEvent press;
    press.setButton(SoMouseButtonEvent::BUTTON1);
    press.setState(SoButtonEvent::DOWN);
    press.setPosition(at);
    press.setTime(SbTime::getTimeOfDay());
    events->processEvent(&press);
    drawPending();
    int movedAndDrawn = 0;
    double ms = tvbench::millisecondsOf([&] {
                  for (int i = 1; i <= steps; i++) {
                    placed = (SoTransform*)((SoBaseKit*)object)->getPart("transform", TRUE);
                    const SbVec3f was = placed->translation.getValue();
                    const int framesBefore = framesDrawn;
                    SoLocation2Event move;
                    move.setPosition(SbVec2s(at[0] + i, at[1]));
                    move.setTime(SbTime::getTimeOfDay());
                    events->processEvent(&move);
                    drawPending();
                    placed = (SoTransform*)((SoBaseKit*)object)->getPart("transform", TRUE);
                    movedAndDrawn += placed->translation.getValue() != was && framesDrawn > framesBefore;
                  }
                }) / steps;
    SoMouseButtonEvent release = press;
    release.setState(SoButtonEvent::UP);
    release.setPosition(SbVec2s(at[0] + steps, at[1]));
    events->processEvent(&release);
    drawPending();
    viewRoot->removeChild(counter);
    placed = (SoTransform*)((SoBaseKit*)object)->getPart("transform", TRUE);
    drags++;
    dragsMoved += placed->translation.getValue() != before;
    dragSteps_ += steps;
    stepsMovedAndDrawn += movedAndDrawn;
    return ms;
  };
  for (int round = 0; round <= 3; round++) {
    double mine[kSteps] = {}, theirs[kSteps] = {};
    newProject();
    tvtest::processEvents(app, 20);
    mine[0] = tvbench::millisecondsOf([&] {
      manager()->loadFile(scene.c_str());
      tvtest::processEvents(app, 1);
    });
    SoSwitch* objects = manager()->getObjectsSwitch();
    loaded = objects->getNumChildren();
    theirs[0] = inventorReadAndWrite(scene, copy);
    // The peer draws the file's plain nodes under the main view's camera.
    ((SoCamera*)plainScene->getChild(0))->copyFieldValues(mainViewer()->getCamera());
    peer->setSceneGraph(plainScene);
    frame(peer);
    manager()->deselectAll();
    drawPending();
    // Selecting one, its redraw included, beside SoSelection selecting one
    // plain shape and the plain area drawing the scene: the object a user
    // sees first nearest to the middle of the view, which the drags then drag.
    SoNode* dragged = objectSeenNear(mainViewer()->getViewportRegion().getViewportSizePixels() / 2);
    if (!dragged) {
      tvbench::measurementFailed("the session's drags", "no object shows near the middle of the view");
      return 1;
    }
    mine[1] = tvbench::millisecondsOf([&] {
      manager()->selectObj((SoSeparatorKit*)dragged);
      drawPending();
    });
    theirs[1] = plainSelectAll(1, &peerSelected) + tvbench::millisecondsOf([] { frame(peer); });
    mine[2] = dragSteps(dragged, kFrames);
    theirs[2] = lodFrames(peer);
    // Select All, its redraws included; then a frame of the main view with
    // everything selected beside one with nothing selected, and a drag step
    // of the whole selection beside one of a single object.
    manager()->deselectAll();
    drawPending();
    const int kViewFrames = 3;
    theirs[4] = tvbench::millisecondsOf([] {
                  for (int i = 0; i < kViewFrames; i++) frame(mainViewer());
                }) / kViewFrames;
    mine[3] = tvbench::millisecondsOf([] {
      YqcSelectAll(nullptr, nullptr, nullptr);
      drawPending();
    });
    selected = manager()->getNumSelected();
    theirs[3] = plainSelectAll(count, &peerSelected);
    // The first frame after Select All apart from the later ones.
    mine[10] = tvbench::millisecondsOf([] { frame(mainViewer()); });
    theirs[10] = theirs[4];
    mine[4] = tvbench::millisecondsOf([] {
                for (int i = 0; i < kViewFrames; i++) frame(mainViewer());
              }) / kViewFrames;
    mine[5] = dragSteps(dragged, 2);
    if (mine[2] < 0 || mine[5] < 0) {
      tvbench::measurementFailed("the session's drags", "no press in the view reaches the object's handles");
      return 1;
    }
    theirs[5] = mine[2];
    mine[6] = tvbench::millisecondsOf([] {
      manager()->deleteSel(0);
      drawPending();
    });
    left = objects->getNumChildren();
    theirs[6] = plainDeleteAll(count, &peerLeft);
    mine[7] = tvbench::millisecondsOf([&] {
      YqtUndo::undo(1);
      undoDraws[round] = tvbench::millisecondsOf(drawPending);
    });
    back = objects->getNumChildren();
    // Undo draws the scene it brings back: its peer takes back as many plain
    // shapes and draws the same scene once in the plain render area.
    theirs[7] = plainUndoOfDelete(plainScene, &undoFloor[round]);
    peer->setSceneGraph(peerRoot ? peerRoot : new SoSeparator);
    mine[8] = tvbench::millisecondsOf([&] { manager()->saveSceneFile(saved.c_str(), 0, 1, 1, nullptr); });
    theirs[8] = tvbench::millisecondsOf([&] { tvbench::run({"ivcat", "-b", "-o", ivcatOut, saved}, "/dev/null"); });
    SoSeparator* savedPlain = plainSceneOf(saved);
    if (!savedPlain) {
      tvbench::measurementFailed("the session's Save", "Inventor cannot read the saved file");
      return 1;
    }
    savedPlain->ref();
    mine[9] = mine[8];
    theirs[9] = inventorWritesBinary(plainObjectsOf(savedPlain), &bufferBytes);
    savedPlain->unref();
    if (round == 0) continue;  // the warm-up
    for (int i = 0; i < kSteps; i++) {
      ours[i].push_back(mine[i]);
      peers[i].push_back(theirs[i]);
    }
  }
  for (int i = 0; i < kSteps; i++)
    printFigure(("s_" + std::string(steps[i])).c_str(), {tvbench::median(ours[i]), tvbench::median(peers[i])});
  printFigure("s_undofloor", {tvbench::median(ours[7]), tvbench::median({undoFloor[1], undoFloor[2], undoFloor[3]})});
  printf("of the Undo, its redraw: %.0f ms (rounds' median)\n", tvbench::median({undoDraws[1], undoDraws[2], undoDraws[3]}));
  printFigure("s_savedbytes", {(double)fileBytes(saved), (double)fileBytes(ivcatOut)});
  printFigure("s_bufferbytes", {(double)fileBytes(saved), (double)bufferBytes});
  printFigure("s_peak", {peakMiB(), 0});
  // Select All, Delete, Undo and Save again and again: the peak must not
  // grow from one cycle to the next.
  for (int cycle = 1; cycle <= 5; cycle++) {
    YqcSelectAll(nullptr, nullptr, nullptr);
    manager()->deleteSel(0);
    YqmXt::flushEvents();
    YqtUndo::undo(1);
    YqmXt::flushEvents();
    manager()->saveSceneFile(saved.c_str(), 0, 1, 1, nullptr);
    printFigure(("s_cycle" + std::to_string(cycle)).c_str(), {peakMiB(), memoryMiB("VmRSS")});
  }
  tvbench::checkCounts("objects opened", loaded, count);
  tvbench::checkCounts("drags that moved their object", dragsMoved, drags);
  tvbench::checkCounts("drag steps that moved their object and drew the view", stepsMovedAndDrawn, dragSteps_);
  tvbench::checkCounts("objects Select All selected", selected, count);
  tvbench::checkCounts("objects left after Delete", left, peerLeft);
  tvbench::checkCounts("objects back after Undo", back, count);
  plainScene->unref();
  return tvbench::comparisonStatus();
}

// Runs `bench_tarvo_objects MODE COUNT` in a new process; its figures by
// key, its other lines printed as they are. False when it fails.
bool runApart(const std::string& scratchDir, const char* mode, int count,
              std::map<std::string, tvbench::TurnsResult>& figures) {
  std::string output = scratchDir + "/" + (mode + 2) + "-" + std::to_string(count) + ".txt";
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return false;
  self[length] = 0;
  bool ran = tvbench::run({self, mode, std::to_string(count)}, output);
  std::ifstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    char key[32];
    double ours = 0, peer = 0;
    if (sscanf(line.c_str(), "@ %31s %lf %lf", key, &ours, &peer) == 3)
      figures[key] = {ours, peer};
    else
      printf("%s\n", line.c_str());
  }
  if (!ran) printf("the run %s %d failed\n", mode, count);
  return ran;
}

}  // namespace

int main(int argc, char** argv) {
  if (!tvbench::requireDisplay()) return 1;
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  if (argc > 2 && !strcmp(argv[1], "--load")) {
    startWithPeer();
    return measureLoad(atoi(argv[2]), scratch.path());
  }
  if (argc > 2 && !strcmp(argv[1], "--session")) {
    startWithPeer();
    return measureSession(atoi(argv[2]), scratch.path());
  }
  if (argc > 2 && !strcmp(argv[1], "--delete")) {
    startWithPeer();
    return measureDelete(atoi(argv[2]));
  }
  if (argc > 2 && (!strcmp(argv[1], "--list") || !strcmp(argv[1], "--select"))) {
    startWithPeer();
    return argv[1][2] == 'l' ? measureList(atoi(argv[2])) : measureSelectAll(atoi(argv[2]));
  }
  tvbench::describePeer("for a refill, the list widget given the same lines at once; for a click, the "
                        "widget selecting the line alone; for Select All, Inventor's SoSelection selecting as "
                        "many plain shapes; for Delete, SoSelection deselecting as many plain shapes and their "
                        "group letting them go; for the level of detail, a plain SoXtRenderArea of the same size "
                        "drawing a plain SoLOD of the same level nodes under one point light. Turns of each "
                        "with its peer after a warm-up, medians; each size in a process of its own");
  int base = argc > 1 ? atoi(argv[1]) : 5000;
  if (base < 100) base = 5000;
  int status = 0;
  // The sizes run small to large, then large to small, and each figure is
  // the mean of its two runs, so that a machine slowing down or speeding up
  // during the benchmark weighs on every size alike.
  const int order[] = {0, 1, 2, 2, 1, 0};
  auto runSizes = [&](const char* mode, int first, std::map<std::string, tvbench::TurnsResult>* sizes) {
    for (int step : order) {
      std::map<std::string, tvbench::TurnsResult> figures;
      if (!runApart(scratch.path(), mode, first << step, figures)) status = 1;
      for (const auto& figure : figures) {
        tvbench::TurnsResult& sum = sizes[step][figure.first];
        sum.ours += figure.second.ours / 2;
        sum.peer += figure.second.peer / 2;
      }
    }
  };
  auto printSizes = [&](const char* key, const char* what, int first,
                        std::map<std::string, tvbench::TurnsResult>* sizes) {
    for (int step = 0; step < 3; step++)
      if (sizes[step].count(key))
        printLine(what, first << step, sizes[step][key],
                  step && sizes[step - 1].count(key) ? &sizes[step - 1][key] : nullptr);
  };
  std::map<std::string, tvbench::TurnsResult> lists[3], selects[3], deletes[3], sessions[3];
  runSizes("--list", base, lists);
  runSizes("--select", base, selects);
  runSizes("--delete", base, deletes);
  runSizes("--session", base, sessions);
  printSizes("refill0", "refill, registration order", base, lists);
  printSizes("refill1", "refill, alphabetical", base, lists);
  printSizes("click", "click on a line", base, lists);
  printSizes("selectfirst", "first Select All of the process", base, selects);
  printSizes("selectall", "Select All", base, selects);
  printSizes("delete", "Delete after Select All", base, deletes);
  const char* sessionSteps[][2] = {{"s_open", "session: open"}, {"s_selectone", "session: select one"},
                                   {"s_dragstep", "session: one drag step"}, {"s_selectall", "session: Select All"},
                                   {"s_firstframe", "session: the first frame after Select All (peer: none selected)"},
                                   {"s_allframe", "session: a later frame, all selected (peer: none selected)"},
                                   {"s_alldrag", "session: a drag step of all (peer: of one)"},
                                   {"s_delete", "session: Delete"}, {"s_undo", "session: Undo"},
                                   {"s_undofloor", "session: Undo beside the floor"},
                                   {"s_save", "session: Save"},
                                   {"s_savebuffer", "session: Save beside Inventor writing into a buffer"}};
  for (const auto& step : sessionSteps) printSizes(step[0], step[1], base, sessions);
  for (int step = 0; step < 3; step++)
    if (sessions[step].count("s_savedbytes"))
      printf("saved %d objects: %.0f bytes, ivcat -b %.0f bytes, Inventor into a buffer %.0f bytes\n", base << step,
             sessions[step]["s_savedbytes"].ours, sessions[step]["s_savedbytes"].peer,
             sessions[step]["s_bufferbytes"].peer);
  for (int step = 0; step < 3; step++) {
    if (!sessions[step].count("s_peak")) continue;
    printf("session of %d objects: peak memory %.0f MiB; after each of five cycles of Select All, Delete, Undo, "
           "Save, the peak (held now):", base << step, sessions[step]["s_peak"].ours);
    for (int cycle = 1; cycle <= 5; cycle++) {
      const tvbench::TurnsResult& after = sessions[step]["s_cycle" + std::to_string(cycle)];
      printf(" %.0f (%.0f)", after.ours, after.peer);
    }
    printf(" MiB\n");
  }
  for (int step = 0; step < 3; step++)
    if (selects[step].count("selectpeak"))
      printf("peak memory of the process up to the first Select All of %d objects: %.0f MiB\n", base << step,
             selects[step]["selectpeak"].ours);
  startWithPeer();
  printf("load average %.1f\n", tvbench::loadAverageNow());
  const int turns = 5;
  makeLod();
  tvbench::TurnsResult lod = tvbench::takeTurns([] { return lodFrames(mainViewer()); },
                                                [] { return lodFrames(peer); }, turns);
  tvbench::printTurnsLine("LOD object in Idle mode", lod, nullptr, "ms a frame");
  tvbench::TurnsResult inView = tvbench::takeTurns([] { return lodFrames(mainViewer()); },
                                                   viewWithPlainLod, turns);
  tvbench::printTurnsLine("LOD object in Idle mode, peer in the main view", inView, nullptr, "ms a frame");
  printf("load average %.1f\n", tvbench::loadAverageNow());
  return status ? status : tvbench::comparisonStatus();
}
