// The palette manager on small palette trees of each test's own, with its
// menus built on the test display and its questions answered as a user
// would: the order and kinds of palettes, the current palette, the
// operations on palettes and items, the names it takes and the
// sensitivities of its menu entries.
#include <gtest/gtest.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YquUtil.h"
#include "YqxPalette.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Drives a real palette manager over folders of system and personal palettes, on a private X
// display shared by the suite. SetUp lays out the folders afresh, make constructs and builds the
// manager, and the test then calls its operations directly or through widget callbacks. Folders it
// selects and names it saves come back through two callbacks into a record, while its questions
// take queued answers and leave their texts to be checked. An answer has to be queued before the
// call that asks. Results are read from the disk, the entry list and the widgets.
XtAppContext app;
Widget form;

// What the manager reported through its callbacks, in call order. The fixture passes the address
// of its own record as the callback data, so the casts below depend on that type.
struct Shown {
  std::vector<std::string> folders;
  std::vector<std::pair<std::string, std::string>> saves;
};

void selectCB(void* data, const char* folder) { ((Shown*)data)->folders.push_back(folder); }
void saveCB(void* data, const char* folder, const char* name) { ((Shown*)data)->saves.push_back({folder, name}); }

bool isDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat looks at the link itself, where stat would follow it and report the target folder instead.
bool isLink(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A tree of the test's own: system and personal roots with palettes.
class PaletteManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the display outlives this function and serves the tests that follow. It has to
    // exist before XtVaAppInitialize, which opens a display connection.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "notice", "Tarvo2rc");
    int argc = 1;
    // Xt parses and may rewrite the argument list, so it gets writable arrays and not string
    // literals.
    char name[] = "Tarvo";
    char* argv[] = {name, nullptr};
    YQM_MAIN.shell = XtVaAppInitialize(&app, "Tarvo2rc", nullptr, 0, &argc, argv, nullptr, XmNwidth, 400,
                                       XmNheight, 300, nullptr);
    form = XtVaCreateManagedWidget("form", xmFormWidgetClass, YQM_MAIN.shell, nullptr);
    XtRealizeWidget(YQM_MAIN.shell);
    YQM_MAIN.resourceMgr = new YqmResourceMgr;
    YQM_MAIN.info = new YqmInfo;
    startAnsweringBoxes(app);
  }
  void SetUp() override {
    // Messages and answers are kept outside the fixture, so what an earlier test left would
    // otherwise be found or used here.
    boxMessages().clear();
    boxAnswers().clear();
    system = scratch.file("system");
    personal = scratch.file("personal");
    for (const std::string& p : {system, personal}) mkdir(p.c_str(), 0755);
    for (const char* n : {"brass", "Zinc", ".hidden"}) mkdir((system + "/" + n).c_str(), 0755);
    // Neither this file nor the .hidden folder may turn up as a palette; the exact name lists in
    // the tests would show them.
    scratch.write("system/plain-file", "not a palette");
    for (const char* n : {"mine", "alpha"}) mkdir((personal + "/" + n).c_str(), 0755);
    scratch.write("system/brass/shiny", "item");
    scratch.write("personal/alpha/kept", "item");
  }
  void TearDown() override {
    // The palette goes before the labels it was given. The labels are set in make alone, so a test
    // has to call make for these widgets to exist.
    delete palette;
    for (Widget w : labels) XtDestroyWidget(w);
  }
  // An empty root stands for the system folder of SetUp. The personal root is taken from the
  // member at the time of the call, so a test can change it first. An earlier palette is not
  // deleted here; the caller has to do that.
  YqxPalette* make(const char* defaultName, const std::string& root = "") {
    palette = new YqxPalette("Material", (root.empty() ? system : root).c_str(), personal.c_str(), selectCB,
                             saveCB, &shown, defaultName);
    labels[0] = XtVaCreateManagedWidget("name", xmLabelWidgetClass, form, nullptr);
    labels[1] = XtVaCreateManagedWidget("status", xmLabelWidgetClass, form, nullptr);
    palette->build(form, labels[0], labels[1]);
    return palette;
  }
  // Names in list order. A removed palette keeps its entry, so a name in this list does not prove
  // that the palette is still on disk.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (YqxPaletteEntry* e : palette->entries()) out.push_back(e->name);
    return out;
  }
  // Turns a listed name into the index that switchPalette and transfer take, or -1 for a name not
  // listed. Those calls pass the result on unchecked, so the name must be in the list.
  int indexOf(const std::string& name) const {
    for (size_t i = 0; i < palette->entries().size(); i++)
      if (palette->entries()[i]->name == name) return (int)i;
    return -1;
  }
  // A menu entry that was not created counts as off, the same as an insensitive one.
  static bool on(Widget w) { return w && XtIsSensitive(w); }

  tvtest::ScratchDir scratch;
  std::string system, personal;
  Shown shown;
  YqxPalette* palette = nullptr;
  Widget labels[2] = {nullptr, nullptr};
};

TEST_F(PaletteManager, PalettesAreOrderedByBytesSystemFirstAndTheDefaultIsSoughtAmongPersonalOnes) {
  make("mine");
  // System palettes come first, then personal ones, then the project palette. Within a group the
  // bytes decide, so "Zinc" precedes "brass" because Z is 0x5A and b is 0x62.
  EXPECT_EQ(names(), (std::vector<std::string>{"Zinc", "brass", "alpha", "mine", "Project Palette"}));
  EXPECT_EQ(palette->entries()[0]->kind, YqxPalette::SYSTEM);
  EXPECT_EQ(palette->entries()[2]->kind, YqxPalette::PERSONAL);
  EXPECT_EQ(palette->entries()[4]->kind, YqxPalette::PROJECT);
  EXPECT_STREQ(palette->getPaletteName(), "mine");
  EXPECT_EQ(shown.folders.back(), personal + "/mine");
  // Deleted by hand, since the next make overwrites the pointer.
  delete palette;
  palette = nullptr;
  make("brass");  // a system palette's name: the first palette stays current
  EXPECT_STREQ(palette->getPaletteName(), "Zinc");
}

TEST_F(PaletteManager, WithoutRootsOnlyTheProjectPaletteIsCurrentAndNothingIsLoaded) {
  personal = scratch.file("nowhere");
  // Queued ahead because the question is asked while make runs.
  boxAnswers().push_back(1);  // "No" to creating the personal folder
  make("mine", scratch.file("no-system"));
  EXPECT_TRUE(boxSaid("Automatically create a directory to hold your personal Material  palettes?"));
  EXPECT_EQ(names(), (std::vector<std::string>{"Project Palette"}));
  // The project palette is listed under one name and reports another when it is current.
  EXPECT_STREQ(palette->getPaletteName(), "project");
  EXPECT_TRUE(shown.folders.empty());
  EXPECT_FALSE(isDir(personal));
}

TEST_F(PaletteManager, SensitivityFollowsTheKindInBothViews) {
  make("mine");
  // One palette with the sensitivities expected of its entries, the same in either view, and the
  // status text of the graphical view.
  struct Row {
    const char* palette;
    bool itemLoad, itemSave, remove, rename;
    const char* status;
  };
  const Row rows[] = {{"Zinc", false, false, false, false, "System Palette (Read only)"},
                      {"mine", true, true, true, true, "Personal Palette (Read+Write)"},
                      {"Project Palette", true, true, false, false, "Project Palette (Read+Write)"}};
  // Three palettes in two views give six rounds. The view is set before the switch, so the entries
  // checked are those of that view.
  for (const Row& row : rows)
    for (YqxPalette::paletteListType view : {YqxPalette::GRAPHICAL, YqxPalette::FILE_LIST}) {
      SCOPED_TRACE(std::string(row.palette) + (view ? " file list" : " graphical"));
      palette->setListType(view);
      palette->switchPalette(indexOf(row.palette));
      EXPECT_EQ(on(palette->itemLoad), row.itemLoad);
      EXPECT_EQ(on(palette->itemSave), row.itemSave);
      EXPECT_EQ(on(palette->paletteRemoveButton), row.remove);
      EXPECT_EQ(on(palette->paletteRenameButton), row.rename);
      EXPECT_TRUE(on(palette->paletteNewButton));
      // The status label is managed in the graphical view alone, which is why its text is read
      // just there.
      EXPECT_EQ(XtIsManaged(labels[1]), view == YqxPalette::GRAPHICAL);
      if (view == YqxPalette::GRAPHICAL) {
        XmString s = nullptr;
        // Motif hands out a copy of the label string, and XmStringGetLtoR allocates the text, so
        // both are freed below, each by its own function.
        XtVaGetValues(labels[1], XmNlabelString, &s, nullptr);
        char* text = nullptr;
        XmStringGetLtoR(s, XmFONTLIST_DEFAULT_TAG, &text);
        EXPECT_STREQ(text, row.status);
        XtFree(text);
        XmStringFree(s);
      }
      // An item picked: Remove only where items may be removed.
      palette->select("kept");
      EXPECT_EQ(on(palette->itemRemove), std::string(row.palette) == "mine");
      // Items may be copied out of a read-only system palette, since that changes nothing in it;
      // the project palette offers no transfer.
      EXPECT_EQ(on(palette->transferCascade), std::string(row.palette) != "Project Palette");
      // A null name clears the selection, which turns Remove off and leaves nothing picked for the
      // next round.
      palette->select(nullptr);
      EXPECT_FALSE(on(palette->itemRemove));
    }
}

TEST_F(PaletteManager, OperationsRefuseWhatTheMenusDoNotOffer) {
  make("mine");
  // The menu entries are insensitive for a system palette, so the operations are called directly
  // to show that they check the kind themselves.
  palette->switchPalette(indexOf("brass"));
  palette->select("shiny");
  palette->setListType(YqxPalette::FILE_LIST);
  palette->removeObject();
  EXPECT_TRUE(boxSaid("Sorry, cannot remove from system palette."));
  EXPECT_TRUE(tvtest::fileExists(system + "/brass/shiny"));
  palette->saveObject("new");
  EXPECT_TRUE(boxSaid("Sorry, cannot save into system palette."));
  EXPECT_TRUE(shown.saves.empty());
  // The source file exists, so the refusal below cannot come from a missing file.
  std::string outside = scratch.write("outside", "x");
  EXPECT_EQ(palette->loadNewObject(outside.c_str()), 0);
  EXPECT_FALSE(tvtest::fileExists(system + "/brass/outside"));
  // From the project palette nothing is copied out.
  palette->switchPalette(indexOf("Project Palette"));
  palette->select("kept");
  // Cleared so that the text found afterwards comes from the transfer and not from the refusals
  // above.
  boxMessages().clear();
  EXPECT_EQ(palette->transfer(indexOf("mine")), 0);
  EXPECT_TRUE(boxSaid("Sorry, cannot transfer from project palette."));
}

TEST_F(PaletteManager, NamesAreOneComponentOnly) {
  make("mine");
  // Each of these would lead out of the folder or name the folder itself. Joined to the personal
  // root, "../x" would be x in the scratch folder, the place checked after the loop.
  const char* bad[] = {"../x", "..", ".", "a/b"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    EXPECT_EQ(palette->createNewPalette(name, 1), 0);
    EXPECT_EQ(palette->renamePalette(name), 0);
    palette->saveObject(name);
  }
  EXPECT_FALSE(isDir(scratch.file("x")));
  EXPECT_TRUE(isDir(personal + "/mine"));
  EXPECT_TRUE(shown.saves.empty());
  palette->loadMode = YqxPalette::LINK;
  // The source is a real palette and the mode is LINK, so the name is the one thing left to
  // refuse.
  EXPECT_EQ(palette->loadNewPalette((system + "/brass").c_str(), "../x"), 0);
  EXPECT_FALSE(isLink(scratch.file("x")));
  // A name from "/" on is a path of its own for the save callback.
  palette->saveObject("/tmp/elsewhere");
  // Exactly one save also shows that the four bad names before it reached no callback.
  ASSERT_EQ(shown.saves.size(), 1u);
  EXPECT_EQ(shown.saves[0].second, "/tmp/elsewhere");
}

TEST_F(PaletteManager, CopyingOntoAnExistingNameAsksAndNeverNests) {
  make("mine");
  // The item to be copied is a plain file of the same name. A simple copy onto this folder would
  // put it inside, as kept/kept, rather than in its place.
  mkdir((personal + "/mine/kept").c_str(), 0755);  // an item that is a folder
  palette->switchPalette(indexOf("alpha"));
  palette->select("kept");
  boxAnswers().push_back(1);  // "No"
  EXPECT_EQ(palette->transfer(indexOf("mine")), 0);
  EXPECT_TRUE(boxSaid("already exists"));
  EXPECT_TRUE(isDir(personal + "/mine/kept"));
  boxAnswers().push_back(0);  // "Yes"
  // After "Yes" the folder is gone and the file stands under its name, so reading it gives "item".
  EXPECT_EQ(palette->transfer(indexOf("mine")), 1);
  EXPECT_EQ(tvtest::readFile(personal + "/mine/kept"), "item");
  EXPECT_FALSE(tvtest::fileExists(personal + "/mine/kept/kept"));
}

TEST_F(PaletteManager, OnlyYesRemovesAndNoAnswerIsRemembered) {
  make("mine");
  palette->switchPalette(indexOf("alpha"));
  palette->select("kept");
  // A closed box answers -1, and that must count as a refusal just as "No" does.
  boxAnswers().push_back(-1);  // the box closed
  palette->removeObject();
  EXPECT_TRUE(tvtest::fileExists(personal + "/alpha/kept"));
  boxAnswers().push_back(0);
  // No new select is needed: the refused removal left the item picked.
  palette->removeObject();
  EXPECT_FALSE(tvtest::fileExists(personal + "/alpha/kept"));
  // Palettes: closing keeps it; asked again each time.
  boxMessages().clear();
  boxAnswers().push_back(-1);
  palette->removePalette();
  EXPECT_TRUE(isDir(personal + "/alpha"));
  boxAnswers().push_back(1);
  palette->removePalette();
  EXPECT_TRUE(isDir(personal + "/alpha"));
  // Two calls gave two questions, so neither the closed box nor the "No" was taken as an answer
  // for the next time.
  EXPECT_EQ(boxMessages().size(), 2u);
}

TEST_F(PaletteManager, RemovingAPaletteMakesTheNearestListedOneCurrent) {
  // Made before the manager is built, so that the list holds three personal palettes in a row.
  mkdir((personal + "/nu").c_str(), 0755);
  make("mine");
  ASSERT_EQ(names(), (std::vector<std::string>{"Zinc", "brass", "alpha", "mine", "nu", "Project Palette"}));
  boxAnswers().push_back(0);
  // The current palette "mine" is at index 3; the one before it, "alpha" at index 2, takes over.
  EXPECT_EQ(palette->removePalette(), 1);
  EXPECT_FALSE(isDir(personal + "/mine"));
  EXPECT_STREQ(palette->getPaletteName(), "alpha") << "the second personal palette gives way to the first";
  // The entry stays in the list with its menu widgets set to null, so the indexes of later
  // palettes do not shift.
  EXPECT_EQ(palette->entries()[indexOf("mine")]->selectEntry, nullptr) << "gone from the menus";
  EXPECT_EQ(palette->entries()[indexOf("mine")]->copyEntry, nullptr);
  // The one before it is removed already: the nearest earlier one listed.
  palette->switchPalette(indexOf("nu"));
  boxAnswers().push_back(0);
  // "nu" is at index 4 and the removed "mine" at 3, so the search passes over 3 and stops at
  // "alpha".
  palette->removePalette();
  EXPECT_STREQ(palette->getPaletteName(), "alpha");
}

TEST_F(PaletteManager, APaletteForThisSessionOnlyLeavesTheDiskAlone) {
  make("mine");
  // A folder outside both roots, so that anything appearing in the personal folder was put there
  // by the manager.
  tvtest::ScratchDir elsewhere;
  elsewhere.write("wood", "item");
  // A source folder that is not there is named as such, in every mode.
  for (int mode : {YqxPalette::LINK, YqxPalette::COPY, YqxPalette::SESSION}) {
    palette->loadMode = mode;
    size_t count = names().size();
    std::string missing = elsewhere.file("gone");
    EXPECT_EQ(palette->loadNewPalette(missing.c_str(), "gone"), 0);
    // The message has to name the missing source and must not blame write permission, which would
    // send the user to the wrong folder.
    EXPECT_EQ(std::string(YqmError::lastMessage()).find("write permission"), std::string::npos)
        << YqmError::lastMessage();
    EXPECT_NE(std::string(YqmError::lastMessage()).find(missing), std::string::npos);
    EXPECT_EQ(names().size(), count);
    EXPECT_FALSE(tvtest::fileExists(personal + "/gone"));
  }
  palette->loadMode = YqxPalette::SESSION;
  EXPECT_EQ(palette->loadNewPalette(elsewhere.path().c_str(), "borrowed"), 1);
  // A session palette reports "remote" as its name, and the folder it selects is the source
  // itself, with no entry made in the personal root.
  EXPECT_STREQ(palette->getPaletteName(), "remote");
  EXPECT_EQ(shown.folders.back(), elsewhere.path());
  EXPECT_FALSE(tvtest::fileExists(personal + "/borrowed"));
  EXPECT_FALSE(on(palette->itemSave));
  // Linked, then after the personal folder changes the session palette is gone.
  palette->loadMode = YqxPalette::LINK;
  EXPECT_EQ(palette->loadNewPalette(elsewhere.path().c_str(), "linked"), 1);
  EXPECT_TRUE(isLink(personal + "/linked"));
  std::string other = scratch.file("other");
  // The missing folder is created here. The list follows with the next build, so each change of
  // folder in this test is followed by one.
  palette->setPersonalPalDir(other.c_str());
  EXPECT_TRUE(isDir(other));
  palette->build(form, labels[0], labels[1]);
  EXPECT_EQ(indexOf("borrowed"), -1);
  EXPECT_EQ(indexOf("linked"), -1);
  EXPECT_EQ(names().back(), "Project Palette");
  // Removing a linked palette removes only the link.
  palette->setPersonalPalDir(personal.c_str());
  palette->build(form, labels[0], labels[1]);
  // The link was left in the first personal folder, so it is listed again once that folder is set
  // back.
  palette->switchPalette(indexOf("linked"));
  boxAnswers().push_back(0);
  palette->removePalette();
  EXPECT_FALSE(isLink(personal + "/linked"));
  // A removal that followed the link would have deleted this file in the source folder.
  EXPECT_TRUE(tvtest::fileExists(elsewhere.file("wood")));
}

TEST_F(PaletteManager, TheMenuDialogsCreateAndRenamePalettes) {
  make("mine");
  // XtCallCallbacks runs the entry's callback at once, so no pointer or key events have to be sent
  // and waited for.
  XtCallCallbacks(palette->paletteNewButton, XmNactivateCallback, nullptr);
  ASSERT_NE(palette->newDialog, nullptr);
  // New is off while its dialog is up, which keeps a second one from opening, and comes back when
  // the dialog is gone.
  EXPECT_FALSE(XtIsSensitive(palette->paletteNewButton));
  XmTextFieldSetString(palette->newNameField, (char*)"fresh");
  XtCallCallbacks(palette->newNameField, XmNactivateCallback, nullptr);  // Enter acts as Ok
  // An accepted name closes the dialog and clears the pointer; the new palette becomes the current
  // one.
  EXPECT_EQ(palette->newDialog, nullptr);
  EXPECT_TRUE(isDir(personal + "/fresh"));
  EXPECT_STREQ(palette->getPaletteName(), "fresh");
  EXPECT_TRUE(XtIsSensitive(palette->paletteNewButton));
  XtCallCallbacks(palette->paletteRenameButton, XmNactivateCallback, nullptr);
  ASSERT_NE(palette->renameDialog, nullptr);
  // An empty name is answered with a message, and the palette keeps its folder.
  XmTextFieldSetString(palette->renameNameField, (char*)"");
  XtCallCallbacks(palette->renameNameField, XmNactivateCallback, nullptr);
  EXPECT_TRUE(boxSaid("Please enter (a valid) new name for palette."));
  EXPECT_TRUE(isDir(personal + "/fresh"));
}

}  // namespace
