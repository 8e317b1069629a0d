// Every command that records an Undo step can be redone: for each, Undo
// gives back the scene before it (its objects written out, and the names the
// Object List lists), Redo the scene after it, twice over; and a run of
// commands undone to its start and redone to its end gives back each scene
// on the way.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Xm/Xm.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ManipulatorDrag.h"
#include "SceneTestWindow.h"
#include "WindowClose.h"
#include "WrittenForm.h"
#include "YqcCommands.h"
#include "YqcPlaneDialogs.h"
#include "YqiTitleBar.h"
#include "YqlLight.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmStatistics.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqxViewer.h"
#include "tvtest/XEvents.h"

namespace {

using scenetest::manager;

// What the user sees of a scene: its objects and lights written out, and the
// names the Object List lists.
struct Scene {
  std::string written;
  std::vector<std::string> listed;
  bool operator==(const Scene& other) const { return sameWords(written, other.written) && listed == other.listed; }

  // The same words, numbers equal up to their last digits (a light's
  // direction goes through its handles' matrix and back).
  static bool sameWords(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string x, y;
    while (true) {
      bool more = (bool)(left >> x), others = (bool)(right >> y);
      if (more != others) return false;
      if (!more) return true;
      if (x == y) continue;
      char* endX = nullptr;
      char* endY = nullptr;
      double u = strtod(x.c_str(), &endX), v = strtod(y.c_str(), &endY);
      if (*endX || *endY || endX == x.c_str() || endY == y.c_str()) return false;
      if (std::fabs(u - v) > 1e-5 * std::max(1.0, std::fabs(u))) return false;
    }
  }
};

std::vector<std::string> listedLines;
int listCB(void*, const char* line, int, int position) {
  if (position <= 0 || position > (int)listedLines.size()) {
    listedLines.push_back(line);
    return (int)listedLines.size();
  }
  listedLines.insert(listedLines.begin() + (position - 1), line);
  return position;
}

// Handles what the last change left to do: its events, and the scene's
// delayed sensors, through which the handles follow their objects.
void settle(int milliseconds) {
  tvtest::processEvents(scenetest::app, milliseconds);
  tvtest::processEventsUntil(scenetest::app, [] { return !SoDB::getSensorManager()->isDelaySensorPending(); });
}

// The scene with nothing selected. Selecting an object leaves parts in it
// (the handles' centre, a pick style) that no command is about: every object
// has been selected once.
Scene sceneNow() {
  std::vector<std::string> names;
  manager()->initTraverse();
  while (SoSeparatorKit* object = manager()->traverseObjects()) names.push_back(YqnUtil::getName(object));
  for (const std::string& name : names) {
    manager()->deselectAll();
    manager()->selectObj(name.c_str());
    settle(5);
  }
  manager()->deselectAll();
  settle(20);
  Scene scene;
  // Nor is the handles' pivot, which they put at the middle of the object's
  // box each time they come.
  std::istringstream lines(writtenForm(manager()->getObjectsSwitch()) + writtenForm(manager()->getLightsSwitch()));
  for (std::string line; std::getline(lines, line);)
    if (line.find_first_not_of(" \t") == std::string::npos || line.compare(line.find_first_not_of(" \t"), 7, "center\t") != 0)
      scene.written += line + "\n";
  listedLines.clear();
  manager()->traverseObjectNames(listCB, nullptr, 1);
  scene.listed = listedLines;
  return scene;
}

std::string undoLabel(int list) {
  YqtUndoData* step = YqtUndo::getData(list, -1);
  return step && step->label ? step->label : "";
}

void undo(int list) {
  YqcUndo(list ? yqiEditUndo : yqiEditRedo, nullptr, nullptr);
  settle(50);
}

void selectOnly(std::initializer_list<const char*> names) {
  manager()->deselectAll();
  for (const char* name : names) ASSERT_TRUE(manager()->selectObj(name)) << name;
}

// A drag of the object's handles as the view's event handling makes one.
void drag(const char* name) {
  selectOnly({name});
  scenetest::dragHandles(scenetest::manipOf((YqnTarvoKit*)manager()->getObj(name)), SbVec3f(0.5f, 0.25f, 0));
}

// The windows opened since `before`, closed as the window manager does.
void closeWindowsSince(const std::vector<Widget>& before) {
  for (Widget shell : YqmXt::openShells()) {
    if (std::count(before.begin(), before.end(), shell) || !XtIsRealized(shell)) continue;
    char* title = nullptr;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    std::string text = title ? title : "";
    closeWindowTitled(text, 10);
    scenetest::waitFor([&] {
      std::vector<Widget> open = YqmXt::openShells();
      return !std::count(open.begin(), open.end(), shell) || !XtIsRealized(shell);
    }, 10000);
  }
  tvtest::processEvents(scenetest::app, 50);
}

// Opens a tool as its menu entry does, answering its question with Ok.
void openTool(void (*command)(Widget, XtPointer, XtPointer)) {
  scenetest::confirmAnswer = 0;
  command(nullptr, nullptr, nullptr);
  tvtest::processEvents(scenetest::app, 200);
}

// The scene every row starts from: two Faces sheets, a cube and a group.
void standardScene() {
  scenetest::newScene();
  YqtUndo::reset(1);
  scenetest::addObject("left", -3, 2);
  scenetest::addObject("right", 3, 2);
  scenetest::addObject("third", 6, 1);
  scenetest::group("pair", {"right", "third"});
  // Their normals, as every tool that makes an object leaves it.
  for (const char* name : {"left", "right", "third"}) YqnTarvoKit::geomChanged(manager()->getObj(name));
  // Once selected, objects keep the parts the handles gave them.
  manager()->selectAll();
  tvtest::processEvents(scenetest::app, 20);
  manager()->deselectAll();
  YqtUndo::reset(1);
}

struct Command {
  const char* name;
  const char* label;  // of the step it records
  std::function<void()> run;
  // Done once the step is recorded: the tool's windows closed.
  bool closesWindows = false;
  // What the command works on, made before the scene before it is taken.
  std::function<void()> prepare = [] {};
};

const Command kCommands[] = {
    {"Group", "Group", [] { selectOnly({"left", "pair"}); manager()->group(); }},
    {"Ungroup", "Ungroup", [] { selectOnly({"pair"}); manager()->ungroup(); }},
    {"Duplicate", "Duplicate", [] { selectOnly({"left", "pair"}); manager()->duplicate(); }},
    {"Delete", "Delete", [] { selectOnly({"left", "right"}); manager()->deleteSel(0); }},
    {"Cut", "Delete", [] { selectOnly({"pair"}); manager()->cutSel(0); }},
    {"Paste", "Load/Paste",
     [] {
       selectOnly({"left"});
       manager()->copySel(CurrentTime);
       tvtest::processEvents(scenetest::app, 100);
       manager()->paste(CurrentTime, 0);
       scenetest::waitFor([] { return YqtUndo::getData(1, -1) != nullptr; }, 10000);
     }},
    {"Load", "Load/Paste",
     [] {
       std::string file = scenetest::scratch->write(
           "loaded.iv", "#Inventor V2.1 ascii\nSeparator { DEF Loaded Cube {} }\n");
       SoInput in;
       ASSERT_TRUE(in.openFile(file.c_str()));
       SoSeparator* read = SoDB::readAll(&in);
       ASSERT_NE(read, nullptr);
       manager()->wrapNode(read, file.c_str());
     }},
    {"Transform", "Transform Object", [] { drag("left"); }},
    {"Change Complexity", "Change Complexity",
     [] {
       selectOnly({"left"});
       YqmToolMgr::toolOf<YqmStatistics>(YqmToolMgr::STATISTICS)->change(1.0f);
     }},
    {"Merge", "Face Builder",
     [] {
       selectOnly({"left", "pair"});
       YqcMerge(nullptr, nullptr, nullptr);
       tvtest::processEvents(scenetest::app, 50);
     }},
    {"Mirror", "Mirror",
     [] {
       selectOnly({"left"});
       std::vector<Widget> before = YqmXt::openShells();
       openTool(YqcChiselerMirror);
       scenetest::press(yqiMirrorUpdate);  // the copy
       closeWindowsSince(before);
     },
     true},
    {"Delete Light", "Delete Light", [] { YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT)->remove(); }, false,
     [] {
       YqlLight* lights = YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT);
       ASSERT_NE(lights, nullptr);
       lights->create(YqlLight::DIRECTIONAL, "Lamp");
       YqtUndo::reset(1);
     }},
    {"Revert to Saved", "Revert to Saved", [] { manager()->restoreLastSave(); }, false,
     [] {
       ASSERT_EQ(manager()->saveSceneFile(nullptr, 0, 0, 0), 1);
       scenetest::addObject("unsaved", 9, 1);
     }},
};

// Each command alone: Undo gives back the scene before it, Redo the scene
// after it, and so again.
TEST(UndoRedo, EveryCommandWithAnUndoStepIsRedoneToTheSameScene) {
  scenetest::start();
  YQM_MAIN.mainWindow->getViewer()->setViewer(YqxViewer::FRONT);
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    standardScene();
    ASSERT_NO_FATAL_FAILURE(command.prepare());
    Scene before = sceneNow();
    ASSERT_NO_FATAL_FAILURE(command.run());
    ASSERT_EQ(undoLabel(1), command.label) << "no Undo step";
    Scene after = sceneNow();
    ASSERT_FALSE(after == before) << "the command changed nothing";
    for (int round = 0; round < 2; round++) {
      undo(1);
      EXPECT_TRUE(sceneNow() == before) << "Undo, round " << round << "\n"
                                       << sceneNow().written << "\nnot\n" << before.written;
      ASSERT_EQ(undoLabel(0), command.label) << "no Redo step";
      undo(0);
      EXPECT_TRUE(sceneNow() == after) << "Redo, round " << round << "\n"
                                      << sceneNow().written << "\nnot\n" << after.written;
      ASSERT_EQ(undoLabel(1), command.label) << "no Undo step after the Redo";
    }
  }
}

// The run of the issue and more: Transform, Duplicate, Group, Copy and
// Paste, Ungroup, Load, Change Complexity, Delete; all undone gives back each
// scene on the way back to the first, all redone each on the way to the
// last.
TEST(UndoRedo, ARunUndoneAndRedoneGivesBackEachScene) {
  scenetest::start();
  standardScene();
  YqtUndo::_levels = 20;
  const char* const steps[] = {"Transform", "Duplicate", "Group", "Paste", "Ungroup", "Load",
                               "Change Complexity", "Delete"};
  std::vector<Scene> scenes{sceneNow()};
  std::string made;  // the group the run makes
  for (const char* name : steps) {
    SCOPED_TRACE(name);
    std::string step = name;
    if (step == "Transform") drag("left");
    if (step == "Duplicate") {
      selectOnly({"left"});
      manager()->duplicate();
    }
    if (step == "Group") {
      selectOnly({"left", "pair"});
      manager()->group();
      ASSERT_EQ(manager()->getNumSelected(), 1);
      made = YqnUtil::getName(manager()->getSelectedObj(0));
    }
    if (step == "Paste") {
      selectOnly({made.c_str()});
      manager()->copySel(CurrentTime);
      tvtest::processEvents(scenetest::app, 100);
      manager()->paste(CurrentTime, 0);
      scenetest::waitFor([] { return undoLabel(1) == "Load/Paste"; }, 10000);
    }
    for (const Command& command : kCommands) {
      if (step == command.name && (step == "Ungroup" || step == "Load" || step == "Change Complexity")) {
        ASSERT_NO_FATAL_FAILURE(command.run());
      }
    }
    if (step == "Delete") {
      selectOnly({"left"});
      manager()->deleteSel(0);
    }
    scenes.push_back(sceneNow());
    ASSERT_FALSE(scenes.back() == scenes[scenes.size() - 2]) << "nothing changed";
  }
  for (size_t i = scenes.size() - 1; i > 0; i--) {
    SCOPED_TRACE(std::string("Undo of ") + steps[i - 1]);
    ASSERT_NE(undoLabel(1), "");
    undo(1);
    EXPECT_TRUE(sceneNow() == scenes[i - 1]) << sceneNow().written << "\nnot\n" << scenes[i - 1].written;
  }
  EXPECT_EQ(undoLabel(1), "");
  for (size_t i = 1; i < scenes.size(); i++) {
    SCOPED_TRACE(std::string("Redo of ") + steps[i - 1]);
    ASSERT_NE(undoLabel(0), "");
    undo(0);
    EXPECT_TRUE(sceneNow() == scenes[i]) << sceneNow().written << "\nnot\n" << scenes[i].written;
  }
  EXPECT_EQ(undoLabel(0), "");
}

}  // namespace
