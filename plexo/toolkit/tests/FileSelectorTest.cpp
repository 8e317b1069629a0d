// The file selector: what a folder lists and in what order, walking
// folders, the save mode's name rules and overwrite question, and the answer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ToolkitTesting.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Marks folders with a slash, so that one list comparison checks order and kind together.
std::vector<std::string> Names(const std::vector<FolderEntry> &entries) {
  std::vector<std::string> names;
  for (const FolderEntry &e : entries) names.push_back(e.name + (e.isFile ? "" : "/"));
  return names;
}

// Shared by the callback and the tests, and reset in SetUp. A mode of -1 and zero calls mean that
// no answer has come.
struct Answered {
  int mode = -1;
  std::string folder, name;
  int calls = 0;
} answered;

void Answer(int mode, const char *folder, const char *name) {
  answered.mode = mode;
  // The text is copied into strings here, so the tests can still read it once the selector has
  // closed.
  answered.folder = folder;
  answered.name = name;
  ++answered.calls;
}

// Each test gets its own scratch folder with two folders, matching files, and decoys: another
// extension, backups and a hidden name.
class Selector : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a display.
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    answered = Answered();
    // Folders and files are created out of their expected order, so a listing that merely kept
    // creation order would not match.
    mkdir(scratch.file("b").c_str(), 0755);
    mkdir(scratch.file("A").c_str(), 0755);
    scratch.write("Zed.plexo", "z");
    scratch.write("apple.plexo", "a");
    scratch.write("notes.txt", "n");
    scratch.write("old.plexo.bak", "o");
    scratch.write("old.plexo.2.bak", "o");
    scratch.write("notes.txt.1.bak", "n");
    scratch.write(".hidden.plexo", "h");
    scratch.write("b/inner.plexo", "i");
  }
  // Runs even when an ASSERT ends a test early, so an open selector does not carry over into the
  // next test.
  void TearDown() override { CloseAllWindows(); }
  tvtest::ScratchDir scratch;
};

TEST_F(Selector, FoldersComeFirstThenTheFilesWithTheExtension) {
  // Names are ordered by byte value, not by alphabet: 'Z' is 90 and 'a' is 97, so Zed comes before
  // apple.
  EXPECT_EQ(Names(ListFolder(scratch.path(), ".plexo", false)),
            (std::vector<std::string>{"A/", "b/", "Zed.plexo", "apple.plexo"}));
  // The last argument lets backups in, but only those of the wanted extension: notes.txt.1.bak
  // stays out. '2' sorts before 'b', which puts old.plexo.2.bak first.
  EXPECT_EQ(Names(ListFolder(scratch.path(), ".plexo", true)),
            (std::vector<std::string>{"A/", "b/", "Zed.plexo", "apple.plexo", "old.plexo.2.bak",
                                      "old.plexo.bak"}));
  EXPECT_EQ(Names(ListFolder(scratch.path(), "", false)),
            (std::vector<std::string>{"A/", "b/", "Zed.plexo", "apple.plexo", "notes.txt",
                                      "notes.txt.1.bak", "old.plexo.2.bak", "old.plexo.bak"}));
  // A name that is not plain ASCII keeps its bytes and its place.
  scratch.write("\xc3\xa9t\xc3\xa9.plexo", "e");
  std::vector<std::string> names = Names(ListFolder(scratch.path(), ".plexo", false));
  // The first byte, 0xC3, must compare as unsigned to land after 'z'; as a negative char it would
  // come first.
  EXPECT_EQ(names.back(), "\xc3\xa9t\xc3\xa9.plexo");
  EXPECT_TRUE(ListFolder(scratch.file("missing"), ".plexo", false).empty());
}

TEST_F(Selector, OpeningWalksFoldersAndADoubleClickAnswers) {
  DoFileSelector(SelectorOpen, scratch.path().c_str(), nullptr, ".plexo", Answer, nullptr);
  ASSERT_NE(FileSelector, nullptr);
  EXPECT_STREQ(FileSelector->title, "Open file...");
  FileSelectorState *s = FileSelectorData();
  ASSERT_EQ(s->entries.size(), 4u);
  // Picks are indices into the sorted entries: 0 is A, 1 is b, 2 is Zed.plexo and 3 is
  // apple.plexo.
  FileSelectorPick(1);  // b/: opened at once
  EXPECT_EQ(s->directory, scratch.path() + "/b");
  EXPECT_EQ(Names(s->entries), (std::vector<std::string>{"inner.plexo"}));
  FileSelectorFolderButton(0);  // Go up
  EXPECT_EQ(s->directory, scratch.path());
  FileSelectorPick(3);
  EXPECT_EQ(s->name, "apple.plexo");
  // The first pick of a file only fills in the name. The second must follow without delay, or it
  // would count as another single pick.
  EXPECT_EQ(answered.calls, 0);
  FileSelectorPick(3);  // again within half a second
  EXPECT_EQ(answered.calls, 1);
  EXPECT_EQ(answered.mode, SelectorOpen);
  EXPECT_EQ(answered.folder, scratch.path());
  EXPECT_EQ(answered.name, "apple.plexo");
  // Closing is deferred, so events have to be handled until the pointer is cleared. The check
  // after it catches a wait that gave up.
  shelltest::SettleUntil([] { return FileSelector == nullptr; });
  EXPECT_EQ(FileSelector, nullptr);
}

TEST_F(Selector, GoingUpFromAFolderUnderTheRootListsTheRoot) {
  DoFileSelector(SelectorOpen, "/usr", nullptr, nullptr, Answer, nullptr);
  FileSelectorFolderButton(0);
  FileSelectorState *s = FileSelectorData();
  EXPECT_EQ(s->directory, "");
  bool hasUsr = false;
  // What the root holds differs between machines, so just the folder just left is looked for.
  for (const FolderEntry &e : s->entries) hasUsr |= e.name == "usr" && !e.isFile;
  EXPECT_TRUE(hasUsr);
  FileSelectorFolderButton(0);
  EXPECT_EQ(s->directory, "") << "no folder above the root";
  // Button 1 cancels and button 0 accepts.
  FileSelectorButton(1);
  shelltest::SettleUntil([] { return FileSelector == nullptr; });
  EXPECT_EQ(answered.calls, 0) << "Cancel answers nothing";
}

TEST_F(Selector, SavingFiltersTheNameAndAsksBeforeOverwriting) {
  DoFileSelector(SelectorSave, scratch.path().c_str(), "", ".plexo", Answer, nullptr);
  FileSelectorState *s = FileSelectorData();
  ASSERT_NE(s->nameInput, nullptr);
  // Keys go in one at a time, so the name rules act on each key as it is typed.
  for (char k : std::string(".my mod$el")) TextInputKey(s->nameInput, k);
  EXPECT_STREQ(s->nameBuffer, "my_model") << "no leading point, blank to _, $ refused";
  FileSelectorButton(0);
  EXPECT_EQ(answered.calls, 1);
  // The name is passed on as typed, without the extension being added.
  EXPECT_EQ(answered.name, "my_model");
  // The first selector has to be gone before the next opens, so that FileSelector and its data
  // mean the new one.
  shelltest::SettleUntil([] { return FileSelector == nullptr; });

  DoFileSelector(SelectorSave, scratch.path().c_str(), "Zed.plexo", ".plexo", Answer, nullptr);
  FileSelectorButton(0);
  ASSERT_NE(OverwriteQuestion, nullptr) << "   File exists,  overwrite?";
  // The count is still 1 from the first save: the question holds the answer back until it is
  // settled.
  EXPECT_EQ(answered.calls, 1);
  OverwriteAnswer(1);  // Cancel: back to the selector
  shelltest::SettleUntil([] { return OverwriteQuestion == nullptr; });
  ASSERT_NE(FileSelector, nullptr);
  // The data is fetched again because s belongs to the first selector. A choice of -1 means no
  // button is pending, so Save can be pressed once more.
  EXPECT_EQ(FileSelectorData()->choice, -1);
  FileSelectorButton(0);
  // The second press raises the question again; answer 0 agrees to overwrite and lets the callback
  // run, taking the count to 2.
  OverwriteAnswer(0);
  EXPECT_EQ(answered.calls, 2);
  EXPECT_EQ(answered.name, "Zed.plexo");
  shelltest::SettleUntil([] { return FileSelector == nullptr; });
  EXPECT_EQ(FileSelector, nullptr);
}

}  // namespace
