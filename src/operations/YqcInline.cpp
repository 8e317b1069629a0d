// The WWW Inline window's functions: the inline operation edits one object
// from opening to closing; a URL is fetched when it is applied or picked.
#include "YqcInline.h"

#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsInline.h"
#include "YquSystem.h"

namespace {

// Runs the window that gives an inline object its URL, name and display flags. YqcInlineInit
// creates the shell, points the file box at the project's folder and then activates the operation;
// if that is refused, it goes through YqcCancelInline to close again. A URL reaches the operation
// by two ways, typed text through YqcInlineOk or a local file through YqcInlineLocalOk, and both
// end in setURL and a refresh of the contents toggle. The shell pointer marks the window as open,
// and filePicked links a click in the file list to the following OK.
const char* const kContext = "WWWInline";
Widget shell = nullptr;
// Set by a click in the file list and cleared once a file is applied; while it is 0, the path
// counts as typed and is checked first.
int filePicked = 0;
std::string listedFolder;  // the project folder the file box was last sent to

YqsInline* tool() {
  return YqmToolMgr::toolOf<YqsInline>(YqmToolMgr::INLINE);
}

// Takes the new state from the toggle's call data, or asks the widget itself when called without
// any; w must then be a toggle button.
bool isSet(Widget w, XtPointer callData) {
  if (callData) return ((XmToggleButtonCallbackStruct*)callData)->set != 0;
  return XmToggleButtonGetState(w) != 0;
}

// Copies the text so that the Motif buffer can be freed here; callers own nothing, and a null text
// becomes an empty string.
std::string fieldText(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string result = t ? t : "";
  XtFree(t);
  return result;
}

// Called after each setURL below as well, so the toggle follows the operation if a new URL changes
// the flag.
void showContentsFlag(YqsInline* t) {
  XmToggleButtonSetState(yqiInlineShowObject, t->getShowObject() ? True : False, False);
}

}  // namespace

Widget YqcInlineGetDialog() { return shell; }

void YqcInline(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcInlineInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcCreateInlineFileSelector(Widget box, XtPointer, XtPointer) {
  XtUnmanageChild(XmFileSelectionBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  XtUnmanageChild(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  // The callback goes on the box's inner file list, so a single click there already sets
  // filePicked.
  XtAddCallback(XmFileSelectionBoxGetChild(box, XmDIALOG_LIST), XmNbrowseSelectionCallback,
                YqcInlineLocalBrowse, nullptr);
}

void YqcInlineInit() {
  if (!YqcHelpModeRule(kContext)) return;
  if (!YqmXt::createShell(shell, "WWWInline", CreateyqiInline, YqcCancelInline, 1)) return;
  YqmXt::setCursor(YqmXt::BUSY);
  YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
  // Without a project the box gets a null folder. listedFolder outlives the window, so the folder
  // last used is still known at the next opening.
  YqcFileSelectorOpen(yqiInlineFileSelectionBox, project ? project->getPublishPath() : nullptr, yqcInlineClosed,
                      listedFolder);
  YqsInline* t = tool();
  if (!t || !t->activate()) {
    YqmXt::setCursor(YqmXt::NORMAL);
    // The shell already exists here, so it must be taken down again. This path also calls
    // deactivate on an operation that refused to activate.
    YqcCancelInline(nullptr, nullptr, nullptr);
    return;
  }
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcInlineInitUI() {
  YqsInline* t = tool();
  if (!shell || !t) return;
  const char* url = t->getURL();
  XmTextFieldSetString(yqiInlineURLField, (char*)(url ? url : ""));
  XmToggleButtonSetState(yqiInlineShowBox, t->getShowBoundingBox() ? True : False, False);
  showContentsFlag(t);
  XmTextFieldSetString(yqiInlineObjectName, t->objectName);
  // Both buttons are switched off only after the fields are filled: XmTextFieldSetString runs a
  // field's value-changed callbacks, and YqcInlineChanged and YqcInlineNameChanged switch the
  // buttons on.
  XtSetSensitive(yqiInlineNameOk, False);
  XtSetSensitive(yqiInlineApply, False);
}

void YqcInlineChanged(Widget, XtPointer, XtPointer) {
  if (!XtIsSensitive(yqiInlineApply)) XtSetSensitive(yqiInlineApply, True);
}

void YqcInlineOk(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqsInline* t = tool();
  if (!t || !t->active) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  std::string url = fieldText(yqiInlineURLField);
  // Typed text has no local file behind it, so the first argument is null; YqcInlineLocalOk passes
  // the file's path there.
  t->setURL(nullptr, url.c_str());
  XtSetSensitive(yqiInlineApply, False);
  showContentsFlag(t);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcInlineLocalBrowse(Widget, XtPointer, XtPointer) { filePicked = 1; }

// A path typed into the selection text counts as picked when it names a
// file; a folder is opened in the browser, anything else is reported.
static bool typedFileTaken(const char* file) {
  struct stat info;
  if (stat(file, &info) != 0) {
    YqmError::userError((std::string("Could not open ") + file).c_str());
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    XmString folder = XmStringCreateLocalized((char*)file);
    // A new XmNdirectory makes the box list that folder. The false result then ends the OK without
    // setting a URL.
    XtVaSetValues(yqiInlineFileSelectionBox, XmNdirectory, folder, nullptr);
    XmStringFree(folder);
    return false;
  }
  return true;
}

// Applies the file named in the box. The path goes to setURL in two forms: as the box gave it, and
// relative to the project's scene folder, which is also what the URL field shows. Without a scene
// folder the path is taken relative to "/".
void YqcInlineLocalOk(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule(kContext)) return;
  YqsInline* t = tool();
  if (!t || !t->active) return;
  char file[1024];
  YqcSelectionText(callData, file);
  // A name clicked in the list skips the check; only a typed one is looked up on disk.
  if (!filePicked && !typedFileTaken(file)) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  char relative[1024] = "";
  const char* scenes = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getCurrProjectScenePath() : nullptr;
  YquSystem::getRelativePath(scenes ? scenes : "/", file, relative);
  XmTextFieldSetString(yqiInlineURLField, relative);
  t->setURL(file, relative);
  showContentsFlag(t);
  // Cleared so that a path typed next is checked again.
  filePicked = 0;
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// The previewer is not run for inlines: their contents show in the scene.
void YqcInlinePreview(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqsInline* t = tool();
  if (!t) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  std::string url = fieldText(yqiInlineURLField);
  // A remote URL is passed on as typed. Any other is first made absolute from the scene folder,
  // and when that fails nothing is previewed.
  if (t->getURLType() == YqtVRMLTool::REMOTE) {
    t->preview(url.c_str());
  } else {
    char absolute[1024];
    const char* scenes = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getCurrProjectScenePath() : nullptr;
    if (YquSystem::getAbsolutePath(url.c_str(), absolute, scenes)) t->preview(absolute);
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcInlineShowBbox(Widget w, XtPointer, XtPointer callData) {
  if (YqsInline* t = tool()) t->setDisplayBoundingBox(isSet(w, callData) ? 1 : 0);
}

void YqcInlineShowObject(Widget w, XtPointer, XtPointer callData) {
  if (YqsInline* t = tool()) t->setDisplayObject(isSet(w, callData) ? 1 : 0);
}

void YqcInlineNameChanged(Widget, XtPointer, XtPointer) {
  if (!XtIsSensitive(yqiInlineNameOk)) XtSetSensitive(yqiInlineNameOk, True);
}

void YqcInlineNameOk(Widget, XtPointer, XtPointer) {
  YqsInline* t = tool();
  if (!t || !t->active) return;
  std::string name = fieldText(yqiInlineObjectName);
  t->setName(name.c_str());
  XtSetSensitive(yqiInlineNameOk, False);
}

void YqcCancelInline(Widget, XtPointer clientData, XtPointer) {
  // In help mode the close request may end here, with the window and the operation left as they
  // are.
  if (!YqcHelpModeRule(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!shell) return;
  // Ending the operation may remove an empty object, which cancels the
  // operation again: the window is closed by then.
  Widget closing = shell;
  shell = nullptr;
  // The operation ends while the widgets still exist; they are destroyed only afterwards.
  if (YqsInline* t = tool()) t->deactivate(0);
  YqmXt::destroyShell(closing, clientData, 1);
}
