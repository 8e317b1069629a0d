// The WWW Anchor window's functions: the anchor tool follows the scene's
// selection while the window is open, and the fields show its anchor.
#include "YqcAnchor.h"

#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/TextF.h>

#include <initializer_list>

#include <cstring>
#include <string>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqmAnchor.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YquSystem.h"

namespace {

const char* const kContext = "WWWAnchor";
Widget shell = nullptr;
// Set by a click in the file box's list and cleared once YqcAnchorLocalOk has used it, so an OK
// without a new pick does nothing.
int filePicked = 0;

YqmAnchor* tool() {
  return YqmToolMgr::toolOf<YqmAnchor>(YqmToolMgr::ANCHOR);
}

// Copies the field's text into a string, because Motif returns an allocated buffer that the caller
// must release with XtFree.
std::string fieldText(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string result = t ? t : "";
  XtFree(t);
  return result;
}

std::string listedFolder;  // the project folder the file box was last sent to

// Null when there is no project manager or no open project, so callers need a fallback.
const char* publishPath() {
  YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
  return project ? project->getPublishPath() : nullptr;
}

}  // namespace

Widget YqcAnchorGetDialog() { return shell; }

int YqcPreviewableURL(const char* url) {
  if (!url || !*url || url[0] == '-') return 0;
  if (!strstr(url, "://")) return 1;
  for (const char* scheme : {"http://", "https://", "ftp://", "file://"})
    if (strncmp(url, scheme, strlen(scheme)) == 0) return 1;
  return 0;
}

void YqcAnchor(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcAnchorInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcCreateAnchorFileSelector(Widget box, XtPointer, XtPointer) {
  XtUnmanageChild(XmFileSelectionBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  XtUnmanageChild(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  // A click in the list has to reach YqcAnchorLocalBrowse, or filePicked stays 0 and the box's OK
  // is ignored.
  XtAddCallback(XmFileSelectionBoxGetChild(box, XmDIALOG_LIST), XmNbrowseSelectionCallback,
                YqcAnchorLocalBrowse, nullptr);
}

void YqcAnchorInit() {
  if (!YqcHelpModeRule(kContext)) return;
  if (!YqmXt::createShell(shell, "WWWAnchor", CreateyqiAnchor, YqcCancelAnchor, 1)) return;
  YqcFileSelectorOpen(yqiAnchorFileSelectionBox, publishPath(), yqcAnchorClosed, listedFolder);
  YqmAnchor* t = tool();
  if (!t) return;
  t->activate();
  // The node is looked at only after activate(); a tool that still has none has nothing to edit,
  // so the window just made is closed again.
  if (!t->node) YqcCancelAnchor(nullptr, nullptr, nullptr);
}

void YqcAnchorInitUI() {
  YqmAnchor* t = tool();
  if (!shell || !t || !YqcHelpModeRule(kContext)) return;
  if (t->node) {
    const char* description = t->getDescription();
    XmTextFieldSetString(yqiAnchorDescription, (char*)(description ? description : ""));
  }
  const char* url = t->getURL();
  XmTextFieldSetString(yqiAnchorURLField, (char*)(url ? url : ""));
  // Apply is greyed last, since setting the strings can run the fields' value-changed callbacks,
  // and YqcAnchorChanged would turn it on again.
  XtSetSensitive(yqiAnchorApply, False);
}

void YqcAnchorChanged(Widget, XtPointer, XtPointer) {
  if (yqiAnchorApply && !XtIsSensitive(yqiAnchorApply)) XtSetSensitive(yqiAnchorApply, True);
}

void YqcAnchorOk(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqmAnchor* t = tool();
  if (!t) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // Both texts are copied before the tool changes, so a refresh of the fields during setURL cannot
  // replace what was typed.
  std::string url = fieldText(yqiAnchorURLField), description = fieldText(yqiAnchorDescription);
  t->setURL(nullptr, url.c_str());
  XtSetSensitive(yqiAnchorApply, False);
  t->setDescription(description.c_str());
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcAnchorLocalBrowse(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule(kContext)) filePicked = 1;
}

void YqcAnchorLocalOk(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule(kContext) || !filePicked) return;
  YqmAnchor* t = tool();
  if (!t) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // YqcSelectionText writes up to 1024 bytes, so this buffer must not be made smaller.
  char file[1024], relative[1024] = "";
  YqcSelectionText(callData, file);
  // The URL is made relative to the publish folder, or to "/" when no project gives one.
  YquSystem::getRelativePath(publishPath() ? publishPath() : "/", file, relative);
  XmTextFieldSetString(yqiAnchorURLField, relative);
  t->setURL(file, relative);
  std::string description = fieldText(yqiAnchorDescription);
  t->setDescription(description.c_str());
  filePicked = 0;
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// A remote anchor is shown by the previewer, its URL passed as one word;
// a local one shows nothing.
void YqcAnchorPreview(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  YqmAnchor* t = tool();
  if (!t || !YQM_MAIN.projectMgr) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  std::string url = fieldText(yqiAnchorURLField);
  if (t->getURLType() == YqtVRMLTool::REMOTE) {
    if (YqcPreviewableURL(url.c_str())) YQM_MAIN.projectMgr->preview(url.c_str());
  } else {
    char absolute[1024];
    // A local path is resolved against the publish folder and previewed only when that succeeds.
    if (YquSystem::getAbsolutePath(url.c_str(), absolute, publishPath())) t->preview(absolute);
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcRemoveAnchor(Widget w, XtPointer clientData, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  // The anchor is removed while the tool is still active, as YqcCancelAnchor then deactivates it.
  if (YqmAnchor* t = tool()) t->remove();
  YqcCancelAnchor(w, clientData, nullptr);
}

void YqcCancelAnchor(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  // The help-mode rule above has just registered the context again, so it is taken back even when
  // no window is open.
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!shell) return;
  Widget closing = shell;
  // The shell is forgotten before the tool is deactivated, so a YqcAnchorInitUI or second cancel
  // that this sets off finds no window and returns. The saved handle is then destroyed.
  shell = nullptr;
  if (YqmAnchor* t = tool()) t->deactivate();
  YqmXt::destroyShell(closing, clientData, 1);
}
