// The scene manager: the new scene root, unique names, renaming, removal of
// levels of detail, picks on grouped members, tool dispatch, change
// tracking, walks, listing, search and hiding.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "YqcRegistration.h"
#include "YqnFullPath.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmSelOperation.h"
#include "YqmToolMgr.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ScratchDir.h"

namespace {

// A tool that records what the tool manager hands it.
class RecordingTool : public YqmSelOperation {
 public:
  explicit RecordingTool(SoSelection* s) : YqmSelOperation(s) {}
  // Keeps the bare path pointer without a reference, so last is good only while the caller's path
  // lives.
  int selectionCallback(SoPath* path) override {
    selections++;
    last = path;
    return 1;
  }
  int deselectionCallback(SoPath*) override {
    deselections++;
    return 0;
  }
  // Stored as "old>new", so renaming b to bee gives "b>bee" and a test can compare the whole
  // vector, which also exposes a tool being told twice.
  void replaceName(const char* o, const char* n) override { renames.push_back(std::string(o) + ">" + n); }
  int selections = 0, deselections = 0;
  SoPath* last = nullptr;
  std::vector<std::string> renames;
};

// The tool manager with a way to put stand-ins into its slots.
class TestToolMgr : public YqmToolMgr {
 public:
  explicit TestToolMgr(SoSelection* s) : YqmToolMgr(s) {}
  // The slot owns its tool: the old one is deleted first, so a pointer got earlier from getTool
  // for this type dangles afterwards, and the tool passed in must not be the one already there.
  void put(ToolType type, YqmTool* tool) {
    delete tools[type];
    tools[type] = tool;
  }
};

// Lives outside the fixture because the callback is a plain function. It carries over between
// uses, so a test sets it to 0 before counting.
int closed = 0;
void closeCB(Widget, XtPointer, XtPointer) { closed++; }

// Gives each test a new project manager, tool manager and untitled project in a scratch directory
// of its own. The managers are also reachable through the global YQM_MAIN, so SetUp fills those
// pointers in step with the objects and TearDown clears them again.
class SceneManager : public ::testing::Test {
 protected:
  // Inventor must be initialised before the first node is created, and once is enough for the
  // whole suite.
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    YqnUtil::init();
  }
  void SetUp() override {
    mkdir(dir.file("bin").c_str(), 0755);
    dir.write("bin/xconfirm", "#!/bin/sh\necho \"$*\" >> \"$CONFIRM_LOG\"\necho Ok\n");
    chmod(dir.file("bin/xconfirm").c_str(), 0755);
    // The scratch bin comes first so that this xconfirm is found before an installed one. The
    // shell and echo still come from the system directories.
    setenv("PATH", (dir.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    setenv("CONFIRM_LOG", dir.file("confirm.log").c_str(), 1);
    // A scratch folder of its own: the confirm box's reply file and the
    // scratch files of untitled projects have fixed names there.
    mkdir(dir.file("scratch").c_str(), 0700);
    scratch.reset(new tvtest::ScopedEnv("TMPDIR", dir.file("scratch")));
    YqmProject::_projectDirName = dir.path();
    // Relative file names now land in the scratch directory instead of wherever the test was
    // started.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    manager = new YqmProjectMgr;
    YQM_MAIN.projectMgr = manager;
    YqcRegisterCallbacks();  // the tool makers
    // Needs the selection node, so the project manager has to exist already. It must really be a
    // TestToolMgr, because a test casts the global pointer back to that type to reach put().
    YQM_MAIN.toolMgr = new TestToolMgr(manager->getSelection());
    ASSERT_EQ(manager->newProject(nullptr, 0), 1);
  }
  void TearDown() override {
    // The tool manager goes first, since it was built on the selection that it got from the
    // project manager.
    delete YQM_MAIN.toolMgr;
    YQM_MAIN.toolMgr = nullptr;
    delete manager;
    YQM_MAIN.projectMgr = nullptr;
    // Leaves the scratch directory before the fixture's dir member is destroyed.
    if (chdir("/") != 0) ADD_FAILURE();
  }
  // Makes a kit of the given type and registers it, at the top level when parent is null. The name
  // is only a request: a second "box" ends up as "box_1", so callers use name() or the returned
  // pointer. That pointer carries no reference for the caller, so a kit that must outlive its
  // removal from the scene needs a ref() first.
  YqnTarvoKit* add(const char* name, SoSeparatorKit* parent = nullptr, int type = 1) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(type);
    manager->addObj(kit, name, parent);
    return kit;
  }
  std::string name(SoNode* kit) { return YqnUtil::getName(kit); }

  tvtest::ScratchDir dir;
  // Declared after dir and therefore destroyed before it, so TMPDIR is given back while the
  // directory object still exists.
  std::unique_ptr<tvtest::ScopedEnv> scratch;
  YqmProjectMgr* manager = nullptr;
};

TEST_F(SceneManager, ANewSceneRootHoldsTheSixSwitches) {
  SoSelection* selection = manager->getSelection();
  ASSERT_EQ(selection->getNumChildren(), 1);
  SoSeparator* root = (SoSeparator*)selection->getChild(0);
  EXPECT_TRUE(YqmProjectMgr::isSceneNode(root));
  // Both the order and the initial state count. Tarvo_Viewer alone starts at SO_SWITCH_NONE, which
  // keeps actions from traversing its children by default.
  const struct { const char* name; int which; } switches[] = {
      {"Tarvo_Controller", SO_SWITCH_ALL}, {"Tarvo_Viewer", SO_SWITCH_NONE},
      {"Tarvo_Environment", SO_SWITCH_ALL}, {"Tarvo_Lights", SO_SWITCH_ALL},
      {"Tarvo_Photoreal", SO_SWITCH_ALL}, {"Tarvo_Objects", SO_SWITCH_ALL}};
  ASSERT_EQ(root->getNumChildren(), 6);
  for (int i = 0; i < 6; i++) {
    SoSwitch* s = (SoSwitch*)root->getChild(i);
    // The cast above is unchecked, so the type is asserted before the name and whichChild are read
    // through it.
    ASSERT_TRUE(s->isOfType(SoSwitch::getClassTypeId()));
    EXPECT_STREQ(s->getName().getString(), switches[i].name);
    EXPECT_EQ(s->whichChild.getValue(), switches[i].which);
  }
  // Index 1 is Tarvo_Viewer in the table above; index 4, used further down, is Tarvo_Photoreal.
  SoSwitch* viewer = (SoSwitch*)root->getChild(1);
  ASSERT_EQ(viewer->getNumChildren(), 5);
  EXPECT_STREQ(viewer->getChild(3)->getName().getString(), "Cameras");
  EXPECT_EQ(manager->getCameraSwitch(), viewer->getChild(3));
  EXPECT_STREQ(viewer->getChild(4)->getName().getString(), "Tarvo_Headlight");
  SoSwitch* photoreal = (SoSwitch*)root->getChild(4);
  ASSERT_EQ(photoreal->getNumChildren(), 1);
  EXPECT_TRUE(photoreal->getChild(0)->isOfType(YqnPhotorealInfoKit::getClassTypeId()));
}

// Registering a group also registers its members, and every clash is settled by the lowest free
// number after the base name. With box, box_3 and wheel_7 taken, the two members called box become
// box_1 and box_2. The member box_3 drops its own number and gets box_4, as 1 to 3 are now used,
// while wheel_7 becomes wheel_1.
TEST_F(SceneManager, RegisteredNamesAreMadeUnique) {
  add("box");
  add("box_3");
  add("wheel_7");
  YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  std::vector<YqnTarvoKit*> members;
  for (const char* n : {"box", "box", "box_3", "wheel_7"}) {
    YqnTarvoKit* member = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    // Set directly on the kit, so duplicates are possible here; they are resolved only when the
    // group goes through addObj.
    YqnUtil::setName(member, n);
    group->addChildObj(member);
    members.push_back(member);
  }
  manager->addObj(group, "gang", nullptr);
  EXPECT_EQ(name(members[0]), "box_1");
  EXPECT_EQ(name(members[1]), "box_2");
  EXPECT_EQ(name(members[2]), "box_4");
  EXPECT_EQ(name(members[3]), "wheel_1");
  EXPECT_EQ(manager->getObj("box_4"), members[2]);
  // A top-level object has no parent, so getParent gives null for the group, and two objects have
  // no common parent when one of them is at the top level.
  EXPECT_EQ(manager->getParent(members[2], nullptr), group);
  EXPECT_EQ(manager->getParent(group, nullptr), nullptr);
  EXPECT_EQ(manager->getCommonParent(members[0], members[3]), group);
  EXPECT_EQ(manager->getCommonParent(members[0], manager->getObj("box")), nullptr);
}

// Numbers are reused as soon as they are free, whether through removal or through renaming. After
// box_1 is removed, the next box takes 1 and the one after it takes 4, since 2 and 3 are still in
// use. Renaming box_2 to crate then frees 2 for the last one.
TEST_F(SceneManager, ANumberGivenUpIsGivenAgain) {
  add("box");
  std::vector<YqnTarvoKit*> boxes;
  for (int i = 0; i < 3; i++) boxes.push_back(add("box"));
  EXPECT_EQ(name(boxes[0]), "box_1");
  EXPECT_EQ(name(boxes[2]), "box_3");
  // Holds the kit through removeObj, which takes it out of the scene; the matching unref() lets it
  // go.
  boxes[0]->ref();
  manager->removeObj(boxes[0], nullptr, 1);
  boxes[0]->unref();
  EXPECT_EQ(name(add("box")), "box_1");
  EXPECT_EQ(name(add("box")), "box_4");
  manager->replaceName("box_2", "crate");
  EXPECT_EQ(name(add("box")), "box_2");
}

TEST_F(SceneManager, RenamingCleansNamesAndRefusesClashes) {
  YqnTarvoKit* kit = add("box");
  add("crate");
  // The space and the full stop each turn into an underscore, so the object is registered as
  // my_part_1 and must be looked up under that name.
  EXPECT_EQ(manager->replaceName("box", "my part.1"), 1);
  EXPECT_EQ(name(kit), "my_part_1");
  EXPECT_EQ(manager->getObj("my_part_1"), kit);
  // A clash, a blank name and an unknown object each return 0 and report through the confirm box.
  // The log is read after all three because the script appends to one file.
  EXPECT_EQ(manager->replaceName("my_part_1", "crate"), 0);
  EXPECT_EQ(manager->replaceName("my_part_1", ""), 0);
  EXPECT_EQ(manager->replaceName("nobody", "x"), 0);
  std::string log = tvtest::readFile(dir.file("confirm.log"));
  EXPECT_NE(log.find("Object by that name already exists."), std::string::npos);
  EXPECT_NE(log.find("Blank name specified. Please enter another name"), std::string::npos);
  EXPECT_NE(log.find("Object \"nobody\" not found"), std::string::npos);
}

// Renaming the parent swaps the prefix of its levels and keeps their endings, so tree_hi and
// tree_lo follow tree to oak_hi and oak_lo, and the list finds them under the new names.
TEST_F(SceneManager, RenamingALevelOfDetailRenamesItsLevels) {
  YqnTarvoKit* lod = YqnTarvoKit::newTarvoKit(YqnTarvoKit::LOD);
  SoGroup* levels = new SoGroup;
  YqnTarvoKit* hi = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  YqnTarvoKit* lo = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  YqnUtil::setName(hi, "tree_hi");
  YqnUtil::setName(lo, "tree_lo");
  // Marks the kits as levels of a level-of-detail object. They sit in a plain group that becomes
  // the wrap node of lod, not among the members that addChildObj would give it.
  hi->isLOD = 1;
  lo->isLOD = 1;
  levels->addChild(hi);
  levels->addChild(lo);
  YqnTarvoKit::setWrapNode(lod, levels);
  manager->addObj(lod, "tree", nullptr);
  EXPECT_EQ(manager->replaceName("tree", "oak"), 1);
  EXPECT_EQ(name(hi), "oak_hi");
  EXPECT_EQ(name(lo), "oak_lo");
  EXPECT_EQ(manager->getObj("oak_lo"), lo);
  // Removing one level removes the whole level-of-detail object.
  manager->removeObj(lo, nullptr, 1);
  // An empty switch alone would not show that the names are gone, so the list is checked too:
  // length 0 means that oak, oak_hi and oak_lo have all been dropped.
  EXPECT_EQ(manager->getObjectsSwitch()->getNumChildren(), 0);
  EXPECT_EQ(manager->getObj("oak"), nullptr);
  EXPECT_EQ(manager->getObjectList()->getLength(), 0);
}

// Removing without unregistering frees an object nothing else holds: the list
// forgets it (and its members); an object the caller holds to move keeps its
// name.
TEST_F(SceneManager, RemovingAnObjectNothingHoldsForgetsItsNames) {
  YqnTarvoKit* group = add("gang", nullptr, YqnTarvoKit::GROUP);
  add("member", group);
  add("box");
  YqnTarvoKit* moved = add("moved");
  // This reference is what separates the two cases: moved survives its removal and stays
  // registered, while the kits removed in the loop below have no such holder.
  moved->ref();
  manager->removeObj(moved, nullptr, 0);
  EXPECT_EQ(manager->getObj("moved"), moved);
  // Back into the scene before unref(), or the last reference would go and the kit with it.
  manager->addObjToParent(moved, nullptr, 0, 0);
  moved->unref();
  SoSwitch* objects = manager->getObjectsSwitch();
  // Collected first because each removal shortens the switch's child list, and walking it by index
  // at the same time would skip kits.
  std::vector<SoSeparatorKit*> kits;
  for (int i = 0; i < objects->getNumChildren(); i++) kits.push_back((SoSeparatorKit*)objects->getChild(i));
  for (SoSeparatorKit* k : kits) manager->removeObj(k, nullptr, 0);
  // Also covers member, which was never removed by itself but went with its group gang.
  EXPECT_EQ(manager->getObjectList()->getLength(), 0);
  // Adding again walks the list (the freed entries crashed here).
  add("box");
  add("gang", nullptr, YqnTarvoKit::GROUP);
  EXPECT_EQ(manager->getObjectList()->getLength(), 2);
  EXPECT_EQ(manager->getObjectList()->isAChild("box"), 0);
}

// The pick filter climbs from the picked leaf through kits marked as grouped and ends at the
// outermost group. The same pick is then repeated with the marks cleared, so the only thing that
// changes the answer from outer to leaf is isGrouped.
TEST_F(SceneManager, APickOnAGroupedMemberSelectsTheOuterGroup) {
  YqnTarvoKit* outer = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  YqnTarvoKit* inner = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  YqnTarvoKit* leaf = YqnTarvoKit::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  // Real geometry is needed for the ray to hit; a default cube reaches from -1 to 1 on each axis.
  leaf->setPart("shape", new SoCube);
  leaf->isGrouped = 1;
  inner->isGrouped = 1;
  inner->addChildObj(leaf);
  outer->addChildObj(inner);
  manager->addObj(outer, "outer", nullptr);
  YqnUtil::setName(inner, "inner");
  SoRayPickAction pick(SbViewportRegion(100, 100));
  // Starts at z = 10 and looks down the z axis, so it meets the front face of the cube at z = 1.
  pick.setRay(SbVec3f(0, 0, 10), SbVec3f(0, 0, -1));
  // Applied at the selection node so that the picked path starts there, which is what the check on
  // getHead() relies on.
  pick.apply(manager->getSelection());
  ASSERT_NE(pick.getPickedPoint(), nullptr);
  SoPath* chosen = YqmProjectMgr::pickFilterCallback(nullptr, pick.getPickedPoint());
  ASSERT_NE(chosen, nullptr);
  // Held before the path is examined, so a passing ref and unref inside a helper cannot delete it.
  chosen->ref();
  EXPECT_EQ(yqnFullTail(chosen), outer);
  EXPECT_EQ(chosen->getHead(), manager->getSelection());
  chosen->unref();
  // Without the grouped marks the leaf itself is chosen.
  leaf->isGrouped = 0;
  inner->isGrouped = 0;
  pick.apply(manager->getSelection());
  // The point is fetched again because a new apply() replaces the earlier results of the action.
  chosen = YqmProjectMgr::pickFilterCallback(nullptr, pick.getPickedPoint());
  chosen->ref();
  EXPECT_EQ(yqnFullTail(chosen), leaf);
  chosen->unref();
}

// Follows selection, cancelling and renaming from the project manager to the tools, using
// recording tools in three slots. The transform tool hears more than the others while selecting,
// but is not treated as an operation when cancelling.
TEST_F(SceneManager, SelectionsReachTheToolsTheFrameworkNames) {
  YqmToolMgr* tools = YQM_MAIN.toolMgr;
  for (int type = 0; type < YqmToolMgr::NUM_TOOLS; type++) {
    YqmTool* tool = tools->getTool((YqmToolMgr::ToolType)type);
    ASSERT_NE(tool, nullptr) << type;
    // The order of ToolType matters: the types before TRANSFORM are not selection operations, and
    // TRANSFORM and all types after it are.
    EXPECT_EQ(dynamic_cast<YqmSelOperation*>(tool) != nullptr, type >= YqmToolMgr::TRANSFORM);
  }
  // Stand-ins for the transform tool, the display style tool and an operation.
  auto* transform = new RecordingTool(manager->getSelection());
  auto* style = new RecordingTool(manager->getSelection());
  auto* faces = new RecordingTool(manager->getSelection());
  ((TestToolMgr*)tools)->put(YqmToolMgr::TRANSFORM, transform);
  ((TestToolMgr*)tools)->put(YqmToolMgr::DISPLAY_STYLE, style);
  ((TestToolMgr*)tools)->put(YqmToolMgr::FACES, faces);
  ASSERT_EQ(tools->getTool(YqmToolMgr::TRANSFORM), transform);

  YqnTarvoKit* a = add("a");
  YqnTarvoKit* b = add("b");
  manager->selectObj(a);
  EXPECT_EQ(transform->selections, 1);
  EXPECT_EQ(style->selections, 1);
  EXPECT_EQ(manager->getSelectedObj(-1), a);
  EXPECT_EQ(manager->getCurrentObject()->object, a);
  // Select all: after the first object only the transform tool hears.
  manager->selectAll();
  // The transform tool goes from 1 to 3, one call for a and one for b, while the style tool goes
  // from 1 to 2.
  EXPECT_EQ(manager->getNumSelected(), 2);
  EXPECT_EQ(transform->selections, 3);
  EXPECT_EQ(style->selections, 2);
  // Taken as a baseline because selectAll may already have caused deselections, whose number is
  // not of interest here.
  int before = style->deselections;
  manager->deselectObj(b);
  EXPECT_EQ(style->deselections, before + 1);
  // Only a is still selected, and an index past the end gives null.
  EXPECT_EQ(manager->getSelectedPath(5), nullptr);

  // Cancelling reaches only the operations that work on the kit.
  transform->object = a;
  transform->cancelCB = closeCB;
  faces->cancelCB = closeCB;
  closed = 0;
  tools->cancelTools(a);
  // The transform tool works on a and has a cancel callback, yet it is not called. Likewise
  // inOperation leaves that tool out when its second argument is 1 and counts it when it is 0.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(tools->inOperation(a, 1), 0);
  EXPECT_EQ(tools->inOperation(a, 0), 1);
  faces->object = a;
  tools->cancelTools(a);
  EXPECT_EQ(closed, 1);
  // A null kit stands for any kit: the faces operation is cancelled although no object is named.
  // The count rises by one only, so the transform tool is passed over again.
  tools->cancelTools(nullptr);
  EXPECT_EQ(closed, 2);
  // Clears the pointers to a, so that neither tool appears to be at work on it during the rename
  // and the teardown.
  transform->object = nullptr;
  faces->object = nullptr;

  // Renames reach every tool.
  manager->replaceName("b", "bee");
  EXPECT_EQ(style->renames, (std::vector<std::string>{"b>bee"}));
  EXPECT_EQ(faces->renames, (std::vector<std::string>{"b>bee"}));
}

TEST_F(SceneManager, TheFirstChangeMarksTheProjectChanged) {
  YqmProject* project = manager->getProject();
  EXPECT_EQ(project->changed, 0);
  add("box");
  // Change tracking goes through Inventor's delayed sensors. No event loop runs here, so the queue
  // has to be emptied by hand before the flags can be trusted to show the change.
  SoDB::getSensorManager()->processDelayQueue(FALSE);
  EXPECT_EQ(project->changed, 1);
  EXPECT_EQ(project->autoSaveChanged, 1);
  // The two flags are separate: an auto-save clears autoSaveChanged but leaves changed set,
  // because the user's own file is still out of date.
  manager->setSaveChangeSensor(1, 1);  // an auto-save
  EXPECT_EQ(project->changed, 1);
  EXPECT_EQ(project->autoSaveChanged, 0);
  // Saving without a name also gives the untitled project one, as hasName shows, and clears
  // changed.
  ASSERT_EQ(manager->saveSceneFile(nullptr, 0, 0, 0), 1);
  EXPECT_EQ(project->changed, 0);
  EXPECT_EQ(project->hasName, 1);
  // Position 0 means that the file starts with the header, not merely that it contains it.
  EXPECT_EQ(tvtest::readFile(project->pathName).find("#Inventor V2.1 ascii"), 0u);
}

// Opening a scene is no change: the flag rises only with the user's first
// change after it, for a plain Inventor file, a VRML file and a project.
TEST_F(SceneManager, OpeningASceneLeavesTheProjectUnchanged) {
  // The third text has the project form, a Tarvo_Scene_Tarvo root with six switches; the first two
  // are plain geometry to import.
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"plain.iv", "#Inventor V2.1 ascii\nSeparator { Cube {} }\n"},
      {"world.wrl",
       "#VRML V1.0 ascii\nSeparator { Cube {} Translation { translation 3 0 0 } Sphere {} }\n"},
      {"saved.scene.iv",
       "#Inventor V2.1 ascii\nDEF Tarvo_Scene_Tarvo Separator {\n"
       "  Switch {} Switch {} Switch {} Switch {} Switch {} Switch {}\n}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Starts from an empty project each time, because loading on top of the previous case's box
    // would count as a change.
    ASSERT_EQ(manager->newProject(nullptr, 0), 1);
    std::string path = dir.write(c.file, c.text);
    ASSERT_EQ(manager->newProject(path.c_str(), 0), 1);
    // Lets sensors triggered by the loading fire first. Without this the flag could read 0 simply
    // because nothing had been delivered yet.
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    YqmProject* project = manager->getProject();
    EXPECT_EQ(project->changed, 0);
    EXPECT_EQ(project->autoSaveChanged, 0);
    // The first letter of the file keeps the names apart: box_p, box_w and box_s.
    add((std::string("box_") + c.file[0]).c_str());
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    EXPECT_EQ(project->changed, 1);
  }
  // Loading into a project that already holds objects is a change.
  std::string more = dir.write("more.iv", "#Inventor V2.1 ascii\nSeparator { Cone {} }\n");
  // The last case's project still holds its objects; saving it only brings the flag back to 0, so
  // the load that follows is the sole cause of the change.
  ASSERT_EQ(manager->saveSceneFile(nullptr, 0, 0, 0), 1);
  ASSERT_EQ(manager->getProject()->changed, 0);
  ASSERT_EQ(manager->newProject(more.c_str(), 0), 1);
  SoDB::getSensorManager()->processDelayQueue(FALSE);
  EXPECT_EQ(manager->getProject()->changed, 1);
}

TEST_F(SceneManager, AProjectWhoseSceneCannotBeReadIsNeverWrittenOver) {
  // Has the project's root name but one switch where six belong, so reading it as a project fails.
  const std::string text = "#Inventor V2.1 ascii\nDEF Tarvo_Scene_Tarvo Separator { Switch {} }\n";
  std::string broken = dir.write("broken.scene.iv", text);
  ASSERT_EQ(manager->newProject(broken.c_str(), 0), 0);
  EXPECT_EQ(manager->getSelection()->getNumChildren(), 1);  // an empty scene to work in
  // Refuses to save, and the file still has its exact old text, so the empty replacement scene
  // never reaches it.
  EXPECT_EQ(manager->getProject()->save(), 0);
  EXPECT_EQ(tvtest::readFile(broken), text);
}

// The revert drops later but keeps kept, and leaves an undo entry with its own label. Undoing that
// entry brings later back, which shows that the state before the revert was held.
TEST_F(SceneManager, RevertingToTheSavedSceneCanBeUndone) {
  add("kept");
  ASSERT_EQ(manager->saveSceneFile(nullptr, 0, 0, 0), 1);
  add("later");
  manager->restoreLastSave();
  EXPECT_NE(manager->getObj("kept"), nullptr);
  EXPECT_EQ(manager->getObj("later"), nullptr);
  ASSERT_NE(YqtUndo::getData(1, -1), nullptr);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Revert to Saved");
  YqtUndo::undo(1);
  EXPECT_NE(manager->getObj("later"), nullptr);
  // The undo list is reached through static calls and would outlive this test, along with whatever
  // it holds, if it were not closed here.
  YqtUndo::close();
}

std::vector<std::string> lines;
// Positions count from 1, and the return value is where the line ended up. With three lines,
// position 2 inserts at index 1 and returns 2; position 0, or 4 and above, appends and returns 4.
// Selected lines get a leading star.
int listCB(void*, const char* line, int selected, int position) {
  std::string text = std::string(selected ? "*" : "") + line;
  if (position <= 0 || position > (int)lines.size()) {
    lines.push_back(text);
    return (int)lines.size();
  }
  lines.insert(lines.begin() + (position - 1), text);
  return position;
}

TEST_F(SceneManager, ListingWithMarkersSortedAndIndented) {
  YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  // Added in reverse order, so that the unsorted and the sorted listing differ inside the group as
  // well.
  for (const char* n : {"y", "x"}) {
    YqnTarvoKit* member = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    YqnUtil::setName(member, n);
    group->addChildObj(member);
  }
  manager->addObj(group, "G", nullptr);
  add("c");
  YqnTarvoKit* a = add("a");
  add("b");
  manager->hide(a);
  YqmObjectList::_arrangeType = 0;
  lines.clear();
  manager->traverseObjectNames(listCB, nullptr, YqmObjectList::SHOW_ALL);
  // Arrange type 0 keeps the order of adding. The marks are v for an open group, o for a plain
  // object and h for a hidden one, and members are indented by eight spaces.
  EXPECT_EQ(lines, (std::vector<std::string>{"v G", "        o y", "        o x", "o c", "h a",
                                             "o b"}));
  YqmObjectList::_arrangeType = 1;
  lines.clear();
  manager->traverseObjectNames(listCB, nullptr, 0);
  // Sorting works within each level: x and y change places but stay under G.
  EXPECT_EQ(lines, (std::vector<std::string>{"v G", "        o x", "        o y", "h a", "o b",
                                             "o c"}));
  YqmObjectList::_hiddenType = 1;
  lines.clear();
  manager->traverseObjectNames(listCB, nullptr, YqmObjectList::FOLD_ALL);
  // Hidden type 1 leaves the hidden a out, and folding shows G with > and without its members.
  EXPECT_EQ(lines, (std::vector<std::string>{"> G", "o b", "o c"}));
  // These settings are static, so they are put back for the tests that follow.
  YqmObjectList::_hiddenType = 0;
  YqmObjectList::_arrangeType = 0;
}

TEST_F(SceneManager, SearchSelectsByNameOrItsComplement) {
  add("wheel_front");
  add("wheel_back");
  YqnTarvoKit* body = add("Body");
  manager->selectObj(body);
  // A search without a hit returns 0 and does not touch the selection, so Body stays selected.
  EXPECT_EQ(manager->searchSelect("nothing"), 0);
  EXPECT_EQ(manager->getNumSelected(), 1);  // the old selection stays
  EXPECT_EQ(manager->searchSelect("WHEEL"), 1);
  EXPECT_EQ(manager->getNumSelected(), 2);
  // With search type 1 case counts, so WHEEL no longer finds the two lower-case names that it
  // found with type 0.
  YqmObjectList::_searchType = 1;
  EXPECT_EQ(manager->searchSelect("WHEEL"), 0);
  YqmObjectList::_searchType = 0;
  // Match type 1 selects what does not match: wheel fits two of the three objects, which leaves
  // Body.
  YqmObjectList::_matchType = 1;
  EXPECT_EQ(manager->searchSelect("wheel"), 1);
  EXPECT_EQ(manager->getNumSelected(), 1);
  EXPECT_EQ(manager->getSelectedObj(0), body);
  YqmObjectList::_matchType = 0;
}

TEST_F(SceneManager, HidingAndShowing) {
  YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  YqnTarvoKit* member = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  YqnUtil::setName(member, "member");
  group->addChildObj(member);
  manager->addObj(group, "G", nullptr);
  YqnTarvoKit* other = add("other");
  manager->selectObj(group);
  // Walking the unselected entries skips G but not its member.
  manager->initSelectedTraverse();
  std::vector<SoSeparatorKit*> unselected;
  while (SoSeparatorKit* k = manager->traverseSelectedObjects(0)) unselected.push_back(k);
  // The argument 0 asks for unselected entries. The member is returned although its group is
  // selected, because only G itself is in the selection.
  EXPECT_EQ(unselected, (std::vector<SoSeparatorKit*>{member, other}));
  // Hides what is not selected. The member is not in the selection either, but it is spared since
  // it belongs to the selected group; only other disappears.
  manager->hide(0);
  EXPECT_EQ(other->isHidden.getValue(), 1);
  EXPECT_EQ(group->isHidden.getValue(), 0);
  EXPECT_EQ(member->isHidden.getValue(), 0);
  EXPECT_EQ(manager->getNumSelected(), 1);
  manager->hide(1);
  EXPECT_EQ(group->isHidden.getValue(), 1);
  // Hiding the selected objects also deselects them, so no hidden object stays selected.
  EXPECT_EQ(manager->getNumSelected(), 0);
  manager->show();
  EXPECT_EQ(group->isHidden.getValue(), 0);
  EXPECT_EQ(other->isHidden.getValue(), 0);
  // Walks over all objects and the selected names.
  manager->initTraverse();
  int count = 0;
  while (manager->traverseObjects()) count++;
  // G, member and other: the walk goes into groups as well.
  EXPECT_EQ(count, 3);
  manager->selectObj(other);
  manager->initSelectedTraverse();
  EXPECT_STREQ(manager->traverseSelectedObjectNames(), "other");
  // Null ends the walk, so initSelectedTraverse() is needed before another one.
  EXPECT_EQ(manager->traverseSelectedObjectNames(), nullptr);
}

}  // namespace
