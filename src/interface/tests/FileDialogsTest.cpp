// The File menu's dialogs in the whole modeller on the test display, driven
// through the callbacks of their real widgets: importing a model, saving,
// exporting, publishing, removing, notes and commands; and copying from this
// modeller into a second one on the same display.
#include <gtest/gtest.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcRegistration.h"
#include "YqcFileDialogs.h"
#include "YqcProjectWindows.h"
#include "YqiMessageBoxes.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "tv_process.h"
#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Drives the File menu's dialogs of a modeller running in this process, mostly by calling their
// callbacks with the data a widget would pass. The suite starts one modeller in a scratch
// installation, and all tests share its project manager, so a test that depends on an empty scene
// begins with newProject and one that changes a lasting setting puts it back. A repeating timer
// answers message boxes, since no user is there to do it. Results are checked in the manager, in
// the widgets and in the files written, some of them read back with ivcat. The last test also
// starts a second modeller and works it with xdotool.
const char kModel[] = "/usr/share/inventor/data/models/slotMachine.iv";

tvtest::ScratchDir* scratch;
std::string root;
XtAppContext app;

// Calls a selection box's callback the way the box does, with the text.
void pressWithText(XtCallbackProc callback, Widget box, const std::string& text) {
  // The leading fields of this struct are the same as those of a plain selection box's, so it
  // serves callbacks of both kinds of box.
  XmFileSelectionBoxCallbackStruct data = {};
  data.reason = XmCR_OK;
  data.value = XmStringCreateLocalized((char*)text.c_str());
  callback(box, nullptr, &data);
  // The string lives only for the duration of the call, as with a real widget, so a callback has
  // to copy what it wants to keep.
  XmStringFree(data.value);
}

void setToggle(XtCallbackProc callback, Widget toggle) {
  // Notification is off here because the callback is called by hand below; with it on, a callback
  // registered on the toggle would run twice.
  XmToggleButtonSetState(toggle, True, False);
  XmToggleButtonCallbackStruct data = {};
  data.reason = XmCR_VALUE_CHANGED;
  data.set = True;
  callback(toggle, nullptr, &data);
}

void selectItem(Widget list, const char* text) {
  XmString item = XmStringCreateLocalized((char*)text);
  // True runs the list's selection callback. A text that matches no item selects nothing, and the
  // checks that follow then fail.
  XmListSelectItem(list, item, True);
  XmStringFree(item);
}

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// Answers every question box with its first button and closes error boxes,
// as a user clicking "Ok" would, from the event loop the box waits in.
void answerBoxes(XtPointer, XtIntervalId*) {
  // -1 stands for a question not yet answered, and 0 is the first button.
  if (YqButtonSelection == -1) YqButtonSelection = 0;
  if (yqiErrorMessage) YqcErrorMessageOk(nullptr, nullptr, nullptr);
  // An Xt timeout fires once, so the function queues itself again and keeps running every 50 ms
  // for the rest of the process.
  XtAppAddTimeOut(app, 50, answerBoxes, nullptr);
}

// A set makes the comparison before and after a reload independent of the order of the children.
std::set<std::string> objectNames() {
  std::set<std::string> names;
  SoSwitch* objects = manager()->getObjectsSwitch();
  for (int i = 0; i < objects->getNumChildren(); i++)
    names.insert(YqnUtil::getName(objects->getChild(i)));
  return names;
}

// The output is thrown away; a status of 0 tells that Inventor's own reader could read the file.
int ivcat(const std::string& file) {
  tvtest::ProgramRun run;
  run.program = "ivcat";
  run.args = {"-o", "/dev/null", file};
  return tvtest::run(run).status;
}

class FileDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    // The folder has to exist before the chdir below, which makes it the place where files with
    // relative names end up.
    mkdir(scratch->file("projects").c_str(), 0755);
    root = useTestInstallation(*scratch);
    // The staged translators and converters, and command files of the test.
    mkdir((root + "/subsystems").c_str(), 0755);
    for (const char* folder : {"translatorsIn", "translators"})
      symlink(tvtest::stagePath(std::string("subsystems/") + folder).c_str(),
              (root + "/subsystems/" + folder).c_str());
    for (const char* program : {"quarn", "marlin", "lanyard"})
      symlink(tvtest::stagePath(std::string("bin/") + program).c_str(),
              (root + "/bin/" + program).c_str());
    mkdir((root + "/subsystems/commands").c_str(), 0755);
    // The first line of a command file is the command offered to the user; "second line" is there
    // to show that the rest is left out. On disk the first line reads printf '%s\n' > and the
    // log's path.
    std::ofstream(root + "/subsystems/commands/record.cmd")
        << "printf '%s\\n' >" << scratch->file("command.log") << "\nsecond line\n";
    std::ofstream(root + "/subsystems/commands/empty.cmd") << "\n";
    if (chdir(scratch->file("projects").c_str()) != 0) FAIL();
    YqcRegisterCallbacks();
    Widget shell = YqmXt::init();
    app = XtWidgetToApplicationContext(shell);
    // Queued before init, so that a box that comes up during the start is answered as well.
    XtAppAddTimeOut(app, 50, answerBoxes, nullptr);
    char name[] = "Tarvo";
    // Only the program name is passed, so the modeller starts without a scene, which the first
    // test relies on.
    char* argv[] = {name, nullptr};
    YQM_MAIN.init(1, argv, shell);
    tvtest::processEvents(app, 300);
  }
};

// Looks at the state that start-up leaves behind, so it has to come before the tests that open or
// close the project dialog.
TEST_F(FileDialogs, StartUpWithoutAFileOpensTheProjectDialog) {
  EXPECT_NE(YqcProjectGetDialog(), nullptr);
  YqcProjectCancel(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcProjectGetDialog(), nullptr);
}

TEST_F(FileDialogs, AnImportedModelIsShownInColourAndSavesAndReopens) {
  YqcLoadFile(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcImportGetDialog(), nullptr);
  // The format list shows the installed import formats, own format chosen.
  int count = 0;
  XtVaGetValues(yqiFileSelectorFormat, XmNitemCount, &count, nullptr);
  EXPECT_GE(count, 5);
  EXPECT_STREQ(YqcFileSelectorGetFormat(), "TARVO-INVENTOR.iv");
  pressWithText(YqcSelectFile, yqiFileSelectionBox, kModel);
  std::set<std::string> names = objectNames();
  ASSERT_GT(names.size(), 1u);
  EXPECT_NE(YqcImportGetDialog(), nullptr) << "the dialog stays open for more files";

  YqxViewer* viewer = YQM_MAIN.mainWindow->getViewer();
  // Fits the model into the view, which leaves the corner pixel read below to the background.
  viewer->getToolkitViewer()->viewAll();
  tvtest::processEvents(app, 800);
  Widget area = viewer->getDrawArea();
  Dimension width = 0, height = 0;
  XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, width, height, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // The top left pixel is taken as the background colour; every sampled pixel that differs from it
  // counts as drawn.
  unsigned long background = XGetPixel(image, 0, 0);
  int drawn = 0, coloured = 0;
  // Every second pixel in both directions is enough, which means the limits below apply to about a
  // quarter of the picture.
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) {
      unsigned long p = XGetPixel(image, x, y);
      if (p == background) continue;
      drawn++;
      // Reads eight bits each of red, green and blue from a pixel, which presumes a 24-bit true
      // colour visual.
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Grey has nearly equal channels. A pixel of 120, 110, 100 differs by 10 and 10 and is not
      // counted; 200, 180, 180 differs by 20 and is. A model drawn without its materials would
      // give shapes but no colour.
      if (abs(r - g) > 12 || abs(g - b) > 12) coloured++;
    }
  XDestroyImage(image);
  EXPECT_GT(drawn, 200);
  EXPECT_GT(coloured, 20);

  YqcSave(nullptr, nullptr, nullptr);
  YqmProject* project = manager()->getProject();
  // Read after saving, from the project itself, so the test checks the file that was really
  // written.
  std::string scene = project->sceneDir + "/" + project->sceneFileName;
  ASSERT_TRUE(tvtest::fileExists(scene));
  EXPECT_EQ(ivcat(scene), 0);
  // Reopening the same file must give the same object names, which shows that the save lost no
  // object.
  ASSERT_EQ(manager()->newProject(scene.c_str(), 0), 1);
  EXPECT_EQ(objectNames(), names);
  YqcCancelFileSelector(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcImportGetDialog(), nullptr);
}

TEST_F(FileDialogs, ExportAndPublishWriteThroughTheChosenFormat) {
  manager()->newProject(nullptr, 0);
  std::string in = scratch->write("ball.iv", "#Inventor V2.1 ascii\nDEF Ball Sphere {}\n");
  ASSERT_EQ(manager()->loadFile(in.c_str()), 1);
  // With nothing selected the export dialog starts on the whole scene; with a selection it starts
  // on the selected objects.
  manager()->deselectAll();
  YqcSaveFile(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcExportGetDialog(), nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(yqiSaveScene));  // nothing selected: the whole scene
  {
    // What is written is one of three, as the diamonds show; pressing the
    // chosen one again leaves it on.
    Widget choices[] = {yqiSaveScene, yqiSaveAllObjects, yqiSaveSelectedObjects};
    const struct {
      int pressed;
      Boolean to;
      int chosen;
    } presses[] = {{1, True, 1}, {2, True, 2}, {2, False, 2}, {0, True, 0}};
    // The numbers index choices and are also the values of defaultSaveOption. The third row turns
    // the chosen diamond off, and the callback has to turn it on again. The last row returns to 0,
    // the whole scene, which the export below needs because nothing is selected.
    for (const auto& p : presses) {
      SCOPED_TRACE(p.pressed);
      XmToggleButtonSetState(choices[p.pressed], p.to, True);
      EXPECT_EQ(manager()->defaultSaveOption, p.chosen);
      for (int i = 0; i < 3; i++)
        EXPECT_EQ(XmToggleButtonGetState(choices[i]) ? 1 : 0, i == p.chosen ? 1 : 0) << i;
    }
  }
  selectItem(yqiSaveFileFormat, "OPEN-INVENTOR.iv");
  EXPECT_EQ(manager()->saveFileFormat, "OPEN-INVENTOR.iv");
  setToggle(YqcSaveTextBinary, yqiSaveText);
  EXPECT_EQ(manager()->saveBinary, 0);
  EXPECT_FALSE(XmToggleButtonGetState(yqiSaveBinary));
  std::string plain = scratch->file("plain.iv");
  pressWithText(YqcSaveOk, yqiSaveSelectionBox, plain);
  std::string text = tvtest::readFile(plain);
  // The object is exported under a prefixed name, and no class name of the modeller's own nodes
  // may be in the text, so that plain Inventor programs can read it.
  EXPECT_NE(text.find("DEF Tarvo_Ball"), std::string::npos);
  EXPECT_EQ(text.find("Yqn"), std::string::npos);

  mkdir(scratch->file("web").c_str(), 0755);
  // Set before the publish dialog opens, since the proposed path is made from it.
  YqmProject::setPublishDirName(scratch->file("web").c_str());
  // Export and publish share one dialog, so the first use is closed before the second begins.
  YqcSaveCancel(nullptr, nullptr, nullptr);
  YqcPublishFile(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcExportGetDialog(), nullptr);
  EXPECT_EQ(manager()->saveFileFormat, "VRML.wrl");
  EXPECT_FALSE(XtIsSensitive(yqiSaveFileFormat));
  char proposed[1024];
  YqcSaveGetFilename(proposed);
  EXPECT_EQ(std::string(proposed), scratch->file("web") + "/");
  // The name is given without an ending; the chosen format adds .wrl.
  pressWithText(YqcSaveOk, yqiSaveSelectionBox, scratch->file("web/ball"));
  std::string vrml = tvtest::readFile(scratch->file("web/ball.wrl"));
  EXPECT_EQ(vrml.compare(0, 16, "#VRML V1.0 ascii"), 0);
  EXPECT_EQ(ivcat(scratch->file("web/ball.wrl")), 0);
  YqcSaveCancel(nullptr, nullptr, nullptr);
  // Publishing left VRML as the format in the shared manager, so the modeller's own format is put
  // back for the tests that follow.
  manager()->saveFileFormat = "TARVO-INVENTOR.iv";
}

TEST_F(FileDialogs, DialogsShowAndSetTheManagersChoices) {
  manager()->newProject(nullptr, 0);
  std::string in = scratch->write("vase.iv", "#Inventor V2.1 ascii\nDEF Vase Cone {}\n");
  ASSERT_EQ(manager()->loadFile(in.c_str()), 1);
  manager()->selectObj("Vase");
  // Export with a selection: "Selected objects" and the object's name.
  YqcSaveFile(nullptr, nullptr, nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(yqiSaveSelectedObjects));
  EXPECT_FALSE(XmToggleButtonGetState(yqiSaveScene));
  char proposed[1024];
  YqcSaveGetFilename(proposed);
  std::string name = proposed;
  // The part after the last slash; without a slash rfind gives npos, and npos + 1 is 0, so the
  // whole string is taken.
  EXPECT_EQ(name.substr(name.rfind('/') + 1), "Vase");
  YqcSaveCancel(nullptr, nullptr, nullptr);
  // Import: "Leave As-Is" is the project manager's setting.
  YqcLoadFile(nullptr, nullptr, nullptr);
  setToggle(YqcFileSelectorNonTarvo, yqiFileSelectorAsIs);
  EXPECT_EQ(manager()->loadConvert, 0);
  YqcCancelFileSelector(nullptr, nullptr, nullptr);
  // The setting is kept in the manager and not in the dialog, so a dialog opened anew must show
  // it.
  YqcLoadFile(nullptr, nullptr, nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(yqiFileSelectorAsIs));
  // Puts conversion back on, because later tests load files through the same manager.
  setToggle(YqcFileSelectorNonTarvo, yqiFileSelectorMakeTarvo);
  YqcCancelFileSelector(nullptr, nullptr, nullptr);
  // Printing twice shows one dialog; the selection stays.
  YqcPrint(nullptr, nullptr, nullptr);
  YqcPrint(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 200);
  EXPECT_EQ(manager()->getNumSelected(), 1);
}

TEST_F(FileDialogs, RemoveTakesOnlyProjectsAndSceneFiles) {
  YqcOpen(nullptr, (XtPointer)-1, nullptr);
  ASSERT_NE(YqcProjectGetDialog(), nullptr);
  std::string folder = scratch->file("keep");
  mkdir(folder.c_str(), 0755);
  scratch->write("keep/file.txt", "x");
  // Any question on the way would be answered with its first button by answerBoxes, so the folder
  // stays because it is refused and not because an answer is lacking.
  pressWithText(YqcProjectRemove, yqiProjectSelectionBox, folder);
  EXPECT_TRUE(tvtest::fileExists(folder + "/file.txt"));
  pressWithText(YqcProjectRemove, yqiProjectSelectionBox, scratch->file("home"));
  EXPECT_TRUE(tvtest::fileExists(scratch->file("home")));
  std::string sceneFile = scratch->write("old.scene.iv", "#Inventor V2.1 ascii\n");
  pressWithText(YqcProjectRemove, yqiProjectSelectionBox, sceneFile);
  EXPECT_FALSE(tvtest::fileExists(sceneFile));
  YqcProjectCancel(nullptr, nullptr, nullptr);
}

// Save As of a changed scene, to a scene file and to a project folder: the
// change goes to the new place only; the files the scene came from stay as
// they were.
TEST_F(FileDialogs, SaveAsLeavesTheFileTheSceneCameFromAsItWas) {
  for (const char* target : {"second.scene.iv", "second.tarvo"}) {
    SCOPED_TRACE(target);
    // The target is part of the name, so each round starts from a scene file of its own.
    std::string original = scratch->file(std::string("first-") + target + ".scene.iv");
    std::string other = scratch->file(std::string("projects/") + target);
    ASSERT_EQ(manager()->newProject(original.c_str(), 0), 1);
    manager()->addObj(YqmProjectMgr::newTarvoKit(1), "kept", nullptr);
    ASSERT_EQ(manager()->getProject()->save(), 1);
    std::string before = tvtest::readFile(original);
    // readFile giving an empty text both times would make the later comparison pass for nothing.
    ASSERT_FALSE(before.empty());
    // "kept" is in the saved file and "added" only in memory, so finding "added" somewhere tells
    // where the changed scene was written.
    manager()->addObj(YqmProjectMgr::newTarvoKit(1), "added", nullptr);

    YqcSaveAs(nullptr, nullptr, nullptr);
    ASSERT_NE(YqcProjectGetDialog(), nullptr);
    pressWithText(YqcProjectOk, yqiProjectSelectionBox, other);
    EXPECT_EQ(YqcProjectGetDialog(), nullptr);
    EXPECT_EQ(tvtest::readFile(original), before) << "Save As wrote over the scene it came from";
    // A project folder as target holds its scene in a file inside it, so the path is asked from
    // the project and not taken from other.
    std::string saved = manager()->getProject()->sceneDir + "/" + manager()->getProject()->sceneFileName;
    EXPECT_NE(saved, original);
    EXPECT_NE(tvtest::readFile(saved).find("added"), std::string::npos) << saved;
  }
}

TEST_F(FileDialogs, NotesAreKeptAndCommandsGetTheFileAsOneWord) {
  YqcNotes(nullptr, nullptr, nullptr);
  ASSERT_NE(YqcNotesGetDialog(), nullptr);
  XmTextSetString(yqiNotesText, (char*)"remember the lamp");
  // Closing with Cancel still stores the text; the notes are read back from the project below.
  YqcNotesCancel(nullptr, nullptr, nullptr);
  YqmProject* project = manager()->getProject();
  char* notes = project->getNotes();
  ASSERT_NE(notes, nullptr);
  EXPECT_STREQ(notes, "remember the lamp");
  // getNotes hands over a string that the caller has to free.
  XtFree(notes);

  // Unquoted, the shell would end the word at the blank and run "touch c" as a command of its own.
  std::string odd = scratch->file("a b;touch c");
  YqcCommandInit(odd.c_str());
  ASSERT_NE(YqcCommandGetDialog(), nullptr);
  // Command files are listed without their .cmd ending.
  selectItem(yqiCommandList, "record");
  char* text = XmTextFieldGetString(yqiCommandText);
  EXPECT_EQ(std::string(text),
            "printf '%s\\n' >" + scratch->file("command.log") + " '" + odd + "'");
  XtFree(text);
  YqcCommandOk(nullptr, nullptr, nullptr);
  // printf repeats its format for each argument, so a name split at the blank would give two lines
  // instead of one. The log is read right away, which requires the command to have ended when
  // YqcCommandOk returns.
  EXPECT_EQ(tvtest::readFile(scratch->file("command.log")), odd + "\n");
  EXPECT_FALSE(tvtest::fileExists(scratch->file("c")));
  // The working directory is the projects folder, so that is where a stray touch would leave its
  // file.
  EXPECT_FALSE(tvtest::fileExists(scratch->file("projects/c")));
  // A command file with an empty first line gives the file alone.
  selectItem(yqiCommandList, "empty");
  text = XmTextFieldGetString(yqiCommandText);
  EXPECT_EQ(std::string(text), " '" + odd + "'");
  XtFree(text);
  YqcCommandCancel(nullptr, nullptr, nullptr);
}

// Copy here, paste in a second modeller on the same display: the second one
// is the staged program, driven by keys (Ctrl+V, then Ctrl+S to save), while
// this one answers the clipboard request from its event loop.
TEST_F(FileDialogs, ObjectsCopiedHereArePastedInASecondModeller) {
  manager()->newProject(nullptr, 0);
  std::string in = scratch->write("gift.iv", "#Inventor V2.1 ascii\nDEF Gift Cube {}\n");
  ASSERT_EQ(manager()->loadFile(in.c_str()), 1);
  std::string second = scratch->file("second.scene.iv");
  {
    // An empty scene file for the second modeller to open.
    YqmProjectMgr* m = manager();
    // Everything is deleted just long enough to save an empty scene; the undo brings Gift back,
    // and only then can it be selected and copied.
    m->selectAll();
    m->deleteSel(0);
    ASSERT_EQ(m->saveSceneFile(second.c_str(), 0, 1, 0), 1);
    YqtUndo::undo(1);
  }
  manager()->selectObj("Gift");
  YqcCopy(nullptr, nullptr, nullptr);
  EXPECT_EQ(manager()->getNumSelected(), 1) << "copying keeps the selection";

  std::string program = tvtest::stagePath("bin/Tarvo");
  const char* argv[] = {program.c_str(), second.c_str(), nullptr};
  tvproc::Spawn how;
  // One descriptor serves as input and output of the children, so it stays open until the second
  // modeller has ended.
  int null = open("/dev/null", O_RDWR);
  how.stdinFd = null;
  how.stdoutFd = null;
  how.stderrFd = null;
  pid_t pid = -1;
  ASSERT_EQ(tvproc::start(argv, how, &pid), 0);
  // Opens a menu of the second modeller with a click on its title (the
  // window sits at the top left of the screen) and clicks the entry below.
  auto menu = [&](const char* x, const char* entryY) {
    // One xdotool run does the whole sequence: wait for a visible window with the scene's name,
    // raise it, click the menu title, pause for the menu to open, then click the entry. The
    // positions are fixed pixels and depend on the menu layout.
    const char* xdotool[] = {"xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "second.scene.iv", "windowraise", "sleep", "1", "mousemove", x, "16",
                             "click", "1", "sleep", "0.5", "mousemove", "70", entryY, "click", "1",
                             nullptr};
    tvproc::Spawn quiet;
    quiet.stdoutFd = null;
    quiet.stderrFd = null;
    pid_t helper = -1;
    if (tvproc::start(xdotool, quiet, &helper) != 0) return false;
    tvproc::Outcome outcome;
    SbTime end = SbTime::getTimeOfDay() + 30.0;
    // The helper is polled instead of waited for because this process owns the copied data and has
    // to handle events to deliver it when the other modeller asks.
    while (!tvproc::poll(helper, &outcome)) {
      tvtest::processEvents(app, 50);
      // The window search waits without an end of its own if no window appears, so after 30
      // seconds the helper is killed and reaped, and the caller may try again.
      if (SbTime::getTimeOfDay() > end) {
        kill(helper, SIGKILL);
        tvproc::wait(helper);
        return false;
      }
    }
    return outcome.succeeded();
  };
  bool pasted = false;
  // A search can fail when another test's window goes away meanwhile: try again.
  bool chosen = false;
  for (int attempt = 0; attempt < 5 && !chosen; attempt++) chosen = menu("66", "127");
  if (chosen) {  // Edit > Paste
    tvtest::processEvents(app, 1500);
    SbTime end = SbTime::getTimeOfDay() + 30.0;
    // The paste may reach the other scene only after the first save, so saving and looking are
    // repeated until the object is in the file or 30 seconds are over.
    while (!pasted && SbTime::getTimeOfDay() < end) {
      menu("24", "86");  // File > Save
      tvtest::processEvents(app, 500);
      tvproc::Spawn quiet;
      char* text = nullptr;
      size_t length = 0;
      // ivcat prints the scene as text, so the search for the name does not depend on how the file
      // was written.
      const char* cat[] = {"ivcat", second.c_str(), nullptr};
      tvproc::capture(cat, &text, &length, quiet, 30000);
      pasted = text && std::string(text, length).find("DEF Gift") != std::string::npos;
      // The captured text belongs to the caller; it may be null when nothing was read, which free
      // accepts.
      free(text);
    }
  }
  // The second modeller is ended and waited for before the result is checked, so it is gone
  // whether or not the paste worked.
  kill(pid, SIGTERM);
  tvproc::wait(pid, 10000);
  close(null);
  EXPECT_TRUE(pasted) << "the second modeller's saved scene holds the pasted object";
}

}  // namespace
