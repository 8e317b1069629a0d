// The project dialog: opens, creates or names a project, sets the default
// publish location and removes projects.
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcFileDialogs.h"
#include "YqcProjectWindows.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"

// Runs one file selection dialog in two modes: mode 0 opens or creates a project, mode 1 gives the
// current one a name. YqcProjectInit closes an earlier dialog, sets the mode and fills the fields,
// then the box's buttons lead to YqcProjectOk, which hands the chosen path to the project manager
// and closes the window. The publish field at the bottom works apart from the selection and is
// linked to it only through publishEntered. Most callbacks first ask YqcHelpModeRule and stop when
// it answers zero.
Widget yqiProjectSelectionBox = nullptr;
Widget yqiProjectPublish = nullptr;
Widget yqiProjectPublishOk = nullptr;

namespace {

Widget shell = nullptr;
int mode = 0;
// Set when a publish location is confirmed. The next YqcProjectOk only clears it and returns, so
// that confirmation does not also open or name a project.
int publishEntered = 0;

const char* context() { return mode ? "SaveAs" : "Open"; }

// The caller owns the result and frees it with XmStringFree. Motif copies strings given as
// resources, so they can be freed right after the widget is created.
XmString label(const char* text) { return XmStringCreateLocalized((char*)text); }

Widget button(Widget parent, const char* name, const char* text, int x, int y, int w, int h,
              XtCallbackProc callback) {
  XmString s = label(text);
  Widget b = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNlabelString, s,
                                     XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h, nullptr);
  XmStringFree(s);
  if (callback) XtAddCallback(b, XmNactivateCallback, callback, nullptr);
  return b;
}

// The selection's text when it names something in a folder: not without a
// "/" and not "." or "..".
bool takeSelection(XtPointer callData, char* text) {
  YqcSelectionText(callData, text);
  // Only the part from the last slash on is judged: "/work/.." is refused, "/work/..a" passes, and
  // "house" without a slash is refused.
  const char* slash = strrchr(text, '/');
  if (!slash) return false;
  return strcmp(slash, "/.") != 0 && strcmp(slash, "/..") != 0;
}

}  // namespace

Widget CreateyqiProjectSelectionBoxForm(Widget parent) {
  XmString title = label("Project Selector");
  Widget form = XtVaCreateWidget("yqiProjectSelectionBoxForm", xmFormWidgetClass, parent,
                                 XmNresizePolicy, XmRESIZE_GROW, XmNdialogTitle, title, XmNx, 64,
                                 XmNy, 102, XmNwidth, 453, XmNheight, 517, nullptr);
  XmStringFree(title);
  Widget close = button(form, "yqiProjectPublishOk1", "Close", 359, 471, 73, 34, YqcProjectCancel);
  Widget separator = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0,
                                             XmNy, 445, XmNwidth, 459, XmNheight, 20, nullptr);
  yqiProjectPublishOk = button(form, "yqiProjectPublishOk", "OK", 285, 472, 42, 33, YqcProjectPublishOk);
  // XmStringConcatAndFree consumes both of its arguments, so the pieces and caption must not be
  // freed again. Only the final string, both, is left to free. The separator puts the caption on
  // two lines.
  XmString caption = XmStringConcatAndFree(label("Publish"), XmStringSeparatorCreate());
  XmString both = XmStringConcatAndFree(caption, label("Location"));
  Widget publishLabel = XtVaCreateManagedWidget("caption", xmLabelWidgetClass, form, XmNlabelString,
                                                both, XmNx, 12, XmNy, 465, XmNwidth, 62, XmNheight,
                                                49, nullptr);
  XmStringFree(both);
  yqiProjectPublish = XtVaCreateManagedWidget("yqiProjectPublish", xmTextFieldWidgetClass, form,
                                              XmNx, 77, XmNy, 471, XmNwidth, 202, XmNheight, 36,
                                              nullptr);
  XtAddCallback(yqiProjectPublish, XmNactivateCallback, YqcProjectPublish, nullptr);
  XtAddCallback(yqiProjectPublish, XmNvalueChangedCallback, YqcProjectPublishEntering, nullptr);
  XmString boxTitle = label("Project");
  XmString selection = label("Select from \"Projects\" or enter new Project name");
  XmString files = label("Projects"), folders = label("Folders"), ok = label("OK"),
           cancel = label("Tarvo Folder"), help = label("Remove");
  // The box's standard buttons are given other jobs: Cancel becomes "Tarvo Folder" and Help
  // becomes "Remove", so their callbacks below do not cancel or show help. XmNmustMatch is False
  // so that a name not yet in the list can be entered.
  yqiProjectSelectionBox = XtVaCreateManagedWidget(
      "yqiProjectSelectionBox", xmFileSelectionBoxWidgetClass, form, XmNdialogTitle, boxTitle,
      XmNselectionLabelString, selection, XmNfileListLabelString, files, XmNdirListLabelString,
      folders, XmNokLabelString, ok, XmNcancelLabelString, cancel, XmNhelpLabelString, help,
      XmNx, 0, XmNy, 0, XmNwidth, 452, XmNheight, 456, XmNautoUnmanage, True, XmNresizePolicy,
      XmRESIZE_GROW, XmNmustMatch, False, XmNminimizeButtons, False, XmNfileTypeMask,
      XmFILE_REGULAR, nullptr);
  for (XmString s : {boxTitle, selection, files, folders, ok, cancel, help}) XmStringFree(s);
  XtAddCallback(yqiProjectSelectionBox, XmNokCallback, YqcProjectOk, nullptr);
  XtAddCallback(yqiProjectSelectionBox, XmNapplyCallback, YqcProjectApply, nullptr);
  XtAddCallback(yqiProjectSelectionBox, XmNcancelCallback, YqcProjectSetFolder, nullptr);
  XtAddCallback(yqiProjectSelectionBox, XmNhelpCallback, YqcProjectRemove, nullptr);
  XtVaSetValues(yqiProjectSelectionBox, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 1, nullptr);
  XtVaSetValues(separator, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                nullptr);
  XtVaSetValues(publishLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 12, nullptr);
  // The offsets repeat the starting layout in the 453 by 517 form: the field ends at 77 + 202 =
  // 279, which leaves 174 on the right, and at 471 + 36 = 507, which leaves 10 below. Attached on
  // both sides, it widens with the form, while the two buttons keep their width and follow the
  // right edge.
  XtVaSetValues(yqiProjectPublish, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 77, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 174, nullptr);
  XtVaSetValues(yqiProjectPublishOk, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 12,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 126, nullptr);
  XtVaSetValues(close, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 12,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 21, nullptr);
  return form;
}

Widget YqcProjectGetDialog() { return shell; }

int YqcProjectInit(int openMode, int askSave) {
  // This comes before mode changes, because YqcProjectCancel reports the closed help context by
  // the old mode.
  YqcProjectCancel(nullptr, nullptr, nullptr);
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  // Only opening with askSave set consults the current project. When done(1) answers zero the call
  // gives up with 0, and the earlier dialog is already closed by then.
  if (openMode == 0 && askSave && manager && manager->getProject() &&
      !manager->getProject()->done(1))
    return 0;
  mode = openMode;
  if (!YqcHelpModeRule(context())) return 0;
  YqmXt::createShell(shell, mode ? "ProjectSave" : "ProjectOpen", CreateyqiProjectSelectionBoxForm,
                     YqcProjectCancel, 1);
  YqcFileSelectorSetDirectory(yqiProjectSelectionBox, YqmProject::_projectDirName.c_str());
  YqcFileSelectorUpdate(yqiProjectSelectionBox);
  XmTextFieldSetString(yqiProjectPublish, (char*)YqmProject::getPublishDirName());
  YqcSetSensitive(yqiProjectPublish, 1);
  // XmTextFieldSetString fires the value changed callback, which makes this button sensitive, so
  // it must be switched off after the text is set. It then stays grey until the user types.
  YqcSetSensitive(yqiProjectPublishOk, 0);
  publishEntered = 0;
  return 1;
}

void YqcProjectOk(Widget w, XtPointer clientData, XtPointer callData) {
  if (publishEntered) {
    publishEntered = 0;
    return;
  }
  if (!YqcHelpModeRule(context())) return;
  char text[1024];
  if (!takeSelection(callData, text)) return;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!manager) return;
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  std::string name = text;
  if (mode == 1) {
    manager->nameProject(name.c_str());
  } else {
    // True when name ends with tail. The length test comes first so that a name shorter than tail
    // does not make the subtraction wrap around.
    auto ends = [&](const char* tail) {
      size_t n = strlen(tail);
      return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    // Client data is set only by the "Tarvo Folder" button. With it "/work/house" becomes
    // "/work/house.tarvo", while "/work/house.tarvo" and "/work/house.tarvo/" stay as they are. A
    // plain OK uses the name unchanged.
    if (clientData && !ends(".tarvo") && !ends(".tarvo/")) name += ".tarvo";
    // The old project is closed before the manager is asked for the new one.
    if (manager->getProject()) manager->getProject()->close();
    manager->newProject(name.c_str(), 1);
  }
  // This refreshes the list in this dialog too, so it runs while the window still exists.
  YqcUpdateFileSelectors();
  YqcProjectCancel(w, nullptr, nullptr);
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}

void YqcProjectSetFolder(Widget w, XtPointer, XtPointer callData) {
  // The non-null client data is just a flag that asks YqcProjectOk for the ".tarvo" ending.
  YqcProjectOk(w, (XtPointer)1, callData);
}

// Only a project folder or a scene file goes, after a question.
void YqcProjectRemove(Widget, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule(context())) return;
  char text[1024];
  if (!takeSelection(callData, text)) return;
  if (YqcRemoveProjectOrScene(text, "Are you sure you want to remove project: ") && YQM_MAIN.info)
    YQM_MAIN.info->info("Removed project: ", text, "\n");
  // The list goes back to the project folder whether or not something was removed.
  YqcFileSelectorSetDirectory(yqiProjectSelectionBox, YqmProject::_projectDirName.c_str());
  YqcFileSelectorUpdate(yqiProjectSelectionBox);
}

void YqcProjectApply(Widget, XtPointer, XtPointer) {}

void YqcProjectPublish(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(context())) return;
  publishEntered = 1;
  char* text = XmTextFieldGetString(yqiProjectPublish);
  if (text) {
    // An empty text is stored as well; only the message is left out for it.
    YqmProject::setPublishDirName(text);
    if (*text && YQM_MAIN.info)
      YQM_MAIN.info->info("Default Publish location set to: ", text, "\n");
    XtFree(text);
  }
  YqcSetSensitive(yqiProjectPublishOk, 0);
  YqcInlineClose();
  YqcAnchorClose();
}

void YqcProjectPublishOk(Widget, XtPointer, XtPointer) { YqcProjectPublish(nullptr, nullptr, nullptr); }

void YqcProjectPublishEntering(Widget, XtPointer, XtPointer) {
  YqcSetSensitive(yqiProjectPublishOk, 1);
}

void YqcProjectUpdate() {
  // Called for file changes at any time, so it needs the check: the box pointer keeps its old
  // value after the dialog is destroyed.
  if (shell) YqcFileSelectorUpdate(yqiProjectSelectionBox);
}

void YqcProjectCancel(Widget, XtPointer clientData, XtPointer) {
  if (shell) {
    YqmXt::destroyShell(shell, clientData, 1);
    // Cleared so that a second call, such as the one at the start of YqcProjectInit, does not
    // destroy the shell twice.
    shell = nullptr;
  }
  YqcHelpClosed(context());
}
