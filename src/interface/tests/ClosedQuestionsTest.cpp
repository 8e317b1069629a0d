// Each question that guards a lossy step, closed through the window manager,
// answers as its Cancel or No: the step is not taken, the object keeps its
// kind and no tool window opens.
#include <gtest/gtest.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmTool.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnPotterKit.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

struct Question {
  const char* asked;  // the start of the question
  void (*command)(Widget, XtPointer, XtPointer);
  YqmToolMgr::ToolType tool;
};

// On a lathe object, which each of these would turn into another kind.
const Question kQuestions[] = {
    {"Selected object is not of type \"Faces\".\nIf you mold", YqcChiselerMold, YqmToolMgr::MOLD},
    {"Selected object is not of type \"Faces\".\nIf you slice", YqcChiselerSlice, YqmToolMgr::SLICE},
    {"Selected object is not of type \"Faces\".\nYou may lose", YqcChiselerFaces, YqmToolMgr::FACES},
    {"If you edit the selected object, you may lose Primitive/Potter", YqcChiselerSplineSurfer,
     YqmToolMgr::SPLINE_SURFER},
};

TEST(ClosedQuestions, AQuestionClosedByTheWindowManagerTakesNoLossyStep) {
  static PrivateDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
  tvtest::ScratchDir scratch;
  useTestInstallation(scratch);
  XtAppContext app = startTarvo();
  startAnsweringBoxes(app);
  for (Widget shell : YqmXt::openShells()) {
    char* title = nullptr;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    if (title) closeWindowTitled(title, 10);
  }
  tvtest::processEventsUntil(app, [] { return YqmXt::openShells().empty(); });
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  YqnPotterKit* lathe = YqnPotterKit::newDefault();
  manager->addObj(lathe, "lathe", nullptr);
  for (const Question& q : kQuestions) {
    SCOPED_TRACE(q.asked);
    manager->deselectAll();
    manager->selectObj(lathe);
    size_t asked = boxMessages().size();
    boxAnswers().push_back(-1);
    q.command(nullptr, nullptr, nullptr);
    ASSERT_TRUE(tvtest::processEventsUntil(app, [&] { return boxMessages().size() > asked; }, 10000));
    EXPECT_EQ(boxMessages()[asked].find(q.asked), 1u) << boxMessages()[asked];
    EXPECT_FALSE(YQM_MAIN.toolMgr->getTool(q.tool)->active);
    EXPECT_TRUE(YqmXt::openShells().empty()) << "a tool window opened";
    EXPECT_EQ(YqnTarvoKit::getType(lathe), YqnTarvoKit::POTTER);
    EXPECT_EQ(manager->getSelectedObj(-1), lathe);
  }
}

}  // namespace
