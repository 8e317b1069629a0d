// The export dialog ("Export File"): writes the scene, all objects or the
// selected objects in a chosen format; in publish mode as VRML into the
// publish folder.
#include <Xm/CascadeB.h>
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
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcFileDialogs.h"
#include "YqcProjectWindows.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsPotter.h"
#include "YquSystem.h"

// Runs one window in three modes: scene or object export (0), spline export from the potter tool
// (1) and publishing (2). YqcSaveInit creates the shell, sets the toggles from the options kept in
// the project manager, proposes a file name and fills the format list. The option callbacks write
// straight back to the manager, so the choices outlive the window, and YqcSaveOk hands the writing
// to the manager or the potter tool. CreateyqiSave fills the widget globals, so functions that
// touch them rely on an open window; YqcSaveUpdate tests the shell for that reason.
Widget yqiSaveSelectionBox = nullptr, yqiSaveFileFormat = nullptr, yqiSaveTitle = nullptr,
       yqiSaveScene = nullptr, yqiSaveAllObjects = nullptr, yqiSaveSelectedObjects = nullptr,
       yqiSaveSpline = nullptr, yqiSaveText = nullptr, yqiSaveBinary = nullptr,
       yqiSaveDecimal[9] = {nullptr}, yqiSaveOptimize = nullptr, yqiSaveCompress = nullptr,
       yqiSaveVerifyLocal = nullptr, yqiSaveVerifyRemote = nullptr;

namespace {

Widget shell = nullptr;
// Set by YqcSaveInit from its argument and read again by YqcSaveOk to choose between a scene file
// and a spline template.
int mode = 0;

XmString label(const char* text) { return XmStringCreateLocalized((char*)text); }

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// Prefers the new state carried by the toggle's callback data and asks the widget only when there
// is none. A null widget without data counts as off.
int isSet(Widget w, XtPointer callData) {
  if (callData) return ((XmToggleButtonCallbackStruct*)callData)->set ? 1 : 0;
  return w && XmToggleButtonGetState(w) ? 1 : 0;
}

// The diamond flag only changes how the indicator is drawn. The menu itself does not make such
// toggles exclusive, so the callbacks have to switch the others off.
Widget menuToggle(Widget menu, const char* name, const char* text, int diamond,
                  XtCallbackProc callback) {
  XmString s = label(text);
  Widget t = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, menu, XmNlabelString, s,
                                     XmNindicatorType, diamond ? XmONE_OF_MANY : XmN_OF_MANY,
                                     nullptr);
  XmStringFree(s);
  XtAddCallback(t, XmNvalueChangedCallback, callback, nullptr);
  return t;
}

Widget menuButton(Widget menu, const char* text, XtCallbackProc callback) {
  XmString s = label(text);
  Widget b = XtVaCreateManagedWidget("button", xmPushButtonWidgetClass, menu, XmNlabelString, s,
                                     nullptr);
  XmStringFree(s);
  XtAddCallback(b, XmNactivateCallback, callback, nullptr);
  return b;
}

Widget cascade(Widget bar, const char* text, Widget menu, int x, int width) {
  XmString s = label(text);
  Widget c = XtVaCreateManagedWidget(text, xmCascadeButtonWidgetClass, bar, XmNlabelString, s,
                                     XmNsubMenuId, menu, XmNx, x, XmNwidth, width, nullptr);
  XmStringFree(s);
  return c;
}

std::string exportFolder() {
  const char* root = getenv("VADADEVIZ");
  return std::string(root ? root : "") + "/subsystems/translators";
}

// The last argument makes the list fire its selection callback, so YqcSaveFileFormat also stores
// the format in the manager. A format that is not in the list selects nothing and stores nothing.
void selectFormat(const char* format) {
  XmString item = label(format);
  XmListSelectItem(yqiSaveFileFormat, item, True);
  XmStringFree(item);
}

}  // namespace

// Creates the children with fixed positions first and adds the form attachments at the end, when
// the widgets concerned exist. The form itself is returned unmanaged.
Widget CreateyqiSave(Widget parent) {
  XmString title = label("Export File");
  Widget form = XtVaCreateWidget("yqiSave", xmFormWidgetClass, parent, XmNresizePolicy,
                                 XmRESIZE_GROW, XmNdialogTitle, title, XmNx, 112, XmNy, 200,
                                 XmNwidth, 592, XmNheight, 453, nullptr);
  XmStringFree(title);
  XmString s = label("Format Info");
  Widget info = XtVaCreateManagedWidget("formatInfo", xmPushButtonWidgetClass, form, XmNlabelString,
                                        s, XmNx, 441, XmNy, 401, XmNwidth, 96, XmNheight, 32,
                                        XmNrecomputeSize, False, nullptr);
  XmStringFree(s);
  XtAddCallback(info, XmNactivateCallback, YqcSaveInfo, nullptr);
  Widget scrolled = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass, form,
                                            XmNx, 411, XmNy, 69, XmNwidth, 170, XmNheight, 315,
                                            nullptr);
  yqiSaveFileFormat = XtVaCreateManagedWidget("yqiSaveFileFormat", xmListWidgetClass, scrolled,
                                              XmNselectionPolicy, XmBROWSE_SELECT, nullptr);
  XtAddCallback(yqiSaveFileFormat, XmNbrowseSelectionCallback, YqcSaveFileFormat, nullptr);
  Widget bar = XmCreateMenuBar(form, (char*)"menuBar", nullptr, 0);
  XtVaSetValues(bar, XmNx, 0, XmNy, 0, XmNwidth, 183, XmNheight, 27, nullptr);
  XtManageChild(bar);
  Widget fileMenu = XmCreatePulldownMenu(bar, (char*)"fileMenu", nullptr, 0);
  menuButton(fileMenu, "Preview...", YqcSavePreview);
  menuButton(fileMenu, "Edit...", YqcSaveEdit);
  menuButton(fileMenu, "Remove", YqcSaveRemove);
  cascade(bar, "File", fileMenu, 5, 65);
  Widget options = XmCreatePulldownMenu(bar, (char*)"optionsMenu", nullptr, 0);
  yqiSaveScene = menuToggle(options, "yqiSaveScene", "Entire scene", 1, YqcSaveScene);
  yqiSaveAllObjects = menuToggle(options, "yqiSaveAllObjects", "All objects", 1, YqcSaveAllObjects);
  yqiSaveSelectedObjects =
      menuToggle(options, "yqiSaveSelectedObjects", "Selected objects", 1, YqcSaveSelectedObjects);
  yqiSaveSpline = menuToggle(options, "yqiSaveSpline", "Spline", 1, YqcSaveSpline);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, options, nullptr);
  yqiSaveText = menuToggle(options, "yqiSaveText", "ASCII Text     ", 1, YqcSaveTextBinary);
  yqiSaveBinary = menuToggle(options, "yqiSaveBinary", "Binary", 1, YqcSaveTextBinary);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, options, nullptr);
  Widget decimals = XmCreatePulldownMenu(options, (char*)"decimalMenu", nullptr, 0);
  // The array index is the number of decimal places, and YqcSaveDecimal2 relies on this to turn
  // the pressed widget back into a number. Each label is a single digit, which fits the four-byte
  // buffer.
  for (int i = 0; i < 9; i++) {
    char name[32], text[4];
    snprintf(name, sizeof name, "yqiSaveDecimal%d", i);
    snprintf(text, sizeof text, "%d", i);
    yqiSaveDecimal[i] = menuToggle(decimals, name, text, 1, YqcSaveDecimal2);
  }
  s = label("Decimal Places");
  XtVaCreateManagedWidget("Decimal Places", xmCascadeButtonWidgetClass, options, XmNlabelString, s,
                          XmNsubMenuId, decimals, nullptr);
  XmStringFree(s);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, options, nullptr);
  yqiSaveOptimize = menuToggle(options, "yqiSaveOptimize", "Optimize Output", 0, YqcSaveOptimize);
  yqiSaveCompress = menuToggle(options, "yqiSaveCompress", "Compress After Save", 0, YqcSaveCompress);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, options, nullptr);
  yqiSaveVerifyLocal =
      menuToggle(options, "yqiSaveVerifyLocal", "Verify Local Links", 0, YqcSaveVerifyLocal);
  yqiSaveVerifyRemote =
      menuToggle(options, "yqiSaveVerifyRemote", "Verify Remote Links", 0, YqcSaveVerifyRemote);
  cascade(bar, "Options", options, 77, 101);
  s = label("File Title");
  XtVaCreateManagedWidget("caption", xmLabelWidgetClass, form, XmNlabelString, s, XmNx, 202,
                          XmNy, 8, XmNwidth, 63, XmNheight, 20, XmNrecomputeSize, False, nullptr);
  XmStringFree(s);
  yqiSaveTitle = XtVaCreateManagedWidget("yqiSaveTitle", xmTextFieldWidgetClass, form, XmNx, 270,
                                         XmNy, 6, XmNwidth, 302, XmNheight, 31, nullptr);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, 0, XmNy, 40,
                                         XmNwidth, 401, XmNheight, 412, nullptr);
  XmString command = label("Command"), close = label("Close");
  // The selection box's own Cancel button is relabelled Command and its Help button Close. The
  // callbacks below follow the labels: the help callback closes the window and the cancel callback
  // opens the command dialog.
  yqiSaveSelectionBox = XtVaCreateManagedWidget(
      "yqiSaveSelectionBox", xmFileSelectionBoxWidgetClass, frame, XmNcancelLabelString, command,
      XmNhelpLabelString, close, XmNwidth, 395, XmNheight, 406, XmNresizePolicy, XmRESIZE_GROW,
      nullptr);
  XmStringFree(command);
  XmStringFree(close);
  XtAddCallback(yqiSaveSelectionBox, XmNhelpCallback, YqcSaveCancel, nullptr);
  XtAddCallback(yqiSaveSelectionBox, XmNokCallback, YqcSaveOk, nullptr);
  XtAddCallback(yqiSaveSelectionBox, XmNcancelCallback, YqcSaveCmd, nullptr);
  s = label("File format");
  Widget formatCaption = XtVaCreateManagedWidget("caption", xmLabelWidgetClass, form, XmNlabelString,
                                                 s, XmNx, 410, XmNy, 41, XmNwidth, 90, XmNheight,
                                                 20, XmNrecomputeSize, False, nullptr);
  XmStringFree(s);
  // The right offset of 191 keeps a strip free for the format list: the list is 170 wide and ends
  // 11 from the edge, which makes 181 and leaves a gap of 10. The frame takes up any extra width
  // when the window grows.
  XtVaSetValues(frame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 40, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 1, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 191, nullptr);
  // Attached at the top, bottom and right but not at the left, the list grows in height with the
  // window and keeps its width.
  XtVaSetValues(scrolled, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 69, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 69, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 11, nullptr);
  XtVaSetValues(info, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 20, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 55, nullptr);
  XtVaSetValues(formatCaption, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 92, nullptr);
  return form;
}

Widget YqcExportGetDialog() { return shell; }

// Returns 1 once the window is set up, and 0 when the help mode rule refuses or no project is
// loaded; in those cases no shell is created.
int YqcSaveInit(int openMode) {
  if (!YqcHelpModeRule(openMode == 2 ? "Publish" : "Export")) return 0;
  YqmProjectMgr* m = manager();
  if (!m || !m->getProject()) return 0;
  YqmXt::createShell(shell, openMode == 2 ? "Publish" : "Export", CreateyqiSave, YqcSaveCancel, 1);
  // All four choices start off and insensitive, and each mode then enables only its own.
  // Publishing enables none of them.
  for (Widget w : {yqiSaveScene, yqiSaveAllObjects, yqiSaveSelectedObjects, yqiSaveSpline}) {
    XmToggleButtonSetState(w, False, False);
    YqcSetSensitive(w, 0);
  }
  // A stored value outside 0 to 8 is shown as 6, for example 12 lights the 6 toggle. The manager's
  // own value is not changed here.
  int decimal = m->saveDecimal >= 0 && m->saveDecimal <= 8 ? m->saveDecimal : 6;
  for (int i = 0; i < 9; i++) XmToggleButtonSetState(yqiSaveDecimal[i], i == decimal, False);
  mode = openMode;
  if (mode == 0) {
    for (Widget w : {yqiSaveScene, yqiSaveAllObjects, yqiSaveSelectedObjects}) YqcSetSensitive(w, 1);
    // Each opening in this mode picks the option afresh from the current selection, so a choice
    // made in an earlier opening does not carry over.
    m->defaultSaveOption =
        m->getSelectedObj(-1) ? YqmProjectMgr::SELECTED_OBJECTS : YqmProjectMgr::SCENE;
    // The option value is used as an index, so the order here has to match the values of
    // saveOption; chooseSave depends on the same order.
    Widget chosen[] = {yqiSaveScene, yqiSaveAllObjects, yqiSaveSelectedObjects};
    XmToggleButtonSetState(chosen[m->defaultSaveOption], True, False);
  } else if (mode == 1) {
    YqcSetSensitive(yqiSaveSpline, 1);
    XmToggleButtonSetState(yqiSaveSpline, True, False);
  }
  YqcSaveTextBinaryInit();
  // The last argument is False so that showing the stored options does not fire the callbacks that
  // write them.
  XmToggleButtonSetState(yqiSaveCompress, m->saveCompress ? True : False, False);
  XmToggleButtonSetState(yqiSaveOptimize, m->saveOptimize ? True : False, False);
  XmToggleButtonSetState(yqiSaveVerifyLocal, m->saveVerifyLocal ? True : False, False);
  XmToggleButtonSetState(yqiSaveVerifyRemote, m->saveVerifyRemote ? True : False, False);
  if (mode == 2) {
    // Publishing and exporting have separate closed flags. The folder is set only when the flag
    // for this kind of opening is reported; otherwise the selector is just refreshed.
    if (YqcTakeClosedFlag(yqcPublishClosed))
      YqcFileSelectorSetDirectory(yqiSaveSelectionBox, m->getProject()->getPublishPath());
  } else if (YqcTakeClosedFlag(yqcExportClosed)) {
    YqcFileSelectorSetDirectory(yqiSaveSelectionBox, m->getCurrProjectScenePath());
  }
  YqcFileSelectorUpdate(yqiSaveSelectionBox);
  char name[1024];
  YqcSaveGetFilename(name);
  std::string proposal = name;
  size_t slash = proposal.rfind('/');
  // Only the folder part of the current text is kept: /home/work/old.wrl becomes /home/work/. Text
  // without a slash gives a lone slash.
  proposal = (slash == std::string::npos ? std::string() : proposal.substr(0, slash)) + "/";
  YqsPotter* potter = YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER);
  if (mode == 1 && potter && potter->object) {
    const char* kinds[4] = {"Section", "Profile", "", "Axis"};
    proposal += YqnUtil::getName(potter->object);
    // The mask keeps the index within the four entries. An object named Vase with curve 1 gives
    // VaseProfile, and curve 2 adds nothing to the name.
    proposal += kinds[potter->getCurrCurve() & 3];
  }
  // For the entire scene no name is added, so the proposal ends with the folder and the user types
  // the rest.
  if (mode == 0 && m->defaultSaveOption != YqmProjectMgr::SCENE && m->getSelectedObj(0))
    proposal += YqnUtil::getName(m->getSelectedObj(0));
  YqcSaveSetFilename(proposal.c_str());
  // The list has to be filled before a format can be selected in it.
  YqcListFiles(yqiSaveFileFormat, exportFolder().c_str(), nullptr, 1, 1, nullptr);
  if (mode == 2) {
    selectFormat("VRML.wrl");
    // Publishing is fixed to this format, so the list is locked; the other branch unlocks it
    // again.
    YqcSetSensitive(yqiSaveFileFormat, 0);
  } else {
    selectFormat(m->saveFileFormat.c_str());
    YqcSetSensitive(yqiSaveFileFormat, 1);
  }
  return 1;
}

void YqcSaveUpdate() {
  if (shell) YqcFileSelectorUpdate(yqiSaveSelectionBox);
}

// Refreshes the box first and writes the name last, so whatever the refresh leaves in the text
// field is replaced. A null name empties the field.
void YqcSaveSetFilename(const char* name) {
  YqcFileSelectorUpdate(yqiSaveSelectionBox);
  XmString s = label(name ? name : "");
  XtVaSetValues(yqiSaveSelectionBox, XmNtextString, s, nullptr);
  XmStringFree(s);
}

// The parameter is a reference to an array of exactly 1024 characters, so a smaller buffer is
// rejected at compile time.
void YqcSaveGetFilename(char (&name)[1024]) { YqcWidgetGetTextString(yqiSaveSelectionBox, name); }

// Shows the stored choice with exactly one of the two toggles on; without a manager it shows
// binary.
void YqcSaveTextBinaryInit() {
  int binary = manager() ? manager()->saveBinary : 1;
  XmToggleButtonSetState(yqiSaveText, binary ? False : True, False);
  XmToggleButtonSetState(yqiSaveBinary, binary ? True : False, False);
}

void YqcSaveOk(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Export") || !manager()) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  char name[1024];
  YqcSelectionText(callData, name);
  char* title = XmTextFieldGetString(yqiSaveTitle);
  if (mode != 1) {
    // The title is handed over through YqnUtil rather than as an argument of saveFile. It is reset
    // right after the save, so it does not reach later writes, and before the string is freed.
    YqnUtil::setWriteFileTitle(title);
    manager()->saveFile(name, nullptr, YqmProjectMgr::DEFAULT_OPTION);
    YqnUtil::setWriteFileTitle(nullptr);
  }
  if (mode == 1 && YQM_MAIN.toolMgr)
    YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER)->saveTemplate(name);
  if (title) XtFree(title);
  // Puts the name just used back into the box after refreshing it, so the user can save again
  // under the same name.
  YqcSaveSetFilename(name);
  YqcUpdateFileSelectors();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// Runs from the button labelled Command and passes on the name currently in the text field, which
// becomes the target file of the command dialog.
void YqcSaveCmd(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Export")) return;
  char name[1024];
  YqcSaveGetFilename(name);
  YqcCommandInit(name);
}

// The shell is destroyed only if it exists and the pointer is cleared at once, so a second call
// does not destroy it again. YqcHelpClosed is called in either case.
void YqcSaveCancel(Widget, XtPointer clientData, XtPointer) {
  if (shell) {
    YqmXt::destroyShell(shell, clientData, 1);
    shell = nullptr;
  }
  YqcHelpClosed("Export");
}

// Runs on a click in the list and also when selectFormat picks a row. The text from
// XmStringUnparse belongs to this function and is freed after it has been stored.
void YqcSaveFileFormat(Widget, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Export") || !callData || !manager()) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* s = (char*)XmStringUnparse(data->item, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                   XmOUTPUT_ALL);
  if (!s) return;
  manager()->saveFileFormat = s;
  XtFree(s);
}

void YqcSaveInfo(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("Export") && manager()) manager()->formatInfo(0, nullptr);
}

void YqcSavePreview(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Export") || !manager()) return;
  char name[1024];
  YqcSaveGetFilename(name);
  YqmXt::setCursor(YqmXt::BUSY, w);
  manager()->previewFile(name);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcSaveEdit(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Export")) return;
  char name[1024];
  YqcSaveGetFilename(name);
  YqmXt::setCursor(YqmXt::BUSY, w);
  // Without a resource manager the editor name passed on is null.
  const char* editor = YQM_MAIN.resourceMgr ? YQM_MAIN.resourceMgr->getString("Settings.editor") : nullptr;
  YquSystem::editFile(name, editor);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// Removes only a scene file or project the user picked, after asking.
void YqcSaveRemove(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Export")) return;
  char name[1024];
  YqcSaveGetFilename(name);
  YqmXt::setCursor(YqmXt::BUSY, w);
  YqcRemoveProjectOrScene(name, "Are you sure you want to remove: ");
  YqcUpdateFileSelectors();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// "Entire scene", "All objects" and "Selected objects" are one of three: the
// chosen one stays on (also when pressed again), the other two go off.
static void chooseSave(Widget w, XtPointer callData, YqmProjectMgr::saveOption option) {
  if (!YqcHelpModeRule("Export") || !manager()) return;
  // Pressing the lit toggle reports it as off, so the stored option stays, and the loop below
  // lights it again. With All objects stored, pressing it once more changes nothing.
  if (isSet(w, callData)) manager()->defaultSaveOption = option;
  Widget choices[] = {yqiSaveScene, yqiSaveAllObjects, yqiSaveSelectedObjects};
  for (int i = 0; i < 3; i++)
    XmToggleButtonSetState(choices[i], i == manager()->defaultSaveOption ? True : False, False);
}

void YqcSaveScene(Widget w, XtPointer, XtPointer c) { chooseSave(w, c, YqmProjectMgr::SCENE); }
void YqcSaveAllObjects(Widget w, XtPointer, XtPointer c) { chooseSave(w, c, YqmProjectMgr::ALL_OBJECTS); }
void YqcSaveSelectedObjects(Widget w, XtPointer, XtPointer c) {
  chooseSave(w, c, YqmProjectMgr::SELECTED_OBJECTS);
}

void YqcSaveSpline(Widget, XtPointer, XtPointer) {
  // The spline is the only choice in its mode, so a press that would switch the toggle off just
  // turns it back on.
  if (YqcHelpModeRule("Export")) XmToggleButtonSetState(yqiSaveSpline, True, False);
}

void YqcSaveTextBinary(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Export") || !manager()) return;
  // Only a toggle that went on changes the value. Pressing the lit Binary reports off, saveBinary
  // stays 1, and the call below lights Binary again.
  if (isSet(w, callData)) manager()->saveBinary = w == yqiSaveBinary ? 1 : 0;
  YqcSaveTextBinaryInit();
}

void YqcSaveCompress(Widget w, XtPointer, XtPointer c) {
  // This option and the three below are independent of each other: each callback stores its
  // toggle's new state as 0 or 1 at once, without waiting for Ok.
  if (YqcHelpModeRule("Export") && manager()) manager()->saveCompress = isSet(w, c);
}
void YqcSaveOptimize(Widget w, XtPointer, XtPointer c) {
  if (YqcHelpModeRule("Export") && manager()) manager()->saveOptimize = isSet(w, c);
}
void YqcSaveVerifyLocal(Widget w, XtPointer, XtPointer c) {
  if (YqcHelpModeRule("Export") && manager()) manager()->saveVerifyLocal = isSet(w, c);
}
void YqcSaveVerifyRemote(Widget w, XtPointer, XtPointer c) {
  if (YqcHelpModeRule("Export") && manager()) manager()->saveVerifyRemote = isSet(w, c);
}

void YqcSaveDecimal2(Widget w, XtPointer, XtPointer callData) {
  // A toggle that was switched off is ignored, so pressing the lit number keeps the stored places.
  if (!YqcHelpModeRule("Export") || !isSet(w, callData) || !manager()) return;
  // The loop starts at 1 because 0 is already the default: the first toggle matches nothing and
  // gives 0, while the toggle at index 3 gives 3.
  int places = 0;
  for (int i = 1; i < 9; i++)
    if (w == yqiSaveDecimal[i]) places = i;
  manager()->saveDecimal = places;
}
