// File > Print... through the scene toolkit's print dialog on the test
// display: the scene printed to a PostScript file that Ghostscript reads.
#include <gtest/gtest.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcWidgetTree.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

const char kEngine[] = "/usr/share/inventor/data/models/engine.iv";

tvtest::ScratchDir* scratch;
XtAppContext app;

// The shown widget labelled `text`.
Widget labelled(Widget root, const std::string& text) {
  for (Widget w : YqcWidgetsBelow(root))
    if (YqcShownInShell(w) && YqcLabelText(w) == text) return w;
  return nullptr;
}

// The shown text field that follows the label "File Name:".
Widget fileNameField(Widget root) {
  std::vector<Widget> all = YqcWidgetsBelow(root);
  for (size_t i = 0; i < all.size(); i++)
    if (YqcShownInShell(all[i]) && YqcLabelText(all[i]) == "File Name:")
      for (size_t j = i + 1; j < all.size(); j++)
        if ((XmIsTextField(all[j]) || XmIsText(all[j])) && XtParent(all[j]) == XtParent(all[i])) return all[j];
  return nullptr;
}

void press(Widget button) {
  XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
  XtCallCallbacks(button, XmNactivateCallback, &call);
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.')) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

class Printing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    std::string root = useTestInstallation(*scratch);
    // The installation's print stand-ins, which the dialog asks for printers.
    for (const char* name : {"lp", "lpstat"})
      symlink(tvtest::stagePath(std::string("bin/") + name).c_str(), (root + "/bin/" + name).c_str());
    app = startTarvo();
    startAnsweringBoxes(app);
  }
};

TEST_F(Printing, TheSceneGoesToAPostScriptFileThatGhostscriptReads) {
  boxAnswers().push_back(1);  // the engine's objects stay as they are
  ASSERT_TRUE(YQM_MAIN.projectMgr->loadFile(kEngine));
  tvtest::processEvents(app, 100);
  // What the dialog's printer query says goes to a file of the test's own.
  std::string said = scratch->file("print-dialog-errors");
  fflush(stderr);
  int savedErr = dup(2);
  int errFile = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(errFile, 2);
  close(errFile);
  YqcPrint(nullptr, nullptr, nullptr);
  bool opened = tvtest::processEventsUntil(app, [] { return YqcPrintGetDialog() != nullptr; });
  fflush(stderr);
  dup2(savedErr, 2);
  close(savedErr);
  ASSERT_TRUE(opened);
  EXPECT_EQ(tvtest::readFile(said), "") << "the printer query failed";
  Widget dialog = YqcPrintGetDialog();
  Widget toFile = labelled(dialog, "To File");
  ASSERT_NE(toFile, nullptr);
  XmToggleButtonSetState(toFile, True, True);
  tvtest::processEvents(app, 50);
  Widget postScript = labelled(dialog, "PostScript");
  ASSERT_NE(postScript, nullptr);
  XmToggleButtonSetState(postScript, True, True);
  Widget name = fileNameField(dialog);
  ASSERT_NE(name, nullptr);
  std::string folder = scratch->file("prints");
  mkdir(folder.c_str(), 0755);
  std::string file = folder + "/engine.ps";
  // An older print of that name is replaced whole, never written over in place.
  tvtest::writeFile(file, "an older print\n");
  struct stat old;
  ASSERT_EQ(stat(file.c_str(), &old), 0);
  XmTextSetString(name, (char*)file.c_str());
  press(labelled(dialog, "Print"));
  tvtest::processEvents(app, 50);

  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0) << "no file written";
  EXPECT_GT(info.st_size, 1000);
  EXPECT_NE(info.st_ino, old.st_ino) << "the file was written in place";
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"engine.ps"}) << "a temporary file stayed";
  tvtest::ProgramRun request;
  request.program = "gs";
  request.args = {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", file};
  tvtest::ProgramResult gs = tvtest::run(request);
  EXPECT_EQ(gs.status, 0) << gs.err << gs.out;
  EXPECT_EQ(gs.err, "");
  // The field names the file the user asked for, and the dialog still works.
  char* shownName = XmTextGetString(name);
  EXPECT_EQ(std::string(shownName), file);
  XtFree(shownName);
}

}  // namespace
