// The Primitives, Lines, 2D Text and 3D Text windows in the running modeller
// on the test display, driven through the callbacks of their real widgets.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCube.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcLines.h"
#include "YqcPrimitives.h"
#include "YqiMessageBoxes.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsLine.h"
#include "YqsPrimitive.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

tvtest::ScratchDir* scratch;
std::string root;
XtAppContext app;

// Error boxes are answered as they come (their text stays in lastMessage).
void answerBoxes(XtPointer, XtIntervalId*) {
  if (yqiErrorMessage && YqErrorMessageOk == -1)
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  else if (yqiInfoMessage && YqErrorMessageOk == -1)
    YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
}

class ChiselDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    root = useTestInstallation(*scratch);
    mkdir((root + "/primitives").c_str(), 0755);
    for (const char* name : {"Sphere", "Cube", "Cone", "Cylinder"})
      for (const char* ending : {".object.iv", ".info"}) {
        std::string file = std::string("primitives/") + name + ending;
        tvtest::writeFile(root + "/" + file, tvtest::readFile(tvtest::stagePath(file)));
      }
    tvtest::writeFile(root + "/primitives/#Cube.object.iv", "");  // an editor's save file
    app = startTarvo();
    XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
  }
  void SetUp() override { YQM_MAIN.projectMgr->deselectAll(); }
  static void press(Widget button) {
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(button, XmNactivateCallback, &call);
  }
  static void type(Widget field, const char* text) {
    XmTextFieldSetString(field, (char*)text);
    press(field);
  }
  static std::string text(Widget field) {
    char* t = XmTextFieldGetString(field);
    std::string result = t;
    XtFree(t);
    return result;
  }
  static std::string undoLabel() {
    YqtUndoData* step = YqtUndo::getData(1, -1);
    return step && step->label ? step->label : "";
  }
  static int scaleValue(Widget scale) {
    int value = 0;
    XtVaGetValues(scale, XmNvalue, &value, nullptr);
    return value;
  }
  static void moveScale(Widget scale, int value) {
    XmScaleSetValue(scale, value);
    XmScaleCallbackStruct call = {XmCR_VALUE_CHANGED, nullptr, value};
    XtCallCallbacks(scale, XmNvalueChangedCallback, &call);
  }
  static std::vector<std::string> items(Widget list) {
    XmStringTable table = nullptr;
    int count = 0;
    XtVaGetValues(list, XmNitems, &table, XmNitemCount, &count, nullptr);
    std::vector<std::string> result;
    for (int i = 0; i < count; i++) {
      char* t = nullptr;
      XmStringGetLtoR(table[i], (char*)XmFONTLIST_DEFAULT_TAG, &t);
      result.push_back(t ? t : "");
      XtFree(t);
    }
    return result;
  }
  static int selectedPosition(Widget list) {
    int* positions = nullptr;
    int count = 0;
    int result = XmListGetSelectedPos(list, &positions, &count) && count ? positions[0] : 0;
    XtFree((char*)positions);
    return result;
  }
  static YqnTarvoKit* selected() { return (YqnTarvoKit*)YQM_MAIN.projectMgr->getSelectedObj(-1); }
  static float complexityOf(YqnTarvoKit* kit) {
    return ((SoComplexity*)kit->getPart("appearance.complexity", TRUE))->value.getValue();
  }
};

TEST_F(ChiselDialogs, PrimitivesWindowListsCreatesAndSetsComplexity) {
  YqcChiselerPrimitives(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcPrimitivesGetDialog(), nullptr);
  EXPECT_EQ(items(yqiPrimitivesList), (std::vector<std::string>{"Cone", "Cube", "Cylinder", "Sphere"}));
  EXPECT_EQ(selectedPosition(yqiPrimitivesList), 2);
  EXPECT_STREQ(YqcPrimitivesCurrentName(), "Cube");

  press(XtNameToWidget(yqiPrimitives, "info"));
  EXPECT_NE(std::string(YqmError::lastMessage()).find("A cube of width"), std::string::npos)
      << YqmError::lastMessage();

  // A double click creates at once.
  XmListSelectPos(yqiPrimitivesList, 4, True);
  XmListCallbackStruct call = {};
  call.reason = XmCR_DEFAULT_ACTION;
  call.item = XmStringCreateLocalized((char*)"Sphere");
  XtCallCallbacks(yqiPrimitivesList, XmNdefaultActionCallback, &call);
  XmStringFree(call.item);
  YqnTarvoKit* sphere = selected();
  ASSERT_NE(sphere, nullptr);
  EXPECT_STREQ(YqnUtil::getName(sphere), "Sphere001");
  EXPECT_EQ(text(yqiPrimitivesObjectName), "Sphere001");

  // 0.37 shows 3, 0.7 shows 7; the scale at 8 is one undo step and the default.
  ((SoComplexity*)sphere->getPart("appearance.complexity", TRUE))->value = 0.37f;
  YqcPrimitivesInitUI();
  EXPECT_EQ(scaleValue(yqiPrimitivesComplexity), 3);
  ((SoComplexity*)sphere->getPart("appearance.complexity", TRUE))->value = 0.7f;
  YqcPrimitivesInitUI();
  EXPECT_EQ(scaleValue(yqiPrimitivesComplexity), 7);
  moveScale(yqiPrimitivesComplexity, 8);
  EXPECT_FLOAT_EQ(complexityOf(sphere), 0.8f);
  EXPECT_EQ(undoLabel(), "Primitive Complexity");
  XmListSelectPos(yqiPrimitivesList, 2, True);
  press(XtNameToWidget(yqiPrimitives, "create"));
  YqnTarvoKit* cube = selected();
  ASSERT_NE(cube, sphere);
  EXPECT_STREQ(YqnUtil::getName(cube), "Cube001");
  EXPECT_FLOAT_EQ(complexityOf(cube), 0.8f);

  type(yqiPrimitivesObjectName, "box");
  EXPECT_STREQ(YqnUtil::getName(cube), "box");

  // Closing leaves the operation following the selection.
  press(XtNameToWidget(yqiPrimitives, "close"));
  EXPECT_EQ(YqcPrimitivesGetDialog(), nullptr);
  YqsPrimitive* op = (YqsPrimitive*)YQM_MAIN.toolMgr->getTool(YqmToolMgr::PRIMITIVE);
  EXPECT_TRUE(op->active);
  YQM_MAIN.projectMgr->selectObj(sphere);
  EXPECT_EQ(op->object, sphere);

  // The window setting reopens it; a missing folder gives an empty list.
  std::string saved = getenv("VADADEVIZ");
  setenv("VADADEVIZ", scratch->file("nowhere").c_str(), 1);
  YQM_MAIN.resourceMgr->setString("Chiseler.primitives", "VISIBLE", 1);
  setenv("VADADEVIZ", saved.c_str(), 1);
  ASSERT_NE(YqcPrimitivesGetDialog(), nullptr);
  EXPECT_TRUE(items(yqiPrimitivesList).empty());
  YqcPrimitivesCancel(nullptr, nullptr, nullptr);
}

TEST_F(ChiselDialogs, LinesWindowHoldsStepsAndRefusesOtherObjects) {
  YqcChiselerLines(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcLinesGetDialog(), nullptr);
  YqsLine* op = (YqsLine*)YQM_MAIN.toolMgr->getTool(YqmToolMgr::LINE);
  ASSERT_TRUE(op->active);
  SoSeparatorKit* line = op->object;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(text(yqiLineName), YqnUtil::getName(line));
  EXPECT_FALSE(XtIsSensitive(yqiLineNameOk));
  EXPECT_EQ(text(yqiLineStepsText), "4");

  type(yqiLineStepsText, "80");
  EXPECT_EQ(text(yqiLineStepsText), "51");
  EXPECT_EQ(scaleValue(yqiLineSteps), 51);
  EXPECT_EQ(op->getSteps(), 51);
  type(yqiLineWidthText, "x");
  EXPECT_EQ(text(yqiLineWidthText), "1") << "a word reads as 0, held to the minimum";
  press(yqiLinePatternDotted);
  EXPECT_EQ(op->getPattern(), 2);

  XmTextFieldSetString(yqiLineName, (char*)"wire");
  EXPECT_TRUE(XtIsSensitive(yqiLineNameOk));
  press(yqiLineNameOk);
  EXPECT_STREQ(YqnUtil::getName(line), "wire");
  EXPECT_FALSE(XtIsSensitive(yqiLineNameOk));
  type(yqiLineStepsText, "4");

  press(XtNameToWidget(yqiLine, "close"));
  EXPECT_EQ(YqcLinesGetDialog(), nullptr);
  EXPECT_FALSE(op->active);

  // A primitive selected: the window shows and closes again.
  YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  cube->setPart("shape", new SoCube);
  YQM_MAIN.projectMgr->addObj(cube, "notALine", nullptr);
  YQM_MAIN.projectMgr->selectObj(cube);
  YqcLineInit();
  EXPECT_EQ(YqcLinesGetDialog(), nullptr);
  EXPECT_FALSE(op->active);
  EXPECT_NE(std::string(YqmError::lastMessage()).find("is not of type \"Lines\""), std::string::npos);

  // The window setting reopens it on the selected Lines object.
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.projectMgr->selectObj(line);
  YQM_MAIN.resourceMgr->setString("Chiseler.lines", "VISIBLE", 1);
  ASSERT_NE(YqcLinesGetDialog(), nullptr);
  EXPECT_EQ(op->object, line);
  YqcLineCancel(nullptr, nullptr, nullptr);
}

}  // namespace
