// The File menu and the Edit menu's grouping, duplicate and clipboard
// entries: each opens its dialog or calls the project manager.
#include <Inventor/Xt/SoXtPrintDialog.h>
#include <Xm/Xm.h>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcFileDialogs.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"

namespace {

// Reads the pointer from YQM_MAIN at each call instead of caching it, because it can be null. The
// commands below test it before use.
YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// The time of the event behind a callback, for the clipboard.
unsigned long eventTime(XtPointer callData) {
  // Motif callback structs begin with the same reason and event fields, so this cast works for
  // whichever widget made the call.
  XmAnyCallbackStruct* data = (XmAnyCallbackStruct*)callData;
  // Key, button, motion and crossing events keep their time at the same place in the XEvent union,
  // so xbutton.time also serves a menu accelerator.
  if (data && data->event) return data->event->xbutton.time;
  Widget shell = YQM_MAIN.shell;
  // Without an event the last time Xt processed stands in. An unrealized or absent shell leaves
  // CurrentTime, which is 0.
  return shell && XtIsRealized(shell) ? XtLastTimestampProcessed(XtDisplay(shell)) : CurrentTime;
}

}  // namespace

// Mode 0 is the open dialog, and the 1 asks about unsaved changes first.
void YqcNew(Widget, XtPointer, XtPointer) { YqcProjectInit(0, 1); }

// Client data -1 is start-up: no question about unsaved changes.
void YqcOpen(Widget, XtPointer clientData, XtPointer) {
  // Client data -1 gives askSave 0. Other values, null included, give 1.
  YqcProjectInit(0, clientData == (XtPointer)-1 ? 0 : 1);
}

void YqcSave(Widget, XtPointer, XtPointer) {
  // The tests come before the busy cursor, so an early return cannot leave it showing. The help
  // rule goes first and can end the command even when no project is loaded.
  if (!YqcHelpModeRule("Save") || !manager() || !manager()->getProject()) return;
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  manager()->getProject()->save();
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}

void YqcSaveAs(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("SaveAs")) return;
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  // Mode 1 is save as, and askSave is 0 because the save itself deals with the changes. No manager
  // test is needed here, since this code only opens the dialog.
  YqcProjectInit(1, 0);
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}

void YqcRevert(Widget, XtPointer, XtPointer) {
  // The rule's key is "RestoreLastSave", not the function's name, so a search for the help entry
  // must use that string.
  if (!YqcHelpModeRule("RestoreLastSave") || !manager()) return;
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  manager()->restoreLastSave();
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}

void YqcLoadFile(Widget, XtPointer, XtPointer) { YqcFileSelectorInit(0); }
void YqcSaveFile(Widget, XtPointer, XtPointer) { YqcSaveInit(0); }
// Publishing shares the export dialog with YqcSaveFile; just the mode differs, 2 instead of 0.
void YqcPublishFile(Widget, XtPointer, XtPointer) { YqcSaveInit(2); }

void YqcNotes(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  YqcNotesInit();
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}

void YqcPrint(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("Print") && manager()) manager()->print();
}

// Returns the shell only while the print dialog is visible. A dialog that exists but is hidden
// gives null, as does a missing manager.
Widget YqcPrintGetDialog() {
  SoXtPrintDialog* dialog = manager() ? manager()->getPrintDialog() : nullptr;
  return dialog && dialog->isVisible() ? dialog->getShellWidget() : nullptr;
}

void YqcPreviewVRML(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("VRBrowser") || !manager()) return;
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  manager()->previewVRML();
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}

void YqcCut(Widget, XtPointer, XtPointer callData) {
  // The event's time goes along because X selections are owned by timestamp, and a request with an
  // older time than the present owner's is refused.
  if (YqcHelpModeRule("Cut") && manager()) manager()->cutSel(eventTime(callData));
}

void YqcCopy(Widget, XtPointer, XtPointer callData) {
  if (YqcHelpModeRule("Copy") && manager()) manager()->copySel(eventTime(callData));
}

void YqcPaste(Widget, XtPointer, XtPointer callData) {
  if (YqcHelpModeRule("Paste") && manager()) manager()->paste(eventTime(callData), 0);
}

void YqcDelete(Widget, XtPointer, XtPointer callData) {
  // Delete takes the event time just as YqcCut does, unlike YqcDuplicate and the grouping
  // commands, which pass nothing.
  if (YqcHelpModeRule("Delete") && manager()) manager()->deleteSel(eventTime(callData));
}

void YqcDuplicate(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("Duplicate") && manager()) manager()->duplicate();
}

void YqcGroup(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("Group") && manager()) manager()->group();
}

void YqcUngroup(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("Ungroup") && manager()) manager()->ungroup();
}

// The Group icon only groups, like the menu's entry, whatever is selected.
void YqcIconGroupUngroup(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule("Group") && manager()) manager()->group();
}
