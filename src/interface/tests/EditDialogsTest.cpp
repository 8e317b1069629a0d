// The editing windows in the running modeller on the test display, driven
// through the callbacks of their real widgets: Display Style, Transform with
// its thumb wheels, Grid Options and Complexity.
#include <gtest/gtest.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTransform.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcDisplayStyle.h"
#include "YqcGrid.h"
#include "YqcPlaneDialogs.h"
#include "YqcStatistics.h"
#include "YqcTransform.h"
#include "YqiTitleBar.h"
#include "YqlDisplayStyle.h"
#include "YqlShading.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqsMirror.h"
#include "YqsSlice.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqxGrid.h"
#include "sgwidgets/SgThumbWheel.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Starts the whole modeller once on a private display and drives its editing windows by running
// the callbacks of their widgets. The tests follow one pattern: add an object, select it, open a
// window, change a widget, then compare the scene node, the widgets and the undo list. Events are
// processed in between, because windows and fields catch up with the scene through the event loop.
// The modeller, its objects and its static settings are shared by the suite, so tests use their
// own object names and put back settings that would affect others.
tvtest::ScratchDir* scratch;
XtAppContext app;

class EditDialogs : public ::testing::Test {
 protected:
  // The display has to exist and the test installation has to be in place before the modeller
  // starts, since startTarvo brings up the real application.
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    useTestInstallation(*scratch);
    app = startTarvo();
  }
  // Clears the selection but not the scene: objects added by earlier tests are still there.
  void SetUp() override { YQM_MAIN.projectMgr->deselectAll(); }
  static YqnTarvoKit* add(const char* name, int type) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(type);
    // Only a primitive receives a cube here. Other types are added without a shape, enough for
    // tests that look at style or shading alone.
    if (type == YqnTarvoKit::PRIMITIVE) kit->setPart("shape", new SoCube);
    YQM_MAIN.projectMgr->addObj(kit, name, nullptr);
    return kit;
  }
  // A unit cube about the origin as a Faces object.
  static YqnTarvoKit* addCube(const char* name) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
    SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
    points.setNum(8);
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Point 5, binary 101,
    // is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; i++) points.set1Value(i, i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    // Twelve triangles, two per side, each as three point numbers and a closing -1, which makes 48
    // entries. They wind counter-clockwise seen from outside: 0, 2, 1 on the side z = -0.5 has its
    // normal along -z. Keep that order when editing the table.
    static const int32_t faces[48] = {0, 2, 1, -1, 1, 2, 3, -1, 4, 5, 6, -1, 5, 7, 6, -1, 0, 1, 4, -1, 1, 5, 4, -1,
                                      2, 6, 3, -1, 3, 6, 7, -1, 0, 4, 2, -1, 2, 4, 6, -1, 1, 3, 5, -1, 3, 7, 5, -1};
    SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
    shape->coordIndex.setValues(0, 48, faces);
    kit->setPart("shape", shape);
    YQM_MAIN.projectMgr->addObj(kit, name, nullptr);
    return kit;
  }
  // The extent of the used points along x.
  static void extentX(SoSeparatorKit* kit, float& low, float& high) {
    const SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
    const SoMFInt32& index = ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
    // Reversed start values let the first point set both ends. A shape without triangles leaves
    // them as they are, with low above high.
    low = 1e9f, high = -1e9f;
    for (int i = 0; i < index.getNum(); i++)
      if (index[i] >= 0) low = std::min(low, points[index[i]][0]), high = std::max(high, points[index[i]][0]);
  }
  // Runs the activate callbacks directly. Xt does not check sensitivity here, so a greyed button
  // would react too; tests that care check XtIsSensitive themselves.
  static void press(Widget button) {
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(button, XmNactivateCallback, &call);
  }
  static void select(YqnTarvoKit* kit) {
    YQM_MAIN.projectMgr->deselectAll();
    YQM_MAIN.projectMgr->selectObj(kit);
  }
  // Chooses a toggle of a radio box as a click does.
  static void click(Widget toggle) {
    // The last argument asks for the value-changed callbacks, which Motif otherwise skips when a
    // toggle is set from code.
    XmToggleButtonSetState(toggle, True, True);
    tvtest::processEvents(app, 20);
  }
  // Setting the string alone does not enter it; the activate callback stands for the Enter key.
  static void type(Widget field, const char* text) {
    XmTextFieldSetString(field, (char*)text);
    XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(field, XmNactivateCallback, &call);
  }
  static std::string text(Widget field) {
    // The returned text is an allocated copy that the caller has to free, hence the detour through
    // a std::string.
    char* t = XmTextFieldGetString(field);
    std::string result = t;
    XtFree(t);
    return result;
  }
  static int drawStyleOf(YqnTarvoKit* k) {
    return ((SoDrawStyle*)k->getPart("appearance.drawStyle", TRUE))->style.getValue();
  }
  // Gives the label of the latest undo step. Both a missing step and a step without a label become
  // an empty string, as a std::string cannot be built from null.
  static std::string undoLabel() {
    YqtUndoData* step = YqtUndo::getData(1, -1);
    return step && step->label ? step->label : "";
  }
};

TEST_F(EditDialogs, DisplayStyleRestylesTheSelectionAndKeepsDefaults) {
  YqnTarvoKit* cube = add("cube", YqnTarvoKit::PRIMITIVE);
  select(cube);
  YqcWardrobeDisplayStyle(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcDisplayStyleGetDialog(), nullptr);
  click(yqiDisplayDrawWireframe);
  EXPECT_EQ(drawStyleOf(cube), SoDrawStyle::LINES);
  EXPECT_TRUE(XtIsSensitive(yqiDisplayLineWidth));
  EXPECT_FALSE(XtIsSensitive(yqiShadingSmooth)) << "a primitive takes no shading";
  click(yqiDisplayDrawBoundingBox);
  // Selecting the object again makes the window read the style back from it, so the toggles are
  // shown to reflect the object and not just the last click.
  select(cube);
  EXPECT_TRUE(XmToggleButtonGetState(yqiDisplayDrawBoundingBox));
  EXPECT_FALSE(XmToggleButtonGetState(yqiDisplayDrawWireframe));
  click(yqiDisplayDrawWireframe);

  // In help mode a click shows the topic and changes nothing.
  YQM_MAIN.help->setHelpMode(1);
  // The object was left in wireframe just before, so a points style here would show that the click
  // got through.
  click(yqiDisplayDrawPoints);
  YQM_MAIN.help->setHelpMode(0);
  EXPECT_EQ(YQM_MAIN.help->lastTopic(), "DisplayStyle");
  EXPECT_EQ(drawStyleOf(cube), SoDrawStyle::LINES);

  // "Use as Default": the next new object is drawn as lines.
  click(yqiDisplayDrawWireframe);
  // The button has no global variable, so it is looked up by name among the siblings of the line
  // width widget.
  XtCallCallbacks(XtNameToWidget(XtParent(yqiDisplayLineWidth), "UseasDefault"),
                  XmNactivateCallback, nullptr);
  EXPECT_EQ(drawStyleOf(add("next", YqnTarvoKit::FACES)), SoDrawStyle::LINES);
  // The default style is static and would make objects of later tests appear as lines.
  YqlDisplayStyle::_defaultStyle = 0;

  // A Faces object takes a typed crease angle and shows it again.
  YqnTarvoKit* faces = add("faces", YqnTarvoKit::FACES);
  select(faces);
  EXPECT_TRUE(XtIsSensitive(yqiShadingAngleText));
  // The angle is typed in degrees but kept in radians: 45 is stored as about 0.785.
  type(yqiShadingAngleText, "45");
  EXPECT_NEAR(((SoShapeHints*)faces->getPart("shapeHints", FALSE))->creaseAngle.getValue(),
              45 * M_PI / 180, 1e-5);
  // Going to another object and back forces the field to be filled from the stored angle instead
  // of keeping the typed text.
  select(cube);
  select(faces);
  EXPECT_EQ(text(yqiShadingAngleText), "45");
  // Angles above 180 are held at 180, and that value is also what the bad text after it falls back
  // to.
  type(yqiShadingAngleText, "200");
  EXPECT_EQ(text(yqiShadingAngleText), "180");
  type(yqiShadingAngleText, "abc");
  EXPECT_EQ(text(yqiShadingAngleText), "180") << "text that is not a number keeps the angle";
  click(yqiShadingInside);
  select(cube);
  select(faces);
  EXPECT_TRUE(XmToggleButtonGetState(yqiShadingInside));

  YqcDisplayStyleDismiss(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcDisplayStyleGetDialog(), nullptr);
  // Closing the window must also switch its tool off, not merely remove the widgets.
  EXPECT_FALSE(YQM_MAIN.toolMgr->getTool(YqmToolMgr::SHADING)->active);
}

TEST_F(EditDialogs, TransformTakesTypedValuesAndWheelTurns) {
  YqnTarvoKit* box = add("box", YqnTarvoKit::PRIMITIVE);
  select(box);
  YqcTransform(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 100);
  ASSERT_NE(YqcTransformGetDialog(), nullptr);
  ASSERT_NE(YqcTransformWheel(0), nullptr);
  YqmTransform* tool = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
  SoTransform* xform = tool->getXform();
  ASSERT_NE(xform, nullptr);

  click(yqiTransformScale);
  EXPECT_TRUE(XtIsSensitive(yqiTransformUniform));
  XmToggleButtonSetState(yqiTransformUniform, True, True);
  // Changes the node behind the window's back; the field shows it after events have been
  // processed.
  xform->scaleFactor.setValue(1, 2, 4);
  tvtest::processEvents(app, 50);
  EXPECT_EQ(text(yqiTransformTextY), "2.000000") << "the window follows the transform";
  // With Uniform on, the ratio of new to old x is applied to the other axes: x goes from 1 to 2,
  // so (1, 2, 4) becomes (2, 4, 8).
  type(yqiTransformTextX, "2");
  EXPECT_EQ(xform->scaleFactor.getValue(), SbVec3f(2, 4, 8));
  // Text that is no number leaves the transform alone, and the field returns to the value in
  // force.
  type(yqiTransformTextX, "two");
  EXPECT_EQ(xform->scaleFactor.getValue(), SbVec3f(2, 4, 8));
  EXPECT_EQ(text(yqiTransformTextX), "2.000000");

  click(yqiTransformTranslate);
  EXPECT_FALSE(XtIsSensitive(yqiTransformUniform));
  // A turn of 0.1 moves the object by 0.15.
  YqcTransformWheel(0)->turnBy(0.1f);
  EXPECT_NEAR(xform->translation.getValue()[0], 0.15f, 1e-6);
  // The wheel has now turned 0.2 in all, worth 0.30. Applying that total on top of the earlier
  // 0.15 would give 0.45 instead.
  YqcTransformWheel(0)->turnBy(0.1f);
  EXPECT_NEAR(xform->translation.getValue()[0], 0.30f, 1e-6) << "only the change is applied";
  EXPECT_EQ(undoLabel(), "Transform Object");
  // Each turn is its own undo step, so one Undo goes back from 0.30 to 0.15 and not to the start.
  YqcUndo(yqiEditUndo, nullptr, nullptr);
  EXPECT_NEAR(xform->translation.getValue()[0], 0.15f, 1e-6);

  // A rotation typed as (0, 90, 30) shows as (30, 90, 0).
  click(yqiTransformRotate);
  // Y and Z are filled in without Enter; the activation on X then takes all three fields together.
  // With y at 90 degrees the x and z turns share one axis, so the same rotation can be shown with
  // the 30 under x and 0 under z.
  XmTextFieldSetString(yqiTransformTextY, (char*)"90");
  XmTextFieldSetString(yqiTransformTextZ, (char*)"30");
  type(yqiTransformTextX, "0");
  tvtest::processEvents(app, 50);
  EXPECT_EQ(text(yqiTransformTextX), "30.000000");
  EXPECT_EQ(text(yqiTransformTextY), "90.000000");
  EXPECT_EQ(text(yqiTransformTextZ), "0.000000");

  // Reopened, new wheels count from 0.
  click(yqiTransformTranslate);
  YqcTransformCancel(nullptr, nullptr, nullptr);
  // The wheels live only as long as the window, so a pointer to one must not be kept across a
  // close.
  EXPECT_EQ(YqcTransformWheel(0), nullptr);
  YqcTransform(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  xform = tool->getXform();
  // The object has been moved already, so the check is relative: the turn of -0.1 must take off
  // 0.15 and carry nothing over from the old wheels.
  float before = xform->translation.getValue()[1];
  YqcTransformWheel(1)->turnBy(-0.1f);
  EXPECT_NEAR(xform->translation.getValue()[1], before - 0.15f, 1e-6);
  YqcTransformCancel(nullptr, nullptr, nullptr);
}

TEST_F(EditDialogs, GridOptionsKeepDivisionsEvenAndInRangeAndSwitchSnapping) {
  YqcGridControl(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  ASSERT_NE(YqcGridGetDialog(), nullptr);
  EXPECT_EQ(text(yqcGridNumDivisionsText), "100");
  // Odd counts go up to the next even one and the result stays between 2 and 202. The order
  // matters: "abc" keeps 8 because the case before it left 8 in force.
  const struct { const char* typed; int kept; } cases[] = {
      {"31", 32}, {"500", 202}, {"1", 2}, {"7", 8}, {"abc", 8}};
  for (const auto& c : cases) {
    type(yqcGridNumDivisionsText, c.typed);
    EXPECT_EQ(YqxGrid::_sNumDivs, c.kept) << c.typed;
    EXPECT_EQ(text(yqcGridNumDivisionsText), std::to_string(c.kept)) << c.typed;
  }
  // A drag to an odd count moves the slider on to the even one.
  XmScaleSetValue(yqcGridNumDivisions, 31);
  // XmScaleSetValue runs no callbacks, so the drag is reported by hand with the same 31 the slider
  // shows.
  XmScaleCallbackStruct drag = {XmCR_DRAG, nullptr, 31};
  XtCallCallbacks(yqcGridNumDivisions, XmNdragCallback, &drag);
  EXPECT_EQ(YqxGrid::_sNumDivs, 32);
  int value = 0;
  XmScaleGetValue(yqcGridNumDivisions, &value);
  EXPECT_EQ(value, 32);
  // 80 is beyond the limit for the axis size and is held at 50.
  type(yqcGridAxisSizeText, "80");
  EXPECT_EQ(YqxGrid::_sAxisNumSubDivs, 50);
  // Puts the static grid settings back before snapping is tried.
  type(yqcGridNumDivisionsText, "100");
  type(yqcGridAxisSizeText, "1");

  // Snapping from the dialog shows in the menu; the icon flips both.
  click(yqcGridSnap);
  EXPECT_EQ(YqxGrid::_sSnapToGrid, 1);
  EXPECT_TRUE(XmToggleButtonGetState(yqiTitleSnapToGrid));
  SbVec3f snapped;
  // Each coordinate goes to the nearest tenth: 0.26 up to 0.3, 0.74 down to 0.7, 1.02 down to 1.0.
  YqxGrid::snap(SbVec3f(0.26f, 0.74f, 1.02f), snapped, 0);
  EXPECT_TRUE(snapped.equals(SbVec3f(0.3f, 0.7f, 1.0f), 1e-6f));
  // The icon flips the current state, so it turns off what the dialog has just turned on; both
  // toggles must follow.
  YqcSnapToGridIcon(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqxGrid::_sSnapToGrid, 0);
  EXPECT_FALSE(XmToggleButtonGetState(yqcGridSnap));
  EXPECT_FALSE(XmToggleButtonGetState(yqiTitleSnapToGrid));
  YqcGridCancel(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcGridGetDialog(), nullptr);
}

TEST_F(EditDialogs, ComplexityShowsTheSceneAndRefusesACountOfNothing) {
  // An object exists but is not selected, so the figures cover the scene while the controls for
  // changing a count stay grey.
  add("elsewhere", YqnTarvoKit::PRIMITIVE);
  YQM_MAIN.projectMgr->deselectAll();
  YqcChiselerStatistics(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  ASSERT_NE(YqcStatisticsGetDialog(), nullptr);
  char* shown = XmTextGetString(yqiStatisticsText);
  std::string figures = shown;
  XtFree(shown);
  EXPECT_NE(figures.find("Entire Scene"), std::string::npos) << figures;
  EXPECT_NE(figures.find("# of Triangles:"), std::string::npos) << figures;
  EXPECT_FALSE(XtIsSensitive(yqiStatisticsChangeText)) << "nothing selected, nothing to change";
  EXPECT_FALSE(XtIsSensitive(yqiStatisticsOk));

  YqnTarvoKit* cube = add("complex", YqnTarvoKit::PRIMITIVE);
  select(cube);
  tvtest::processEvents(app, 20);
  EXPECT_TRUE(XtIsSensitive(yqiStatisticsChangeText));
  // A cube has six sides of two triangles each.
  EXPECT_EQ(text(yqiStatisticsChangeText), "12");
  // 12 raised by ten per cent is 13.2, shown as 13. The wheel changes just the proposed count,
  // since the refused entries below return the field to 12.
  YqcStatisticsWheel()->turnBy(0.033421f * 20);  // ten per cent more
  EXPECT_EQ(text(yqiStatisticsChangeText), "13");
  EXPECT_TRUE(XtIsSensitive(yqiStatisticsOk));
  // Empties the undo list, so that a null latest step after each refused text proves that nothing
  // was recorded.
  YqtUndo::reset(1);
  for (const char* refused : {"0", "abc", "", "-5"}) {
    type(yqiStatisticsChangeText, refused);
    EXPECT_EQ(YqtUndo::getData(1, -1), nullptr) << refused;
    EXPECT_EQ(text(yqiStatisticsChangeText), "12") << refused;
  }
  type(yqiStatisticsChangeText, "6");
  EXPECT_EQ(undoLabel(), "Change Complexity");
  YqcStatisticsCancel(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcStatisticsGetDialog(), nullptr);
}

TEST_F(EditDialogs, SliceWindowCutsOnDemandFlipsAndCaps) {
  YqnTarvoKit* kit = addCube("sliced");
  select(kit);
  YqcChiselerSlice(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  ASSERT_NE(YqcChiselSliceGetDialog(), nullptr);
  EXPECT_EQ(text(yqiSliceObjectName), "sliced");
  EXPECT_TRUE(XmToggleButtonGetState(yqiSliceRight));
  EXPECT_FALSE(XmToggleButtonGetState(yqiSliceAutomaticUpdate));
  EXPECT_TRUE(XtIsSensitive(yqiSliceUpdate)) << "on demand";
  EXPECT_TRUE(XmToggleButtonGetState(yqiSliceContinuous));
  EXPECT_FALSE(XmToggleButtonGetState(yqiSliceEndcaps));

  YqsSlice* op = YqmToolMgr::toolOf<YqsSlice>(YqmToolMgr::SLICE);
  // Flip further down expects the half that the first cut removes, which is there only if a cut
  // does not build on the last one.
  XmToggleButtonSetState(yqiSliceContinuous, False, True);  // every cut starts from the cube
  EXPECT_EQ(op->getContinuous(), 0);
  // The plane passes through the origin with its normal along +x. The cut keeps the side the
  // normal points away from, so x then runs from -0.5 to 0.
  op->createPlaneManip(SbPlane(SbVec3f(1, 0, 0), 0));  // as a drag of the plane does
  EXPECT_EQ(YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM)->getTargetKind(),
            YqmTransform::PLANE)
      << "the Transform window edits the plane";
  float low, high;
  extentX(kit, low, high);
  EXPECT_FLOAT_EQ(high, 0.5f) << "nothing cut before Slice";
  press(yqiSliceUpdate);
  extentX(kit, low, high);
  EXPECT_FLOAT_EQ(low, -0.5f);
  EXPECT_NEAR(high, 0.0f, 1e-6f);
  // Edit > Undo puts the cube back; Update cuts it again.
  EXPECT_EQ(undoLabel(), "Slice");
  YqcUndo(yqiEditUndo, nullptr, nullptr);
  extentX(kit, low, high);
  EXPECT_FLOAT_EQ(high, 0.5f);
  press(yqiSliceUpdate);
  // The index length of the open cut is the measure for the caps: closing the hole takes extra
  // triangles, so the capped shape must have a longer index.
  int open = ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex.getNum();
  click(yqiSliceEndcaps);  // recuts at once, now capped
  EXPECT_EQ(op->getEndCaps(), 1);
  EXPECT_GT(((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex.getNum(), open);

  // Flip alone does not cut while updates are on demand, hence the second press.
  press(XtNameToWidget(yqiSlice, "flipDirection"));
  press(yqiSliceUpdate);
  extentX(kit, low, high);
  EXPECT_NEAR(low, 0.0f, 1e-6f) << "Flip keeps the other half";
  EXPECT_FLOAT_EQ(high, 0.5f);

  click(yqiSliceAutomaticUpdate);
  EXPECT_FALSE(XtIsSensitive(yqiSliceUpdate));
  click(yqiSliceLeft);  // applied at once: the plane lies beyond the cube
  extentX(kit, low, high);
  EXPECT_FLOAT_EQ(low, -0.5f);
  // Automatic update was off when the window opened and is switched off again before it closes.
  XmToggleButtonSetState(yqiSliceAutomaticUpdate, False, True);

  YqcChiselCancelSlice(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcChiselSliceGetDialog(), nullptr);
  EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(0), kit) << "the object is selected again";
}

TEST_F(EditDialogs, MirrorWindowAddsACopyThatFollowsThePosition) {
  YqnTarvoKit* kit = addCube("mirrored");
  // Opened and closed without asking for the image: nothing changes.
  select(kit);
  // With an empty undo list, the null check after closing shows that a session without a copy
  // records no step.
  YqtUndo::reset(1);
  YqcChiselerMirror(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  ASSERT_NE(YqcChiselMirrorGetDialog(), nullptr);
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("mirrored_M"), nullptr) << "no copy at opening";
  // As Slice does, the window names the object it works on; a name given
  // before the copy is made renames nothing.
  EXPECT_EQ(text(yqiMirrorObjectName), "mirrored");
  // The typed name must neither rename the source nor create anything, as there is no copy yet for
  // it to apply to.
  type(yqiMirrorObjectName, "renamed");
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("renamed"), nullptr);
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("mirrored"), kit);
  YqcChiselCancelMirror(nullptr, nullptr, nullptr);
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("mirrored_M"), nullptr);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr) << "no undo step";

  select(kit);
  YqcChiselerMirror(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  ASSERT_NE(YqcChiselMirrorGetDialog(), nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(yqiMirrorAutomaticUpdate));
  EXPECT_FALSE(XtIsSensitive(yqiMirrorUpdate));
  // Automatic update is on at opening, unlike in the Slice window, so it is turned off to test the
  // button.
  XmToggleButtonSetState(yqiMirrorAutomaticUpdate, False, True);  // a new position waits for Mirror
  EXPECT_TRUE(XtIsSensitive(yqiMirrorUpdate));
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("mirrored_M"), nullptr);
  press(yqiMirrorUpdate);  // the first request makes the copy
  SoSeparatorKit* copy = YQM_MAIN.projectMgr->getObj("mirrored_M");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(text(yqiMirrorObjectName), "mirrored_M");
  SoTransform* xform = (SoTransform*)copy->getPart("transform", TRUE);
  // The default plane, right of the cube at x = 0.75, puts the copy at 1.5.
  EXPECT_NEAR(xform->translation.getValue()[0], 1.5f, 1e-5f);

  // With automatic update off, choosing Top leaves the copy where it is; y changes only after the
  // button is pressed.
  click(yqiMirrorTop);
  EXPECT_NEAR(xform->translation.getValue()[1], 0.0f, 1e-5f);
  press(yqiMirrorUpdate);
  EXPECT_NEAR(xform->translation.getValue()[1], 1.5f, 1e-5f);
  // The copy is placed afresh from the source: x goes back to 0 instead of keeping the 1.5 of the
  // earlier plane.
  EXPECT_NEAR(xform->translation.getValue()[0], 0.0f, 1e-5f);
  click(yqiMirrorAutomaticUpdate);

  YqcChiselCancelMirror(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcChiselMirrorGetDialog(), nullptr);
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("mirrored"), kit) << "the source stays";
  // Closing the window keeps the copy, the same object as before; removing it is left to Undo.
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("mirrored_M"), copy);
  // Edit > Undo takes the session's copy away.
  ASSERT_NE(YqtUndo::getData(1, -1), nullptr);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Mirror");
  YqcUndo(nullptr, nullptr, nullptr);
  EXPECT_EQ(YQM_MAIN.projectMgr->getObj("mirrored_M"), nullptr);
}

}  // namespace
