// The Preferences and Load Settings windows in the running modeller: each
// control hands its value to the setting's owner, files are saved and read.
#include <gtest/gtest.h>
#include <Xm/FileSB.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <string>

#include "SceneTestWindow.h"
#include "YqcStatistics.h"
#include "YqcPreferences.h"
#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqmXt.h"
#include "YquSystem.h"
#include "tvtest/ScratchDir.h"

using namespace scenetest;

namespace {

// Drives the Preferences and Load Settings windows through their widgets and checks that each
// value reaches the object that owns the setting, or the file that is written. The modeller is
// started once for the suite, and before each test a new scene is made and Preferences is opened.
// Settings outlive a test, so tests that change the window positioning, the load source or a
// command put it back at the end. Questions the program asks are answered from a list filled
// beforehand, and its messages are collected for comparison.
class Preferences : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override {
    newScene();
    YqcPreferencesInit();
    ASSERT_NE(YqcPreferencesGetDialog(), nullptr);
  }
  // Help mode goes off first: while it is on, opening Preferences shows a help topic instead of
  // the window, and the next SetUp would fail.
  void TearDown() override {
    YQM_MAIN.help->setHelpMode(0);
    YqcLoadSettingsCancel(nullptr, nullptr, nullptr);
    YqcPreferencesCancel(nullptr, nullptr, nullptr);
  }
  // XmTextGetString accepts both text and text field widgets and returns an allocated copy, which
  // is released here.
  static std::string text(Widget w) {
    char* t = XmTextGetString(w);
    std::string result = t ? t : "";
    XtFree(t);
    return result;
  }
  static int scaleValue(Widget scale) {
    int value = 0;
    XmScaleGetValue(scale, &value);
    return value;
  }
  // Calls only the arm callbacks; the toggle's own state is not changed.
  static void arm(Widget w) {
    XmToggleButtonCallbackStruct call = {};
    call.reason = XmCR_ARM;
    XtCallCallbacks(w, XmNarmCallback, &call);
  }
  // Presses a file selection box's button with the value as its choice.
  static void choose(Widget box, const char* callbackList, const std::string& value) {
    // The callback receives the string in its struct and it is freed here after the call, so it is
    // valid only while the callbacks run.
    XmString s = XmStringCreateLocalized((char*)value.c_str());
    XmFileSelectionBoxCallbackStruct call = {};
    call.reason = XmCR_OK;
    call.value = s;
    XtCallCallbacks(box, callbackList, &call);
    XmStringFree(s);
  }
};

TEST_F(Preferences, TheIntervalFieldIsClampedToTheScaleAndLettersGiveOne) {
  struct Case {
    const char* typed;
    int minutes;
  };
  // 45 is held to the scale's upper end of 30, text that is no number gives 1, and 12 passes
  // through. The corrected value must also be written back into the field, so that scale, text and
  // project manager agree.
  for (const Case& c : {Case{"45", 30}, Case{"letters", 1}, Case{"12", 12}}) {
    type(yqiSettingsAutoSaveIntervalText, c.typed);
    EXPECT_EQ(scaleValue(yqiSettingsAutoSaveInterval), c.minutes) << c.typed;
    EXPECT_EQ(text(yqiSettingsAutoSaveIntervalText), std::to_string(c.minutes)) << c.typed;
    EXPECT_EQ(manager()->autoSaveInterval, (float)c.minutes) << c.typed;
  }
}

TEST_F(Preferences, AnEmptiedFolderFieldRestoresTheDefault) {
  // The default comes from this resource, so the test makes sure it exists before relying on it.
  ASSERT_NE(YQM_MAIN.resourceMgr->getData("Material.paletteDir"), nullptr);
  // Moves the folder away from its default; otherwise emptying the field would show no difference.
  YQM_MAIN.folders->setMaterialFolder(scratch->file("elsewhere").c_str());
  type(yqiMaterialPalettesFolder, "");
  std::string restored = YQM_MAIN.folders->getMaterialFolder(0);
  EXPECT_NE(restored, scratch->file("elsewhere"));
  EXPECT_NE(restored.find("materials"), std::string::npos) << restored;
  EXPECT_EQ(text(yqiMaterialPalettesFolder), restored);
  // Once the field shows the folder in use there is nothing left to confirm, so its OK button is
  // greyed.
  EXPECT_FALSE(XtIsSensitive(yqiMaterialsFolderOk));
}

TEST_F(Preferences, TheTextureRowsToggleOpensTheSelectorOneFolderUp) {
  int none = 0;
  YQM_MAIN.resourceMgr->create("Texture.paletteDir", nullptr, YqmResourceMgr::STRING, "", &none);
  std::string current = scratch->file("palettes/textures");
  // mkdir makes one level at a time, so the parent comes first. The parent is also where the
  // selector is expected to open.
  mkdir(scratch->file("palettes").c_str(), 0755);
  mkdir(current.c_str(), 0755);
  YQM_MAIN.folders->setTextureFolder(current.c_str());

  toggle(yqiTextureFolderToggle, true);
  // While the selector is up the folder settings are greyed, so a second selector cannot be
  // started from them.
  EXPECT_FALSE(XtIsSensitive(yqiFolderSettingsFrame));
  EXPECT_TRUE(XtIsManaged(yqiFolderSelector));
  XmString dir = nullptr;
  XtVaGetValues(yqiFolderSelector, XmNdirectory, &dir, nullptr);
  // Both the directory string and the text made from it are allocated for the caller and are freed
  // below, each with its own function.
  char* shown = (char*)XmStringUnparse(dir, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                       XmOUTPUT_ALL);
  EXPECT_EQ(std::string(shown).substr(0, scratch->file("palettes").size()), scratch->file("palettes"));
  XtFree(shown);
  XmStringFree(dir);
  // Cancel has to undo the opening completely: toggle off, frame sensitive, selector gone, and the
  // folder still the one set above.
  XtCallCallbacks(yqiFolderSelector, XmNcancelCallback, nullptr);
  EXPECT_FALSE(XmToggleButtonGetState(yqiTextureFolderToggle));
  EXPECT_TRUE(XtIsSensitive(yqiFolderSettingsFrame));
  EXPECT_FALSE(XtIsManaged(yqiFolderSelector));
  EXPECT_EQ(std::string(YQM_MAIN.folders->getTextureFolder(0)), current);

  toggle(yqiTextureFolderToggle, true);
  std::string other = scratch->file("palettes");
  XmTextSetString(XmFileSelectionBoxGetChild(yqiFolderSelector, XmDIALOG_TEXT), (char*)other.c_str());
  // In this selector the Help callback is the one that accepts: it takes the folder from the text
  // field, stores it and closes the selection.
  XtCallCallbacks(yqiFolderSelector, XmNhelpCallback, nullptr);
  EXPECT_EQ(std::string(YQM_MAIN.folders->getTextureFolder(0)), other);
  EXPECT_EQ(text(yqiTexturePalettesFolder), other);
  EXPECT_FALSE(XtIsSensitive(yqiTexturesFolderOk));
  EXPECT_FALSE(XmToggleButtonGetState(yqiTextureFolderToggle));
}

TEST_F(Preferences, ManualThenSaveWritesTheManualLineAndAsksBeforeReplacingOtherFiles) {
  // The choice between manual and automatic reacts to arming, so no value change is simulated.
  arm(yqiSaveSettingsWindowManual);
  std::string file = scratch->file("manual-settings");
  XmTextFieldSetString(yqiSaveSettingsFile, (char*)file.c_str());
  press(XtNameToWidget(YqmXt::getSubWidget(YqcPreferencesGetDialog()), "save"));
  EXPECT_EQ(YqcPreferencesGetDialog(), nullptr) << "Save closes the window";
  // The manual choice is kept in the file as a comment line, so this checks for that exact text
  // and not for a resource.
  EXPECT_NE(tvtest::readFile(file).find("!!  Manual window positioning\n!!\n"), std::string::npos);
  EXPECT_EQ(YqmSettings::isResourceFile(file.c_str()), 1) << "what Save writes is a settings file";

  // A file of other content is replaced only when the user agrees.
  std::string letter = scratch->write("letter.txt", "Dear reader,\nthis is not a settings file.\n");
  // Answer 1 leaves the file alone and 0 replaces it. The refusal has to come first, because after
  // a replacement "Dear reader" is gone and the second round would prove nothing.
  for (int answer : {1, 0}) {
    YqcPreferencesInit();
    XmTextFieldSetString(yqiSaveSettingsFile, (char*)letter.c_str());
    // Queued before Save is called, because the question comes up during that call.
    answers.push_back(answer);
    YqcSaveSettingsSave(nullptr, nullptr, nullptr);
    EXPECT_NE(lastMessage().find("is not a settings file"), std::string::npos);
    bool replaced = tvtest::readFile(letter).find("Dear reader") == std::string::npos;
    EXPECT_EQ(replaced, answer == 0) << "answer " << answer;
  }
  // Back to automatic placement, since the setting outlives this test and the next one expects
  // window geometry in its file.
  arm(yqiSaveSettingsWindowAutomatic);
  YQM_MAIN.settings->setWindowPositioning(YqmSettings::AUTOMATIC);
}

// With automatic placement every window's geometry is written under the
// window's name, blanks and all ("Object Statistics"): the file Save wrote
// is saved over again without a question, and so is a user's file of the
// same lines, with a value that goes on past a line end and an include.
TEST_F(Preferences, WhatSaveWritesIsSavedOverAgainWithoutAQuestion) {
  addObject("Measured");
  manager()->selectObj("Measured");
  // The statistics window is opened and closed once so that there is a geometry under a name with
  // a blank, which the file is searched for below.
  YqcChiselerStatistics(nullptr, nullptr, nullptr);
  ASSERT_TRUE(waitFor([] { return YqcStatisticsGetDialog() != nullptr; }));
  YqcStatisticsCancel(nullptr, nullptr, nullptr);
  std::string file = scratch->file("automatic-settings");
  // The first round creates the file; the second meets the file written by the first and must
  // recognise it as its own.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round ? "saved again" : "first save");
    if (!YqcPreferencesGetDialog()) YqcPreferencesInit();
    XmTextFieldSetString(yqiSaveSettingsFile, (char*)file.c_str());
    // An unchanged number of messages means that nothing was asked. Comparing counts leaves
    // earlier messages out of it.
    size_t asked = messages.size();
    YqcSaveSettingsSave(nullptr, nullptr, nullptr);
    EXPECT_EQ(messages.size(), asked) << lastMessage();
    EXPECT_EQ(YqmSettings::isResourceFile(file.c_str()), 1);
  }
  EXPECT_NE(tvtest::readFile(file).find("\n*Object Statistics.geometry: "), std::string::npos);
  // Covers the forms a hand-written resource file may take: a comment, names with blanks, a tab
  // after the colon, a quoted value continued by a backslash, an include and an empty line.
  std::string user = scratch->write("user-settings",
                                    "! my own\n*Object Statistics.geometry:  300x200+10+20\n"
                                    "*Background Image.geometry: 10x10+0+0\n*Info.type:\t3\n"
                                    "*Editor.string: \"jot \\\n  -f\"\n#include \"more\"\n\n");
  EXPECT_EQ(YqmSettings::isResourceFile(user.c_str()), 1);
}

TEST_F(Preferences, HistorySizeKeepsTheNewestLinesAndTheHistoryFileIsAppendedTo) {
  for (int i = 0; i < 12; i++) YQM_MAIN.info->info(("line " + std::to_string(i) + "\n").c_str());
  type(yqiInfoSize, "4");
  const auto& history = YQM_MAIN.info->getHistory();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history.front(), " line 8\n");
  EXPECT_EQ(history.back(), " line 11\n");
  // Raises the limit again, so the next part and later tests are not held to four lines.
  type(yqiInfoSize, "10");

  std::string kept = scratch->write("kept.history", "an earlier line\n");
  XmTextSetString(yqiInfoFile, (char*)kept.c_str());
  toggle(yqiInfoWriteToFile, true);
  EXPECT_TRUE(XtIsSensitive(yqiInfoFile));
  YQM_MAIN.info->info("a new line\n");
  // The earlier line must survive: turning on the history file appends to an existing file and
  // does not start it afresh.
  EXPECT_EQ(tvtest::readFile(kept), "an earlier line\n a new line\n");
}

TEST_F(Preferences, HelpModeOpensNothingAndClosingShowsTheTopic) {
  // SetUp has already opened the window, so it is closed first; otherwise the check for no dialog
  // could not succeed.
  YqcPreferencesCancel(nullptr, nullptr, nullptr);
  YQM_MAIN.help->setHelpMode(1);
  YqcPreferencesInit();
  EXPECT_EQ(YqcPreferencesGetDialog(), nullptr);
  EXPECT_EQ(YQM_MAIN.help->lastTopic(), "Preferences");
}

TEST_F(Preferences, LoadSettingsReadsTheChosenSourceAndOpensNoWindow) {
  YqmSettings* settings = YQM_MAIN.settings;
  std::string user = settings->userFile;
  // The result is not checked, since the folder may already exist; if it could not be made, the
  // checks on the loaded value would fail.
  mkdir(YquSystem::dirname(settings->userFile), 0755);
  tvtest::writeFile(user, "*Settings.undoLevels:\t17\n");
  // With 1 the user's settings file is the source, as the history line and the 17 undo levels
  // below confirm.
  settings->loadFrom = 1;
  press(XtNameToWidget(YqmXt::getSubWidget(YqcPreferencesGetDialog()), "load"));
  ASSERT_NE(YqcLoadSettingsGetDialog(), nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(yqiLoadSettingsAutoRestore));
  // Remembered so that a later comparison shows the same Preferences window still open, neither
  // closed nor replaced by loading.
  Widget opened = YqcPreferencesGetDialog();
  YqcLoadSettingsLoad(nullptr, nullptr, nullptr);
  // The history's last entry names the file that was read, which tells the sources apart even when
  // their values agree.
  EXPECT_EQ(YQM_MAIN.info->getHistory().back(), " Read in user settings from file: " + user + "\n");
  EXPECT_EQ(settings->getUndoLevels(), 17);
  EXPECT_EQ(YqcLoadSettingsGetDialog(), nullptr);
  EXPECT_EQ(YqcPreferencesGetDialog(), opened) << "no window opens or closes";

  // The factory file.
  YqcLoadSettingsInit();
  toggle(yqiLoadSettingsFactory, true);
  YqcLoadSettingsLoad(nullptr, nullptr, nullptr);
  EXPECT_NE(YQM_MAIN.info->getHistory().back().find(YqmResourceMgr::factoryFile()), std::string::npos);

  // A chosen file: the selector greys the window; Cancel loads nothing.
  YqcLoadSettingsInit();
  toggle(yqiLoadSettingsFromFile, true);
  EXPECT_FALSE(XtIsSensitive(YqcLoadSettingsGetDialog()));
  EXPECT_TRUE(XtIsManaged(yqiLoadSettingsSelector));
  XtCallCallbacks(yqiLoadSettingsSelector, XmNcancelCallback, nullptr);
  EXPECT_EQ(YqcLoadSettingsGetDialog(), nullptr);
  // Cancelling the selector must also leave the remembered source alone, so the next opening
  // starts from the user's file again.
  EXPECT_EQ(settings->loadFrom, 1);

  std::string unreadable = scratch->file("gone/settings");  // no such file
  // A readable file that sets nothing the program knows. It gets a history line, whereas the
  // unreadable one below gets a message box.
  std::string foreign = scratch->write("foreign", "*Nothing.known: 1\n");
  int levels = settings->getUndoLevels();
  YqcLoadSettingsInit();
  toggle(yqiLoadSettingsFromFile, true);
  choose(yqiLoadSettingsSelector, XmNokCallback, foreign);
  EXPECT_EQ(YQM_MAIN.info->getHistory().back(),
            " No user defaults found in resource file: " + foreign + ".\n");
  EXPECT_EQ(settings->loadFrom, 2) << "the next opening goes to the selector";
  YqcLoadSettingsInit();
  EXPECT_TRUE(XtIsManaged(yqiLoadSettingsSelector));
  // Cleared so that the message compared below can only come from the load that follows.
  messages.clear();
  choose(yqiLoadSettingsSelector, XmNokCallback, unreadable);
  EXPECT_EQ(lastMessage(), " Could not read in resource file: " + unreadable +
                               ".\nPlease check for read permissions in that directory.\n");
  EXPECT_EQ(YqcLoadSettingsGetDialog(), nullptr) << "the window closes all the same";
  EXPECT_EQ(settings->getUndoLevels(), levels) << "neither file changes a setting";
  // The source is remembered in the shared settings object; left at 2, the next opening of Load
  // Settings would go to the selector.
  settings->loadFrom = 1;
}

TEST_F(Preferences, AChosenFileChangesTheCommandsOnlyWhenTheUserAgrees) {
  // Copied into strings, because the settings themselves may change during the load.
  std::string editorBefore = YQM_MAIN.settings->editor;
  std::string previewBefore = manager()->savePreviewCmd;
  std::string file = scratch->write("commands", "*Settings.editor:\tmy-editor\n"
                                                "*Project.savePreviewCmd:\tmy-browser\n");
  // The answers are used in the order of the questions: 1 keeps the old editor and 0 lets the new
  // preview command in, so one load shows both outcomes.
  answers = {1, 0};  // "Don't Keep" the editor, "Keep" the browser
  YqcLoadSettingsInit();
  toggle(yqiLoadSettingsFromFile, true);
  choose(yqiLoadSettingsSelector, XmNokCallback, file);
  EXPECT_EQ(std::string(YQM_MAIN.settings->editor), editorBefore);
  EXPECT_EQ(manager()->savePreviewCmd, "my-browser");
  // The accepted command would otherwise stay in effect for the tests that follow.
  manager()->setSavePreviewCmd(previewBefore.c_str());
  YQM_MAIN.settings->loadFrom = 1;
}

}  // namespace
