// The File menu's operations, saving with backups, checkpoints, the
// converter plug-ins (fakes and the real converters) and the store's windows.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <strings.h>
#include <cstring>
#include <string>
#include <vector>

#include "irisgl/gl.h"
#include "shell/Defaults.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/PackedImages.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/ProgramState.h"
#include "shell/Quit.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/Converters.h"
#include "store/FileInfoWindow.h"
#include "store/FileInformation.h"
#include "store/FileOperations.h"
#include "store/MaterialLists.h"
#include "objects/MergeWindow.h"
#include "store/ModelWriter.h"
#include "store/SavePrompt.h"
#include "toolkit/Messages.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tv_process.h"
#include "views/MainWindow.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "shell/StartUp.h"
#include "ModelBuilders.h"

namespace {

// A tracked message window's text, for the tests' eyes.
std::string ShownText() {
  // The window's data points to a pointer to the text, hence the two steps. Without a window the
  // result is empty, so a failed check reports it instead of crashing.
  if (!MessageWindow || !MessageWindow->data) return "";
  return *static_cast<char **>(MessageWindow->data);
}

// Looks in whichever store is current, so the answer depends on the last PointToMerge. Objects
// without a name are passed over.
bool HasObject(const char *name) {
  for (Object *o = *FirstObject(); o; o = o->Next)
    if (o->Name && strcmp(o->Name, name) == 0) return true;
  return false;
}

// MessageWindow is cleared while events are handled, so up to 20 rounds are run after each close,
// and the outer loop goes on until no message window is left.
void CloseMessages() {
  while (MessageWindow) {
    CloseWindow(MessageWindow);
    for (int i = 0; i < 20 && MessageWindow; ++i) CheckEvents();
  }
}

// Points the home folder, the program's folder and TMPDIR at a scratch folder, so that saves,
// checkpoints and converter replies land there. Settings and windows are global and outlive a
// test, so SetUp puts the settings back to known values and TearDown closes what a test left open.
class FileOps : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test's body; TearDown still runs.
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    ConnectSubsystems();
    InitialiseStorage();
    CopyBounded(HomeDir, scratch.path().c_str(), PathBufferSize);
    CopyBounded(PlexoDir, scratch.path().c_str(), PathBufferSize);
    const char *tmp = getenv("TMPDIR");
    // An empty string stands for "was not set", and TearDown then removes the variable instead of
    // setting it to nothing.
    oldTmp = tmp ? tmp : "";
    setenv("TMPDIR", scratch.path().c_str(), 1);
    snprintf(DefaultFile, sizeof DefaultFile, "%s/.plexorc", scratch.path().c_str());
    FileBackups = 1;
    WorkSaved = 1;
    StartingUp = 0;
  }
  void TearDown() override {
    CloseAllWindows();
    // The pointer is dropped with the windows, otherwise the next test's ShownText could follow
    // it.
    MessageWindow = nullptr;
    FreeConverters();
    if (oldTmp.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", oldTmp.c_str(), 1);
    }
  }

  // The current store holds one object "name" with one triangle.
  void Model(const char *name) {
    (void)*CurrentObject();  // the default materials
    // Objects add up over repeated calls, which is how the tests make each saved file differ from
    // the one before.
    AddObject(name, 1, 1);
    MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  }

  std::string Script(const std::string &name, const std::string &body, mode_t mode = 0755) {
    std::string path = scratch.write(name, "#!/bin/sh\n" + body);
    // chmod sets the mode exactly, whatever the umask; without the execute bit the script could
    // not be started as a program.
    chmod(path.c_str(), mode);
    return path;
  }

  std::string oldTmp;
  tvtest::ScratchDir scratch;
};

TEST_F(FileOps, SavingKeepsABackupAndAFailedSaveKeepsTheOldFile) {
  Model("first");
  std::string path = scratch.file("m.plexo");
  ASSERT_EQ(SaveWithBackup(path.c_str()), 1);
  std::string first = tvtest::readFile(path);
  struct stat info;
  stat(path.c_str(), &info);
  // The umask can only be read by setting it, so the lambda sets 0, puts the old one back and
  // returns it. With a umask of 022 the file should have mode 0644.
  EXPECT_EQ(info.st_mode & 0777, 0666u & ~[] { mode_t m = umask(0); umask(m); return m; }());
  Model("second");
  ASSERT_EQ(SaveWithBackup(path.c_str()), 1) << ShownText();
  std::string second = tvtest::readFile(path);
  EXPECT_NE(second, first);
  EXPECT_EQ(tvtest::readFile(path + ".bak"), first);

  // A write that fails half-way (the file size limit) leaves both alone.
  Model("third");
  // Going over the file size limit raises SIGXFSZ, which by default ends the process; once
  // ignored, the write fails with an error that the save can report.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Only the soft limit is lowered to 64 bytes. The hard limit stays, because an ordinary process
  // could not raise it again afterwards.
  struct rlimit tiny = {64, old.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tiny);
  int saved = SaveWithBackup(path.c_str());
  // Put back before anything is checked, so that the test's own output isn't held to 64 bytes if
  // it goes to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(tvtest::readFile(path), second);
  EXPECT_EQ(tvtest::readFile(path + ".bak"), first);
  EXPECT_NE(ShownText().find("Couldn't write file:"), std::string::npos) << ShownText();
  CloseMessages();

  // No folder to write into: an error, nothing else.
  EXPECT_EQ(SaveWithBackup(scratch.file("missing/m.plexo").c_str()), 0);
  CloseMessages();
  FileBackups = 0;
  ASSERT_EQ(SaveWithBackup(path.c_str()), 1);
  EXPECT_EQ(tvtest::readFile(path + ".bak"), first) << "backups off: the old backup stays";
  std::vector<std::string> left;
  // The listing also shows that the failed saves left no partial or temporary file behind.
  for (const FolderEntry &e : ListFolder(scratch.path(), "", true)) left.push_back(e.name);
  EXPECT_EQ(left, (std::vector<std::string>{"m.plexo", "m.plexo.bak"}));

  // Backups on again: each save keeps the file before it under the next
  // number, and no backup replaces another.
  FileBackups = 1;
  // The first entry is the file saved with backups off. As ".bak" is taken, saving "fourth" moves
  // that file to ".1.bak", and saving "fifth" moves the fourth's to ".2.bak", leaving the last
  // entry under the plain name.
  std::vector<std::string> saves = {tvtest::readFile(path)};
  for (const char *name : {"fourth", "fifth"}) {
    Model(name);
    ASSERT_EQ(SaveWithBackup(path.c_str()), 1) << ShownText();
    saves.push_back(tvtest::readFile(path));
  }
  EXPECT_EQ(tvtest::readFile(path + ".bak"), first);
  EXPECT_EQ(tvtest::readFile(scratch.file("m.plexo.1.bak")), saves[0]);
  EXPECT_EQ(tvtest::readFile(scratch.file("m.plexo.2.bak")), saves[1]);
  EXPECT_EQ(tvtest::readFile(path), saves[2]);
}

TEST_F(FileOps, OpeningAFileThatCannotBeReadKeepsTheNameASaveWouldUse) {
  Model("kept");
  CopyBounded(FilePath, scratch.path().c_str(), PathBufferSize);
  CopyBounded(FileName, "good.plexo", PathBufferSize);
  scratch.write("empty.plexo", "");
  // The first argument picks the operation: 0 opens, 1 saves and 2 merges. If a failed open
  // changed FileName, the next save would overwrite the wrong file.
  DoFileOp(0, scratch.path().c_str(), "empty.plexo");
  EXPECT_STREQ(FileName, "good.plexo");
  EXPECT_NE(MessageWindow, nullptr);
  CloseMessages();

  // Save as without the extension adds it; opening a backup saves to the original.
  DoFileOp(1, scratch.path().c_str(), "named");
  EXPECT_STREQ(FileName, "named.plexo");
  EXPECT_TRUE(tvtest::fileExists(scratch.file("named.plexo")));
  EXPECT_EQ(WorkSaved, 1);
  for (const char *backup : {"named.plexo.bak", "named.plexo.3.bak"}) {
    // The rename leaves no named.plexo, so the open really reads the backup. Both kinds of suffix
    // must be cut off: named.plexo.3.bak gives named.plexo.
    rename(scratch.file("named.plexo").c_str(), scratch.file(backup).c_str());
    DoFileOp(0, scratch.path().c_str(), backup);
    EXPECT_STREQ(FileName, "named.plexo") << backup;
    EXPECT_TRUE(HasObject("kept"));
    // Writes named.plexo again, which the next turn needs for its rename.
    DoFileOp(1, scratch.path().c_str(), "named.plexo");
  }
}

TEST_F(FileOps, OpenAndMergeTakeATypedNameWithoutTheExtension) {
  Model("cube");
  ASSERT_EQ(SaveWithBackup(scratch.file("cube.plexo").c_str()), 1);
  Model("other");
  DoFileOp(0, scratch.path().c_str(), "cube");
  EXPECT_EQ(MessageWindow, nullptr) << "no \"File not found\"";
  EXPECT_STREQ(FileName, "cube.plexo");
  EXPECT_TRUE(HasObject("cube"));
  // A file of the name as typed is the one opened.
  scratch.write("plain", "");
  DoFileOp(0, scratch.path().c_str(), "plain");
  EXPECT_NE(MessageWindow, nullptr) << "the empty file, not plain.plexo";
  CloseMessages();
  EXPECT_STREQ(FileName, "cube.plexo");
  Model("other");
  DoFileOp(2, scratch.path().c_str(), "cube");
  EXPECT_EQ(MessageWindow, nullptr);
  ASSERT_NE(Merge, nullptr);
  // The title shows the name with the extension added, so it names the file that was really read.
  EXPECT_STREQ(Merge->title, " Merge - cube.plexo");
  DoMerge(0);
}

TEST_F(FileOps, ACheckpointIsASaveAndIsRestoredAfterACrash) {
  Model("work");
  // Blanks in the folder and the file name check that the information file keeps each on a line of
  // its own. The folder is never made, as the checkpoint goes elsewhere.
  CopyBounded(FilePath, (scratch.path() + "/my folder").c_str(), PathBufferSize);
  CopyBounded(FileName, "my model.plexo", PathBufferSize);
  WorkSaved = 0;
  MakeCheckpointFiles = 1;
  CheckpointTime = 0;
  // With an interval of 0 and the last checkpoint two seconds ago, one is due at once.
  LastCheckpoint = time(nullptr) - 2;
  MakeCheckpoint();
  std::string checkpoint = tvtest::readFile(CheckpointFileName());
  ASSERT_FALSE(checkpoint.empty());
  ASSERT_EQ(SaveWithBackup(scratch.file("saved.plexo").c_str()), 1);
  EXPECT_EQ(checkpoint, tvtest::readFile(scratch.file("saved.plexo")));
  EXPECT_EQ(tvtest::readFile(CheckpointInfoName()), scratch.path() + "/my folder\nmy model.plexo\n");
  // The SaveWithBackup just above doesn't mark the work as saved either; that mark comes with a
  // save through DoFileOp.
  EXPECT_EQ(WorkSaved, 0) << "a checkpoint is not a save";
  EXPECT_STREQ(FileName, "my model.plexo");
  CheckpointTime = 15;

  // The files of a program that has ended are restored and taken over; a
  // running program's are left alone.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  std::string goneModel = scratch.file("CheckPoint." + std::to_string(gone) + ".plexo");
  // Renaming to the ended child's number makes this process's own files look like those of a
  // program that crashed.
  rename(CheckpointFileName(), goneModel.c_str());
  rename(CheckpointInfoName(), scratch.file(".plexo_checkpoint_info." + std::to_string(gone)).c_str());
  // Process 1 is always running, so this file stands for another live program's checkpoint.
  scratch.write("CheckPoint.1.plexo", "init's");
  // The store and the names are cleared, so whatever is found after loading must have come from
  // the checkpoint.
  InitialiseStorage();
  FilePath[0] = FileName[0] = '\0';
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadCheckpoint(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Plexo: Checkpoint file loaded...\n");
  EXPECT_STREQ(FilePath, (scratch.path() + "/my folder").c_str());
  EXPECT_STREQ(FileName, "my model.plexo");
  EXPECT_EQ(WorkSaved, 0);
  EXPECT_TRUE(HasObject("work"));
  EXPECT_NE(ShownText().find("restored"), std::string::npos);
  CloseMessages();
  EXPECT_FALSE(tvtest::fileExists(goneModel));
  // Taking over means that the model is now under this process's number, which is why
  // DeleteCheckpoint can remove it below.
  EXPECT_TRUE(tvtest::fileExists(CheckpointFileName()));
  EXPECT_TRUE(tvtest::fileExists(scratch.file("CheckPoint.1.plexo")));
  DeleteCheckpoint();
  EXPECT_FALSE(tvtest::fileExists(CheckpointFileName()));
  EXPECT_FALSE(tvtest::fileExists(CheckpointInfoName()));
  // Only process 1's file is left now, and that one may not be taken.
  EXPECT_EQ(LoadCheckpoint(), 0);
}

TEST_F(FileOps, ConvertersRegisterByTheirReplyInLabelOrder) {
  // A converter registers by writing this file in TMPDIR: its label on the first line and its
  // extension on the second.
  std::string reply = scratch.path() + "/Plexo_init";
  mkdir(scratch.file("converters").c_str(), 0755);
  mkdir(scratch.file("converters/to_Plexo").c_str(), 0755);
  mkdir(scratch.file("converters/from_Plexo").c_str(), 0777);
  // mkdir's mode is reduced by the umask, so chmod is needed to make the folder really writable by
  // others.
  chmod(scratch.file("converters/from_Plexo").c_str(), 0777);
  // An extension given without a dot gets one, so "xyz" is listed as ".xyz"; the "*" of the next
  // script is listed as no extension at all.
  Script("converters/to_Plexo/second", "printf 'b\\nxyz\\n' > '" + reply + "'\n");
  Script("converters/to_Plexo/first", "printf 'A\\n*\\n' > '" + reply + "'\n");
  Script("converters/to_Plexo/.hidden", "touch '" + scratch.file("hidden ran") + "'\n");
  Script("converters/to_Plexo/half", "printf 'Label only\\n' > '" + reply + "'\n");
  // exec replaces the shell with sleep, so stopping the converter's process stops the sleep itself
  // and leaves nothing running.
  Script("converters/to_Plexo/hangs", "exec sleep 30\n");
  Script("converters/from_Plexo/open", "printf 'Out\\n.out\\n' > '" + reply + "'\n");
  RegistrationTimeOut = 1;
  testing::internal::CaptureStderr();
  FindConverters();
  std::string err = testing::internal::GetCapturedStderr();
  // Put back before the first ASSERT, which would leave the test early and keep the short limit
  // for the tests after it.
  RegistrationTimeOut = 10;
  ASSERT_NE(ImportList, nullptr);
  EXPECT_STREQ(ImportList->Label, "A");
  EXPECT_EQ(ImportList->Extension, nullptr);
  ASSERT_NE(ImportList->Next, nullptr);
  EXPECT_STREQ(ImportList->Next->Label, "b");
  EXPECT_STREQ(ImportList->Next->Extension, ".xyz");
  // The list ends after two: the hidden file isn't run, a reply with only a label isn't accepted,
  // and the hanging one runs out of time.
  EXPECT_EQ(ImportList->Next->Next, nullptr);
  EXPECT_FALSE(tvtest::fileExists(scratch.file("hidden ran")));
  EXPECT_EQ(ExportList, nullptr) << "a folder others may write to is not run";
  EXPECT_NE(err.find("others may write there"), std::string::npos);
  EXPECT_FALSE(tvtest::fileExists(reply));
}

TEST_F(FileOps, AHundredImportersAtMost) {
  std::string reply = scratch.path() + "/Plexo_init";
  mkdir(scratch.file("converters").c_str(), 0755);
  mkdir(scratch.file("converters/to_Plexo").c_str(), 0755);
  // One more than the limit, so the last is refused with a warning while the first hundred stay.
  for (int i = 0; i < 101; ++i)
    Script("converters/to_Plexo/c" + std::to_string(i), "printf 'C\\n.c\\n' > '" + reply + "'\n");
  testing::internal::CaptureStderr();
  FindConverters();
  std::string err = testing::internal::GetCapturedStderr();
  int count = 0;
  for (Converter *c = ImportList; c; c = c->Next) ++count;
  EXPECT_EQ(count, 100);
  EXPECT_NE(err.find("more than 100 converters"), std::string::npos);
  MenuEntry *menu = MakeImportMenu();
  // Importers' menu entries are numbered from 126, so the hundredth, at index 99, has 126 + 99 =
  // 225.
  EXPECT_EQ(menu[99].id, 225);
  EXPECT_EQ(menu[99].kind, MenuLast);
}

TEST_F(FileOps, ImportsAskFirstReportFailuresAndLeaveTheWorkUnsaved) {
  Model("source");
  std::string model = scratch.file("model source.plexo");
  ASSERT_EQ(WritePlexo(model.c_str()), 1);
  // Empties the store once the model is on disk, so that "source" can only come back through an
  // import.
  InitialiseStorage();
  std::string args = scratch.file("args");
  // Records its arguments one to a line, then copies the ready model to its second argument, the
  // place where a converter must write its result.
  std::string copier = Script("copier", "printf '%s\\n' \"$@\" > '" + args + "'\ncp '" + model + "' \"$2\"\n");
  std::string silent = Script("silent", "exit 1\n");
  std::string failing =
      Script("failing", "printf 'Not a good file\\n' > '" + scratch.path() + "/Plexo_error'\nexit 1\n");
  // Made by hand, in the order next, path, label and extension. The strings belong to the test, so
  // this entry must never reach FreeConverters.
  Converter c = {nullptr, const_cast<char *>(copier.c_str()), const_cast<char *>("Copy"),
                 const_cast<char *>(".xyz")};
  Importer = &c;

  DoImport(scratch.path().c_str(), "a file.xyz");
  EXPECT_EQ(tvtest::readFile(args).rfind(scratch.path() + "/a file.xyz\n", 0), 0u)
      << "the path with its blank is one argument";
  EXPECT_TRUE(HasObject("source")) << ShownText();
  EXPECT_STREQ(FileName, "a file.plexo");
  EXPECT_STREQ(FilePath, scratch.path().c_str());
  EXPECT_EQ(WorkSaved, 0) << "no model file of that name exists yet";

  // With a known extension, ".plexo" takes its place, as "a file.xyz" showed; without one nothing
  // is cut off and ".plexo" is added to the whole name.
  c.Extension = nullptr;
  DoImport(scratch.path().c_str(), "data.xyz");
  EXPECT_STREQ(FileName, "data.xyz.plexo");

  // Fails without leaving any text, so the program's own message appears, and the model's name
  // stays as the last good import left it.
  c.Path = const_cast<char *>(silent.c_str());
  DoImport(scratch.path().c_str(), "other.xyz");
  EXPECT_NE(ShownText().find("wrote no model"), std::string::npos) << ShownText();
  EXPECT_STREQ(FileName, "data.xyz.plexo");
  CloseMessages();

  // Leaves its reason in Plexo_error in TMPDIR. That text is shown as it stands and the file
  // removed, so it can't be taken for the next converter's error.
  c.Path = const_cast<char *>(failing.c_str());
  DoImport(scratch.path().c_str(), "other.xyz");
  EXPECT_EQ(ShownText(), "Not a good file\n");
  EXPECT_FALSE(tvtest::fileExists(scratch.file("Plexo_error")));
  CloseMessages();

  // Unsaved work: the choice of the file waits for the prompt.
  ImportList = static_cast<Converter *>(nullptr);
  WorkSaved = 0;
  Converter listed = c;
  ImportList = &listed;
  // 126 is the first importer in the menu, here the one entry in the list. As the work is unsaved,
  // the prompt must open and the file selector must not.
  DoFileConversion(126);
  EXPECT_NE(QuitWindow, nullptr);
  EXPECT_EQ(FileSelector, nullptr);
  // The list points at a local variable, so it is cleared before TearDown calls FreeConverters.
  ImportList = nullptr;
  Importer = nullptr;
}

TEST_F(FileOps, AHangingConverterIsStopped) {
  std::string hangs = Script("hangs", "exec sleep 30\n");
  Converter c = {nullptr, const_cast<char *>(hangs.c_str()), const_cast<char *>("Hang"), nullptr};
  Importer = &c;
  // One second against the script's thirty; the usual 600 is put back straight after the import,
  // before the check.
  ConversionTimeOut = 1;
  DoImport(scratch.path().c_str(), "x");
  ConversionTimeOut = 600;
  EXPECT_NE(ShownText().find("did not finish within 1 seconds"), std::string::npos) << ShownText();
  Importer = nullptr;
}

TEST_F(FileOps, TheRealConvertersImportObjAndExportInventor) {
  // Points at the staged program, so the converters found are the real ones; SetUp goes back to
  // the scratch folder for the next test.
  CopyBounded(PlexoDir, tvtest::stagePath("plexo").c_str(), PathBufferSize);
  FindConverters();
  std::vector<std::string> imports, exports;
  for (Converter *c = ImportList; c; c = c->Next) imports.push_back(c->Label);
  for (Converter *c = ExportList; c; c = c->Next) exports.push_back(c->Label);
  ASSERT_EQ(imports.size(), 7u);
  EXPECT_EQ(exports.size(), 3u);
  // Strictly less, so the labels are in order regardless of case and no two differ by case alone.
  for (size_t i = 1; i < imports.size(); ++i)
    EXPECT_LT(strcasecmp(imports[i - 1].c_str(), imports[i].c_str()), 0) << imports[i];

  // Two groups that share three vertices, with the second face wound the other way. The
  // converter's output below names one object after the file, not the groups a and b.
  scratch.write("two.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 3 2 1\n");
  int obj = -1;
  for (size_t i = 0; i < imports.size(); ++i)
    if (imports[i].find(".obj") != std::string::npos) obj = int(i);
  ASSERT_GE(obj, 0);
  // Steps along the list as many times as the label's index, which works because the labels were
  // gathered in list order.
  Importer = ImportList;
  for (int i = 0; i < obj; ++i) Importer = Importer->Next;
  testing::internal::CaptureStdout();
  DoImport(scratch.path().c_str(), "two.obj");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Object: two\n");
  EXPECT_STREQ(FileName, "two.plexo");

  Exporter = nullptr;
  for (Converter *c = ExportList; c; c = c->Next)
    if (strstr(c->Label, "Inventor")) Exporter = c;
  ASSERT_NE(Exporter, nullptr);
  DoExport(scratch.path().c_str(), "two");
  // The export was given "two" alone, so the file's extension comes from the exporter.
  std::string iv = scratch.file("two" + std::string(Exporter->Extension));
  ASSERT_TRUE(tvtest::fileExists(iv)) << iv;
  // ivcat has to be able to read the scene, and its output must contain a Separator node, so the
  // file is checked by more than its existence.
  const char *argv[] = {"ivcat", iv.c_str(), nullptr};
  char *text = nullptr;
  size_t length = 0;
  tvproc::Outcome read = tvproc::capture(argv, &text, &length, tvproc::Spawn(), 60000);
  EXPECT_TRUE(read.succeeded());
  EXPECT_NE(std::string(text ? text : "").find("Separator"), std::string::npos);
  free(text);
  // The scene names the version the About box shows ("Version 1.5b").
  std::string version = std::string("Object written by Plexo ") + (msg(0) + strlen("Version "));
  EXPECT_NE(tvtest::readFile(iv).find(version), std::string::npos) << tvtest::readFile(iv);
  Importer = Exporter = nullptr;
}

TEST_F(FileOps, MergingMovesTheChosenObjectsAndTheMaterialsTheyNeed) {
  Model("mine");
  int materials = 0;
  for (Material *m = *FirstMaterial(); m; m = m->Next) ++materials;
  // Switches the current store, so the two models below go into the merge store; 0 switches back
  // to the main one.
  PointToMerge(1);
  Model("theirs");
  Model("left behind");
  PointToMerge(0);
  OpenMergeWindow("other.plexo");
  ASSERT_NE(Merge, nullptr);
  EXPECT_STREQ(Merge->title, " Merge - other.plexo");
  // Chooses the second entry in the list. Which object that is gets read from the MergeSelected
  // marks, so the test doesn't depend on the order in which objects are stored.
  ToggleMergeObject(1);  // the list is in the merge store's order
  PointToMerge(1);
  std::vector<std::string> chosen;
  for (Object *o = *FirstObject(); o; o = o->Next)
    if (o->MergeSelected) chosen.push_back(o->Name);
  PointToMerge(0);
  ASSERT_EQ(chosen.size(), 1u);
  WorkSaved = 1;
  DoMerge(1);
  std::vector<std::string> names;
  for (Object *o = *FirstObject(); o; o = o->Next) names.push_back(o->Name);
  EXPECT_NE(std::find(names.begin(), names.end(), chosen[0]), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "mine"), names.end());
  int after = 0;
  for (Material *m = *FirstMaterial(); m; m = m->Next) ++after;
  // Both stores hold the default materials, so the count would grow if the merge copied them
  // without looking for equal ones.
  EXPECT_EQ(after, materials) << "the same default materials are not added twice";
  EXPECT_EQ(WorkSaved, 0);
  // The window shuts while events are handled, and the merge store is emptied with it, so the
  // store is looked at only after this loop.
  for (int i = 0; i < 20 && Merge; ++i) CheckEvents();
  EXPECT_EQ(Merge, nullptr);
  PointToMerge(1);
  EXPECT_EQ(*FirstObject(), nullptr) << "the merge store is emptied when the window shuts";
  PointToMerge(0);
}

TEST_F(FileOps, FileInformationIsEditableOnlyWhereItWasMade) {
  // With this machine's own id the file is unlocked and the window is 600 wide; one more stands
  // for another machine, where the locked window is 550 wide.
  FileCreateId = SystemId();
  EXPECT_EQ(FileIsLocked(), 0);
  ShowFileComment();
  ASSERT_NE(FileComment, nullptr);
  EXPECT_EQ(FileComment->width, 600);
  CloseWindow(FileComment);
  for (int i = 0; i < 20 && FileComment; ++i) CheckEvents();
  FileCreateId = SystemId() + 1;
  FilePublicDomain = 1;
  EXPECT_EQ(FileIsLocked(), 1);
  ShowFileComment();
  ASSERT_NE(FileComment, nullptr);
  EXPECT_EQ(FileComment->width, 550);
  // The public-domain mark cannot be taken away on another machine.
  Gooey *box = FileComment->gadgets;
  while (box->nextEntry && box->nextEntry->nextEntry) box = box->nextEntry;
  // The walk above stops at the last gadget but one, which holds the check box for the
  // public-domain mark.
  CheckBox *c = static_cast<CheckBox *>(box->data);
  // The click function is called directly, so the window is made current first and the pointer put
  // 5 units inside the box; PopWindow then puts the earlier window back.
  PushToWindow(FileComment);
  MouseX = c->x + 5;
  MouseY = c->y + 5;
  box->clickFunction(box);
  PopWindow();
  EXPECT_EQ(FilePublicDomain, 1);
}

// WorkNotSaved is given a plain function, which can't capture anything, so the count is kept here
// and set to 0 by the test that uses it.
int continued = 0;
void Continue() { ++continued; }

bool WindowTitled(const char *title) {
  for (Window *w = WindowList; w; w = w->next)
    if (w->title && std::string(w->title) == title) return true;
  return false;
}

// "Save" in the work-not-saved prompt: a model never named asks for its name
// before the work goes on; a save that fails lets nothing go on.
TEST_F(FileOps, SaveInTheChangedPromptNamesAnUnnamedModelFirst) {
  OpenMainWindow();
  Model("only");
  CopyBounded(FilePath, scratch.path().c_str(), PathBufferSize);
  // msg(4) is the name that a model carries until it is given one, and no file may ever be saved
  // under it.
  CopyBounded(FileName, msg(4), PathBufferSize);
  continued = 0;
  // Changed work, then "Save" in the prompt that asks first.
  auto pressSave = [] {
    // The prompt is only wanted for unsaved work. Choice 0 is "Save", and WNSchange is called
    // directly with the prompt as the current window, in place of a click.
    WorkSaved = 0;
    WorkNotSaved(Continue);
    ASSERT_NE(QuitWindow, nullptr);
    ButtonChoice = 0;
    SetWindow(QuitWindow);
    WNSchange();
  };
  pressSave();
  EXPECT_FALSE(tvtest::fileExists(scratch.file(msg(4))));
  EXPECT_EQ(continued, 0);
  EXPECT_TRUE(WindowTitled("Save file as..."));
  // The work that waited goes on only after this save has succeeded, and it runs once: the count
  // goes from 0 to 1.
  DoFileOp(1, scratch.path().c_str(), "model");  // the name the user gives
  EXPECT_TRUE(tvtest::fileExists(scratch.file("model.plexo")));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(WorkSaved, 1);
  // A later save of its own runs nothing more.
  DoFileOp(1, scratch.path().c_str(), "again");
  EXPECT_EQ(continued, 1);

  // The folder doesn't exist, so the save fails. The model does have a name now, so it is written
  // without asking for one, and the count must stay at 1.
  CopyBounded(FilePath, scratch.file("missing").c_str(), PathBufferSize);
  CopyBounded(FileName, "model.plexo", PathBufferSize);
  pressSave();
  EXPECT_EQ(continued, 1) << "a failed save went on";
  EXPECT_NE(ShownText().find("Couldn't write file:"), std::string::npos) << ShownText();
  CloseMessages();
}

TEST_F(FileOps, EveryWindowOpensAtItsSize) {
  // A layout that cannot be made ends the program: each window once.
  OpenMainWindow();
  TellUser(36);
  DoOkCancel("Sure?", nullptr);
  // TearDown closes the windows after this body has returned, so the buffer handed to the text
  // window is static and still there then.
  static char buffer[64] = "";
  DoTextInput("A rather long prompt for the name of the new object:", buffer, 64, nullptr, nullptr);
  DoNotifier("Working...", nullptr, nullptr);
  for (int mode : {SelectorOpen, SelectorSave, SelectorMerge, SelectorOpen | SelectorShowBackups})
    DoFileSelector(mode, scratch.path().c_str(), "x", ".plexo", nullptr, nullptr);
  SetPreferences();
  ShowProgramInfo();
  ShowFileComment();
  OpenMergeWindow("x");
  int windows = 0;
  for (Window *w = WindowList; w; w = w->next) {
    ++windows;
    RedrawWindow(w);
  }
  // The main window and its viewport make 2, the message, question, text input and notifier
  // windows 4, the selectors 4, and preferences, program information, file information and merge
  // another 4.
  EXPECT_EQ(windows, 14);  // the main window's viewport is one
}

}  // namespace
