// The help of the running modeller: the Cue Cards windows, help mode, the
// tutorial, the web pages, the installed topics, and the Help and File menu
// commands that start programs or hide the tool windows.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/ToggleBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqcFileDialogs.h"
#include "YqcGrid.h"
#include "YqcHelpWindows.h"
#include "YqcLights.h"
#include "YqcPreferences.h"
#include "YqcProjectWindows.h"
#include "YqlRenderOptions.h"
#include "YqiTitleBar.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnTarvoKit.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

using namespace scenetest;

namespace {

std::string startContext;  // the help context right after start-up

class Help : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    // The suite's set-up can run again in one process, as when the tests are repeated. By then
    // tests have registered other contexts, so only the first run may store the value.
    static bool first = true;
    if (first) startContext = YQM_MAIN.help->currentContext();
    first = false;
  }
  void SetUp() override { newScene(); }
  void TearDown() override {
    // Left on, help mode would make the next test's commands show their topic instead of acting.
    if (YQM_MAIN.help->isHelpMode()) YQM_MAIN.help->setHelpMode(0);
    YqcCancelHelpTopic(nullptr, nullptr, nullptr);
    YqcCancelCueCards(nullptr, nullptr, nullptr);
  }
  static YqmHelp* help() { return YQM_MAIN.help; }
  static std::string cueCardsTitle() {
    // The shell does not exist until cue cards are first shown, and that counts as an empty title.
    // The title read below belongs to the shell and is not freed, unlike the text copies in the
    // two helpers that follow.
    if (!yqiCueCards) return "";
    char* title = nullptr;
    XtVaGetValues(yqiCueCards, XmNtitle, &title, nullptr);
    return title ? title : "";
  }
  static std::string cueCardsText() {
    char* text = XmTextGetString(yqiCueCardsText);
    std::string result = text ? text : "";
    XtFree(text);
    return result;
  }
  // A program of the test installation's bin folder that writes its words,
  // one a line, into a file of this test's own; returns that file's path.
  static std::string recordingProgram(const char* name, const std::string& test) {
    // Waiting goes by the existence of this file, so one left from an earlier run is removed
    // before the program can start.
    std::string record = scratch->file(test + ".words");
    unlink(record.c_str());
    std::string script = root + "/bin/" + name;
    // The script writes to a .tmp file and renames it, so a waiting test finds either no record or
    // a complete one. Each argument gets its own line, which keeps a word with blanks in it whole.
    // With no arguments printf still prints its format once, so the record is then a single
    // newline.
    tvtest::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".tmp' && mv '" +
                                  record + ".tmp' '" + record + "'\n");
    chmod(script.c_str(), 0755);
    return record;
  }
  static std::string waitForWords(const std::string& record) {
    // A time-out is recorded as a failure and the read still goes on, because an ASSERT cannot be
    // used in a function that returns a value. A caller that waits twice on one record must unlink
    // it in between, or the old words satisfy the second wait at once.
    EXPECT_TRUE(waitFor([&] { return tvtest::fileExists(record); })) << record;
    return tvtest::readFile(record);
  }
  static std::string label(Widget w) {
    char* text = YqcLabelGetString(w);
    std::string result = text ? text : "";
    XtFree(text);
    return result;
  }
};

TEST_F(Help, ContextHelpAtStartTellsAboutTheProgramAndLaterAboutTheDialogInUse) {
  EXPECT_EQ(startContext, "Tarvo") << "the project dialog of start-up is not the user's choice";
  // Earlier tests may have changed the context, so the one from start-up is put back. The tutorial
  // is then marked as opened to show that asking for context help ends its hold; otherwise the
  // grid dialog below could not change the cards.
  help()->registerContext(startContext.c_str());
  help()->onTutorial();
  YqcGetHelpOnContext(nullptr, nullptr, nullptr);
  EXPECT_EQ(cueCardsTitle(), "About Tarvo");
  EXPECT_EQ(help()->tutorialOpened(), 0);
  YqcGridControl(nullptr, nullptr, nullptr);
  EXPECT_EQ(cueCardsTitle(), "About GridOptions") << "the open cue cards follow the dialog";
  YqcGridCancel(nullptr, nullptr, nullptr);
}

TEST_F(Help, ATopicAskedTwiceIsReadOnceAndShowsItsFile) {
  help()->help("Save");
  // The counter is compared with its own earlier value, since other tests in the same process have
  // read topics too.
  int reads = help()->topicReads();
  help()->help("Save");
  EXPECT_EQ(help()->topicReads(), reads);
  EXPECT_EQ(cueCardsText(), tvtest::readFile(root + "/help/Save"));
  YqcCancelCueCards(nullptr, nullptr, nullptr);
  help()->help("Save");
  EXPECT_EQ(help()->topicReads(), reads) << "closed and opened again on the same topic";
  EXPECT_EQ(cueCardsTitle(), "About Save");
}

TEST_F(Help, TheTutorialAndTheTopicWindowHoldTheCueCards) {
  YqcHelpTutorial(nullptr, nullptr, nullptr);
  EXPECT_EQ(cueCardsTitle(), "About Tutorial");
  // Opening a dialog normally moves the cue cards to its topic. Here they must stay, because the
  // tutorial holds them.
  YqcGridControl(nullptr, nullptr, nullptr);
  EXPECT_EQ(help()->shownTopic(), "Tutorial");
  YqcCancelCueCards(nullptr, nullptr, nullptr);  // ends the tutorial's hold

  YqcGetHelpOnTopic(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcHelpTopicGetDialog(), nullptr);
  int count = 0;
  XtVaGetValues(yqiHelpTopicList, XmNitemCount, &count, nullptr);
  EXPECT_EQ(count, (int)YqmHelp::topicNames(root + "/help").size());
  XmString item = XmStringCreateLocalized((char*)"Lights");
  // True asks the list to run its selection callback, which is what brings up the topic. With
  // False the item would only be highlighted.
  XmListSelectItem(yqiHelpTopicList, item, True);
  XmStringFree(item);
  EXPECT_EQ(cueCardsTitle(), "About Lights");
  YqcGridControl(nullptr, nullptr, nullptr);
  EXPECT_EQ(help()->shownTopic(), "Lights") << "the topic window holds the cue cards";
  YqcCancelHelpTopic(nullptr, nullptr, nullptr);
  YqcGridControl(nullptr, nullptr, nullptr);
  EXPECT_EQ(help()->shownTopic(), "GridOptions");
  YqcGridCancel(nullptr, nullptr, nullptr);
  // Closing a topic window that is not open still lets the cards follow.
  YqcCancelHelpTopic(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcHelpTopicGetDialog(), nullptr);
}

TEST_F(Help, HelpModeShowsEachCommandsTopicChangesNothingAndShowsTheHelpCursor) {
  addObject("kept");
  manager()->selectObj("kept");
  // The mode is switched through its resource, so this also covers the path from the resource to
  // the mode, the menu toggle and the cursor.
  YQM_MAIN.resourceMgr->setBoolean("Cuecards.helpMode", 1, 1);
  ASSERT_EQ(help()->isHelpMode(), 1);
  EXPECT_TRUE(XmToggleButtonGetState(XtNameToWidget(YQM_MAIN.shell, "*helpmode")));
  EXPECT_NE(YqmXt::currentCursor(), 0u) << "the help cursor";
  // Pairs each command with the topic it must show in help mode. The two names often differ, as
  // with YqcRevert and RestoreLastSave.
  struct Case {
    void (*command)(Widget, XtPointer, XtPointer);
    const char* topic;
  };
  const Case cases[] = {
      {YqcDelete, "Delete"},          {YqcRevert, "RestoreLastSave"},
      {YqcPreviewVRML, "VRBrowser"},  {YqcIconGroupUngroup, "Group"},
      {YqcHideShowTools, "HideTools"}, {YqcProductSupport, "ProductSupport"},
      {YqcPreferences, "Preferences"}, {YqcLights, "Lights"},
      {Yqc2DViewerFront, "Viewer"},   {YqcTips, "OptimizationTips"},
      {YqcRender, "Render"},          {YqcTestRender, "TestRender"},
      {YqcUndo, "Undo"},
  };
  // YqcProductSupport is among the cases, so its program is replaced before the loop. A record
  // file would betray that it was started.
  std::string record = recordingProgram("Tarvo_support", "helpMode");
  for (const Case& c : cases) {
    c.command(nullptr, nullptr, nullptr);
    EXPECT_EQ(help()->lastTopic(), c.topic);
  }
  EXPECT_NE(YqmXt::currentCursor(), 0u) << "the help cursor outlasts the commands' busy cursor";
  YqcTitleSelect(yqiTitleSelectHilite, nullptr, nullptr);
  EXPECT_EQ(help()->lastTopic(), "SelectionHighlight");
  // YqcDelete ran in the loop while this object was selected, so its survival shows that the
  // command did not act. The missing dialogs show the same for Preferences and Lights.
  EXPECT_NE(manager()->getObj("kept"), nullptr);
  EXPECT_EQ(YqcPreferencesGetDialog(), nullptr);
  EXPECT_EQ(YqcLightEditorGetDialog(), nullptr);
  EXPECT_FALSE(tvtest::fileExists(record)) << "no support program in help mode";
  YQM_MAIN.resourceMgr->setBoolean("Cuecards.helpMode", 0, 1);
  EXPECT_EQ(help()->isHelpMode(), 0);
  // In help mode, context help shows the help on help.
  help()->setHelpMode(1);
  YqcGetHelpOnContext(nullptr, nullptr, nullptr);
  EXPECT_EQ(help()->shownTopic(), "Help");
}

TEST_F(Help, OutsideHelpModeTheEditCommandsRegisterTheirContextAndTheGroupIconOnlyGroups) {
  YqnTarvoKit* a = addObject("a");
  addObject("b", 2);
  manager()->selectAll();
  // With two objects selected the icon makes a group, and the group becomes the only selected
  // object.
  YqcIconGroupUngroup(nullptr, nullptr, nullptr);
  EXPECT_EQ(help()->currentContext(), std::string("Group"));
  ASSERT_EQ(manager()->getNumSelected(), 1);
  YqnTarvoKit* group = manager()->getSelectedObj(0);
  ASSERT_NE(group, a);
  ASSERT_EQ(group->type.getValue(), YqnTarvoKit::GROUP);
  // A selected group stays a group.
  std::string name = group->getName().getString();
  manager()->deselectAll();
  manager()->selectObj(group);
  // Pressed again on the group alone, the icon must not take it apart. The group is looked up by
  // name, so the check asks the scene itself and not the old pointer.
  YqcIconGroupUngroup(nullptr, nullptr, nullptr);
  EXPECT_NE(manager()->getObj(name.c_str()), nullptr);
  YqcUndo(yqiEditUndo, nullptr, nullptr);
  EXPECT_EQ(help()->currentContext(), std::string("Undo"));
}

TEST_F(Help, AMissingTopicOrPageIsReportedWithItsPath) {
  help()->help("NoSuchTopic");
  EXPECT_EQ(lastMessage(), " Could not open help file: " + root + "/help/NoSuchTopic");
  help()->helpHtmlType("NoSuchPage.html");
  EXPECT_EQ(lastMessage(), " Could not open html file " + root + "/doc/NoSuchPage.html");
}

TEST_F(Help, TheBrowserGetsTheManualsPathOrARemoteAddressAsOneWord) {
  std::string record = recordingProgram("netscape", "manual");
  YqcHelpManual(nullptr, nullptr, nullptr);
  EXPECT_EQ(waitForWords(record), root + "/doc/Manual.html\n");
  unlink(record.c_str());
  // The blank and the semicolon would split this address into words and commands if a shell read
  // it. Arriving on one line of the record proves that it was passed as a single argument.
  help()->helpHtmlType("http://www.example.org/a b;c");
  EXPECT_EQ(waitForWords(record), "http://www.example.org/a b;c\n");
  unlink(record.c_str());
  YqcHomePage(nullptr, nullptr, nullptr);
  EXPECT_EQ(waitForWords(record), std::string(YQM_MAIN.resourceMgr->getString("Help.homePage")) + "\n");
}

TEST_F(Help, TheUnboundCommandsStartTheImageBrowserAndSwitchTopicsToPages) {
  std::string browser = recordingProgram("pixroam", "pixroam");
  YqcBrowseImages(nullptr, nullptr, nullptr);
  EXPECT_EQ(waitForWords(browser), "-n\n" + root + "/subsystems/pictures\n");
  std::string pages = recordingProgram("netscape", "showcase");
  // The toggle callbacks read their state from this structure, whose last field says that the
  // button is set.
  XmToggleButtonCallbackStruct on = {XmCR_VALUE_CHANGED, nullptr, 1};
  YqcHelpShowcase(nullptr, nullptr, &on);
  YqcAboutHelp(nullptr, nullptr, nullptr);
  EXPECT_EQ(waitForWords(pages), root + "/doc/Help.html\n");
  // Puts topics back into the cue cards. The help type is shared, and the tests that read the
  // cards' title and text need it to be TEXT.
  YqcHelpPlainText(nullptr, nullptr, &on);
  EXPECT_EQ(help()->getHelpType(), YqmHelp::TEXT);
}

// The contexts the modeller's sources register, ask for or name as topics.
std::set<std::string> registeredContexts() {
  std::set<std::string> found = {"Tarvo"};
  // The pattern has four groups: a literal passed to one of the listed calls, a constant named
  // k...Context, and the two outcomes of a "return mode ?" choice. Only literals are seen, so a
  // context passed in a variable is found only if its constant matches the second form.
  std::regex call(
      "(?:registerContext|onTopic|help|helpTextType|YqcHelpModeShown|YqcHelpModeRule|"
      "YqcHelpCloseRule|YqcHelpClosed|helpModeAllows|busyAction\\(\\s*w\\s*,)\\s*\\(?\\s*\"(\\w+)\"|"
      "k\\w*Context\\s*=\\s*\"(\\w+)\"|return mode \\? \"(\\w+)\" : \"(\\w+)\"");
  // A stack of folders still to be read walks the tree without recursion. The listing comes from
  // topicNames, which leaves out "." and ".."; with them the walk would not end.
  std::vector<std::string> folders = {"src"};
  while (!folders.empty()) {
    std::string folder = folders.back();
    folders.pop_back();
    std::string full = std::string(TV_SOURCE_DIR) + "/" + folder;
    for (const std::string& name : YqmHelp::topicNames(full)) {
      std::string path = full + "/" + name;
      struct stat info;
      if (stat(path.c_str(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        // Test folders are skipped because their literals are not real contexts: "NoSuchTopic" in
        // this suite would be collected and then fail for want of a file.
        if (name != "tests") folders.push_back(folder + "/" + name);
      } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0) {
        std::string text = tvtest::readFile(path);
        // A match fills only the groups of the form it took. For help("Save") group 1 holds Save
        // and groups 2 to 4 are unmatched, hence the test before each insert.
        for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
          for (size_t g = 1; g < m->size(); g++)
            if ((*m)[g].matched) found.insert((*m)[g].str());
      }
    }
  }
  return found;
}

TEST_F(Help, EveryRegisteredContextHasATopicAndAPageAndTheManualsLinksResolve) {
  std::set<std::string> contexts = registeredContexts();
  // A scan that found nothing would let the loops below pass almost unchecked, so a minimum count
  // and a few known names are required first.
  EXPECT_GT(contexts.size(), 55u);
  for (const std::string& context : {"Help", "Tutorial", "YQI", "Preferences", "Lights"})
    EXPECT_EQ(contexts.count(context), 1u) << context;
  for (const std::string& context : contexts) {
    EXPECT_TRUE(tvtest::fileExists(root + "/help/" + context)) << context;
    EXPECT_TRUE(tvtest::fileExists(root + "/doc/" + context + ".html")) << context;
  }
  std::string manual = tvtest::readFile(root + "/doc/Manual.html");
  std::regex link("href=\"([^\"]+)\"");
  int links = 0;
  for (std::sregex_iterator m(manual.begin(), manual.end(), link), end; m != end; ++m, ++links)
    EXPECT_TRUE(tvtest::fileExists(root + "/doc/" + (*m)[1].str())) << (*m)[1].str();
  // Links are counted with repeats, so this is a lower bound on the manual's coverage and not
  // proof that each context has its own link.
  EXPECT_GE(links, (int)contexts.size());
}

TEST_F(Help, TheTopicListLeavesOutDotAndHashNamesInByteOrder) {
  tvtest::ScratchDir folder;
  for (const char* name : {"b", "B", "a", "#autosave#", ".hidden", "Zeta"}) folder.write(name, "x");
  // Byte order puts the dot first, then capitals, then small letters, so Zeta comes before a. A
  // sort by locale could mix the cases.
  std::vector<std::string> expected = {".hidden", "B", "Zeta", "a", "b"};
  EXPECT_EQ(YqmHelp::topicNames(folder.path()), expected);
  EXPECT_TRUE(YqmHelp::topicNames(folder.file("missing")).empty());
}

TEST_F(Help, SaveCopiesTheCurrentContextsTopicOrSaysWhyNot) {
  // Saving goes by the registered context and not by the text on show, so the context is set as
  // well as the topic.
  help()->registerContext("Lights");
  help()->help("Lights");
  std::string target = scratch->file("saved-lights.txt");
  XmString value = XmStringCreateLocalized((char*)target.c_str());
  XmFileSelectionBoxCallbackStruct call = {};
  call.reason = XmCR_OK;
  call.value = value;
  YqcCueCardsSave(nullptr, nullptr, nullptr);
  EXPECT_TRUE(XtIsManaged(yqiCueCardsFileSelection));
  YqcCueCardsSaveOk(nullptr, nullptr, &call);
  // The callback has read the name by now, so the string can be freed. It belongs to the test, as
  // Motif's own callback data would belong to the file dialog.
  XmStringFree(value);
  EXPECT_EQ(tvtest::readFile(target), tvtest::readFile(root + "/help/Lights"));
  EXPECT_FALSE(XtIsManaged(yqiCueCardsFileSelection));
  // The parent folders do not exist, so opening fails for every user, even one whom permissions
  // would not stop.
  std::string unwritable = scratch->file("no/such/folder/file");
  EXPECT_EQ(help()->save(unwritable.c_str()), 0);
  EXPECT_EQ(lastMessage(), " Could not open " + unwritable +
                               "for writing. Please check for write permissions in that directory!");
}

TEST_F(Help, HideAllToolsHidesAndShowsTheOpenWindowsAndKeepsItsLabelWithNone) {
  // Windows left open by earlier tests would be hidden too and change the label, so the test
  // starts with none.
  YqmXt::closeWindows({});
  std::string before = label(yqiIconize);
  YqcHideShowTools(nullptr, nullptr, nullptr);
  EXPECT_EQ(label(yqiIconize), before) << "no window: nothing changes";
  YqcGridControl(nullptr, nullptr, nullptr);
  YqcLights(nullptr, nullptr, nullptr);
  YqcHideShowTools(nullptr, nullptr, nullptr);
  EXPECT_EQ(label(yqiIconize), "Show all Tools");
  // A window is identified by its creation function. State 2 is open but hidden, 1 is shown and 0
  // is not open.
  EXPECT_EQ(YqmXt::windowState(CreateyqiGrid), 2);
  EXPECT_EQ(YqmXt::windowState(CreateyqiLightEditor), 2);
  YqcHideShowTools(nullptr, nullptr, nullptr);
  EXPECT_EQ(label(yqiIconize), "Hide all Tools");
  EXPECT_EQ(YqmXt::windowState(CreateyqiGrid), 1);
  EXPECT_EQ(YqmXt::windowState(CreateyqiLightEditor), 1);
  // Windows closed while hidden (as a project closes) leave the item hiding
  // again.
  YqcHideShowTools(nullptr, nullptr, nullptr);
  YqcCloseWindows(1);
  EXPECT_EQ(label(yqiIconize), "Hide all Tools");
  EXPECT_EQ(YqmXt::windowState(CreateyqiGrid), 0);
}

TEST_F(Help, TheInstallerStartsFromTheInstallationWithItsOptionAndNoShell) {
  std::string record = recordingProgram("Tarvo_install", "install");
  YqcInstallSubsystems(nullptr, nullptr, nullptr);
  EXPECT_EQ(waitForWords(record), "-subsystems\n" + root + "\n");
  unlink(record.c_str());
  YqcInstallDesktopIcons(nullptr, nullptr, nullptr);
  EXPECT_EQ(waitForWords(record), "-icons\n" + root + "\n");
  // Without the program the next start must fail. The messages are cleared first so that the text
  // checked comes from this attempt.
  unlink((root + "/bin/Tarvo_install").c_str());
  messages.clear();
  YqcInstallSubsystems(nullptr, nullptr, nullptr);
  EXPECT_NE(lastMessage().find("Could not start the installer"), std::string::npos);
}

TEST_F(Help, ProductSupportStartsTheSupportToolOrReportsAndShowsTheProductTopic) {
  std::string record = recordingProgram("Tarvo_support", "support");
  YqcProductSupport(nullptr, nullptr, nullptr);
  EXPECT_EQ(waitForWords(record), "\n") << "started with no words";
  unlink((root + "/bin/Tarvo_support").c_str());
  YqcProductSupport(nullptr, nullptr, nullptr);
  EXPECT_EQ(lastMessage(), " Could not bring invoke support support program");
  EXPECT_EQ(help()->shownTopic(), "Tarvo");
}

TEST_F(Help, TipsSayTheyAreNotImplemented) {
  YqcTips(nullptr, nullptr, nullptr);
  EXPECT_EQ(std::string(YqmError::lastMessage()), " Sorry, this feature has not been implemented yet!\n");
}

// Every entry of a pulldown and its cascades.
void collectEntries(Widget menu, std::vector<Widget>& out) {
  // The child array belongs to the menu and must not be freed. Cascades are followed but not
  // collected, and separators and labels are passed over. Buttons and gadgets are separate classes
  // in Motif, so each kind needs both tests.
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(menu, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++) {
    Widget w = children[i];
    Widget sub = nullptr;
    if (XmIsCascadeButton(w) || XmIsCascadeButtonGadget(w)) {
      XtVaGetValues(w, XmNsubMenuId, &sub, nullptr);
      if (sub) collectEntries(sub, out);
    } else if (XmIsPushButton(w) || XmIsPushButtonGadget(w) || XmIsToggleButton(w) ||
               XmIsToggleButtonGadget(w)) {
      out.push_back(w);
    }
  }
}

std::vector<Widget> menuEntries() {
  std::vector<Widget> entries;
  for (Widget cascade : {yqiTitleFile, yqiTitleEdit, yqiTitleModel, yqiTitleAttribute,
                         yqiTitleScene, yqiTitleOptions, yqiTitleHelp}) {
    Widget menu = nullptr;
    XtVaGetValues(cascade, XmNsubMenuId, &menu, nullptr);
    if (menu) collectEntries(menu, entries);
  }
  return entries;
}

TEST_F(Help, EachKeyReachesOneEntryAndNoEntryShowsAKeyItLacks) {
  std::set<std::string> keys;
  for (Widget entry : menuEntries()) {
    char* key = nullptr;
    XmString shown = nullptr;
    XtVaGetValues(entry, XmNaccelerator, &key, XmNacceleratorText, &shown, nullptr);
    std::string bound = key ? key : "";
    // Modifiers in any case; the key's case tells Shift.
    for (size_t i = 0; i < bound.size() && bound[i] != '>'; i++) bound[i] = (char)tolower(bound[i]);
    if (!bound.empty()) EXPECT_TRUE(keys.insert(bound).second) << bound << " twice";
    // An entry must show a key text exactly when it has a key bound. The text is a copy made for
    // the caller, so it is freed below.
    EXPECT_EQ(shown != nullptr, !bound.empty()) << XtName(entry);
    if (shown) XmStringFree(shown);
  }
  // With every window closed, a dialog found afterwards can only have been opened by the key just
  // pressed.
  YqmXt::closeWindows({});
  EXPECT_EQ(menuKey("open", "ctrl+o"), "");
  EXPECT_NE(YqcProjectGetDialog(), nullptr);
  EXPECT_EQ(YqcObjectListGetDialog(), nullptr);
  // Ctrl+R must open the render options and leave this toggle alone, so its state is compared
  // before and after the key.
  Boolean snapping = XmToggleButtonGetState(yqiTitleSnapToGrid);
  EXPECT_EQ(menuKey("yqiFootlampRenderOptions", "ctrl+r"), "");
  EXPECT_NE(YqcRenderOptionsGetDialog(), nullptr);
  EXPECT_EQ(XmToggleButtonGetState(yqiTitleSnapToGrid), snapping);
  YqmXt::closeWindows({});
}

}  // namespace
