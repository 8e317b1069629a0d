// The import dialog ("Load File"): loads a file or URL into the scene
// through the project manager, with the list of import formats.
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcFileDialogs.h"
#include "YqcPotter.h"
#include "YqcProjectWindows.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqsPotter.h"
#include "YqmXt.h"

// Builds the dialog, opens it and answers its buttons, handing the work to the project manager or,
// in the other mode, to the potter. YqcFileSelectorInit has to come first: it records the mode,
// has the shell built through CreateyqiFileSelectorForm, then fills the format list and the
// toggles from the manager. A choice in the list travels through YqcFileSelectorFormat into both
// selectedFormat and the manager's importFormat. OK reads the path from the callback data and acts
// on the stored mode. Closing destroys the shell, so the widget pointers below count only while
// shell is set.
Widget yqiFileSelectionBox = nullptr;
Widget yqiFileSelectorFormat = nullptr;
Widget yqiFileSelectorMakeTarvo = nullptr;
Widget yqiFileSelectorAsIs = nullptr;
Widget yqiFileSelectorResize = nullptr;

namespace {

// Null while the dialog is closed; functions that other code may call at such a time test it
// before touching the widgets.
Widget shell = nullptr;
// Decides what OK does with the path: 0 loads it into the scene, 1 loads it as a potter template.
int mode = 0;
// Survives closing the dialog, since only the list callback writes it.
char selectedFormat[1024] = "";

// The caller owns the result and must release it with XmStringFree.
XmString label(const char* text) { return XmStringCreateLocalized((char*)text); }

Widget toggle(Widget parent, const char* name, const char* text, XtCallbackProc callback) {
  XmString s = label(text);
  Widget t = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNlabelString, s,
                                     XmNwidth, 174, XmNheight, 24, nullptr);
  // The widget keeps its own copy of the label, so ours can be freed straight away.
  XmStringFree(s);
  XtAddCallback(t, XmNvalueChangedCallback, callback, nullptr);
  return t;
}

// The null test matters because a std::string must not be built from a null pointer. With
// VADADEVIZ set to /opt/v the result is /opt/v/subsystems/translatorsIn.
std::string importFolder() {
  const char* root = getenv("VADADEVIZ");
  return std::string(root ? root : "") + "/subsystems/translatorsIn";
}

}  // namespace

// Returns the form unmanaged, while its children are created managed, so they appear together once
// the form is managed.
Widget CreateyqiFileSelectorForm(Widget parent) {
  XmString title = label("Load File");
  Widget form = XtVaCreateWidget("yqiFileSelectorForm", xmFormWidgetClass, parent, XmNresizePolicy,
                                 XmRESIZE_GROW, XmNdialogTitle, title, XmNx, 66, XmNy, 181,
                                 XmNwidth, 627, XmNheight, 518, nullptr);
  XmStringFree(title);
  XmString s = label("Resize To Fit World");
  yqiFileSelectorResize = XtVaCreateManagedWidget("yqiFileSelectorResize", xmToggleButtonWidgetClass,
                                                  form, XmNlabelString, s, XmNx, 430, XmNy, 110,
                                                  XmNwidth, 170, XmNheight, 20, nullptr);
  XmStringFree(s);
  XtAddCallback(yqiFileSelectorResize, XmNvalueChangedCallback, YqcFileSelectorResize, nullptr);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNorientation, XmVERTICAL,
                          XmNx, 403, XmNy, 0, XmNwidth, 20, XmNheight, 517, nullptr);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, 426, XmNy, 33,
                                         XmNwidth, 186, XmNheight, 61, nullptr);
  // Radio behavior keeps the two toggles exclusive: a click on one also switches the other off,
  // and both report the change to YqcFileSelectorNonTarvo.
  Widget radio = XtVaCreateManagedWidget("radioBox", xmRowColumnWidgetClass, frame, XmNradioBehavior,
                                         True, XmNorientation, XmVERTICAL, nullptr);
  yqiFileSelectorMakeTarvo = toggle(radio, "yqiFileSelectorMakeTarvo", "Convert to Tarvo",
                                    YqcFileSelectorNonTarvo);
  yqiFileSelectorAsIs = toggle(radio, "yqiFileSelectorAsIs", "Leave As-Is", YqcFileSelectorNonTarvo);
  s = label("Non-Tarvo Files");
  XtVaCreateManagedWidget("caption", xmLabelWidgetClass, form, XmNlabelString, s, XmNx, 431,
                          XmNy, 9, XmNwidth, 168, XmNheight, 20, XmNalignment,
                          XmALIGNMENT_BEGINNING, XmNrecomputeSize, False, nullptr);
  XmStringFree(s);
  Widget scrolled = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass, form,
                                            XmNx, 429, XmNy, 157, XmNwidth, 181, XmNheight, 297,
                                            nullptr);
  yqiFileSelectorFormat = XtVaCreateManagedWidget("yqiFileSelectorFormat", xmListWidgetClass,
                                                  scrolled, XmNselectionPolicy, XmBROWSE_SELECT,
                                                  nullptr);
  XtAddCallback(yqiFileSelectorFormat, XmNbrowseSelectionCallback, YqcFileSelectorFormat, nullptr);
  s = label("Format Info");
  Widget info = XtVaCreateManagedWidget("formatInfo", xmPushButtonWidgetClass, form, XmNlabelString,
                                        s, XmNx, 472, XmNy, 469, XmNwidth, 98, XmNheight, 32,
                                        nullptr);
  XmStringFree(s);
  XtAddCallback(info, XmNactivateCallback, YqcFileSelectorFormatInfo, nullptr);
  s = label("Format");
  XtVaCreateManagedWidget("caption", xmLabelWidgetClass, form, XmNlabelString, s, XmNx, 427,
                          XmNy, 135, XmNwidth, 131, XmNheight, 20, XmNalignment,
                          XmALIGNMENT_BEGINNING, nullptr);
  XmStringFree(s);
  XmString selection = label("Select File or Enter URL"), preview = label("Preview"),
           close = label("Close");
  // The box's stock buttons are given new roles: Cancel is labelled Preview and Help is labelled
  // Close. The callbacks below follow the roles, so XmNhelpCallback closes the dialog and
  // XmNcancelCallback previews.
  yqiFileSelectionBox = XtVaCreateManagedWidget(
      "yqiFileSelectionBox", xmFileSelectionBoxWidgetClass, form, XmNselectionLabelString,
      selection, XmNcancelLabelString, preview, XmNhelpLabelString, close, XmNx, 0, XmNy, 0,
      XmNwidth, 408, XmNheight, 518, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  for (XmString t : {selection, preview, close}) XmStringFree(t);
  XtAddCallback(yqiFileSelectionBox, XmNhelpCallback, YqcCancelFileSelector, nullptr);
  XtAddCallback(yqiFileSelectionBox, XmNokCallback, YqcSelectFile, nullptr);
  XtAddCallback(yqiFileSelectionBox, XmNapplyCallback, YqcSelectFileFilter, nullptr);
  XtAddCallback(yqiFileSelectionBox, XmNcancelCallback, YqcFileSelectorPreview, nullptr);
  // Position 65 is a percentage of the form's width, so the box grows with the window. At the
  // initial 627 pixels that is about 408, the width given above.
  XtVaSetValues(yqiFileSelectionBox, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_POSITION, XmNrightPosition, 65, nullptr);
  // Stretches the list with the form's height: at 518, less 157 above and 64 below, it gets its
  // initial 297.
  XtVaSetValues(scrolled, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 157, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 64, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 17, nullptr);
  XtVaSetValues(info, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 17, nullptr);
  return form;
}

Widget YqcImportGetDialog() { return shell; }

// Returns 1 when the dialog is set up, 0 when the help rule or the shell creation stops it. The
// mode is stored before the shell is made.
int YqcFileSelectorInit(int openMode) {
  if (!YqcHelpModeRule("Import")) return 0;
  mode = openMode;
  if (!YqmXt::createShell(shell, "Import", CreateyqiFileSelectorForm, YqcCancelFileSelector, 1))
    return 0;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  const char* sceneFolder = manager ? manager->getCurrProjectScenePath() : nullptr;
  // The flag is tested first, so YqcTakeClosedFlag is called even when there is no scene folder to
  // go to.
  if (YqcTakeClosedFlag(yqcImportClosed) && sceneFolder)
    YqcFileSelectorSetDirectory(yqiFileSelectionBox, sceneFolder);
  YqcFileSelectorUpdate(yqiFileSelectionBox);
  YqcListFiles(yqiFileSelectorFormat, importFolder().c_str(), nullptr, 1, 1, nullptr);
  // Needs the list filled by the line above, because only an existing item can be selected. The
  // selection notifies, so selectedFormat and the manager's importFormat are set as if the user
  // had clicked.
  YqcFileSelectorSelectFormat("TARVO-INVENTOR.iv");
  int convert = manager ? manager->loadConvert : 1;
  // Without notification the radio box does not switch the partner off, so both toggles are set
  // explicitly, to opposite values. It also keeps setLoadTarvoConvert from being called merely for
  // opening the dialog.
  XmToggleButtonSetState(yqiFileSelectorMakeTarvo, convert ? True : False, False);
  XmToggleButtonSetState(yqiFileSelectorAsIs, convert ? False : True, False);
  XmToggleButtonSetState(yqiFileSelectorResize, manager && manager->loadResize ? True : False, False);
  return 1;
}

void YqcFileSelectorUpdate() {
  // Calls the overload that takes a widget, not itself.
  if (shell) YqcFileSelectorUpdate(yqiFileSelectionBox);
}

void YqcFileSelectorSelectFormat(const char* format) {
  if (!shell || !format || !yqiFileSelectorFormat) return;
  XmString item = label(format);
  // True makes the list call YqcFileSelectorFormat, which stores the choice.
  XmListSelectItem(yqiFileSelectorFormat, item, True);
  XmStringFree(item);
}

// Points at the static buffer: the text changes with the next selection, and the caller must not
// free it.
const char* YqcFileSelectorGetFormat() { return selectedFormat; }

// An empty path loads nothing, and the dialog stays open after a load so that further files can be
// picked.
void YqcSelectFile(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Import")) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  char path[1024];
  YqcSelectionText(callData, path);
  if (mode == 0 && YQM_MAIN.projectMgr && *path) {
    YQM_MAIN.projectMgr->loadFile(path, 0, nullptr, 0);
    // Brings the list in line with the manager's format after the load. The callback this triggers
    // assigns importFormat again, which does no harm to the pointer passed here: its text has
    // already been copied into the list item.
    YqcFileSelectorSelectFormat(YQM_MAIN.projectMgr->importFormat.c_str());
  }
  YqsPotter* potter = YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER);
  if (mode == 1 && potter && *path) {
    potter->loadTemplate(path);
    YqcPotterInitUI();
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// The file selection box does the filtering itself; only the help rule is applied here.
void YqcSelectFileFilter(Widget, XtPointer, XtPointer) { YqcHelpModeRule("Import"); }

void YqcFileSelectorPreview(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Import")) return;
  char path[1024];
  YqcSelectionText(callData, path);
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (YQM_MAIN.projectMgr && *path) YQM_MAIN.projectMgr->previewFile(path);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcCancelFileSelector(Widget, XtPointer clientData, XtPointer) {
  if (shell) {
    YqmXt::destroyShell(shell, clientData, 1);
    // Makes the other functions see the dialog as closed and the next YqcFileSelectorInit start
    // without a shell.
    shell = nullptr;
  }
  YqcHelpClosed("Import");
}

void YqcFileSelectorFormat(Widget, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Import") || !callData) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* s = (char*)XmStringUnparse(data->item, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                   XmOUTPUT_ALL);
  if (!s) return;
  // Longer names are cut to 1023 characters plus the terminating null.
  snprintf(selectedFormat, sizeof selectedFormat, "%s", s);
  XtFree(s);
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->importFormat = selectedFormat;
}

void YqcFileSelectorFormatInfo(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Import")) return;
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->formatInfo(1, selectedFormat);
}

void YqcFileSelectorNonTarvo(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Import")) return;
  int set = callData ? ((XmToggleButtonCallbackStruct*)callData)->set : XmToggleButtonGetState(w);
  // A click on Leave As-Is while Convert to Tarvo is on brings two calls. The one for the toggle
  // going off has set 0 and is dropped here; the other passes 0 to the manager.
  if (!set || !YQM_MAIN.projectMgr) return;
  YQM_MAIN.projectMgr->setLoadTarvoConvert(w == yqiFileSelectorMakeTarvo ? 1 : 0);
}

void YqcFileSelectorResize(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Import") || !YQM_MAIN.projectMgr) return;
  int set = callData ? ((XmToggleButtonCallbackStruct*)callData)->set : XmToggleButtonGetState(w);
  // This toggle stands alone, so switching it off is passed on too.
  YQM_MAIN.projectMgr->setLoadResize(set ? 1 : 0);
}
