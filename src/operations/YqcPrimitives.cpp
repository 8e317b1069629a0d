// The Primitives dialog's functions. The window opens whether or not the
// operation starts; only a start fills its list. Closing the window leaves
// the operation running: it keeps following the selection.
#include "YqcPrimitives.h"

#include <Xm/List.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqcDialogHelpers.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqsPrimitive.h"

namespace {

const char* kContext = "Primitives";
Widget shell = nullptr;
// The entry last picked, shared by Create and Info. It is separate from the window, so it survives
// closing and reopening; it is empty until a first pick.
char currentName[1024] = "";

YqsPrimitive* primitives() {
  return YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE);
}

void takeEntry(XtPointer call) {
  XmListCallbackStruct* list = (XmListCallbackStruct*)call;
  // A call without an item keeps the earlier choice.
  if (!list || !list->item) return;
  char* text = nullptr;
  // snprintf cuts a longer entry to 1023 characters and always ends it with a null.
  if (XmStringGetLtoR(list->item, (char*)XmFONTLIST_DEFAULT_TAG, &text) && text)
    snprintf(currentName, sizeof currentName, "%s", text);
  XtFree(text);
}

}  // namespace

Widget YqcPrimitivesGetDialog() { return shell; }
const char* YqcPrimitivesCurrentName() { return currentName; }

void YqcPrimitivesInit() {
  if (YqcHelpModeShown(kContext)) return;
  YqmXt::createShell(shell, "Primitives", CreateyqiPrimitives, YqcPrimitivesCancel, 1);
  YqsPrimitive* op = primitives();
  if (!op || !op->activate()) return;
  const char* root = getenv("VADADEVIZ");
  // With the variable unset the folder becomes "/primitives".
  std::string folder = std::string(root ? root : "") + "/primitives";
  YqcListFiles(yqiPrimitivesList, folder.c_str(), ".object.iv", 0, 1, "Cube");
  // The name field shows the primitive the operation holds now, not one
  // that left while the window was closed.
  YqcPrimitivesInitUI();
}

void YqcPrimitivesInitUI() {
  YqsPrimitive* op = primitives();
  // Tests the dialog widget, not the shell, besides the operation; without either there is nothing
  // to show.
  if (!op || !yqiPrimitives) return;
  YqcSliderSetValue(yqiPrimitivesComplexity, YqcTenths(op->getComplexity(nullptr)));
  XmTextFieldSetString(yqiPrimitivesObjectName, op->objectName);
}

void YqcPrimitivesCancel(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!shell) return;
  // Only the window goes; there is no deactivate here, unlike the other dialogs.
  YqmXt::destroyShell(shell, nullptr, 1);
  shell = nullptr;
}

void YqcPrimitivesAccept(Widget w, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsPrimitive* op = primitives();
  if (!op) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // A name typed (and not yet entered) is the new primitive's.
  std::string typed;
  if (yqiPrimitives) {
    char* text = XmTextFieldGetString(yqiPrimitivesObjectName);
    // Compared before create, while objectName is still the old name: equal text is just what the
    // window displayed, not a wish for a new name. It is copied because Motif's string is freed
    // before create runs.
    if (text && *text && strcmp(text, op->objectName) != 0) typed = text;
    XtFree(text);
  }
  op->create(currentName);
  // Renames only if create left an object; otherwise the typed name has nothing to go to.
  if (!typed.empty() && op->object) op->setName(typed.c_str());
  YqcPrimitivesInitUI();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcPrimitivesInfo(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  if (YqsPrimitive* op = primitives()) op->info(currentName);
}

void YqcPrimitivesSelect(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  takeEntry(call);
}

void YqcPrimitivesDoubleClick(Widget, XtPointer, XtPointer call) {
  if (YqcHelpModeShown(kContext)) return;
  takeEntry(call);
  // The entry must be stored first, because Accept creates from currentName. The null widget only
  // reaches the cursor calls.
  YqcPrimitivesAccept(nullptr, nullptr, nullptr);
}

void YqcPrimitivesComplexity(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  YqsPrimitive* op = primitives();
  if (!op) return;
  int value = 0;
  XtVaGetValues(yqiPrimitivesComplexity, XmNvalue, &value, nullptr);
  // The scale counts tenths: a value of 7 sets a complexity of 0.7.
  op->setComplexity((float)(0.1 * value), nullptr, 1);
}

void YqcPrimitivesObjectName(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  char* text = XmTextFieldGetString(yqiPrimitivesObjectName);
  YqsPrimitive* op = primitives();
  // An empty field is ignored, so an object cannot lose its name here.
  if (op && text && *text) op->setName(text);
  XtFree(text);
}

void YqcChiselerPrimitives(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcPrimitivesInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}
