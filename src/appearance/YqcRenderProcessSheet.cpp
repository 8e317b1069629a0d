// The Render Process Sheet: the running renders in fixed columns, their
// status, stopping one, and what "Show Status" shows.
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "YqcDialogHelpers.h"
#include "YqcRenderOptions.h"
#include "YqiLayout.h"
#include "YqlRenderOptions.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"

// Builds and runs the sheet that lists render processes and acts on the one selected. Opening it
// creates the shell, then asks the tool to list its processes; rows arrive through
// YqcRenderProcessSheetFill, which also restores the selection and button states. The callbacks
// keep no process data here: they pass the request to the tool, which holds the current process
// and the Show choice. The file-level shell pointer marks whether the sheet exists, so it must be
// set before a fill and cleared on dismissal.
Widget yqiRenderProcessSheetList, yqiRenderShowStatus, yqiRenderStopRendering, yqiRenderShowImage,
    yqiRenderShowReport, yqiRenderShowBoth;

namespace {

const char* const kContext = "RenderOptions";
// Null whenever the sheet is closed; the list and the buttons may be touched only while it is set.
Widget shell = nullptr;

// Gives null when there is no tool manager, so callers test the result or go through working().
// The cast relies on the RENDER_OPTIONS entry being a YqlRenderOptions.
YqlRenderOptions* tool() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  return manager ? (YqlRenderOptions*)manager->getTool(YqmToolMgr::RENDER_OPTIONS) : nullptr;
}

// Selects the tool's current process in the list and sets the buttons.
void showSelection() {
  YqlRenderOptions* t = tool();
  if (!shell || !t) return;
  const YqlRenderProcess* current = t->currentProcess();
  YqcSetSensitive(yqiRenderStopRendering, current != nullptr);
  YqcSetSensitive(yqiRenderShowStatus, current && t->canShowStatus());
  // Motif counts list positions from 1 while processList.current counts from 0, so process 0 is
  // selected as position 1; position 0 would mean the last row. False suppresses the browse
  // callback, which would otherwise call YqcRenderProcessSelect and come back here.
  if (current) XmListSelectPos(yqiRenderProcessSheetList, t->processList.current + 1, False);
}

bool working() {
  if (YqcHelpModeShown(kContext)) return false;
  return tool() != nullptr;
}

}  // namespace

// The tool's list changed: the sheet shows it again.
void YqcRenderProcessSheetFill() {
  YqlRenderOptions* t = tool();
  if (!shell || !t) return;
  std::vector<std::string> lines = t->sheetLines();
  std::vector<const char*> texts;
  // The pointers borrow the strings' buffers, so lines has to stay alive and unchanged until
  // YqcListItems returns.
  for (const std::string& line : lines) texts.push_back(line.c_str());
  YqcListItems(yqiRenderProcessSheetList, texts.data(), (int)texts.size(), nullptr);
  YqcSetSensitive(yqiRenderStopRendering, 0);
  YqcSetSensitive(yqiRenderShowStatus, 0);
  showSelection();
}

Widget CreateyqiRenderProcessSheet(Widget parent) {
  using namespace yqi;
  // With XmNautoUnmanage left on, Motif would unmanage the form whenever one of its buttons is
  // pressed.
  Widget form = XtVaCreateWidget("yqiRenderProcessSheet", xmFormWidgetClass, parent, XmNx, 464, XmNy,
                                 246, XmNwidth, 430, XmNheight, 299, XmNresizePolicy, XmRESIZE_GROW,
                                 XmNautoUnmanage, False, nullptr);
  setTitle(form, "Render Process Sheet");
  label(form, "Show", 52, 166, 61, 27);
  Widget radio = radioBox(frame(form, 116, 162, 217, 34), 0, 0, 211, 28);
  XtVaSetValues(radio, XmNorientation, XmHORIZONTAL, nullptr);
  yqiRenderShowImage = toggle(radio, "Image", 67, 22, nullptr, "yqiRenderShowImage");
  // An arm callback runs on the press, before the toggle's state changes, so each handler passes
  // its own fixed type and doesn't read the toggle.
  XtAddCallback(yqiRenderShowImage, XmNarmCallback, YqcRenderShowImage, nullptr);
  yqiRenderShowReport = toggle(radio, "Report", 67, 22, nullptr, "yqiRenderShowReport");
  XtAddCallback(yqiRenderShowReport, XmNarmCallback, YqcRenderShowReport, nullptr);
  yqiRenderShowBoth = toggle(radio, "Both", 67, 22, nullptr, "yqiRenderShowBoth");
  XtAddCallback(yqiRenderShowBoth, XmNarmCallback, YqcRenderShowBoth, nullptr);
  button(form, "Update List", 288, 203, 118, 34, YqcRenderProcessSheetUpdate);
  button(form, "Close", 161, 253, 99, 34, YqcRenderProcessSheetDismiss);
  yqiRenderStopRendering =
      button(form, "Terminate", 151, 203, 120, 36, YqcRenderStopRendering, "yqiRenderStopRendering");
  yqiRenderShowStatus =
      button(form, "Show Status", 20, 203, 113, 34, YqcRenderShowStatus, "yqiRenderShowStatus");
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT); n++;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  yqiRenderProcessSheetList = XmCreateScrolledList(form, (char*)"yqiRenderProcessSheetList", args, n);
  // XmCreateScrolledList returns the list, but its parent, the scrolled window, is what the form
  // places.
  XtVaSetValues(XtParent(yqiRenderProcessSheetList), XmNx, 20, XmNy, 34, XmNwidth, 390, XmNheight,
                123, nullptr);
  XtAddCallback(yqiRenderProcessSheetList, XmNbrowseSelectionCallback, YqcRenderProcessSelect,
                nullptr);
  XtManageChild(yqiRenderProcessSheetList);
  // The headings are placed by hand above the list, at x 14 for PID, 70 for User, 140 for Process
  // and 241 for Start Time; a change to the row columns needs them moved too.
  label(form, "Process", 140, 12, 77, 20);
  label(form, "User", 70, 12, 60, 20);
  label(form, "Start Time", 241, 12, 140, 20);
  label(form, "PID", 14, 12, 50, 21);
  return form;
}

Widget YqcRenderProcessSheetGetDialog() { return shell; }

void YqcRenderRenderProcessSheet(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown("RenderProcessSheet")) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (YqmXt::createShell(shell, "RenderProcessSheet", CreateyqiRenderProcessSheet,
                         YqcRenderProcessSheetDismiss, 1) &&
      tool()) {
    // Listing has to follow createShell, because YqcRenderProcessSheetFill ignores the call while
    // shell is null.
    tool()->listProcesses();
    int type = tool()->showStatus;
    XmToggleButtonSetState(yqiRenderShowImage, type == 1 ? True : False, False);
    XmToggleButtonSetState(yqiRenderShowReport, type == 2 ? True : False, False);
    // Both is the fallback: 3 selects it, and so would 0 or another unknown value.
    XmToggleButtonSetState(yqiRenderShowBoth, type != 1 && type != 2 ? True : False, False);
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcRenderProcessSheet(Widget w, XtPointer clientData, XtPointer callData) {
  YqcRenderRenderProcessSheet(w, clientData, callData);
}

void YqcRenderProcessSelect(Widget, XtPointer, XtPointer callData) {
  if (!working()) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* text = nullptr;
  if (data && XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &text)) {
    tool()->selectProcess(text);
    XtFree(text);
  }
  // Runs even if the row text could not be read, putting the highlight back on the tool's current
  // process if it has one.
  showSelection();
}

void YqcRenderShowStatus(Widget, XtPointer, XtPointer) {
  if (working()) tool()->showStatusOfCurrent();
}

void YqcRenderStopRendering(Widget, XtPointer, XtPointer) {
  if (working()) tool()->stopProcess();
}

void YqcRenderProcessSheetUpdate(Widget, XtPointer, XtPointer) {
  if (working()) tool()->listProcesses();
}

void YqcRenderShowImage(Widget, XtPointer, XtPointer) {
  // The types 1, 2 and 3 passed here and below must agree with the tests
  // YqcRenderRenderProcessSheet makes on showStatus.
  if (working()) tool()->setShowStatusType(1);
}

void YqcRenderShowReport(Widget, XtPointer, XtPointer) {
  if (working()) tool()->setShowStatusType(2);
}

void YqcRenderShowBoth(Widget, XtPointer, XtPointer) {
  if (working()) tool()->setShowStatusType(3);
}

void YqcRenderProcessSheetDismiss(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
  if (YqmHelp* help = YQM_MAIN.help) help->unregisterContext(kContext);
}
