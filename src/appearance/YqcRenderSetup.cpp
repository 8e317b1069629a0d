// The render options' program selection, remote setup and notify options
// dialogs: dialog shells of the render options dialog, shown by managing
// their boards.
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/List.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "YqcDialogHelpers.h"
#include "YqcRenderOptions.h"
#include "YqiLayout.h"
#include "YqlRenderOptions.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqnPhotorealInfoKit.h"

// Builds three dialogs, for choosing the render program, describing the remote system and choosing
// how to be notified, and moves values between their controls and the render tool.
// YqcCreateRenderSetupDialogs makes the boards unmanaged; later the opening functions have the
// controls filled and manage the board, and closing only hides it. What the user edits stays in
// the widgets until an Ok callback reads them and calls the tool's setter. The remote setup can be
// reached from the program selection or directly for the current program, so its closing buttons
// hide both boards.
Widget yqiRenderProgramSelection, yqiRenderProgramList, yqiRenderProgramName, yqiRenderProgramRemote;
Widget yqiRenderRemoteSetup, yqiRenderRemoteNFS, yqcRenderRemoteCommand, yqcRenderRemoteScratchFolder,
    yqcRenderRemoteLocation, yqiRenderRemoteProgName, yqiRenderRemoteHostname;
Widget yqiRenderNotifyOptions, yqiRenderNotifyEmailText, yqiRenderNotifyEmaillabel,
    yqiRenderNotifyGraphical, yqiRenderNotifyEmail, yqiRenderNotifyNone;

namespace {

const char* const kContext = "RenderOptions";

YqlRenderOptions* tool() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  return manager ? (YqlRenderOptions*)manager->getTool(YqmToolMgr::RENDER_OPTIONS) : nullptr;
}

// Help mode is checked first, so a callback stops there before it reaches the tool; when this
// returns true, tool() can be used without a further test.
bool working() { return !YqcHelpModeShown(kContext) && tool(); }

}  // namespace

void yqcRenderHideDialog(Widget board) {
  if (!board) return;
  // The board is unmanaged before anything is unmapped. The realized checks matter because a board
  // that was never shown has no window, and XtUnmapWidget needs one.
  if (XtIsManaged(board)) XtUnmanageChild(board);
  if (XtIsRealized(board)) XtUnmapWidget(board);
  if (XtIsRealized(XtParent(board))) XtUnmapWidget(XtParent(board));
}

Widget yqcRenderDialogBoard(Widget parent, const char* name, const char* title, int x, int y, int w,
                            int h) {
  // The shell takes the board's name plus a suffix, so "yqiRenderNotifyOptions" sits in
  // "yqiRenderNotifyOptionsShell"; X resources can address either one.
  Widget shell = XtVaCreatePopupShell((std::string(name) + "Shell").c_str(), xmDialogShellWidgetClass,
                                      parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h, nullptr);
  // Created unmanaged, because managing a child of a dialog shell pops the shell up. Callers get
  // the board, and reach the shell through XtParent.
  Widget board = XtVaCreateWidget(name, xmBulletinBoardWidgetClass, shell, XmNx, x, XmNy, y, XmNwidth,
                                  w, XmNheight, h, XmNresizePolicy, XmRESIZE_GROW,
                                  XmNautoUnmanage, False, nullptr);
  yqi::setTitle(board, title);
  return board;
}

namespace {

// Copies the field into a std::string so that callers need not free Motif's buffer; XtFree accepts
// null.
std::string text(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string result = t ? t : "";
  XtFree(t);
  return result;
}

// Null is written as an empty field, which lets the tool's unset strings be passed in directly.
void setText(Widget field, const char* t) { XmTextFieldSetString(field, (char*)(t ? t : "")); }

Widget dialogBoard(Widget parent, const char* name, const char* title, int x, int y, int w, int h) {
  return yqcRenderDialogBoard(parent, name, title, x, y, w, h);
}

void hide(Widget board) { yqcRenderHideDialog(board); }

void emailSensitive(int on) {
  YqcSetSensitive(yqiRenderNotifyEmailText, on);
  YqcSetSensitive(yqiRenderNotifyEmaillabel, on);
}

}  // namespace

// Built with the render options dialog.
void YqcCreateRenderSetupDialogs(Widget parent) {
  using namespace yqi;
  // b is reused for each board in turn, so a control's parent is the board assigned most recently
  // above it.
  Widget b = yqiRenderProgramSelection = dialogBoard(parent, "yqiRenderProgramSelection",
                                                     "Render Program Selection", 132, 194, 227, 346);
  yqiRenderProgramRemote =
      button(b, "Remote...", 123, 261, 80, 32, YqcRenderProgramRemote, "yqiRenderProgramRemote");
  button(b, "Info...", 22, 261, 80, 32, YqcRenderProgramInfo);
  button(b, "Cancel", 123, 304, 80, 32, YqcCancelRenderProcessOptions);
  button(b, "Ok", 22, 304, 80, 32, YqcRenderProgramOk);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, b, XmNx, 10, XmNy, 236, XmNwidth, 207,
                          XmNheight, 20, nullptr);
  yqiRenderProgramName = textField(b, 23, 199, 177, 34, "yqiRenderProgramName");
  XtAddCallback(yqiRenderProgramName, XmNactivateCallback, YqcRenderProcessName, nullptr);
  label(b, "Selection", 13, 178, 86, 20);
  label(b, "Render Programs", 47, 10, 127, 20);
  Arg args[3];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  yqiRenderProgramList = XmCreateScrolledList(b, (char*)"yqiRenderProgramList", args, n);
  XtVaSetValues(XtParent(yqiRenderProgramList), XmNx, 23, XmNy, 33, XmNwidth, 177, XmNheight, 139,
                nullptr);
  XtAddCallback(yqiRenderProgramList, XmNbrowseSelectionCallback, YqcRenderSelectProcess, nullptr);
  XtManageChild(yqiRenderProgramList);

  b = yqiRenderRemoteSetup =
      dialogBoard(parent, "yqiRenderRemoteSetup", "Remote System Information", 59, 217, 373, 300);
  label(b, "Command", 20, 215, 98, 22, XmALIGNMENT_END);
  yqiRenderRemoteNFS = toggleAt(b, "yqiRenderRemoteNFS",
                                "Scratch folder is transparent \n(NFS mounted) on remote system", 65,
                                10, 250, 36, YqcRenderRemoteNFSMounted);
  button(b, "Turn off", 200, 255, 79, 33, YqcRenderRemoteCancel);
  button(b, "Ok", 76, 255, 79, 33, YqcRenderRemoteOk);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, b, XmNx, 11, XmNy, 232, XmNwidth, 351,
                          XmNheight, 20, nullptr);
  yqcRenderRemoteCommand = textField(b, 125, 198, 222, 34, "yqcRenderRemoteCommand");
  label(b, "Remote", 20, 194, 98, 22, XmALIGNMENT_END);
  yqcRenderRemoteScratchFolder = textField(b, 125, 150, 222, 34, "yqcRenderRemoteScratchFolder");
  yqcRenderRemoteLocation = textField(b, 125, 101, 222, 34, "yqcRenderRemoteLocation");
  XtAddCallback(yqcRenderRemoteLocation, XmNvalueChangedCallback, YqcRenderRemoteOptionChanged,
                nullptr);
  label(b, "Scratch folder", 15, 151, 104, 31, XmALIGNMENT_BEGINNING);
  label(b, "location", 48, 114, 69, 25);
  // This text stands only until yqcRenderProgramRemote puts in the name of the chosen program,
  // which it does before managing the board.
  yqiRenderRemoteProgName = label(b, "rayshade", 42, 95, 83, 23);
  yqiRenderRemoteHostname = textField(b, 125, 53, 220, 34, "yqiRenderRemoteHostname");
  XtAddCallback(yqiRenderRemoteHostname, XmNvalueChangedCallback, YqcRenderRemoteOptionChanged,
                nullptr);
  label(b, "Hostname", 47, 54, 74, 33, XmALIGNMENT_BEGINNING);

  b = yqiRenderNotifyOptions =
      dialogBoard(parent, "yqiRenderNotifyOptions", "Render Notify Options", 141, 236, 210, 262);
  button(b, "Ok", 24, 221, 70, 30, YqcRenderNotifyOk);
  button(b, "Cancel", 114, 221, 70, 30, YqcRenderNotifyCancel);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, b, XmNx, 10, XmNy, 197, XmNwidth, 187,
                          XmNheight, 20, nullptr);
  yqiRenderNotifyEmailText = textField(b, 19, 160, 169, 35, "yqiRenderNotifyEmailText");
  yqiRenderNotifyEmaillabel = label(b, "E-mail address", 41, 136, 118, 20);
  label(b, "Notifier type", 58, 13, 93, 20);
  Widget radio = radioBox(frame(b, 46, 37, 108, 88), 0, 0, 102, 82);
  yqiRenderNotifyGraphical = toggle(radio, "Graphical", 96, 24, nullptr, "yqiRenderNotifyGraphical");
  XtAddCallback(yqiRenderNotifyGraphical, XmNarmCallback, YqcRenderNotifyGraphical, nullptr);
  yqiRenderNotifyEmail = toggle(radio, "E-mail", 96, 24, nullptr, "yqiRenderNotifyEmail");
  XtAddCallback(yqiRenderNotifyEmail, XmNarmCallback, YqcRenderNotifyEmail, nullptr);
  yqiRenderNotifyNone = toggle(radio, "None", 96, 24, nullptr, "yqiRenderNotifyNone");
  XtAddCallback(yqiRenderNotifyNone, XmNarmCallback, YqcRenderNotifyNone, nullptr);
  // The address starts insensitive; YqcRenderNotifyOptionsFill or the E-mail toggle turns it on.
  emailSensitive(0);
}

// ---- program selection -------------------------------------------------------

void YqcRenderProgramSelection(Widget, XtPointer, XtPointer) {
  if (!working() || !yqiRenderProgramSelection) return;
  XtManageChild(yqiRenderProgramSelection);
  std::vector<std::string> programs = YqlRenderOptions::listPrograms();
  std::vector<const char*> names;
  for (const std::string& p : programs) names.push_back(p.c_str());
  // Old rows go first, since the board is kept between showings and would still hold the previous
  // list.
  XmListDeleteAllItems(yqiRenderProgramList);
  YqcListItems(yqiRenderProgramList, names.data(), (int)names.size(), nullptr);
  // Selected with notification, so that the name reaches the Selection field.
  XmString current = XmStringCreateLocalized(tool()->programName);
  XmListSelectItem(yqiRenderProgramList, current, True);
  XmStringFree(current);
}

void YqcRenderSelectProcess(Widget, XtPointer, XtPointer callData) {
  if (!working()) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* entry = nullptr;
  if (!data || !XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &entry)) return;
  // The row goes only into the Selection field; the tool learns of it when Ok, or Enter in that
  // field, is pressed.
  setText(yqiRenderProgramName, entry);
  XtFree(entry);
}

void YqcRenderProgramOk(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  tool()->setRenderProgram(text(yqiRenderProgramName).c_str());
  hide(yqiRenderProgramSelection);
}

void YqcRenderProcessName(Widget w, XtPointer clientData, XtPointer callData) {
  YqcRenderProgramOk(w, clientData, callData);
}

void YqcCancelRenderProcessOptions(Widget, XtPointer, XtPointer) {
  // Doesn't ask for a tool, unlike working(), so the dialog can be closed without one.
  if (YqcHelpModeShown(kContext)) return;
  if (YqmHelp* help = YQM_MAIN.help) help->unregisterContext(kContext);
  hide(yqiRenderProgramSelection);
}

void YqcRenderProgramInfo(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  std::string name = text(yqiRenderProgramName);
  if (name.empty()) {
    YqmError::userError("Please select render program for which you seek info.\n");
    return;
  }
  // Uses the name in the field, which may differ from the tool's programName until Ok.
  YqmError::userInfoText(tool()->programInfoPath(name.c_str()).c_str(), nullptr);
}

void YqcRenderProgramRemote(Widget, XtPointer, XtPointer) {
  if (working()) yqcRenderProgramRemote(text(yqiRenderProgramName).c_str());
}

// ---- remote setup ----------------------------------------------------------------

void yqcRenderProgramRemote(const char* name) {
  // Called with a plain name rather than as a callback, so it makes its own null checks instead of
  // relying on working().
  YqlRenderOptions* t = tool();
  if (!t || !yqiRenderRemoteSetup || !name) return;
  if (!t->canBeRemote(name)) {
    YqmError::userError("Render program ", name, " cannot be rendered on a remote system.");
    return;
  }
  YqcLabelSetString(yqiRenderRemoteProgName, name);
  XmToggleButtonSetState(yqiRenderRemoteNFS, t->remoteNFS ? True : False, False);
  setText(yqiRenderRemoteHostname, t->remoteHostname);
  setText(yqcRenderRemoteLocation, t->remoteLocation);
  setText(yqcRenderRemoteScratchFolder, t->remoteScratchDir);
  // The command has to be set last. Setting the hostname and location fires their value-changed
  // callbacks, and YqcRenderRemoteOptionChanged may then write a computed command; this line
  // replaces it with the stored one, or with an empty field if none is stored.
  setText(yqcRenderRemoteCommand, t->remoteCommand);
  XtManageChild(yqiRenderRemoteSetup);
}

void YqcRenderRemoteCurrent(Widget, XtPointer, XtPointer) {
  if (working()) yqcRenderProgramRemote(tool()->programName);
}

void YqcRenderRemoteOptionChanged(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  std::string host = text(yqiRenderRemoteHostname), location = text(yqcRenderRemoteLocation);
  char command[1024];
  // With host or location still empty the command keeps its text. Once both are filled, a further
  // edit to either can overwrite what was typed in the command field, so a custom command has to
  // be entered after them.
  if (!host.empty() && !location.empty() &&
      tool()->getRemoteCommand(host.c_str(), location.c_str(), command))
    setText(yqcRenderRemoteCommand, command);
}

// Only gives help mode its chance; the toggle's state is read in YqcRenderRemoteOk.
void YqcRenderRemoteNFSMounted(Widget, XtPointer, XtPointer) { YqcHelpModeShown(kContext); }

void YqcRenderRemoteOk(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  std::string host = text(yqiRenderRemoteHostname), location = text(yqcRenderRemoteLocation),
              command = text(yqcRenderRemoteCommand), scratch = text(yqcRenderRemoteScratchFolder);
  // Empty fields are passed as null: a blank scratch folder gives nullptr, while "/tmp" is passed
  // as it stands. The pointers refer into the four strings above, so those must outlive the
  // setRemoteRendering call.
  auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
  tool()->setRemoteRendering(XmToggleButtonGetState(yqiRenderRemoteNFS), orNull(host),
                             orNull(location), orNull(command), orNull(scratch));
  hide(yqiRenderRemoteSetup);
  // The program selection may never have been shown, if the setup came from
  // YqcRenderRemoteCurrent; yqcRenderHideDialog copes with that.
  hide(yqiRenderProgramSelection);
}

void YqcRenderRemoteCancel(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  // Zero and four nulls replace the earlier settings; the fields themselves keep their text until
  // yqcRenderProgramRemote refills them.
  tool()->setRemoteRendering(0, nullptr, nullptr, nullptr, nullptr);
  hide(yqiRenderRemoteSetup);
  hide(yqiRenderProgramSelection);
}

// The notify window's controls from the project's settings.
void YqcRenderNotifyOptionsFill() {
  YqnPhotorealInfoKit* kit = YqlRenderOptions::kit();
  if (!kit || !yqiRenderNotifyOptions || !YqcRenderOptionsGetDialog()) return;
  int type = kit->notifyType.getValue();
  setText(yqiRenderNotifyEmailText, kit->notifyEmail.getValue().getString());
  // Type 0 is None and 2 is E-mail; any other number shows as Graphical, so 1 does and 7 would
  // too. Setting the state doesn't run the arm callbacks, so emailSensitive is called separately
  // below.
  XmToggleButtonSetState(yqiRenderNotifyGraphical, type != 0 && type != 2 ? True : False, False);
  XmToggleButtonSetState(yqiRenderNotifyEmail, type == 2 ? True : False, False);
  XmToggleButtonSetState(yqiRenderNotifyNone, type == 0 ? True : False, False);
  emailSensitive(type == 2);
}

void YqcRenderNotifyOptions(Widget, XtPointer, XtPointer) {
  if (!working() || !YqlRenderOptions::kit() || !yqiRenderNotifyOptions) return;
  // Asked for before the board is managed, so that choices left over from a cancelled visit can be
  // replaced before they show.
  tool()->updateNotifyOptions();
  XtManageChild(yqiRenderNotifyOptions);
}

void YqcRenderNotifyGraphical(Widget, XtPointer, XtPointer) {
  // Only the address controls change here; the type itself is worked out from the toggles in
  // YqcRenderNotifyOk.
  if (working()) emailSensitive(0);
}

void YqcRenderNotifyEmail(Widget, XtPointer, XtPointer) {
  if (working()) emailSensitive(1);
}

void YqcRenderNotifyNone(Widget, XtPointer, XtPointer) {
  if (working()) emailSensitive(0);
}

void YqcRenderNotifyOk(Widget, XtPointer, XtPointer) {
  if (!working()) return;
  // Reverses the mapping in YqcRenderNotifyOptionsFill, with 0 when neither Graphical nor E-mail
  // is set.
  int type = XmToggleButtonGetState(yqiRenderNotifyGraphical) ? 1
             : XmToggleButtonGetState(yqiRenderNotifyEmail)   ? 2
                                                              : 0;
  // The address goes along for all three types, so one typed earlier is still passed when None is
  // chosen.
  tool()->setNotifyOptions(type, text(yqiRenderNotifyEmailText).c_str());
  hide(yqiRenderNotifyOptions);
}

void YqcRenderNotifyCancel(Widget, XtPointer, XtPointer) {
  if (working()) hide(yqiRenderNotifyOptions);
}
