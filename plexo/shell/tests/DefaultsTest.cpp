// The home folder and the defaults file: keys read, corrected and written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "ToolkitTesting.h"
#include "shell/Defaults.h"
#include "tools/Ruler.h"
#include "tools/Tablet.h"
#include "tools/VertexTools.h"
#include "toolkit/Gadgets.h"
#include "shell/Quit.h"
#include "shell/LastSession.h"
#include "solids/Revolve.h"
#include "solids/TextGenerator.h"
#include "solids/VolumeSweeper.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "store/DisplaySettings.h"
#include "views/GridGizmo.h"
#include "views/WorkArea.h"

namespace {

// Each test gets a fresh scratch folder as HomeDir, so reading and writing .plexorc never touches
// the user's own file. The usual path is to write a defaults file, call ReadDefaultsFile, check
// the global settings, change some, call WriteDefaults and look for the expected lines in the
// text. The settings are globals that outlive a test, which is why several tests set or restore
// them by hand. The last two tests drive the real preferences window and need a display.
class Defaults : public ::testing::Test {
 protected:
  void SetUp() override { CopyBounded(HomeDir, scratch.path().c_str(), PathBufferSize); }
  tvtest::ScratchDir scratch;
};

TEST_F(Defaults, ValuesAreReadCorrectedAndWrittenBack) {
  // Mixes good values with ones the reader must correct, an unknown key and a path with a space in
  // it.
  scratch.write(".plexorc",
                "SelectionsSolid = TRUE\n"
                "MoveWire = FALSE\n"
                "TabletAlign1 = 1,2,3,4\n"
                "NoViewports = 2\n"
                "CircleSides = 300\n"
                "NewSphereDepth = 0\n"
                "FilePath = /some path\n"
                "FileName = model.plexo\n"
                "CheckpointTime = 7\n"
                "MergeWindow = 10,20,600,300\n"
                "Unknown = 5\n"
                "FileBackups = yes\n");
  ReadDefaultsFile();
  // The two keys are crossed on purpose: SelectionsSolid = TRUE sets MoveWire, and MoveWire =
  // FALSE clears SelectionsSolid. Writing crosses them again, so the file keeps the same two
  // lines.
  EXPECT_EQ(MoveWire, 1) << "the SelectionsSolid key holds MoveWire";
  EXPECT_EQ(SelectionsSolid, 0);
  EXPECT_EQ(AlignAX1, 0) << "alignment without the other three keys is reset";
  EXPECT_EQ(AlignAX2, 100);
  // Values that are not accepted are replaced: 2 viewports become 1, 300 sides become 4 and a
  // depth of 0 becomes 3.
  EXPECT_EQ(NoViewports, 1);
  EXPECT_EQ(CircleSides, 4);
  EXPECT_EQ(NewSphereDepth, 3);
  // A value ends at its first space, so the rest of the path is lost.
  EXPECT_STREQ(FilePath, "/some");
  EXPECT_STREQ(FileName, "model.plexo");
  EXPECT_EQ(CheckpointTime, 7);
  EXPECT_EQ(FileBackups, 0) << "anything but TRUE is false";
  // A window line in the file also sets the window's opened flag.
  EXPECT_EQ(MergeOpened, 1);
  EXPECT_EQ(MergeW, 600);

  // Unlike 2, a count of 3 is accepted on reading, so it can make the round trip checked at the
  // end.
  NoViewports = 3;
  WriteDefaults();
  std::string written = tvtest::readFile(scratch.file(".plexorc"));
  for (const char *line : {"CrazyColours = FALSE\n", "SelectionsSolid = TRUE\n", "MoveWire = FALSE\n",
                           "NoViewports = 3\n", "FileBackups = FALSE\n", "CheckpointTime = 7\n",
                           "MergeWindow = 10,20,600,300\n", "EnterMethod = A\n",
                           "TabletAlign1 = 0,0,100,0\n", "FilePath = /some\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line;
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // file begins.
  EXPECT_EQ(written.rfind("CrazyColours = FALSE\nBackgroundColour = ", 0), 0u);
  // The file is written anew from the settings, so keys the program does not know disappear.
  EXPECT_EQ(written.find("Unknown"), std::string::npos);

  // Changed first, so that the 3 can only have come from the file.
  NoViewports = 1;
  ReadDefaultsFile();
  EXPECT_EQ(NoViewports, 3);
  FileBackups = 1;
}

TEST_F(Defaults, TheGeneratorWindowsKeepTheirPlaces) {
  scratch.write(".plexorc",
                "SweeperWindow1 = 5,6,309,389\n"
                "RevolveWindow1 = 1,2,620,411\n"
                "TextGeneratorWindow = 7,8\n");
  ReadDefaultsFile();
  EXPECT_EQ(SweeperOpened, 1);
  EXPECT_EQ(SweeperW, 309);
  EXPECT_EQ(RevolveOpened, 1);
  EXPECT_EQ(RevolveH, 411);
  EXPECT_EQ(TextGeneratorOpened, 1);
  EXPECT_EQ(TextGenY, 8);
  // Only x is changed, from 5 to 50; the other three numbers must come back as they were read.
  SweeperX = 50;
  WriteDefaults();
  std::string written = tvtest::readFile(scratch.file(".plexorc"));
  for (const char *line : {"SweeperWindow1 = 50,6,309,389\n", "RevolveWindow1 = 1,2,620,411\n",
                           "TextGeneratorWindow = 7,8\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line;
}

TEST_F(Defaults, TheGridAndWorkAreaWindowsKeepTheirPlaces) {
  scratch.write(".plexorc", "GridGizmo = 30,700\nWorkAreaWindow1 = 40,50,260,320\n");
  // Cleared first, so that a 1 afterwards must come from the reading.
  GridGizmoOpened = WorkAreaOpened = 0;
  ReadDefaultsFile();
  EXPECT_EQ(GridGizmoOpened, 1);
  EXPECT_EQ(GridX, 30);
  EXPECT_EQ(GridY, 700);
  EXPECT_EQ(WorkAreaOpened, 1);
  EXPECT_EQ(WorkAreaW, 260);
  EXPECT_EQ(WorkAreaH, 320);
  GridX = 31;
  WorkAreaX = 41;
  WriteDefaults();
  std::string written = tvtest::readFile(scratch.file(".plexorc"));
  EXPECT_NE(written.find("GridGizmo = 31,700\n"), std::string::npos) << written;
  EXPECT_NE(written.find("WorkAreaWindow1 = 41,50,260,320\n"), std::string::npos) << written;
  GridGizmoOpened = WorkAreaOpened = 0;
}

TEST_F(Defaults, TheRulerTabletAndAmalgamateWindowsKeepTheirPlaces) {
  scratch.write(".plexorc", "RulerGizmo = 5,6\nRulerSize = 1\nTablet = 7,8\nAmalgamateWindow = 9,10\n");
  RulerGizmoOpened = TabletOpened = AmalgamateOpened = 0;
  ReadDefaultsFile();
  // With each flag at 0 or 1, a sum of 3 means that all three were set.
  EXPECT_EQ(RulerGizmoOpened + TabletOpened + AmalgamateOpened, 3);
  EXPECT_EQ(RulerY, 6);
  EXPECT_EQ(RulerSize, 1);
  EXPECT_EQ(TabletX, 7);
  EXPECT_EQ(AmalgamateY, 10);
  RulerX = 15;
  TabletY = 18;
  AmalgamateX = 19;
  WriteDefaults();
  std::string written = tvtest::readFile(scratch.file(".plexorc"));
  for (const char *line : {"RulerGizmo = 15,6\n", "RulerSize = 1\n", "Tablet = 7,18\n", "AmalgamateWindow = 19,10\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << written;
  RulerGizmoOpened = TabletOpened = AmalgamateOpened = 0;
}

// The old file is moved, not copied: after the read only the new name exists.
TEST_F(Defaults, AnOlderDefaultsFileIsRenamedAndRead) {
  scratch.write(".plexo_defaults", "CircleSides = 12\n");
  ReadDefaultsFile();
  EXPECT_EQ(CircleSides, 12);
  EXPECT_TRUE(tvtest::fileExists(scratch.file(".plexorc")));
  EXPECT_FALSE(tvtest::fileExists(scratch.file(".plexo_defaults")));
}

TEST_F(Defaults, AHomeFolderNeedsItsMarkerFile) {
  mkdir(scratch.file("Plexo").c_str(), 0755);
  // The folder exists but is refused until it holds a file named Plexo.
  EXPECT_FALSE(CheckHomeFolder(scratch.file("Plexo").c_str()));
  scratch.write("Plexo/Plexo", "marker");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(CheckHomeFolder(scratch.file("Plexo").c_str()));
  // A missing manual gives a warning and clears ManualFound, but the folder is still accepted.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n\nWarning: could not find Plexo documentation\n");
  EXPECT_EQ(ManualFound, 0);
  mkdir(scratch.file("Plexo/manual").c_str(), 0755);
  EXPECT_TRUE(CheckHomeFolder(scratch.file("Plexo").c_str()));
  EXPECT_EQ(ManualFound, 1);
  // The marker itself is a plain file, not a folder, so it is refused.
  EXPECT_FALSE(CheckHomeFolder(scratch.file("Plexo/Plexo").c_str()));
}

}  // namespace

namespace {

// Follows the entry chain index steps from the first gadget, counting from 0, and returns null
// when the chain is shorter.
Gooey *Entry(Window *w, int index) {
  Gooey *g = w->gadgets;
  while (index-- > 0 && g) g = g->nextEntry;
  return g;
}

TEST_F(Defaults, ThePreferencesWindowChangesSettingsAndWritesThemOnOk) {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  ReadDefaultsFile();
  FileBackups = 1;
  // Starts at the upper limit, so one step up gives 121, which ChangeChecktime brings back to 120.
  CheckpointTime = 120;
  SetPreferences();
  ASSERT_NE(Preferences, nullptr);
  EXPECT_STREQ(Preferences->title, " Preferences");
  PushToWindow(Preferences);
  // Entries: backdrop, three check boxes, the minutes box, the folder input.
  Gooey *backups = Entry(Preferences, 2);
  CheckBox *box = static_cast<CheckBox *>(backups->data);
  // Puts the pointer just inside the box, since the click function is called directly without a
  // real mouse event. The click turns the copy from 1 to 0.
  MouseX = box->x + 5;
  MouseY = box->y + 5;
  EXPECT_EQ(backups->clickFunction(backups), 1);
  TrackIncDec(Entry(Preferences, 4), 1);
  EXPECT_EQ(FileBackups, 1) << "nothing changes before Ok";
  // DoPrefs takes choice 0 as Ok. The row of Ok and Cancel is added last, so it is the last entry
  // of the chain.
  ButtonChoice = 0;
  Gooey *okCancel = Preferences->gadgets;
  while (okCancel->nextEntry) okCancel = okCancel->nextEntry;
  static_cast<ButtonRow *>(okCancel->data)->action();
  PopWindow();
  EXPECT_EQ(FileBackups, 0);
  EXPECT_EQ(CheckpointTime, 120) << "the period stays within 1 to 120 minutes";
  CloseAllWindows();
  EXPECT_EQ(Preferences, nullptr);
  std::string written = tvtest::readFile(scratch.file(".plexorc"));
  EXPECT_NE(written.find("FileBackups = FALSE\n"), std::string::npos);
  EXPECT_NE(written.find("PreferencesWindow = "), std::string::npos);
  // Set to the opposite of what was saved, so that the 0 below shows the file was read.
  FileBackups = 1;
  ReadDefaultsFile();
  EXPECT_EQ(FileBackups, 0);
  FileBackups = 1;
}

// Closed by the window manager, the window works as Cancel: the background
// tried out goes back, before the defaults are written.
TEST_F(Defaults, ThePreferencesWindowClosedByTheWindowManagerCancels) {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  ReadDefaultsFile();
  uint32_t before = DefaultWindowBackground;
  FileBackups = 1;
  SetPreferences();
  ASSERT_NE(Preferences, nullptr);
  // Flipping one bit in each component gives a different colour whatever the old one was; 0x404040
  // would become 0x505050.
  DefaultWindowBackground = before ^ 0x101010;  // as its sliders leave it
  ASSERT_TRUE(shelltest::CloseThroughTheWindowManager(" Preferences"));
  // The close request comes through the window system, so the test waits until FreePrefs has
  // cleared the pointer.
  shelltest::SettleUntil([] { return Preferences == nullptr; });
  EXPECT_EQ(Preferences, nullptr);
  EXPECT_EQ(DefaultWindowBackground, before);
  EXPECT_EQ(FileBackups, 1);
  // Changed once more after the close, so that a match below proves the colour came from the file.
  DefaultWindowBackground = before ^ 0x101010;
  ReadDefaultsFile();
  EXPECT_EQ(DefaultWindowBackground, before) << "the written defaults hold the old background";
}

}  // namespace
