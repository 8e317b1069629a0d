// Showing the scene or a file outside the modeller: the VRML previewer, the
// clipboard window and the print dialog.
#include <Inventor/Xt/SoXtPrintDialog.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdlib>

#include <cstring>
#include <string>
#include <vector>

#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmPrintFile.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YquString.h"
#include "YquSystem.h"
#include "YqxClipboard.h"
#include "YqxViewer.h"

namespace {

// 1 until the previewer was started once in this run.
int firstPreview = 1;
// The print in progress writes to a temporary file.
YqmPrintFile printFile;

bool endsWith(const char* text, const char* tail) {
  size_t a = strlen(text), b = strlen(tail);
  // The length test comes first, as a text shorter than the tail would make the pointer start
  // before it.
  return a >= b && strcmp(text + a - b, tail) == 0;
}

}  // namespace

// The previewer is run with an argument vector: its name, the file, "-1" on
// the first call of the run, then the words of the browser command.
int YqmProjectMgr::preview(const char* file) {
  if (!file) return 0;
  const char* root = getenv("VADADEVIZ");
  std::string program = root ? std::string(root) + "/bin/vrmlpreview" : "";
  // Without the variable, or without an executable there, the bare program name is used.
  if (program.empty() || access(program.c_str(), X_OK) != 0) program = "vrmlpreview";
  std::vector<std::string> words = {program, file};
  if (firstPreview) words.push_back("-1");
  // Cleared before the run, so a failed start also uses up the first call.
  firstPreview = 0;
  // strtok() writes into its text, so it works on a copy, cut at 1023 characters. Words split at
  // blanks and tabs only; quotes do not hold them together.
  char copy[1024];
  snprintf(copy, sizeof copy, "%s", savePreviewCmd.c_str());
  for (char* word = strtok(copy, " \t"); word; word = strtok(nullptr, " \t")) words.push_back(word);
  // These pointers lead into words, which must not change from here until the run is over.
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  return YquSystem::run(argv.data(), 1) == 0 ? 1 : 0;
}

int YqmProjectMgr::previewVRML() {
  if (!project) return 0;
  if (YQM_MAIN.info) YQM_MAIN.info->info("Previewing....invoking ", savePreviewCmd.c_str(), "\n");
  std::string file = std::string(project->getPublishPath()) + "/Preview.scene.wrl";
  // The flag is set only while the file is being written.
  previewing = 1;
  int written = saveSceneFile(file.c_str(), 0, 0, 0, "VRML.wrl");
  previewing = 0;
  return written ? preview(file.c_str()) : 0;
}

int YqmProjectMgr::previewFile(const char* file) {
  if (!file) return 0;
  if (endsWith(file, ".wrl") || endsWith(file, ".wrl.gz") || endsWith(file, ".wrl.Z")) {
    if (!preview(file)) return YqmError::userError("Cannot view file: ", file);
    return 1;
  }
  SoNode* scene = nullptr;
  if (loadFile(file, 1, &scene, 0) && scene) {
    // The reference holds the scene during the hand-over; after unref() it lives on only if
    // something else references it.
    scene->ref();
    if (YQM_MAIN.clipboard) YQM_MAIN.clipboard->setSceneGraph(scene);
    scene->unref();
  }
  return 1;
}

void YqmProjectMgr::print() {
  if (!sceneRoot) return;
  // The dialog is made once and used again, while the scene and the print size are set at each
  // call because both may have changed.
  if (!printDialog) {
    printDialog = new SoXtPrintDialog(nullptr, nullptr, TRUE);
    printDialog->setBeforePrintCallback(printBeforeCB, this);
    printDialog->setAfterPrintCallback(printAfterCB, this);
  }
  printDialog->setSceneGraph(sceneRoot);
  YqxViewer* viewer = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  Widget area = viewer ? viewer->getDrawArea() : nullptr;
  if (area) {
    // Xt writes a value of exactly this type through the pointer, so the variables must be
    // Dimension and are converted afterwards.
    Dimension width = 0, height = 0;
    XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
    printDialog->setPrintSize(SbVec2s((short)width, (short)height));
  }
  printDialog->show();
}

// Each call is paired with one in printAfterCB(), which ends the print file before it undoes the
// writing setup.
void YqmProjectMgr::printBeforeCB(void* data, SoXtPrintDialog* dialog) {
  ((YqmProjectMgr*)data)->setupForWriting(nullptr, BEFORE_WRITING, 0, 1, 0, 0);
  printFile.begin(dialog);
  YqmXt::setCursor(YqmXt::BUSY, dialog ? dialog->getWidget() : nullptr);
}

void YqmProjectMgr::printAfterCB(void* data, SoXtPrintDialog* dialog) {
  printFile.end();
  ((YqmProjectMgr*)data)->setupForWriting(nullptr, AFTER_WRITING, 0, 1, 0, 0);
  YqmXt::setCursor(YqmXt::NORMAL, dialog ? dialog->getWidget() : nullptr);
}
