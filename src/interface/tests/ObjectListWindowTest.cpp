// The Object List window and the Edit menu's selection and hiding entries in
// the running modeller, driven through their widgets, menu entries and keys.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/ToggleB.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqcFaceBuilder.h"
#include "YqcObjectList.h"
#include "YqcProjectWindows.h"
#include "YqcTransform.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmTool.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

using Lines = std::vector<std::string>;

// Builds a small scene for each test, opens the object list on it and compares the lines shown
// with what the project manager has selected or hidden. click and doubleClick work on the list
// widget and run its callbacks directly, while lineOf, selectedLines and sceneSelection read the
// outcome back as text and names. Lines are found by their exact text, mark and indent included,
// so an object that is hidden, folded or renamed has to be looked up by its new line. Refill
// counts are compared with a count taken just before the step, since the counter is not reset
// between tests.
class ObjectListWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override {
    newScene();
    // These settings are static and outlive both the window and the scene, so they are put back
    // here; otherwise one test's order or search mode would decide the lines and hits of the next.
    YqmObjectList::_arrangeType = 0;
    YqmObjectList::_hiddenType = 0;
    YqmObjectList::_searchType = 0;
    YqmObjectList::_matchType = 0;
  }
  // Runs also when a fatal assertion has cut the test short, so the next test does not start with
  // this one's window open.
  void TearDown() override { YqcCancelObjectSelector(nullptr, nullptr, nullptr); }
  // Table (Leg, Top) and Lamp, listed in the open window.
  static void tableAndLamp() {
    // The members must exist before group can name them. With the window open the lines are Table
    // 1, Leg 2, Top 3 and Lamp 4, and the tests count on these positions.
    addObject("Leg");
    addObject("Top", 2);
    group("Table", {"Leg", "Top"});
    addObject("Lamp", 4);
  }
  static void open() {
    YqcChiselerObjectList(nullptr, nullptr, nullptr);
    // ASSERT_NE returns from the enclosing function on failure, which is why this helper returns
    // void.
    ASSERT_NE(YqcObjectListGetDialog(), nullptr);
  }
  // Gives the position counted from 1, as Motif's list calls expect, or -1 when no line has
  // exactly this text. After tableAndLamp, "o Lamp" gives 4 and plain "Lamp" gives -1.
  static int lineOf(const std::string& line) {
    Lines lines = YqcObjectListLines();
    for (size_t i = 0; i < lines.size(); i++)
      if (lines[i] == line) return (int)i + 1;
    return -1;
  }
  // Asks the widget itself about each position, so it shows the highlighting on screen and not the
  // scene's selection. It relies on YqcObjectListLines giving the lines in the widget's order.
  static Lines selectedLines() {
    Lines lines = YqcObjectListLines(), result;
    for (size_t i = 0; i < lines.size(); i++)
      if (XmListPosSelected(yqiObjectSelectionBox, (int)i + 1)) result.push_back(lines[i]);
    return result;
  }
  // Names come in the manager's selection order, so comparisons with this result check the order
  // as well.
  static std::vector<std::string> sceneSelection() {
    std::vector<std::string> names;
    for (int i = 0; i < manager()->getNumSelected(); i++)
      names.push_back(YqnUtil::getName(manager()->getSelectedObj(i)));
    return names;
  }
  // A click on a line: the list toggles it, then calls back (with Shift
  // held when asked).
  static void click(const std::string& line, bool shift = false) {
    int at = lineOf(line);
    ASSERT_GT(at, 0) << line;
    // Motif toggles the line before it calls back in multiple selection, so the same is done here.
    // The False keeps XmListSelectPos from running the callbacks itself, leaving just the call
    // below, which carries the event.
    if (XmListPosSelected(yqiObjectSelectionBox, at))
      XmListDeselectPos(yqiObjectSelectionBox, at);
    else
      XmListSelectPos(yqiObjectSelectionBox, at, False);
    // Only the type and the modifier state are filled in; the state is how Shift reaches the
    // callback.
    XEvent event = {};
    event.xbutton.type = ButtonRelease;
    event.xbutton.state = shift ? ShiftMask : 0;
    XmString item = XmStringCreateLocalized((char*)line.c_str());
    int count = 0;
    // Read after the toggle, so it includes this click: 1 for a first line selected, 0 when that
    // line is clicked again.
    XtVaGetValues(yqiObjectSelectionBox, XmNselectedItemCount, &count, nullptr);
    XmListCallbackStruct call = {};
    call.reason = XmCR_MULTIPLE_SELECT;
    call.event = &event;
    call.item = item;
    call.item_position = at;
    call.selected_item_count = count;
    // The callbacks run before this returns, so the item and the event on the stack need to last
    // no longer than this call.
    XtCallCallbacks(yqiObjectSelectionBox, XmNmultipleSelectionCallback, &call);
    XmStringFree(item);
  }
  // Unlike click, this leaves the highlighting alone and passes no event, so call.event is null.
  static void doubleClick(const std::string& line) {
    XmString item = XmStringCreateLocalized((char*)line.c_str());
    XmListCallbackStruct call = {};
    call.reason = XmCR_DEFAULT_ACTION;
    call.item = item;
    call.item_position = lineOf(line);
    XtCallCallbacks(yqiObjectSelectionBox, XmNdefaultActionCallback, &call);
    XmStringFree(item);
  }
};

TEST_F(ObjectListWindow, GroupsFoldHiddenObjectsShowAndTheOrderIsByBytes) {
  tableAndLamp();
  open();
  // The marks are v for an open group, > for a folded one, o for a plain object and h for a hidden
  // one; members are indented by eight spaces.
  EXPECT_EQ(YqcObjectListLines(), (Lines{"v Table", "        o Leg", "        o Top", "o Lamp"}));
  doubleClick("v Table");
  EXPECT_EQ(YqcObjectListLines(), (Lines{"> Table", "o Lamp"}));
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Table"}));
  doubleClick("> Table");
  // Any other line opens the object's editing window.
  doubleClick("o Lamp");
  EXPECT_NE(YqcFacesGetDialog(), nullptr) << "a Faces object opens in the Face Builder";
  YqcChiselCancelFaces(nullptr, nullptr, nullptr);

  manager()->deselectAll();
  manager()->selectObj("Lamp");
  press(XtNameToWidget(YQM_MAIN.shell, "*thisobject"));  // Hide > Selected
  EXPECT_EQ(lineOf("h Lamp"), 4);
  toggle(yqiObjectListDisplayHidden, false);
  EXPECT_EQ(lineOf("h Lamp"), -1);
  EXPECT_EQ(YqcObjectListLines().size(), 3u);
  toggle(yqiObjectListDisplayHidden, true);

  addObject("alpha", 6);
  addObject("Zeta", 8);
  toggle(yqiObjectListAlphabetical, true);
  Lines sorted = YqcObjectListLines();
  // Capitals sort before small letters: L is 76, T 84, Z 90 and a 97, so alpha comes last. The
  // mark takes no part, as "h Lamp" stands before "v Table", and members stay under their group.
  EXPECT_EQ(sorted, (Lines{"h Lamp", "v Table", "        o Leg", "        o Top", "o Zeta", "o alpha"}));
  toggle(yqiObjectListChronological, true);
  EXPECT_EQ(YqcObjectListLines().back(), "o Zeta");
}

// Hidden objects, at top level and in a group, saved: after Revert and after
// opening the file again they are listed and kept hidden as they were.
TEST_F(ObjectListWindow, HiddenObjectsStayHiddenAfterRevertAndReopening) {
  std::string file = scratch->file("hidden.scene.iv");
  // The same call further down reads the saved scene back, so the file must not be there at this
  // point.
  unlink(file.c_str());
  ASSERT_EQ(manager()->newProject(file.c_str(), 0), 1);
  tableAndLamp();
  manager()->hide(manager()->getObj("Lamp"));
  // Leg is hidden on its own inside Table, which keeps its v mark.
  manager()->hide(manager()->getObj("Leg"));
  ASSERT_EQ(manager()->getProject()->save(), 1);
  const Lines hidden{"v Table", "        h Leg", "        o Top", "h Lamp"};
  for (const char* way : {"Revert", "opened again"}) {
    SCOPED_TRACE(way);
    // Wrapped in a string because == on two char pointers would compare addresses, not text.
    if (std::string(way) == "Revert")
      manager()->restoreLastSave();
    else
      ASSERT_EQ(manager()->newProject(file.c_str(), 0), 1);
    open();
    EXPECT_EQ(YqcObjectListLines(), hidden);
    for (const char* name : {"Lamp", "Leg"})
      EXPECT_TRUE(((YqnTarvoKit*)manager()->getObj(name))->isHidden.getValue()) << name;
    // Closed before the next pass loads the scene again, so the list is opened anew each time.
    YqcCancelObjectSelector(nullptr, nullptr, nullptr);
  }
}

TEST_F(ObjectListWindow, ClicksAndTheSceneKeepOneSelectionAndSelectParentClimbs) {
  tableAndLamp();
  open();
  click("o Lamp");
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Lamp"}));
  EXPECT_TRUE(XtIsSensitive(yqiObjectListRename));
  EXPECT_FALSE(XtIsSensitive(yqiObjectListSelectParent));
  click("        o Leg");
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Leg"}));
  // The click adds Leg to a list where Lamp is still highlighted, so for a moment two lines are
  // marked; the callback has to drop Lamp for a click without Shift.
  EXPECT_EQ(selectedLines(), (Lines{"        o Leg"}));
  EXPECT_TRUE(XtIsSensitive(yqiObjectListSelectParent));
  press(yqiObjectListSelectParent);
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Table"}));
  EXPECT_EQ(selectedLines(), (Lines{"v Table"}));

  // Shift adds; the last selected line clicked again leaves nothing.
  click("o Lamp", true);
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Table", "Lamp"}));
  EXPECT_FALSE(XtIsSensitive(yqiObjectListRename));
  YqcObjectListShiftSelect(nullptr, nullptr, nullptr);  // the list's help: shift mode once
  click("o Lamp");
  // Lamp was toggled off while Table stayed, though the click carried no Shift: the shift mode
  // applied to it.
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Table"}));
  click("v Table");
  EXPECT_EQ(manager()->getNumSelected(), 0);
  EXPECT_FALSE(XtIsSensitive(yqiObjectListRemove));

  // The scene's selection shows in the list.
  manager()->selectObj("Lamp");
  EXPECT_EQ(selectedLines(), (Lines{"o Lamp"}));
  manager()->deselectObj("Lamp");
  EXPECT_EQ(selectedLines(), Lines{});

  // Edit > Select Parent from a member.
  manager()->selectObj("Top");
  YqcSelectParent(nullptr, nullptr, nullptr);
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Table"}));
}

TEST_F(ObjectListWindow, SearchSelectsByNameAndSaysWhenNothingMatches) {
  tableAndLamp();
  open();
  auto search = [](const char* text) { type(yqiObjectListSearchText, text); };
  search("leg");
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Leg"}));
  toggle(yqiObjectListMatchPattern, false);
  search("leg");
  // With the toggle off the search selects the objects that do not match, here all but Leg, and a
  // member comes before its group.
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Top", "Table", "Lamp"}));
  toggle(yqiObjectListMatchPattern, true);
  toggle(yqiObjectListCaseSensitive, true);
  manager()->deselectAll();
  manager()->selectObj("Lamp");
  search("leg");
  // Matching is now by case, so "leg" no longer finds "Leg".
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Lamp"})) << "no hit keeps the selection";
  EXPECT_EQ(lastMessage(), " No object name matches string \"leg\"!");
}

TEST_F(ObjectListWindow, RenameCleansTheNameAndATakenNameKeepsTheOld) {
  tableAndLamp();
  YqcTransformInit();
  ASSERT_NE(YqcTransformGetDialog(), nullptr);
  auto transformTitle = [] {
    char* title = nullptr;
    XtVaGetValues(YqcTransformGetDialog(), XmNtitle, &title, nullptr);
    return std::string(title ? title : "");
  };
  open();
  click("o Lamp");
  EXPECT_NE(transformTitle().find("Lamp"), std::string::npos) << transformTitle();
  press(yqiObjectListRename);
  ASSERT_NE(YqcObjectRenameGetDialog(), nullptr);
  type(yqiObjectNewName, "new name");
  EXPECT_EQ(YqcObjectRenameGetDialog(), nullptr);
  // The blank typed in the new name has become an underscore.
  EXPECT_NE(lineOf("o new_name"), -1);
  // The Transform window and its tool follow the rename.
  EXPECT_NE(transformTitle().find("new_name"), std::string::npos) << transformTitle();
  EXPECT_STREQ(YQM_MAIN.toolMgr->getTool(YqmToolMgr::TRANSFORM)->objectName, "new_name");
  YqcTransformCancel(nullptr, nullptr, nullptr);
  // click toggles, so a line still highlighted from before would be deselected by it; clearing the
  // selection first makes it select.
  manager()->deselectAll();
  click("o new_name");
  press(yqiObjectListRename);
  type(yqiObjectNewName, "Table");
  EXPECT_EQ(YqcObjectRenameGetDialog(), nullptr) << "closed also after a refusal";
  EXPECT_NE(lineOf("o new_name"), -1);
  EXPECT_EQ(lastMessage(), " Object by that name already exists.\nPlease enter another name.");

  // Remove asks first.
  manager()->deselectAll();
  click("o new_name");
  // Set before the press, because the question is answered while the button's callback runs. The
  // answer 1 keeps the object and 0 removes it.
  confirmAnswer = 1;
  press(yqiObjectListRemove);
  EXPECT_NE(lineOf("o new_name"), -1);
  confirmAnswer = 0;
  manager()->deselectAll();
  click("o new_name");
  press(yqiObjectListRemove);
  EXPECT_EQ(lineOf("o new_name"), -1);
  EXPECT_EQ(manager()->getObj("new_name"), nullptr);
}

TEST_F(ObjectListWindow, RefillsAskedForUnderTheBusyCursorRunOnceAfterIt) {
  tableAndLamp();
  open();
  int before = YqcObjectListRefills();
  YqmXt::setCursor(YqmXt::BUSY);
  yqcObjectListNames(0);
  yqcObjectListNames(0);
  EXPECT_EQ(YqcObjectListRefills(), before);
  YqmXt::setCursor(YqmXt::NORMAL);
  EXPECT_EQ(YqcObjectListRefills(), before + 1);
  // "All children" under its own busy cursor: one refill, all groups open.
  doubleClick("v Table");
  // Folding Table by the double click may refill the list too, so the count is taken afresh after
  // it.
  before = YqcObjectListRefills();
  YqcObjectListDisplayAllChildren(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcObjectListRefills(), before + 1);
  EXPECT_EQ(lineOf("v Table"), 1);
}

TEST_F(ObjectListWindow, AScenesObjectsComeIntoTheListInOneRefill) {
  addObject("Lamp");
  open();
  int before = YqcObjectListRefills();
  SoNode* scene = YqnUtil::readString(
      "#Inventor V2.1 ascii\nSeparator { DEF Ball Sphere {} DEF Box Cube {} DEF Cone Cone {} }");
  ASSERT_NE(scene, nullptr);
  manager()->wrapNode(scene, nullptr);
  // The DEF names become the object names, in file order after Lamp.
  EXPECT_EQ(YqcObjectListLines(), (Lines{"o Lamp", "o Ball", "o Box", "o Cone"}));
  EXPECT_EQ(YqcObjectListRefills(), before + 1);
}

TEST_F(ObjectListWindow, AGroupOfManyComesAndGoesInOneRefillEach) {
  open();
  YqnTarvoKit* gang = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  for (const char* name : {"Ann", "Bob", "Cy"}) {
    YqnTarvoKit* member = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    YqnUtil::setName(member, name);
    gang->addChildObj(member);
  }
  // Holds the group across removeObj, since Inventor deletes a node when its last reference goes;
  // the unref at the end matches it.
  gang->ref();
  // Compares only the last four characters, so the group is found whether its mark is v or >. The
  // size check comes first because size() - 4 would wrap round on a shorter line.
  auto listsGang = [] {
    for (const std::string& line : YqcObjectListLines())
      if (line.size() >= 4 && line.compare(line.size() - 4, 4, "Gang") == 0) return true;
    return false;
  };
  int before = YqcObjectListRefills();
  manager()->addObj(gang, "Gang", nullptr);
  EXPECT_EQ(YqcObjectListRefills(), before + 1);
  EXPECT_TRUE(listsGang());
  manager()->removeObj(gang, nullptr, 1);
  // Counted from before the group was added: one refill for adding it with its three members, one
  // for taking it away.
  EXPECT_EQ(YqcObjectListRefills(), before + 2);
  EXPECT_FALSE(listsGang());
  EXPECT_TRUE(YqcObjectListLines().empty());
  gang->unref();
}

TEST_F(ObjectListWindow, MenuKeysSelectHideAndShowAndHiddenObjectsAreNotSelected) {
  tableAndLamp();
  addObject("Chair", 6);
  open();
  EXPECT_EQ(menuKey("selectAll", "ctrl+a"), "");  // Select All
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Table", "Lamp", "Chair"}));
  EXPECT_EQ(selectedLines(), (Lines{"v Table"})) << "the scene marks only its first selected object";
  EXPECT_EQ(menuKey("deselectAll", "ctrl+shift+a"), "");  // Deselect All
  EXPECT_EQ(manager()->getNumSelected(), 0);

  manager()->selectObj("Chair");
  EXPECT_EQ(menuKey("thisobject", "ctrl+j"), "");  // Hide > Selected
  EXPECT_TRUE(((YqnTarvoKit*)manager()->getObj("Chair"))->isHidden.getValue());
  EXPECT_EQ(manager()->getNumSelected(), 0);
  EXPECT_EQ(menuKey("selectAll", "ctrl+a"), "");
  EXPECT_EQ(sceneSelection(), (std::vector<std::string>{"Table", "Lamp"}))
      << "a hidden object is not selected";

  manager()->deselectAll();
  manager()->selectObj("Lamp");
  EXPECT_EQ(menuKey("everythingElse", "ctrl+h"), "");  // Hide > Unselected
  EXPECT_TRUE(((YqnTarvoKit*)manager()->getObj("Table"))->isHidden.getValue());
  EXPECT_FALSE(((YqnTarvoKit*)manager()->getObj("Lamp"))->isHidden.getValue());
  // Hidden objects still take up lines, so Lamp stays at 4 below Table, Leg and Top.
  EXPECT_EQ(lineOf("o Lamp"), 4);
  EXPECT_EQ(menuKey("show", "ctrl+shift+h"), "");  // Show
  // Leg is checked as well, so Show has to leave members of a group visible and not just top-level
  // objects.
  for (const char* name : {"Table", "Leg", "Chair", "Lamp"})
    EXPECT_FALSE(((YqnTarvoKit*)manager()->getObj(name))->isHidden.getValue()) << name;
  EXPECT_EQ(lineOf("o Chair"), 5);

  // The Hide icon hides everything but the selection.
  manager()->selectObj("Leg");
  press(yqiIconHide);
  EXPECT_TRUE(((YqnTarvoKit*)manager()->getObj("Chair"))->isHidden.getValue());
  EXPECT_FALSE(((YqnTarvoKit*)manager()->getObj("Leg"))->isHidden.getValue());
}

}  // namespace
