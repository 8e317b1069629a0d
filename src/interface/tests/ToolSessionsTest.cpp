// Every tool of the Model and Attribute menus, opened and closed by its own
// button and by the window manager, leaves nothing of its own in what it
// does not own: afterwards the selection holds the nodes it held before, an
// object drags and the drag undoes, and the windows that show objects open.
// The same after a tool another one took over, and after Merge.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Xm.h>

#include <strings.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "ManipulatorDrag.h"
#include "SceneTestWindow.h"
#include "TarvoStart.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcMaterialEditor.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "YqmProjectMgr.h"
#include "YqmTool.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnPotterKit.h"
#include "YqnTarvoKit.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

XtAppContext app;

typedef void (*Command)(Widget, XtPointer, XtPointer);

// One row per tool: its menu entry, its command and whether it works on the
// selected object.
struct Tool {
  const char* entry;
  Command open;
  bool onSelection;
  // The tool whose Close is a menu entry: its close callback.
  YqmToolMgr::ToolType closedBy = YqmToolMgr::NUM_TOOLS;
  // The object it works on, when not the Faces sheet.
  YqnTarvoKit* (*object)() = nullptr;
  // Its window has no Close button: only the window manager closes it.
  bool windowManagerOnly = false;
};

// An object of its own for a tool that wraps what it works on.
YqnTarvoKit* addOtherSheet() { return scenetest::addObject("levels", 0, 2); }

YqnTarvoKit* addLathe() {
  YqnPotterKit* kit = YqnPotterKit::newDefault();
  YQM_MAIN.projectMgr->addObj(kit, "lathe", nullptr);
  return kit;
}

const Tool kTools[] = {
    {"Model > Primitives...", YqcChiselerPrimitives, false},
    {"Model > Potter...", YqcChiselerPotter, false, YqmToolMgr::POTTER},
    {"Model > Spline Surfer...", YqcChiselerSplineSurfer, true, YqmToolMgr::NUM_TOOLS, addLathe},
    {"Model > Face Builder...", YqcChiselerFaces, true},
    {"Model > 3D Text...", Yqc3DText, false},
    {"Model > 2D Text...", Yqc2DText, false},
    {"Model > Lines...", YqcChiselerLines, false},
    {"Model > Mold...", YqcChiselerMold, true},
    {"Model > Slice...", YqcChiselerSlice, true},
    {"Model > Mirror...", YqcChiselerMirror, true},
    {"Model > WWW Inline...", YqcInline, false},
    {"Attribute > Display Style...", YqcWardrobeDisplayStyle, true},
    {"Attribute > Color...", YqcWardrobeColor, true, YqmToolMgr::NUM_TOOLS, nullptr, true},
    {"Attribute > Material...", YqcWardrobeMaterial, true},
    {"Attribute > Texture...", YqcWardrobeTexture, true},
    {"Attribute > Transform...", YqcTransform, true},
    {"Attribute > Complexity...", YqcChiselerStatistics, true},
    {"Attribute > Level of Detail...", YqcLevelOfDetail, true, YqmToolMgr::NUM_TOOLS, addOtherSheet},
    {"Attribute > WWW Anchor...", YqcAnchor, true},
};

// The windows that show or edit objects, opened after each session.
const Tool kObjectWindows[] = {
    {"Scene > Object List...", YqcChiselerObjectList, false},
    {"Attribute > Transform...", YqcTransform, true},
    {"Attribute > Material...", YqcWardrobeMaterial, true},
    {"Attribute > Texture...", YqcWardrobeTexture, true},
};

enum CloseWay { CLOSE_BUTTON, WINDOW_MANAGER };

// The windows open now: the tools' windows and the Color window, which is a
// component window of its own outside the tools' list.
std::vector<Widget> openWindows() {
  std::vector<Widget> shells = YqmXt::openShells();
  if (Widget color = YqcColorGetDialog()) shells.push_back(color);
  return shells;
}

std::vector<Widget> newShells(const std::vector<Widget>& before) {
  std::vector<Widget> found;
  for (Widget shell : openWindows())
    if (!std::count(before.begin(), before.end(), shell) && XtIsRealized(shell)) found.push_back(shell);
  return found;
}

// The managed push button of the window labelled `label` or named after
// it, or null.
Widget buttonLabelled(Widget w, const char* label) {
  if ((XmIsPushButton(w) || XmIsPushButtonGadget(w)) && XtIsManaged(w)) {
    XmString text = nullptr;
    XtVaGetValues(w, XmNlabelString, &text, nullptr);
    char* plain = nullptr;
    std::string name = XtName(w);
    bool match = (text && XmStringGetLtoR(text, (char*)XmFONTLIST_DEFAULT_TAG, &plain) && plain &&
                  std::string(plain) == label) ||
                 (name.size() >= 5 && !strcasecmp(name.c_str() + name.size() - 5, label));
    XtFree(plain);
    if (text) XmStringFree(text);
    if (match) return w;
  }
  if (!XtIsComposite(w)) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++)
    if (Widget found = buttonLabelled(children[i], label)) return found;
  return nullptr;
}

std::string titleOf(Widget shell) {
  char* title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  return title ? title : "";
}

// Opens the tool as its menu entry does; what went wrong, or empty.
std::string openTool(const Tool& tool, const std::vector<Widget>& before) {
  tool.open(nullptr, nullptr, nullptr);
  if (!tvtest::processEventsUntil(app, [&] { return !newShells(before).empty(); }, 10000))
    return "no window opened";
  tvtest::processEvents(app, 50);
  return "";
}

// Closes every window opened since `before`, the tool's by its Close;
// what went wrong, or empty.
std::string closeWindows(const Tool& tool, CloseWay way, const std::vector<Widget>& before) {
  for (Widget shell : newShells(before)) {
    if (way == WINDOW_MANAGER) {
      if (!closeWindowTitled(titleOf(shell), 10)) return "no window titled " + titleOf(shell);
      continue;
    }
    Widget close = buttonLabelled(shell, "Close");
    if (!close) close = buttonLabelled(shell, "Cancel");
    if (!close && tool.closedBy != YqmToolMgr::NUM_TOOLS) {
      YQM_MAIN.toolMgr->getTool(tool.closedBy)->cancelCB(nullptr, nullptr, nullptr);
      continue;
    }
    if (!close) return "no Close button in " + titleOf(shell);
    scenetest::press(close);
  }
  if (!tvtest::processEventsUntil(app, [&] { return newShells(before).empty(); }, 10000))
    return "a window stayed open";
  return "";
}

// Opens the tool as its menu entry does and closes every window it opened;
// what went wrong, or empty.
std::string openAndClose(const Tool& tool, CloseWay way) {
  std::vector<Widget> before = openWindows();
  std::string failure = openTool(tool, before);
  return failure.empty() ? closeWindows(tool, way, before) : failure;
}

SbVec3f placeOf(YqnTarvoKit* kit) {
  SoNode* transform = kit->getPart("transform", TRUE);
  return ((SoTransform*)transform)->translation.getValue();
}

// The object drags on its manipulator, the drag undoes, and the windows
// that show objects open on it and close.
void dragsUndoesAndShows(YqnTarvoKit* kit) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  manager->deselectAll();
  manager->selectObj(kit);
  ASSERT_NE(scenetest::manipOf(kit), nullptr);
  SbVec3f start = placeOf(kit);
  scenetest::dragHandles(scenetest::manipOf(kit), SbVec3f(0.5f, 0, 0));
  EXPECT_FALSE(placeOf(kit).equals(start, 1e-4f)) << "the drag moved nothing";
  YqcUndo(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 20);
  EXPECT_TRUE(placeOf(kit).equals(start, 1e-4f)) << "the undo left the drag";
  for (const Tool& window : kObjectWindows) {
    SCOPED_TRACE(window.entry);
    manager->deselectAll();
    manager->selectObj(kit);
    EXPECT_EQ(openAndClose(window, CLOSE_BUTTON), "");
  }
}

class ToolSessions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    static tvtest::ScratchDir scratch;
    useTestInstallation(scratch);
    app = startTarvo();
    // Every question of the tools (two or three buttons) gets its first answer.
    startAnsweringBoxes(app);
    YqxViewer* view = YQM_MAIN.mainWindow->getViewer();
    view->setViewer(YqxViewer::FRONT);
    YqxGrid::setSnapToGrid(0);
  }
};

TEST_F(ToolSessions, AfterEveryToolClosedEitherWayObjectsDragUndoAndShowInTheirWindows) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  YqnTarvoKit* sheet = scenetest::addObject("sheet", 0, 2);
  sheet->ref();
  YQM_MAIN.mainWindow->getViewer()->viewAll(0.3f, YqxViewer::CURRENT);
  tvtest::processEvents(app, 300);
  SoSelection* selection = manager->getSelection();
  for (const Tool& tool : kTools)
    for (CloseWay way : {CLOSE_BUTTON, WINDOW_MANAGER}) {
      if (way == CLOSE_BUTTON && tool.windowManagerOnly) continue;
      SCOPED_TRACE(std::string(tool.entry) + (way == CLOSE_BUTTON ? ", its Close" : ", the window manager"));
      manager->deselectAll();
      if (tool.onSelection) manager->selectObj(tool.object ? tool.object() : sheet);
      int held = selection->getNumChildren();
      std::string failure = openAndClose(tool, way);
      ASSERT_EQ(failure, "");
      EXPECT_EQ(selection->getNumChildren(), held) << "a node of the tool stayed in the selection";

      ASSERT_NO_FATAL_FAILURE(dragsUndoesAndShows(sheet));
    }
  sheet->unref();
}

// Merge (no window of its own): the merged object drags, undoes and shows in
// the windows; its Undo brings back the objects it merged, which do the same.
TEST_F(ToolSessions, MergedObjectsDragUndoAndShowInTheirWindows) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  YqnTarvoKit* left = scenetest::addObject("left", -3, 2);
  YqnTarvoKit* right = scenetest::addObject("right", 3, 2);
  left->ref();
  right->ref();
  manager->deselectAll();
  manager->selectObj(left);
  manager->selectObj(right);
  ASSERT_EQ(manager->getNumSelected(), 2);
  YqcMerge(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  ASSERT_EQ(manager->getNumSelected(), 1);
  YqnTarvoKit* merged = manager->getSelectedObj(0);
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged != left && merged != right) << "nothing was merged";
  EXPECT_EQ(manager->getObj("right"), nullptr) << "the merged objects stayed in the scene";
  merged->ref();
  ASSERT_NO_FATAL_FAILURE(dragsUndoesAndShows(merged));
  YqcUndo(nullptr, nullptr, nullptr);  // the Merge
  tvtest::processEvents(app, 50);
  for (const char* name : {"left", "right"}) {
    SCOPED_TRACE(name);
    auto* kit = (YqnTarvoKit*)manager->getObj(name);
    ASSERT_NE(kit, nullptr) << "the Undo of the Merge";
    ASSERT_NO_FATAL_FAILURE(dragsUndoesAndShows(kit));
  }
  merged->unref();
  left->unref();
  right->unref();
}

// A tool taken over by the next one the user opens on the object: with
// both windows closed, nothing of either stays in the selection, the object
// drags and undoes and the windows that show objects open.
TEST_F(ToolSessions, AToolTakenOverByAnotherLeavesNothingOfItsOwn) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  YqnTarvoKit* sheet = scenetest::addObject("plate", 0, 2);
  sheet->ref();
  SoSelection* selection = manager->getSelection();
  const size_t count = sizeof kTools / sizeof kTools[0];
  for (size_t i = 0; i < count; i++) {
    const Tool& first = kTools[i];
    size_t j = (i + 1) % count;
    while (!kTools[j].onSelection || kTools[j].object) j = (j + 1) % count;
    const Tool& next = kTools[j];
    SCOPED_TRACE(std::string(first.entry) + ", then " + next.entry);
    manager->deselectAll();
    if (first.onSelection) manager->selectObj(first.object ? first.object() : sheet);
    int held = selection->getNumChildren();
    std::vector<Widget> before = openWindows();
    ASSERT_EQ(openTool(first, before), "");
    manager->deselectAll();
    manager->selectObj(sheet);
    std::vector<Widget> whileFirst = openWindows();
    next.open(nullptr, nullptr, nullptr);
    tvtest::processEventsUntil(app, [&] { return !newShells(whileFirst).empty(); }, 10000);
    tvtest::processEvents(app, 50);
    ASSERT_EQ(closeWindows(first, WINDOW_MANAGER, before), "");
    EXPECT_EQ(selection->getNumChildren(), held) << "a node of a tool stayed in the selection";
    ASSERT_NO_FATAL_FAILURE(dragsUndoesAndShows(sheet));
  }
  sheet->unref();
}

}  // namespace
