// The Environment and Camera Viewpoints windows in the running modeller on
// a private display, driven through their menu entries and real widgets.
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoSwitch.h>

#include <string>

#include "SceneDialogsRun.h"
#include "YqcCameraControl.h"
#include "YqcCommands.h"
#include "YqcEnvironment.h"
#include "YqiTitleBar.h"
#include "YqkCameraControl.h"
#include "YqlEnvironment.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnPhotorealInfoKit.h"
#include "YqxColorEditor.h"
#include "YqxViewer.h"

using namespace scenedialogs;

namespace {

// Drives the Environment and Camera Viewpoints windows of a running modeller and checks that
// widgets, scene nodes, render kit and stored settings agree. The small accessors at the top look
// their object up on each call, so nothing is held over when a test loads another project. Windows
// are opened through their menu entries and changed through their widgets, and messages shown to
// the user collect in a list that the tests compare. The modeller is shared by the suite: messages
// are cleared before each test and open windows closed after it, but the project and the kind of
// viewer carry over.
YqlEnvironment* environment() {
  return YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
}
SoEnvironment* node() { return environment()->getEnvironmentNode(); }
YqnPhotorealInfoKit* kit() { return YQM_MAIN.projectMgr->getPhotorealKit(); }
SoCamera* camera() { return YQM_MAIN.mainWindow->getViewer()->getCamera(); }

class SceneWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override {
    messages.clear();
    confirmAnswer = 0;
  }
  // Closes whatever a test left open, also after a failed assertion, so the next test opens its
  // windows anew.
  void TearDown() override {
    if (YqcEnvironmentGetDialog()) push(YqcCancelEnvironment);
    if (YqcCameraControlGetDialog()) push(YqcCancelCameraControl);
  }
  static void openEnvironment() {
    XtCallCallbacks(yqiEnvironmentMenu, XmNactivateCallback, nullptr);
    settle();
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
    // the window.
    ASSERT_NE(YqcEnvironmentGetDialog(), nullptr);
  }
  static void openViewpoints() {
    XtCallCallbacks(yqiTitleCameraControl, XmNactivateCallback, nullptr);
    settle();
    ASSERT_NE(YqcCameraControlGetDialog(), nullptr);
  }
  // Checks the labels along with the fields and scales, since a kind of none has to grey the whole
  // group. The comparison with 0 turns Xt's Boolean into a bool.
  static void valueControlsSensitive(bool on) {
    for (Widget w : {yqiEnvironmentColorLabel, yqiEnvironmentColorFrame, yqiEnvironmentDensityLabel,
                     yqiEnvironmentDensityText, yqiEnvironmentDensity, yqiEnvironmentRefractionLabel,
                     yqiEnvironmentRefractionText, yqiEnvironmentRefraction})
      EXPECT_EQ(XtIsSensitive(w) != 0, on) << XtName(w);
  }
  // "Create..." or "Rename..." and "Ok" with the name typed.
  static void nameViewpoint(XtCallbackProc opener, const char* name) {
    // The opener decides whether the typed name creates a viewpoint or renames the selected one;
    // the rest is the same. A refused name shows up in messages, not here.
    push(opener);
    EXPECT_TRUE(XtIsManaged(yqiCameraNameDialog));
    XmTextFieldSetString(yqiCameraNameField, (char*)name);
    push(YqcCameraVantageNameOk);
  }
};

TEST_F(SceneWindows, EnvironmentOpensWithTheDefaultsAndSetsKinds) {
  openEnvironment();
  EXPECT_TRUE(isOn(yqiEnvironmentNone));
  EXPECT_EQ(scaleValue(yqiEnvironmentDensity), 50);
  EXPECT_EQ(fieldText(yqiEnvironmentDensityText), "50.0");
  // The refraction scale counts in hundredths, so 100 stands for 1.000, while the density scale
  // holds the visibility itself.
  EXPECT_EQ(scaleValue(yqiEnvironmentRefraction), 100);
  EXPECT_EQ(fieldText(yqiEnvironmentRefractionText), "1.000");
  valueControlsSensitive(false);
  EXPECT_EQ(node()->fogType.getValue(), SoEnvironment::NONE);

  click(yqiEnvironmentFog);
  EXPECT_EQ(node()->fogType.getValue(), SoEnvironment::FOG);
  EXPECT_FLOAT_EQ(node()->fogVisibility.getValue(), 50.0f);
  EXPECT_FLOAT_EQ(kit()->fogDensity.getValue(), 50.0f) << "the test render gets the visibility shown";
  EXPECT_EQ(kit()->fog.getValue(), 1);
  EXPECT_EQ(kit()->mist.getValue(), 0);
  valueControlsSensitive(true);
  EXPECT_EQ(YQM_MAIN.resourceMgr->getInt("Environment.envType"), 1);
  // The same kind again writes nothing, not even the setting.
  YQM_MAIN.resourceMgr->setInt("Environment.envType", 7);
  environment()->setType(YqlEnvironment::FOG);
  EXPECT_EQ(YQM_MAIN.resourceMgr->getInt("Environment.envType"), 7);

  // The view calls this kind HAZE, whereas the kit has one flag for each kind; setting one flag
  // must clear the other.
  click(yqiEnvironmentMist);
  EXPECT_EQ(node()->fogType.getValue(), SoEnvironment::HAZE);
  EXPECT_EQ(kit()->mist.getValue(), 1);
  EXPECT_EQ(kit()->fog.getValue(), 0);
  EXPECT_TRUE(isOn(yqiEnvironmentMist));
  EXPECT_FALSE(isOn(yqiEnvironmentFog));

  // The colour editor sets the fog colour of the view and the ray tracer.
  YqxColorEditor* editor = environment()->getColorEditor();
  ASSERT_NE(editor, nullptr);
  // The slider's value of 1000 stands for full red, so the component must come out near 1.
  moveScale(editor->getSlider(SgColorEditor::RED), 1000);
  EXPECT_GT(node()->fogColor.getValue()[0], 0.99f);
  EXPECT_EQ(kit()->fogColor.getValue(), node()->fogColor.getValue());
  EXPECT_GT(YQM_MAIN.resourceMgr->getVector("Environment.fogColor")[0], 0.99f);

  // Saved and opened again, the scene reads as Mist.
  std::string saved = scratch->file("misty.scene.iv");
  ASSERT_TRUE(YQM_MAIN.projectMgr->saveSceneFile(saved.c_str(), 0, 1, 0));
  // The window is closed before the project is replaced, so the check after reopening sees widgets
  // filled from the loaded scene.
  push(YqcCancelEnvironment);
  ASSERT_TRUE(YQM_MAIN.projectMgr->newProject(saved.c_str(), 0));
  EXPECT_EQ(environment()->getType(), YqlEnvironment::MIST);
  openEnvironment();
  EXPECT_TRUE(isOn(yqiEnvironmentMist));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(SceneWindows, EnvironmentValuesFromScalesAndTexts) {
  openEnvironment();
  click(yqiEnvironmentFog);
  type(yqiEnvironmentDensityText, "120");
  EXPECT_FLOAT_EQ(node()->fogVisibility.getValue(), 120.0f);
  EXPECT_FLOAT_EQ(kit()->fogDensity.getValue(), 120.0f);
  EXPECT_EQ(scaleValue(yqiEnvironmentDensity), 120);
  // 1.333 is 133.3 hundredths, which the scale can only hold as 133.
  type(yqiEnvironmentRefractionText, "1.333");
  EXPECT_FLOAT_EQ(kit()->fogRefraction.getValue(), 1.333f);
  EXPECT_EQ(scaleValue(yqiEnvironmentRefraction), 133);
  // Refills the fields from the stored values. Reading them from the scale instead would show
  // 1.330.
  environment()->updateUI();
  EXPECT_EQ(fieldText(yqiEnvironmentDensityText), "120.0");
  EXPECT_EQ(fieldText(yqiEnvironmentRefractionText), "1.333");
  EXPECT_FLOAT_EQ(YQM_MAIN.resourceMgr->getFloat("Environment.visibility"), 120.0f);

  // Beyond the scale: the value applies, the scale stops at its end.
  type(yqiEnvironmentDensityText, "500");
  // The typed 500 applies in full although the scale ends at 200, so the scale's position must not
  // be taken for the value in force.
  EXPECT_FLOAT_EQ(node()->fogVisibility.getValue(), 500.0f);
  EXPECT_EQ(scaleValue(yqiEnvironmentDensity), 200);
  // A text that is no number keeps the value in force.
  type(yqiEnvironmentDensityText, "thick");
  EXPECT_FLOAT_EQ(node()->fogVisibility.getValue(), 500.0f);
  EXPECT_EQ(fieldText(yqiEnvironmentDensityText), "500.0");
  // An empty text is treated like any other that is no number.
  type(yqiEnvironmentRefractionText, "");
  EXPECT_FLOAT_EQ(kit()->fogRefraction.getValue(), 1.333f);

  // Dragging only shows the number; letting go applies it.
  dragScale(yqiEnvironmentDensity, 80);
  EXPECT_EQ(fieldText(yqiEnvironmentDensityText), "80.000");
  EXPECT_FLOAT_EQ(node()->fogVisibility.getValue(), 500.0f);
  moveScale(yqiEnvironmentDensity, 80);
  EXPECT_FLOAT_EQ(node()->fogVisibility.getValue(), 80.0f);
  // 250 hundredths give a refraction of 2.5, and the field follows.
  moveScale(yqiEnvironmentRefraction, 250);
  EXPECT_FLOAT_EQ(kit()->fogRefraction.getValue(), 2.5f);
  EXPECT_EQ(fieldText(yqiEnvironmentRefractionText), "2.500");

  // "Use Defaults" while the kind is already none shows the defaults too.
  click(yqiEnvironmentNone);
  valueControlsSensitive(false);
  push(YqcEnvironmentDefaults);
  EXPECT_TRUE(isOn(yqiEnvironmentNone));
  EXPECT_EQ(fieldText(yqiEnvironmentDensityText), "50.0");
  EXPECT_EQ(scaleValue(yqiEnvironmentDensity), 50);
  EXPECT_EQ(fieldText(yqiEnvironmentRefractionText), "1.000");
  EXPECT_EQ(node()->fogColor.getValue(), SbColor(0, 0, 0));
  // Fog after None puts the stored visibility back into the scene.
  click(yqiEnvironmentFog);
  // 50 is the default restored just before, not the 80 set while Fog was last on.
  EXPECT_FLOAT_EQ(node()->fogVisibility.getValue(), 50.0f);
}

TEST_F(SceneWindows, ViewpointsAreCreatedSelectedStoredAndRemoved) {
  openViewpoints();
  EXPECT_TRUE(listItems(yqiCameraList).empty()) << "the entry view is never listed";
  for (Widget w : {yqiCameraRename, yqiCameraRemove, yqiCameraSet}) EXPECT_FALSE(XtIsSensitive(w));

  nameViewpoint(YqcCameraVantageCreate, "unnamed");
  EXPECT_EQ(listItems(yqiCameraList), (std::vector<std::string>{"unnamed"}));
  EXPECT_FALSE(XtIsManaged(yqiCameraNameDialog));
  // The refused name adds no second entry, yet the name window closes, unlike after an empty name.
  nameViewpoint(YqcCameraVantageCreate, "unnamed");
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Camera with name 'unnamed' already exists. Please enter another name!"}));
  EXPECT_EQ(listItems(yqiCameraList), (std::vector<std::string>{"unnamed"}));
  EXPECT_FALSE(XtIsManaged(yqiCameraNameDialog));
  // Names are tested as the scene stores them.
  nameViewpoint(YqcCameraVantageCreate, "front door");
  // The space in "front door" is stored as an underscore, so this second name is a duplicate. It
  // brings the messages to two, counting the one for "unnamed".
  nameViewpoint(YqcCameraVantageCreate, "front_door");
  EXPECT_EQ(listItems(yqiCameraList), (std::vector<std::string>{"unnamed", "front_door"}));
  EXPECT_EQ(messages.size(), 2u);

  // An empty name keeps the name window open and the buttons greyed.
  messages.clear();
  push(YqcCameraVantageCreate);
  XmTextFieldSetString(yqiCameraNameField, (char*)"");
  push(YqcCameraVantageNameOk);
  EXPECT_EQ(messages, (std::vector<std::string>{"Please enter a name for the camera viewpoint first!"}));
  EXPECT_TRUE(XtIsManaged(yqiCameraNameDialog));
  // Create stays grey for as long as the name window is open; cancelling that window frees it.
  EXPECT_FALSE(XtIsSensitive(yqiCameraCreate));
  push(YqcCancelCameraNameDialog);
  EXPECT_TRUE(XtIsSensitive(yqiCameraCreate));

  // "Set to View" stores the view; choosing it later returns exactly there.
  choose(yqiCameraList, "unnamed");
  for (Widget w : {yqiCameraRename, yqiCameraRemove, yqiCameraSet}) EXPECT_TRUE(XtIsSensitive(w));
  // Moves the live camera away from the stored view, so that Set has something new to store.
  camera()->position = SbVec3f(1.5f, -2, 9);
  camera()->orientation = SbRotation(SbVec3f(0, 1, 0), 0.3f);
  push(YqcCameraVantageSet);
  // Going to the other viewpoint first changes the camera; otherwise the return to "unnamed" would
  // prove nothing.
  choose(yqiCameraList, "front_door");
  EXPECT_NE(camera()->position.getValue(), SbVec3f(1.5f, -2, 9));
  choose(yqiCameraList, "unnamed");
  EXPECT_EQ(camera()->position.getValue(), SbVec3f(1.5f, -2, 9));
  EXPECT_TRUE(camera()->orientation.getValue().equals(SbRotation(SbVec3f(0, 1, 0), 0.3f), 1e-6f));

  // Renaming, then removing the first goes to the entry view, whose own
  // removal is refused.
  nameViewpoint(YqcCameraVantageRename, "porch");
  EXPECT_EQ(listItems(yqiCameraList), (std::vector<std::string>{"porch", "front_door"}));
  messages.clear();
  push(YqcCameraVantageRemove);
  EXPECT_EQ(listItems(yqiCameraList), (std::vector<std::string>{"front_door"}));
  // Child 0 of the camera switch is the entry view, which takes over when the chosen viewpoint is
  // removed.
  SoCamera* entryView = (SoCamera*)YQM_MAIN.projectMgr->getCameraSwitch()->getChild(0);
  EXPECT_EQ(camera()->position.getValue(), entryView->position.getValue());
  // Now the entry view is current, so a second Remove is refused and "front_door" stays.
  push(YqcCameraVantageRemove);
  EXPECT_EQ(messages, (std::vector<std::string>{"Cannot remove current camera!"}));

  // Closing with the name window open hides it too.
  push(YqcCameraVantageCreate);
  push(YqcCancelCameraControl);
  EXPECT_FALSE(XtIsManaged(yqiCameraNameDialog));
}

TEST_F(SceneWindows, ViewpointsAreSavedAndCountedAgainInTheNextProject) {
  openViewpoints();
  nameViewpoint(YqcCameraVantageCreate, "one");
  nameViewpoint(YqcCameraVantageCreate, "two");
  YqkCameraControl* tool = YqmToolMgr::toolOf<YqkCameraControl>(YqmToolMgr::CAMERA_CONTROL);
  // The entry view has index 0, so "one" is 1 and "two", the last created, is 2.
  EXPECT_EQ(tool->getSelectedIndex(), 2);
  std::string saved = scratch->file("views.scene.iv");
  ASSERT_TRUE(YQM_MAIN.projectMgr->saveSceneFile(saved.c_str(), 0, 1, 0));
  push(YqcCancelCameraControl);
  ASSERT_TRUE(YQM_MAIN.projectMgr->newProject(saved.c_str(), 0));
  openViewpoints();
  EXPECT_EQ(listItems(yqiCameraList), (std::vector<std::string>{"one", "two"}));
  // The new project's switch is counted from its entry view.
  EXPECT_EQ(tool->getSelectedIndex(), 0);
  // An index of 2 kept from the old project would remove "two" here; counted anew from 0, the
  // removal is refused and both names remain.
  push(YqcCameraVantageRemove);
  EXPECT_EQ(messages, (std::vector<std::string>{"Cannot remove current camera!"}));
  EXPECT_EQ(listItems(yqiCameraList).size(), 2u);

  // The plane viewer has no perspective camera to keep.
  YQM_MAIN.mainWindow->getViewer()->setViewer(YqxViewer::FRONT);
  settle();
  messages.clear();
  nameViewpoint(YqcCameraVantageCreate, "flat");
  EXPECT_EQ(messages, (std::vector<std::string>{"Cannot create camera viewpoint for a Plane Viewer"}));
  EXPECT_EQ(listItems(yqiCameraList).size(), 2u);
}

// In a plane view (Front), a saved perspective viewpoint is shown by the
// perspective view as it was saved, and "Set to View" refuses to give it the
// plane view's picture.
TEST_F(SceneWindows, APerspectiveViewpointKeepsItsPictureFromAPlaneView) {
  YqxViewer* view = YQM_MAIN.mainWindow->getViewer();
  // The viewer may still be in the Front view from an earlier test, and a viewpoint can only be
  // created from a perspective view.
  view->setViewer(YqxViewer::EXAMINER);
  settle();
  openViewpoints();
  camera()->position = SbVec3f(2, 1, 7);
  camera()->orientation = SbRotation(SbVec3f(0, 1, 0), 0.25f);
  nameViewpoint(YqcCameraVantageCreate, "terrace");
  // Both rounds start in the Front view. The second presses Set to View first, and the later
  // position check shows that the refused call did not overwrite the stored view.
  for (bool setFirst : {false, true}) {
    SCOPED_TRACE(setFirst ? "Set to View in the Front view, then chosen" : "chosen in the Front view");
    view->setViewer(YqxViewer::FRONT);
    settle();
    messages.clear();
    if (setFirst) {
      push(YqcCameraVantageSet);
      EXPECT_EQ(messages, (std::vector<std::string>{"Cannot create camera viewpoint for a Plane Viewer"}));
    }
    choose(yqiCameraList, "terrace");
    settle();
    // Choosing the viewpoint leaves the Front view by itself, which is why each round has to set
    // that view again.
    EXPECT_EQ(view->getKind(), YqxViewer::EXAMINER);
    ASSERT_TRUE(camera()->isOfType(SoPerspectiveCamera::getClassTypeId()));
    EXPECT_EQ(camera()->position.getValue(), SbVec3f(2, 1, 7));
    EXPECT_TRUE(camera()->orientation.getValue().equals(SbRotation(SbVec3f(0, 1, 0), 0.25f), 1e-6f));
  }
}

TEST_F(SceneWindows, ReopenedByTheirWindowSettings) {
  // Writing the setting is enough to open the window once events have been processed; no menu
  // entry is involved.
  YQM_MAIN.resourceMgr->setString("Footlamp.environment", "VISIBLE", 1);
  YQM_MAIN.resourceMgr->setString("Footlamp.cameraViewpoints", "VISIBLE", 1);
  settle();
  EXPECT_NE(YqcEnvironmentGetDialog(), nullptr);
  EXPECT_NE(YqcCameraControlGetDialog(), nullptr);
  // Closed again so that the last check shows the menu entry and icon opening it, not the setting.
  push(YqcCancelCameraControl);
  // The entries and icons of these windows open them.
  for (Widget w : {yqiIconCamera, yqiIconLights, yqiLightsMenu, yqiEnvironmentMenu, yqiTitleCameraControl})
    XtCallCallbacks(w, XmNactivateCallback, nullptr);
  settle();
  EXPECT_NE(YqcCameraControlGetDialog(), nullptr);
}

}  // namespace
