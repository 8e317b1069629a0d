// The Primitives, Lines, 2D Text and 3D Text windows in the running modeller
// on the test display, driven through the callbacks of their real widgets.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoText3.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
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
#include "YqcProjectWindows.h"
#include "YqcText.h"
#include "YqiMessageBoxes.h"
#include "YqiTitleBar.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsLine.h"
#include "YqsPrimitive.h"
#include "YqsText2d.h"
#include "YqsText3d.h"
#include "WindowClose.h"
#include "YqxViewer.h"
#include <X11/Xutil.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/MotifText.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Checks the four object windows against the operations behind them and the objects in the scene.
// The program starts once for the suite, and the tests share its project, settings and operations;
// SetUp clears just the selection, so a test that alters a shared setting puts it back itself. The
// helpers set a widget and then run its callbacks, as a user's action would, and the tests compare
// the controls, the operation and the scene node. Opening a window with nothing selected makes a
// new object in the text and line windows, while the Primitives window waits for Create.
tvtest::ScratchDir* scratch;
// The test installation's folder, whose primitives the suite replaces with its own copies.
std::string root;
XtAppContext app;

// Error boxes are answered as they come (their text stays in lastMessage).
void answerBoxes(XtPointer, XtIntervalId*) {
  // A box is answered only while YqErrorMessageOk is -1. Error and information boxes need
  // different OK callbacks, so the existing widget decides which is called.
  if (yqiErrorMessage && YqErrorMessageOk == -1)
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  else if (yqiInfoMessage && YqErrorMessageOk == -1)
    YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  // Xt timeouts fire once, so the timer is armed again on each run.
  XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
}

class ChiselDialogs : public ::testing::Test {
 protected:
  // The display, the installation and its primitives have to be ready before startTarvo, and the
  // timer needs the context it returns. The display object is static so that it lasts beyond this
  // function.
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    root = useTestInstallation(*scratch);
    // A folder of its own in place of the link to the staged one, which the
    // copies below would otherwise empty.
    unlink((root + "/primitives").c_str());
    mkdir((root + "/primitives").c_str(), 0755);
    for (const char* name : {"Sphere", "Cube", "Cone", "Cylinder"})
      for (const char* ending : {".object.iv", ".info"}) {
        // Four shapes with two files each, the object and its information text, make eight copies.
        std::string file = std::string("primitives/") + name + ending;
        tvtest::writeFile(root + "/" + file, tvtest::readFile(tvtest::stagePath(file)));
      }
    tvtest::writeFile(root + "/primitives/#Cube.object.iv", "");  // an editor's save file
    app = startTarvo();
    XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
  }
  // The windows take up a selected object when they open, so each test begins with nothing
  // selected.
  void SetUp() override { YQM_MAIN.projectMgr->deselectAll(); }
  // Runs the activate callbacks directly, without a pointer event. In a text field the same
  // callbacks stand for the Enter key, which type() relies on.
  static void press(Widget button) {
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(button, XmNactivateCallback, &call);
  }
  // Setting the string alone does not run the activate callbacks, so the field is pressed
  // afterwards.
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
  // A missing step or label reads as an empty string, so a test comparing labels fails instead of
  // crashing.
  static std::string undoLabel() {
    YqtUndoData* step = YqtUndo::getData(1, -1);
    return step && step->label ? step->label : "";
  }
  static std::string multiLine(Widget textWidget) {
    char* t = XmTextGetString(textWidget);
    std::string result = t ? t : "";
    XtFree(t);
    return result;
  }
  static int scaleValue(Widget scale) {
    int value = 0;
    XtVaGetValues(scale, XmNvalue, &value, nullptr);
    return value;
  }
  // XmScaleSetValue does not notify, so the callbacks are run by hand with the value in the call
  // data, as when the user lets go of the slider.
  static void moveScale(Widget scale, int value) {
    XmScaleSetValue(scale, value);
    XmScaleCallbackStruct call = {XmCR_VALUE_CHANGED, nullptr, value};
    XtCallCallbacks(scale, XmNvalueChangedCallback, &call);
  }
  static std::vector<std::string> items(Widget list) { return tvtest::listItems(list); }
  // Motif counts list positions from 1, which leaves 0 free to mean that nothing is selected. The
  // position array is allocated by Motif and freed here; freeing a null pointer with XtFree is
  // harmless.
  static int selectedPosition(Widget list) {
    int* positions = nullptr;
    int count = 0;
    int result = XmListGetSelectedPos(list, &positions, &count) && count ? positions[0] : 0;
    XtFree((char*)positions);
    return result;
  }
  static YqnTarvoKit* selected() { return (YqnTarvoKit*)YQM_MAIN.projectMgr->getSelectedObj(-1); }
  // TRUE makes the kit create the part if it is missing, so the read works on an object that never
  // had a complexity set.
  static float complexityOf(YqnTarvoKit* kit) {
    return ((SoComplexity*)kit->getPart("appearance.complexity", TRUE))->value.getValue();
  }
};

TEST_F(ChiselDialogs, PrimitivesWindowListsCreatesAndSetsComplexity) {
  YqcChiselerPrimitives(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcPrimitivesGetDialog(), nullptr);
  // The names come sorted and without their endings, and the file beginning with # is left out.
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
  // YqcPrimitivesInitUI reads the object's complexity back into the slider, in tenths rounded
  // down: 0.37 becomes 3.7 and then 3. As a float, 0.7 lies slightly below seven tenths, so this
  // also guards against the result slipping to 6.
  YqcPrimitivesInitUI();
  EXPECT_EQ(scaleValue(yqiPrimitivesComplexity), 3);
  ((SoComplexity*)sphere->getPart("appearance.complexity", TRUE))->value = 0.7f;
  YqcPrimitivesInitUI();
  EXPECT_EQ(scaleValue(yqiPrimitivesComplexity), 7);
  moveScale(yqiPrimitivesComplexity, 8);
  // Slider position 8 sets 0.8, and the cube created below starts with the same value although the
  // slider is not touched again.
  EXPECT_FLOAT_EQ(complexityOf(sphere), 0.8f);
  EXPECT_EQ(undoLabel(), "Primitive Complexity");
  XmListSelectPos(yqiPrimitivesList, 2, True);
  press(XtNameToWidget(yqiPrimitives, "create"));
  YqnTarvoKit* cube = selected();
  ASSERT_NE(cube, sphere);
  EXPECT_STREQ(YqnUtil::getName(cube), "Cube001");
  EXPECT_FLOAT_EQ(complexityOf(cube), 0.8f);

  // With Enter, the typed name goes to the selected object at once.
  type(yqiPrimitivesObjectName, "box");
  EXPECT_STREQ(YqnUtil::getName(cube), "box");
  // A name typed before Create (without Enter) names the new primitive.
  XmTextFieldSetString(yqiPrimitivesObjectName, (char*)"crate");
  // Here the name is still pending when Create is pressed: it must go to the new object and leave
  // the cube called box.
  press(XtNameToWidget(yqiPrimitives, "create"));
  YqnTarvoKit* crate = selected();
  ASSERT_NE(crate, cube);
  EXPECT_STREQ(YqnUtil::getName(crate), "crate");
  EXPECT_STREQ(YqnUtil::getName(cube), "box");
  const std::deque<std::string>& info = YQM_MAIN.info->getHistory();
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(info.back(), " Selected \"Primitive\" object: crate\n") << "the information line names it as it is called";
  EXPECT_EQ(text(yqiPrimitivesObjectName), "crate");

  // Closing leaves the operation following the selection.
  press(XtNameToWidget(yqiPrimitives, "close"));
  // The dialog is gone but the operation stays active, so a later selection still becomes its
  // object. The Lines window differs: closing it makes its operation inactive.
  EXPECT_EQ(YqcPrimitivesGetDialog(), nullptr);
  YqsPrimitive* op = YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE);
  EXPECT_TRUE(op->active);
  YQM_MAIN.projectMgr->selectObj(sphere);
  EXPECT_EQ(op->object, sphere);

  // The window setting reopens it; a missing folder gives an empty list.
  std::string saved = getenv("VADADEVIZ");
  // The installation folder is looked up through this variable when the window opens. The old
  // value was copied first, since setenv may invalidate the pointer getenv returned, and it is
  // restored right after the window has opened.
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
  YqsLine* op = YqmToolMgr::toolOf<YqsLine>(YqmToolMgr::LINE);
  ASSERT_TRUE(op->active);
  // Nothing was selected, so opening the window has made a line object of its own.
  SoSeparatorKit* line = op->object;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(text(yqiLineName), YqnUtil::getName(line));
  // The OK button is grey while the field holds the object's own name. Typing another name enables
  // it, and applying that name greys it again.
  EXPECT_FALSE(XtIsSensitive(yqiLineNameOk));
  EXPECT_EQ(text(yqiLineStepsText), "4");

  // 80 is above the limit, so the field, the slider and the operation must all end at 51.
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
  // Puts back the 4 steps the window opened with.
  type(yqiLineStepsText, "4");

  press(XtNameToWidget(yqiLine, "close"));
  EXPECT_EQ(YqcLinesGetDialog(), nullptr);
  EXPECT_FALSE(op->active);

  // A primitive selected: the window shows and closes again.
  YqnTarvoKit* cube = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  // A cube of the primitive kind, which the line operation must refuse to take up.
  cube->setPart("shape", new SoCube);
  YQM_MAIN.projectMgr->addObj(cube, "notALine", nullptr);
  YQM_MAIN.projectMgr->selectObj(cube);
  YqcLineInit();
  EXPECT_EQ(YqcLinesGetDialog(), nullptr);
  EXPECT_FALSE(op->active);
  // The timer has already answered the error box, but its text can still be read.
  EXPECT_NE(std::string(YqmError::lastMessage()).find("is not of type \"Lines\""), std::string::npos);

  // The window setting reopens it on the selected Lines object.
  YQM_MAIN.projectMgr->deselectAll();
  // With the line selected again, the reopened window has to edit this object and not make
  // another.
  YQM_MAIN.projectMgr->selectObj(line);
  YQM_MAIN.resourceMgr->setString("Chiseler.lines", "VISIBLE", 1);
  ASSERT_NE(YqcLinesGetDialog(), nullptr);
  EXPECT_EQ(op->object, line);
  YqcLineCancel(nullptr, nullptr, nullptr);
}

std::vector<std::string> linesOf(const SoMFString& field) {
  std::vector<std::string> lines;
  for (int i = 0; i < field.getNum(); i++) lines.push_back(field[i].getString());
  return lines;
}

// The font part is created if the kit has none, in which case the name is the node's default.
std::string fontNameOf(SoSeparatorKit* kit) {
  return ((SoFont*)kit->getPart("appearance.font", TRUE))->name.getValue().getString();
}

TEST_F(ChiselDialogs, TwoDTextWindowAppliesOnUpdateAndIgnoresZeroes) {
  // A folder that does not exist makes the window fall back on the names of the font map.
  YQM_MAIN.resourceMgr->setString("Text.fontDir", scratch->file("no fonts here").c_str(), 0);
  Yqc2DText(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcText2dGetDialog(), nullptr);
  YqsText2d* op = YqmToolMgr::toolOf<YqsText2d>(YqmToolMgr::TEXT2D);
  SoSeparatorKit* kit = op->object;
  ASSERT_NE(kit, nullptr);
  std::vector<std::string> fonts = items(yqiText2dFontList);
  ASSERT_EQ(fonts.size(), 16u) << "the font map's names without a fonts folder";
  EXPECT_EQ(fonts[0], "Utopia-Regular");
  // Positions start at 1 while the vector starts at 0, so position 5 is fonts[4].
  EXPECT_EQ(selectedPosition(yqiText2dFontList), 5) << "Helvetica, the operation's font";
  EXPECT_EQ(text(yqiText2dFontSize), "16.0");

  XmTextSetString(yqiText2dText, (char*)"Hello \"you\"");
  EXPECT_EQ(op->getTextNode()->string.getNum(), 0) << "without Automatic the object waits";
  press(yqi2dTextUpdate);
  // Double quotes are replaced by blanks. Hello "you" therefore ends in a blank, with two blanks
  // between the words.
  EXPECT_EQ(linesOf(op->getTextNode()->string), std::vector<std::string>{"Hello  you "});
  XmToggleButtonSetState(yqiText2dDynamicUpdate, True, True);
  XmTextSetString(yqiText2dText, (char*)"live");
  EXPECT_EQ(linesOf(op->getTextNode()->string), std::vector<std::string>{"live"});
  XmToggleButtonSetState(yqiText2dDynamicUpdate, False, True);

  // 0.5 leaves the spacing at 1, 2 is taken as typed, and 12 is brought down to 10 in the field.
  type(yqiText2dLineSpacing, "0.5");
  EXPECT_FLOAT_EQ(op->getTextNode()->spacing.getValue(), 1.0f);
  type(yqiText2dLineSpacing, "2");
  EXPECT_FLOAT_EQ(op->getTextNode()->spacing.getValue(), 2.0f);
  type(yqiText2dLineSpacing, "12");
  EXPECT_EQ(text(yqiText2dLineSpacing), "10");
  // A size of 0 is not applied, and the font keeps its 16.
  type(yqiText2dFontSize, "0");
  EXPECT_FLOAT_EQ(((SoFont*)kit->getPart("appearance.font", TRUE))->size.getValue(), 16.0f);
  press(yqiText2dJustifyRight);
  EXPECT_EQ(op->getTextNode()->justification.getValue(), SoText2::RIGHT);
  XmListSelectPos(yqiText2dFontList, 13, True);
  EXPECT_EQ(fontNameOf(kit), "Courier");

  // A fonts folder lists its entries in byte order, "#" names skipped.
  std::string folder = scratch->file("fonts");
  mkdir(folder.c_str(), 0755);
  for (const char* name : {"Zeta", "Alpha", "#notes", "Mid"}) tvtest::writeFile(folder + "/" + name, "");
  YQM_MAIN.resourceMgr->setString("Text.fontDir", folder.c_str(), 0);
  // New fills the font list again, which is how the changed folder setting reaches the open
  // window.
  press(XtNameToWidget(yqiText2d, "yqi2dTextNew"));
  EXPECT_EQ(items(yqiText2dFontList), (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
  EXPECT_NE(op->object, kit);
  EXPECT_EQ(multiLine(yqiText2dText), "live") << "a new object takes the last text";

  // Closing with an empty text drops the new object.
  XmTextSetString(yqiText2dText, (char*)"");
  SoSeparatorKit* fresh = op->object;
  // The test holds a reference of its own, because closing takes the object out of the scene and
  // could otherwise delete it before findChild is asked about it.
  fresh->ref();
  press(XtNameToWidget(yqiText2d, "yqi2dTextCancel"));
  EXPECT_EQ(YqcText2dGetDialog(), nullptr);
  EXPECT_EQ(YQM_MAIN.projectMgr->getSelection()->findChild(fresh), -1);
  fresh->unref();
  // The setting is shared by the suite, so it goes back to its default for later tests.
  YQM_MAIN.resourceMgr->resetValue("Text.fontDir");
}

// The pixels of the 3D Text window's profile view that show the view's
// black background, as drawn now: none while the view is not drawn.
int profilePixels(YqsText3d* op) {
  // The result is -1 when there is no viewer, when its area is not realized, or when no image
  // could be read. A real count starts at 0, so a check for more than 0 fails in each of these
  // cases.
  SoXtViewer* viewer = op->getProfileViewer() ? op->getProfileViewer()->getToolkitViewer() : nullptr;
  if (!viewer) return -1;
  // What the screen shows where the view is, as its own events drew it
  // (the view's own window may hold pixels that never reached the screen).
  Widget area = viewer->getNormalWidget();
  if (!XtIsRealized(area)) return -1;
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  Display* d = XtDisplay(area);
  int x = 0, y = 0;
  Window child;
  // The image is read from the root window, so the area's corner is first turned into root
  // coordinates. The area must lie wholly on the screen, because XGetImage reports an X error for
  // a rectangle that reaches outside the root window.
  XTranslateCoordinates(d, XtWindow(area), DefaultRootWindow(d), 0, 0, &x, &y, &child);
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return -1;
  // Just the lower 24 bits of a pixel are compared, so an unused top byte cannot make black look
  // like another colour.
  int background = 0;
  for (int row = 0; row < h; row++)
    for (int column = 0; column < w; column++)
      if (!(XGetPixel(image, column, row) & 0xffffff)) background++;
  XDestroyImage(image);
  return background;
}

// Closed by the window manager (the empty text is dropped) and opened
// again, the window draws the new text's profile.
TEST_F(ChiselDialogs, ThreeDTextProfileShowsEachTimeTheWindowOpens) {
  Yqc3DText(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 300);
  YqsText3d* op = YqmToolMgr::toolOf<YqsText3d>(YqmToolMgr::TEXT3D);
  ASSERT_NE(op->getProfileViewer(), nullptr);
  // The first opening provides the number the second is measured against.
  int first = profilePixels(op);
  EXPECT_GT(first, 0);
  ASSERT_TRUE(closeWindowTitled("Text3d", 10));
  tvtest::processEvents(app, 300);
  Yqc3DText(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 300);
  int second = profilePixels(op);
  // Half of the first count leaves room for a somewhat different drawing, while a view that is not
  // drawn, giving -1 or 0, still fails.
  EXPECT_GT(second, first / 2) << "the profile view is blank the second time";
  YqcChiselCancelText3d(nullptr, nullptr, nullptr);
}

TEST_F(ChiselDialogs, ThreeDTextWindowChoosesFontsByFamilyAndShowsItsProfile) {
  YQM_MAIN.resourceMgr->setString("Text.fontDir", scratch->file("no fonts here").c_str(), 0);
  Yqc3DText(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 300);
  ASSERT_NE(YqcText3dGetDialog(), nullptr);
  YqsText3d* op = YqmToolMgr::toolOf<YqsText3d>(YqmToolMgr::TEXT3D);
  SoSeparatorKit* kit = op->object;
  ASSERT_NE(kit, nullptr);
  ASSERT_NE(op->getProfileViewer(), nullptr);
  // The name list and the family toggles take turns: one frame is managed while the other is not.
  EXPECT_TRUE(XtIsManaged(yqiText3dNameFrame));
  EXPECT_FALSE(XtIsManaged(yqiText3dFamilyFrame));
  EXPECT_TRUE(XmToggleButtonGetState(yqi3dTextFront));
  EXPECT_FALSE(XmToggleButtonGetState(yqi3dTextBack));
  EXPECT_EQ(text(yqiText3dFontSize), "1.0");

  // Position 8 of the font map is Helvetica-BoldOblique. The family toggles checked next are
  // derived from that name: Sans Serif from Helvetica, Bold and Italic from its ending.
  XmListSelectPos(yqiText3dFontList, 8, True);
  EXPECT_EQ(fontNameOf(kit), "Helvetica-BoldOblique");
  XmToggleButtonSetState(yqiText3dTypeFamily, True, True);
  EXPECT_FALSE(XtIsManaged(yqiText3dNameFrame));
  EXPECT_TRUE(XtIsManaged(yqiText3dFamilyFrame));
  EXPECT_TRUE(XmToggleButtonGetState(yqiText3dSans));
  EXPECT_FALSE(XmToggleButtonGetState(yqi3dTextSerif));
  EXPECT_TRUE(XmToggleButtonGetState(yqi3dTextBold));
  EXPECT_TRUE(XmToggleButtonGetState(yqi3dTextItalic));
  // The font name is put together again from the toggles. Without Bold it is Helvetica-Oblique,
  // and changing the family to Typewriter keeps the slant and gives Courier-Oblique.
  XmToggleButtonSetState(yqi3dTextBold, False, True);
  EXPECT_EQ(fontNameOf(kit), "Helvetica-Oblique");
  XmToggleButtonSetState(yqiText3dTypewriter, True, True);
  EXPECT_EQ(fontNameOf(kit), "Courier-Oblique");
  XmToggleButtonSetState(yqiText3dTypeName, True, True);
  EXPECT_TRUE(XtIsManaged(yqiText3dNameFrame));
  // Going back to the name list selects the font the toggles arrived at.
  EXPECT_EQ(selectedPosition(yqiText3dFontList), 15);

  XmToggleButtonSetState(yqi3dTextBack, True, True);
  // Front was on from the start, so switching Back on must add its bit and leave the front bit
  // set.
  EXPECT_EQ(((SoText3*)kit->getPart("shape", FALSE))->parts.getValue(), SoText3::FRONT | SoText3::BACK);
  moveScale(yqiText3dComplexity, 7);
  EXPECT_FLOAT_EQ(op->getComplexity(), 0.7f);
  // Set on the operation itself, since the slider moves in tenths and could not produce 0.55.
  op->setComplexity(0.55f);
  XmTextSetString(yqiText3dText, (char*)"Tarvo");
  press(yqiText3dUpdate);
  EXPECT_EQ(linesOf(((SoText3*)kit->getPart("shape", FALSE))->string), std::vector<std::string>{"Tarvo"});

  // The same object again: 0.55 shows 5.
  press(XtNameToWidget(yqiText3d, "yqiText3dCancel"));
  EXPECT_EQ(YqcText3dGetDialog(), nullptr);
  EXPECT_FALSE(op->active);
  YQM_MAIN.projectMgr->deselectAll();
  // Selecting the object before opening makes the window edit it again instead of making a new
  // one.
  YQM_MAIN.projectMgr->selectObj(kit);
  Yqc3DText(nullptr, nullptr, nullptr);
  EXPECT_EQ(op->object, kit);
  EXPECT_EQ(scaleValue(yqiText3dComplexity), 5);
  EXPECT_TRUE(XmToggleButtonGetState(yqi3dTextBack));
  // Text read back from an object gets a line end after each line, so the single line now ends in
  // one.
  EXPECT_EQ(multiLine(yqiText3dText), "Tarvo\n");
  YqcChiselCancelText3d(nullptr, nullptr, nullptr);
  YQM_MAIN.resourceMgr->resetValue("Text.fontDir");
}

std::string labelOf(Widget w) { return tvtest::labelText(w); }

// Edit Object opens the window of the selected object's kind and hands its
// operation the object; nothing selected opens nothing.
TEST_F(ChiselDialogs, EditObjectOpensTheWindowOfTheObjectsKind) {
  // SetUp has cleared the selection, so there is nothing to edit and the call returns 0.
  EXPECT_EQ(YqcEditObject(), 0);
  EXPECT_EQ(YqcPrimitivesGetDialog(), nullptr);
  YqcChiselerPrimitives(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  press(XtNameToWidget(yqiPrimitives, "create"));
  YqnTarvoKit* cube = selected();
  ASSERT_NE(cube, nullptr);
  YqcPrimitivesCancel(nullptr, nullptr, nullptr);
  ASSERT_EQ(YqcPrimitivesGetDialog(), nullptr);
  YQM_MAIN.projectMgr->deselectAll();
  // The object is selected afresh after the window has closed, so that YqcEditObject alone must
  // bring the window back.
  YQM_MAIN.projectMgr->selectObj(cube);
  EXPECT_EQ(YqcEditObject(), 1);
  EXPECT_NE(YqcPrimitivesGetDialog(), nullptr);
  YqsPrimitive* op = YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE);
  EXPECT_EQ(op->object, cube);
  YqcPrimitivesCancel(nullptr, nullptr, nullptr);
}

TEST_F(ChiselDialogs, MenuItemsAndIconsOpenTheWindowsWhoseControlsAreWired) {
  // One row per window: its menu item and icon, the function that returns the dialog or null, and
  // the callback that closes it.
  struct Opener {
    Widget item, icon;
    Widget (*query)();
    XtCallbackProc close;
  } openers[] = {
      {yqiTitlePrimitives, yqiIconPrimitives, YqcPrimitivesGetDialog, YqcPrimitivesCancel},
      {yqiTitleLines, yqiIconLine, YqcLinesGetDialog, YqcLineCancel},
      {yqiTitleText2D, yqiIconText2D, YqcText2dGetDialog, YqcChiselCancelText2d},
      {yqiTitleText3D, yqiIconText3D, YqcText3dGetDialog, YqcChiselCancelText3d},
  };
  for (const Opener& o : openers)
    for (Widget w : {o.item, o.icon}) {
      // Four windows with two openers each give eight rounds. The trace adds the widget's name to
      // a failure, which the line number alone would not tell.
      ASSERT_NE(w, nullptr);
      SCOPED_TRACE(XtName(w));
      YQM_MAIN.projectMgr->deselectAll();  // closing selected the object edited
      press(w);
      tvtest::processEvents(app, 50);
      EXPECT_NE(o.query(), nullptr);
      o.close(nullptr, nullptr, nullptr);
      EXPECT_EQ(o.query(), nullptr);
    }
  // The window settings reopen them at start.
  const char* settings[] = {"Chiseler.primitives", "Chiseler.lines", "Chiseler.text2d", "Chiseler.text3d"};
  // The settings are listed in the same order as the openers, so index i belongs to the same
  // window in both arrays.
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(settings[i]);
    YQM_MAIN.projectMgr->deselectAll();
    YQM_MAIN.resourceMgr->setString(settings[i], "VISIBLE", 1);
    EXPECT_NE(openers[i].query(), nullptr);
    openers[i].close(nullptr, nullptr, nullptr);
  }

  // Labels as the layouts give them, blanks kept, each with its callback.
  struct Control {
    // A null reason marks a plain label, whose text is checked but which needs no callback.
    Widget w;
    const char* label;
    const char* reason;
  } controls[] = {
      {yqi3dTextFront, "Front   ", XmNvalueChangedCallback}, {yqi3dTextSide, "Side  ", XmNvalueChangedCallback},
      {yqi3dTextBack, "Back ", XmNvalueChangedCallback},      {yqiText3dTypeName, "Name", XmNvalueChangedCallback},
      {yqiText3dTypeFamily, "Family", XmNvalueChangedCallback}, {yqi3dTextSerif, "Serif", XmNvalueChangedCallback},
      {yqiText3dSans, "Sans Serif", XmNvalueChangedCallback}, {yqiText3dTypewriter, "Typewriter", XmNvalueChangedCallback},
      {yqi3dTextBold, "Bold", XmNvalueChangedCallback},       {yqi3dTextItalic, "Italic", XmNvalueChangedCallback},
      {yqiText3dUpdate, "Update", XmNactivateCallback},       {yqiText3dDynamicUpdate, "Automatic", XmNvalueChangedCallback},
      {yqiText3dJustifyLeft, "Left", XmNactivateCallback},    {yqiText3dJustifyCenter, "Center", XmNactivateCallback},
      {yqiText3dJustifyRight, "Right", XmNactivateCallback},  {yqiText3dFontNameLabel, "Font name", nullptr},
      {yqi2dTextUpdate, "Update", XmNactivateCallback},       {yqiText2dDynamicUpdate, "Automatic", XmNvalueChangedCallback},
      {yqiText2dJustifyCenter, "Center", XmNactivateCallback},
      {XtNameToWidget(yqiPrimitives, "create"), "Create", XmNactivateCallback},
      {XtNameToWidget(yqiPrimitives, "info"), "Info", XmNactivateCallback},
      {XtNameToWidget(yqiPrimitives, "close"), "Close", XmNactivateCallback},
      {yqiLineJoinEnds, "Join Ends", XmNvalueChangedCallback}, {yqiLineMarkers, "Markers", XmNvalueChangedCallback},
      {yqiLineFiner, "Finer", XmNactivateCallback},           {yqiLineDeleteRegion, "Delete", XmNactivateCallback},
      {yqiLinePatternDashDotted, "Dash-Dotted", XmNactivateCallback},
  };
  for (const Control& c : controls) {
    // The windows were closed above, yet their widgets are read here. Closing must therefore leave
    // the widgets in existence.
    ASSERT_NE(c.w, nullptr) << c.label;
    EXPECT_EQ(labelOf(c.w), c.label);
    // XtHasCallbacks also reports a missing or an empty list, so the result is compared with
    // XtCallbackHasSome and not merely tested for being nonzero.
    if (c.reason) EXPECT_EQ(XtHasCallbacks(c.w, c.reason), XtCallbackHasSome) << c.label;
  }
  for (Widget w : {yqiPrimitivesList, yqiText2dFontList, yqiText3dFontList})
    EXPECT_EQ(XtHasCallbacks(w, XmNbrowseSelectionCallback), XtCallbackHasSome) << XtName(w);
  for (Widget w : {yqiPrimitivesComplexity, yqiText3dComplexity, yqiLineSteps, yqiLineWidth})
    EXPECT_EQ(XtHasCallbacks(w, XmNvalueChangedCallback), XtCallbackHasSome) << XtName(w);
}

}  // namespace
