// The Mold dialog's functions. The operation starts before the window
// opens; a refused start opens no window, and closing ends the operation.
#include <Xm/List.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>

#include "YqcDialogHelpers.h"
#include "YqcMoldDialog.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsMold.h"

namespace {

const char* kContext = "Mold";
// Null while the window is closed; the functions below test it before they touch the dialog's
// widgets.
Widget shell = nullptr;

YqsMold* mold() { return YqmToolMgr::toolOf<YqsMold>(YqmToolMgr::MOLD); }

}  // namespace

Widget YqcMoldGetDialog() { return shell; }

void YqcMoldInit() {
  if (YqcHelpModeShown(kContext)) return;
  YqsMold* op = mold();
  if (!op || !op->activate()) return;
  YqmXt::createShell(shell, "Mold", CreateyqiMold, YqcMoldCancel, 1);
  const char* root = getenv("VADADEVIZ");
  // An unset variable counts as an empty root, giving "/moldtool", because std::string must not be
  // built from a null pointer.
  std::string folder = std::string(root ? root : "") + "/moldtool";
  YqcListFiles(yqiMoldToolList, folder.c_str(), ".object.iv", 0, 1, nullptr);
  YqcMoldToolStrInit();
  YqcMoldActiveInit(op->getToolActive());
}

void YqcMoldActiveInit(int on) {
  // The last False suppresses the toggle's callbacks, so showing the flag does not set it again.
  if (shell) XmToggleButtonSetState(yqiMoldActive, on ? True : False, False);
}

void YqcMoldToolStrInit() {
  YqsMold* op = mold();
  if (!shell || !op) return;
  // The list finds entries by compound string, so the name is converted first and freed here
  // afterwards. A name not in the list leaves nothing selected.
  XmString item = XmStringCreateLocalized((char*)op->getToolName());
  XmListDeselectAllItems(yqiMoldToolList);
  XmListSelectItem(yqiMoldToolList, item, False);
  XmStringFree(item);
}

void YqcMoldToolSelect(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  XmListCallbackStruct* list = (XmListCallbackStruct*)call;
  YqsMold* op = mold();
  if (!op || !list || !list->item) return;
  char* text = nullptr;
  // XmStringGetLtoR allocates the text, which the caller frees; on failure it stays null, and
  // XtFree accepts null.
  if (XmStringGetLtoR(list->item, (char*)XmFONTLIST_DEFAULT_TAG, &text) && text) op->setToolStr(text);
  XtFree(text);
}

void YqcMoldActive(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsMold* op = mold()) op->setToolActive(XmToggleButtonGetState(yqiMoldActive) ? 1 : 0);
}

void YqcMoldCancel(Widget, XtPointer clientData, XtPointer) {
  if (!shell) return;
  Widget closing = shell;
  // Cleared before deactivate, so a nested cancel returns at once and YqcMoldActiveInit leaves the
  // closing window alone.
  shell = nullptr;
  if (YqsMold* op = mold()) op->deactivate(0);
  YqmXt::destroyShell(closing, clientData, 1);
}

void YqcChiselerMold(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcMoldInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
