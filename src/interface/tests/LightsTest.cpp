// The lights tool and the Lights window in the running modeller on a
// private display: names, the list, placing and pointing lights, their
// icons while files are written, the spot cone, and the window's modes.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDirectionalLightDragger.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/manips/SoDirectionalLightManip.h>
#include <Inventor/manips/SoPointLightManip.h>
#include <Inventor/manips/SoSpotLightManip.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <string>

#include "SceneDialogsRun.h"
#include "YqcCommands.h"
#include "YqcLights.h"
#include "YqiTitleBar.h"
#include "YqlLight.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqxColorEditor.h"
#include "YqxViewer.h"
#include "tvtest/ScratchDir.h"

using namespace scenedialogs;

namespace {

YqlLight* lights() { return YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT); }
SoSwitch* lightsGroup() { return YQM_MAIN.projectMgr->getLightsSwitch(); }
SoCamera* camera() { return YQM_MAIN.mainWindow->getViewer()->getCamera(); }

YqlLight::Data* entry(const char* name) {
  return lights()->getLightEntry(lights()->findLightEntry(name));
}

SbVec3f worldLocation(YqlLight::Data* e) {
  SbVec3f q = e->light->isOfType(SoSpotLight::getClassTypeId())
                  ? ((SoSpotLight*)e->light)->location.getValue()
                  : ((SoPointLight*)e->light)->location.getValue();
  SbVec3f s = e->inner->scaleFactor.getValue();
  return SbVec3f(q[0] * s[0], q[1] * s[1], q[2] * s[2]);
}

bool near(const SbVec3f& a, const SbVec3f& b, float tolerance = 1e-3f) {
  return (a - b).length() < tolerance * (1 + b.length());
}

bool parallel(const SbVec3f& a, const SbVec3f& b) {
  SbVec3f x = a, y = b;
  x.normalize();
  y.normalize();
  return near(x, y);
}

YqnTarvoKit* addBox(const char* name, const SbVec3f& at) {
  YqnTarvoKit* box = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  box->setPart("shape", new SoCube);
  ((SoTransform*)box->getPart("transform", TRUE))->translation = at;
  YQM_MAIN.projectMgr->addObj(box, name, nullptr);
  return box;
}

std::string readFile(const std::string& path) { return tvtest::readFile(path); }

class Lights : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override {
    messages.clear();
    confirmAnswer = 0;
  }
};

TEST_F(Lights, NamesCountersListAndRefusals) {
  YqlLight* t = lights();
  EXPECT_STREQ(t->create(YqlLight::DIRECTIONAL, ""), "DirLight001");
  EXPECT_STREQ(t->create(YqlLight::DIRECTIONAL, ""), "DirLight002");
  t->removeAll();
  EXPECT_EQ(lightsGroup()->getNumChildren(), 0);
  EXPECT_STREQ(t->createName(YqlLight::DIRECTIONAL), "DirLight001");
  EXPECT_STREQ(t->createName(9), "unknown");

  // Reserved and taken names give generated ones; a typed name is cleaned
  // as the scene stores it before it is tested.
  const struct { int type; const char* asked; const char* given; } cases[] = {
      {YqlLight::POINT, "HeadLight", "PointLight001"},
      {YqlLight::POINT, "AmbientLight", "PointLight002"},
      {YqlLight::SPOT, "PointLight001", "SpotLight001"},
      {YqlLight::POINT, "desk lamp", "desk_lamp"},
      {YqlLight::POINT, "desk lamp", "PointLight003"},
      {YqlLight::DIRECTIONAL, "desk_lamp", "DirLight001"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(t->create(c.type, c.asked), c.given) << c.asked;
    EXPECT_STREQ(YqnUtil::getName(entry(c.given)->kit), c.given);
  }
  std::vector<std::string> walk;
  t->initTraverse();
  while (const char* name = t->traverseLightNames()) walk.push_back(name);
  EXPECT_EQ(walk, (std::vector<std::string>{"HeadLight", "AmbientLight", "PointLight001",
                                            "PointLight002", "SpotLight001", "desk_lamp",
                                            "PointLight003", "DirLight001"}));

  // Off keeps the entry and hides the light's switch.
  ASSERT_TRUE(t->select("desk_lamp"));
  t->onOff(0);
  EXPECT_EQ(entry("desk_lamp")->lightSwitch->whichChild.getValue(), SO_SWITCH_NONE);
  EXPECT_EQ(t->getOnOff(), 0);
  t->onOff(1);
  EXPECT_EQ(entry("desk_lamp")->lightSwitch->whichChild.getValue(), SO_SWITCH_ALL);
  // Renaming to a taken name gives the kind's default name.
  EXPECT_TRUE(t->setName("Point Light001"));
  EXPECT_STREQ(t->getName(), "Point_Light001");
  EXPECT_TRUE(t->setName("SpotLight001"));
  EXPECT_STREQ(t->getName(), "PointLight004");

  // Refusals, with their texts.
  EXPECT_FALSE(t->select("nowhere"));
  ASSERT_TRUE(t->select("PointLight001"));
  t->setConeAngle(30);
  t->updateSpotLightOptions();
  ASSERT_TRUE(t->select("HeadLight"));
  EXPECT_EQ(t->remove(), nullptr);
  t->showIcon(0);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Light nowhere not found.\n", "Currently selected light is not a spot light.",
                          "Currently selected light is not a spot light.",
                          "Headlight cannot be removed. It can only be turned on/off",
                          "Headlight is attached to viewing camera. Cannot set \"show icon\" option for headlight"}));

  // Removing lights selects the first one left, and the head light at last.
  while (t->getNumLights() > 1) {
    t->select(t->getLightEntry(0)->name);
    std::string next = t->remove();
    EXPECT_EQ(next, t->getLightEntry(0)->name);
  }
  t->select(t->getLightEntry(0)->name);
  EXPECT_STREQ(t->remove(), "HeadLight");
  EXPECT_TRUE(t->isHeadlight());
  EXPECT_EQ(lightsGroup()->getNumChildren(), 0);
}

TEST_F(Lights, RegisteredKitsGetSuffixesAndJoinTheLightsGroup) {
  YqlLight* t = lights();
  ASSERT_STREQ(t->create(YqlLight::POINT, "Lamp"), "Lamp");
  // A scene whose own lights switch holds two lights named like the entry.
  SoSwitch* foreign = new SoSwitch;
  foreign->ref();
  SoSwitch* switches[2];
  for (SoSwitch*& s : switches) {
    s = new SoSwitch;
    s->whichChild = SO_SWITCH_ALL;
    SoLightKit* kit = new SoLightKit;
    kit->setPart("light", new SoPointLight);
    kit->setName("Lamp");
    s->addChild(kit);
    foreign->addChild(s);
  }
  t->addRemoveNamesUnderNode(foreign, 1);
  ASSERT_NE(entry("Lamp.1"), nullptr);
  ASSERT_NE(entry("Lamp.2"), nullptr);
  for (SoSwitch* s : switches) {
    EXPECT_GE(lightsGroup()->findChild(s), 0) << "the light stays in the scene";
    EXPECT_LT(foreign->findChild(s), 0);
    // Each switch got its two scales around the kit.
    ASSERT_EQ(s->getNumChildren(), 3);
    EXPECT_TRUE(s->getChild(0)->isOfType(SoScale::getClassTypeId()));
    EXPECT_TRUE(s->getChild(2)->isOfType(SoScale::getClassTypeId()));
  }
  // Registered lights keep their place: the tool does not move them, and
  // they show their icons as new ones do.
  EXPECT_TRUE(near(worldLocation(entry("Lamp.1")), SbVec3f(0, 0, 1)));
  EXPECT_TRUE(entry("Lamp.1")->isManip);
  foreign->unref();

  // Forgetting them takes them out of the list and the scene.
  t->addRemoveNamesUnderNode(lightsGroup(), 0);
  EXPECT_EQ(t->getNumLights(), 0);
  EXPECT_EQ(lightsGroup()->getNumChildren(), 0);
}

TEST_F(Lights, NewSpotLightSitsUnderTheViewCornerAndPointsAtObjects) {
  YqlLight* t = lights();
  ASSERT_STREQ(t->create(YqlLight::SPOT, ""), "SpotLight001");
  YqlLight::Data* spot = entry("SpotLight001");
  SoCamera* cam = camera();
  SbVec3f corner, direction;
  YqnUtil::projectMouse(SbVec2f(0.07f, 0.93f), cam, corner);
  cam->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
  SbVec3f centre = cam->position.getValue() +
                   direction * (0.5f * (cam->nearDistance.getValue() + cam->farDistance.getValue()));
  EXPECT_TRUE(near(worldLocation(spot), corner));
  EXPECT_TRUE(parallel(((SoSpotLight*)spot->light)->direction.getValue(), centre - corner));
  EXPECT_TRUE(spot->isManip) << "new lights show their icon";
  // Made before the Lights window ever opened: white.
  EXPECT_EQ(((SoSpotLight*)spot->light)->color.getValue(), SbColor(1, 1, 1));
  SbVec3f p;
  ASSERT_TRUE(t->getLightPosition(p));
  EXPECT_TRUE(near(p, corner));

  // Pointing at the selected box turns the light to the box's centre.
  YqnTarvoKit* box = addBox("box", SbVec3f(3, 1, -2));
  YqnTarvoKit* other = addBox("other", SbVec3f(-3, 0, 0));
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.projectMgr->selectObj(box);
  t->pointAtObject();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(parallel(((SoSpotLight*)spot->light)->direction.getValue(), SbVec3f(3, 1, -2) - corner));
  // Two selected: the question; "Cancel" leaves the light as it is.
  YQM_MAIN.projectMgr->selectObj(other);
  ASSERT_EQ(YQM_MAIN.projectMgr->getNumSelected(), 2);
  ((SoSpotLight*)spot->light)->direction = SbVec3f(0, 0, -1);
  confirmAnswer = 1;
  t->pointAtObject();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "More than one object has been selected. Point light at first selected object?");
  EXPECT_EQ(((SoSpotLight*)spot->light)->direction.getValue(), SbVec3f(0, 0, -1));
  YQM_MAIN.projectMgr->deselectAll();
  t->pointAtObject();
  EXPECT_NE(messages.back().find("Please select an object first"), std::string::npos);

  // A directional light without its icon is not turned.
  t->create(YqlLight::DIRECTIONAL, "");
  t->showIcon(0);
  YQM_MAIN.projectMgr->selectObj(box);
  t->pointAtObject();
  EXPECT_EQ(messages.back(),
            "Please turn directional light's icon on before clicking on the \"Point At Object\" button.");
  t->showIcon(1);

  // Deleting is one undo step that brings the light back, registered.
  ASSERT_TRUE(t->select("SpotLight001"));
  SoSwitch* lightSwitch = spot->lightSwitch;
  t->remove();
  EXPECT_LT(t->findLightEntry("SpotLight001"), 0);
  EXPECT_LT(lightsGroup()->findChild(lightSwitch), 0);
  YqtUndo::undo(1);
  EXPECT_GE(t->findLightEntry("SpotLight001"), 0);
  EXPECT_GE(lightsGroup()->findChild(lightSwitch), 0);
  YqtUndo::undo(0);
  EXPECT_LT(t->findLightEntry("SpotLight001"), 0);
}

// The directional icon is drawn from its dragger's turn and motion matrix:
// both follow the light's direction, however the light was pointed.
TEST_F(Lights, ADirectionalIconIsTurnedAsItsLightPoints) {
  YqlLight* t = lights();
  const char* name = t->create(YqlLight::DIRECTIONAL, "");
  ASSERT_NE(name, nullptr);
  YqlLight::Data* light = entry(name);
  ASSERT_TRUE(light->isManip);
  SoDirectionalLightDragger* dragger =
      (SoDirectionalLightDragger*)((SoDirectionalLightManip*)light->light)->getDragger();
  ASSERT_NE(dragger, nullptr);
  const SbVec3f direction = ((SoDirectionalLight*)light->light)->direction.getValue();
  ASSERT_FALSE(parallel(direction, SbVec3f(0, 0, -1))) << "the corner's light points off the view's axis";
  SbVec3f turned, drawn;
  dragger->rotation.getValue().multVec(SbVec3f(0, 0, -1), turned);
  dragger->getMotionMatrix().multDirMatrix(SbVec3f(0, 0, -1), drawn);
  EXPECT_TRUE(parallel(turned, direction)) << "the dragger's turn stayed behind";
  EXPECT_TRUE(parallel(drawn, direction)) << "the icon is drawn turned otherwise";
}

TEST_F(Lights, WrittenScenesHoldPlainLightsWhileTheViewKeepsTheIcons) {
  YqlLight* t = lights();
  t->create(YqlLight::POINT, "");
  t->create(YqlLight::SPOT, "");
  SoNode* manip = entry("SpotLight001")->light;
  ASSERT_TRUE(manip->isOfType(SoSpotLightManip::getClassTypeId()));
  std::string saved = scratch->file("lit.scene.iv"), copy = scratch->file("auto.scene.iv");
  ASSERT_TRUE(YQM_MAIN.projectMgr->saveSceneFile(saved.c_str(), 0, 1, 0));
  ASSERT_TRUE(YQM_MAIN.projectMgr->saveSceneFile(copy.c_str(), 1, 1, 0));
  for (const std::string& path : {saved, copy}) {
    std::string text = readFile(path);
    EXPECT_EQ(text.find("Manip"), std::string::npos) << path;
    EXPECT_NE(text.find("SpotLight"), std::string::npos) << path;
    EXPECT_NE(text.find("PointLight"), std::string::npos) << path;
  }
  EXPECT_EQ(entry("SpotLight001")->light, manip) << "the same icon is back in the view";
  EXPECT_EQ(entry("SpotLight001")->kit->getPart("light", FALSE), manip);
  EXPECT_TRUE(entry("PointLight001")->isManip);

  // The file opens with its lights listed, at the place they had, with
  // their icons.
  SbVec3f before = worldLocation(entry("PointLight001"));
  ASSERT_TRUE(YQM_MAIN.projectMgr->newProject(saved.c_str(), 0));
  ASSERT_EQ(t->getNumLights(), 2);
  EXPECT_TRUE(near(worldLocation(entry("PointLight001")), before));
  EXPECT_TRUE(entry("PointLight001")->isManip) << "an opened light came without its icon";
  EXPECT_TRUE(entry("SpotLight001")->isManip) << "an opened light came without its icon";
  // An icon shown with another icon scale than the file's keeps the light
  // where it was.
  YqlLight::Data* point = entry("PointLight001");
  ASSERT_TRUE(t->select("PointLight001"));
  t->showIcon(0);
  ASSERT_FALSE(point->isManip);
  SbVec3f q = ((SoPointLight*)point->light)->location.getValue();
  SbVec3f s = point->inner->scaleFactor.getValue();
  point->inner->scaleFactor.setValue(2 * s[0], 2 * s[1], 2 * s[2]);
  ((SoPointLight*)point->light)->location = q / 2;
  ASSERT_TRUE(near(worldLocation(point), before));
  ASSERT_TRUE(t->select("PointLight001"));
  t->showIcon(1);
  EXPECT_TRUE(entry("PointLight001")->isManip);
  EXPECT_TRUE(near(worldLocation(entry("PointLight001")), before));
}

class LightsWindow : public Lights {
 protected:
  void TearDown() override {
    if (YqcLightEditorGetDialog()) push(YqcCancelLightEditor);
  }
  static void open() {
    XtCallCallbacks(yqiLightsMenu, XmNactivateCallback, nullptr);
    settle();
    ASSERT_NE(YqcLightEditorGetDialog(), nullptr);
  }
  static bool sensitive(Widget w) { return XtIsSensitive(w) != 0; }
};

TEST_F(LightsWindow, OpensInNewLightModeAndCreatesFromTheNameField) {
  open();
  EXPECT_EQ(listItems(yqiLightList), (std::vector<std::string>{"HeadLight", "AmbientLight"}));
  EXPECT_TRUE(isOn(yqiPointLight));
  EXPECT_EQ(fieldText(yqiLightName), "PointLight001");
  EXPECT_TRUE(selectedItems(yqiLightList).empty());
  EXPECT_FALSE(sensitive(yqiLightRemove));
  EXPECT_FALSE(sensitive(yqiLightNameOk));

  push(YqcLightAccept);
  EXPECT_EQ(listItems(yqiLightList).back(), "PointLight001");
  EXPECT_EQ(selectedItems(yqiLightList), (std::vector<std::string>{"PointLight001"}));
  EXPECT_EQ(fieldText(yqiLightName), "PointLight001");
  // The field still holds the selected light's name, which is taken.
  push(YqcLightAccept);
  EXPECT_EQ(selectedItems(yqiLightList), (std::vector<std::string>{"PointLight002"}));
  EXPECT_STREQ(lights()->getName(), "PointLight002");

  // The colour editor edits the selected light.
  YqxColorEditor* editor = lights()->getColorEditor();
  ASSERT_NE(editor, nullptr);
  moveScale(editor->getSlider(SgColorEditor::GREEN), 0);
  EXPECT_EQ(((SoPointLight*)entry("PointLight002")->light)->color.getValue(), SbColor(1, 0, 1));

  // The current light's entry chosen again: back to new-light mode, white.
  choose(yqiLightList, "PointLight002");
  EXPECT_TRUE(selectedItems(yqiLightList).empty());
  EXPECT_EQ(lights()->getName(), nullptr);
  EXPECT_EQ(editor->getColor(), SbColor(1, 1, 1));
  EXPECT_EQ(fieldText(yqiLightName), "PointLight003");

  // Renaming through the field and "Ok".
  choose(yqiLightList, "PointLight001");
  XmTextFieldSetString(yqiLightName, (char*)"Reading Lamp");
  EXPECT_TRUE(sensitive(yqiLightNameOk));
  push(YqcLightChangeNameOk);
  EXPECT_EQ(listItems(yqiLightList).back(), "Reading_Lamp");
  EXPECT_EQ(fieldText(yqiLightName), "Reading_Lamp");

  // Closed and opened by the icon: the current light is shown again.
  push(YqcCancelLightEditor);
  EXPECT_EQ(YqcLightEditorGetDialog(), nullptr);
  XtCallCallbacks(yqiIconLights, XmNactivateCallback, nullptr);
  settle();
  ASSERT_NE(YqcLightEditorGetDialog(), nullptr);
  EXPECT_EQ(selectedItems(yqiLightList), (std::vector<std::string>{"Reading_Lamp"}));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(LightsWindow, ControlsFollowTheSelectedKind) {
  open();
  for (Widget kind : {yqiDirectionalLight, yqiSpotLight, yqiPointLight}) {
    click(kind);
    push(YqcLightAccept);
  }
  struct Row {
    const char* name;
    Widget toggle;
    bool create, spotOptions, onOff, showIcon, nameField, remove, pointAt;
  };
  const Row rows[] = {
      {"HeadLight", yqiHeadLight, false, false, true, false, false, false, false},
      {"AmbientLight", yqiAmbientLight, false, false, false, false, false, false, false},
      {"DirLight001", yqiDirectionalLight, true, false, true, true, true, true, true},
      {"PointLight001", yqiPointLight, true, false, true, true, true, true, false},
      {"SpotLight001", yqiSpotLight, true, true, true, true, true, true, true},
  };
  for (const Row& r : rows) {
    choose(yqiLightList, r.name);
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(isOn(r.toggle));
    EXPECT_EQ(sensitive(yqiLightCreate), r.create);
    EXPECT_EQ(sensitive(yqiLightSpotLightAttr), r.spotOptions);
    EXPECT_EQ(sensitive(yqiLightOnOff), r.onOff);
    EXPECT_EQ(sensitive(yqiLightShowIcon), r.showIcon);
    EXPECT_EQ(sensitive(yqiLightName), r.nameField);
    EXPECT_EQ(sensitive(yqiLightRemove), r.remove);
    EXPECT_EQ(sensitive(yqiLightPointAtObject), r.pointAt);
  }

  // "on/off" and "show icon" act on the selected light.
  choose(yqiLightList, "PointLight001");
  click(yqiLightOnOff, false);
  EXPECT_EQ(entry("PointLight001")->lightSwitch->whichChild.getValue(), SO_SWITCH_NONE);
  click(yqiLightShowIcon, false);
  EXPECT_FALSE(entry("PointLight001")->isManip);
  EXPECT_EQ(YQM_MAIN.resourceMgr->getBoolean("Light.showIcon"), 0);
  // "Cast Shadows" names the light's node and is the default for new ones.
  click(yqiLightCastShadows, false);
  EXPECT_STREQ(entry("PointLight001")->light->getName().getString(), "Shadow-Off");
  EXPECT_EQ(YQM_MAIN.resourceMgr->getBoolean("Light.castShadows"), 0);
  choose(yqiLightList, "SpotLight001");
  EXPECT_TRUE(isOn(yqiLightCastShadows)) << "the spot light was made casting shadows";

  // Dragging a light's icon in the view selects its entry.
  SoDragger* dragger = lights()->getDragger(entry("DirLight001"));
  ASSERT_NE(dragger, nullptr);
  YqlLight::manipStartCB(lights(), dragger);
  settle();
  EXPECT_EQ(selectedItems(yqiLightList), (std::vector<std::string>{"DirLight001"}));
  EXPECT_TRUE(isOn(yqiDirectionalLight));

  // Deleting shows the first light left, and the head light at last.
  for (const char* name : {"PointLight001", "SpotLight001"}) {
    choose(yqiLightList, name);
    push(YqcLightRemove);
    EXPECT_EQ(selectedItems(yqiLightList), (std::vector<std::string>{"DirLight001"}));
  }
  push(YqcLightRemove);
  EXPECT_EQ(listItems(yqiLightList), (std::vector<std::string>{"HeadLight", "AmbientLight"}));
  EXPECT_EQ(selectedItems(yqiLightList), (std::vector<std::string>{"HeadLight"}));
  EXPECT_TRUE(isOn(yqiHeadLight));
  EXPECT_FALSE(sensitive(yqiLightRemove));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(LightsWindow, SpotOptionsApplyOnEveryChangeAndCloseWithTheWindow) {
  open();
  click(yqiSpotLight);
  push(YqcLightAccept);
  SoSpotLight* spot = (SoSpotLight*)entry("SpotLight001")->light;
  push(YqcSpotLightAttr);
  ASSERT_TRUE(XtIsManaged(yqiLightSpotlightOptions));
  EXPECT_EQ(scaleValue(yqiLightConeAngle), (int)(spot->cutOffAngle.getValue() * 180 / M_PI));
  // A click in the trough reaches the light as a drag does.
  moveScale(yqiLightConeAngle, 30);
  EXPECT_NEAR(spot->cutOffAngle.getValue(), M_PI / 6, 1e-5);
  dragScale(yqiLightConeAngle, 45);
  EXPECT_NEAR(spot->cutOffAngle.getValue(), M_PI / 4, 1e-5);
  dragScale(yqiLightConeAngle, 90);
  EXPECT_NEAR(spot->cutOffAngle.getValue(), M_PI / 2, 1e-5);
  moveScale(yqiLightDropOffRate, 100);
  EXPECT_NEAR(spot->dropOffRate.getValue(), 1.0, 1e-5);
  // A cut-off beyond 90 degrees shows 90.
  spot->cutOffAngle = 2.5f;
  lights()->updateSpotLightOptions();
  EXPECT_EQ(scaleValue(yqiLightConeAngle), 90);
  // Another kind greys the window; the window closes with the dialog.
  choose(yqiLightList, "HeadLight");
  EXPECT_FALSE(XtIsSensitive(yqiLightSpotlightOptions));
  push(YqcCancelLightEditor);
  EXPECT_FALSE(XtIsManaged(yqiLightSpotlightOptions));
}

TEST_F(LightsWindow, IsReopenedByItsWindowSetting) {
  YQM_MAIN.resourceMgr->setString("Footlamp.lights", "VISIBLE", 1);
  settle();
  EXPECT_NE(YqcLightEditorGetDialog(), nullptr);
}

}  // namespace
