// The Camera Viewpoints dialog: lists the viewpoints of the camera
// viewpoints tool (never the entry view) and forwards the user's choices.
#include "YqcCameraControl.h"

#include <Xm/List.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <string>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcRenderOptions.h"
#include "YqkCameraControl.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"

namespace {

// Keeps a Motif list in step with the camera viewpoints tool and passes the user's choices on to
// that tool. Opening creates the shell, activates the tool and fills the list; picking a row tells
// the tool which viewpoint is meant, and set, remove and rename then go to the tool without a
// name. Create and rename share one name window, and the main controls are insensitive while it is
// up.
const char* const kContext = "CameraViewpoints";
Widget shell = nullptr;
// Tells YqcCameraVantageNameOk what the shared name window is for: 1 stores a new viewpoint, 0
// renames one. Both openers set it before the window appears.
int creating = 0;

YqkCameraControl* tool() {
  return YqmToolMgr::toolOf<YqkCameraControl>(YqmToolMgr::CAMERA_CONTROL);
}

void hideNameWindow() {
  yqcRenderHideDialog(yqiCameraNameDialog);
  yqcCameraSetSensitive(1);
}

}  // namespace

Widget YqcCameraControlGetDialog() { return shell; }

// Refills the whole list from the tool. With keep 0 the three buttons that need a chosen row are
// switched off, since the new rows are unselected; otherwise their state is left alone.
void yqcCameraControlList(int keep) {
  YqkCameraControl* t = tool();
  if (!yqiCameraList) return;
  XmListDeleteAllItems(yqiCameraList);
  if (t) {
    t->initTraverse();
    t->traverseCameraNames();  // the entry view is never listed
    while (const char* name = t->traverseCameraNames()) {
      XmString item = XmStringCreateLocalized((char*)name);
      XmListAddItemUnselected(yqiCameraList, item, 0);
      XmStringFree(item);
    }
  }
  if (!keep)
    for (Widget w : {yqiCameraRename, yqiCameraRemove, yqiCameraSet}) XtSetSensitive(w, False);
}

void yqcCameraSetSensitive(int on) {
  for (Widget w : {yqiCameraCreate, yqiCameraRename, yqiCameraRemove, yqiCameraSet, yqiCameraList})
    if (w) XtSetSensitive(w, on ? True : False);
}

void YqcCameraControlInit() {
  if (!YqcHelpModeRule(kContext)) return;
  if (YqmXt::createShell(shell, "Viewpoints", CreateyqiCameraControl, YqcCancelCameraControl, 1) != 1)
    return;
  if (YqkCameraControl* t = tool()) t->activate();
  yqcCameraControlList(0);
}

void YqcCameraControl(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcCameraControlInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcCameraVantageSelect(Widget, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule(kContext)) return;
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* text = nullptr;
  // XmStringGetLtoR allocates the text, so it is freed below; XtFree accepts null when nothing was
  // extracted.
  if (data && data->item && XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &text) && text &&
      tool())
    tool()->select(text);
  XtFree(text);
  if (!XtIsSensitive(yqiCameraRename))
    for (Widget w : {yqiCameraRename, yqiCameraRemove, yqiCameraSet}) XtSetSensitive(w, True);
}

void YqcCameraVantageSet(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule(kContext) && tool()) tool()->set();
}

void YqcCameraVantageRemove(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext) || !tool()) return;
  if (tool()->remove()) yqcCameraControlList(1);
}

void YqcCameraVantageCreate(Widget, XtPointer, XtPointer) {
  creating = 1;
  yqcCameraSetSensitive(0);
  XtManageChild(yqiCameraNameDialog);
  YqcLabelSetString(yqiCameraNameLabel, "Save current camera settings");
}

void YqcCameraVantageRename(Widget, XtPointer, XtPointer) {
  creating = 0;
  yqcCameraSetSensitive(0);
  XtManageChild(yqiCameraNameDialog);
  const char* name = tool() ? tool()->getName() : nullptr;
  if (name && *name) {
    char text[1100];
    snprintf(text, sizeof text, "Old Name:  %s", name);
    YqcLabelSetString(yqiCameraNameLabel, text);
  }
}

void YqcCameraVantageNameOk(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  char* text = XmTextFieldGetString(yqiCameraNameField);
  // An empty name leaves the window open and the flag untouched, so the user can type a name and
  // press Ok again.
  if (text && !*text) {
    XtFree(text);
    YqmError::userError("Please enter a name for the camera viewpoint first!");
    return;
  }
  if (text && tool()) {
    if (creating)
      tool()->create(text);
    else
      tool()->setName(text);
    yqcCameraControlList(1);
  }
  XtFree(text);
  hideNameWindow();
}

void YqcCancelCameraNameDialog(Widget, XtPointer, XtPointer) { hideNameWindow(); }

void YqcCancelCameraControl(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpCloseRule(kContext)) return;
  if (!shell) return;
  // hideNameWindow changes the sensitivity of the main controls, so it has to run while the shell
  // still exists.
  if (yqiCameraNameDialog && XtIsManaged(yqiCameraNameDialog)) hideNameWindow();
  if (tool()) tool()->deactivate(0);
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
}
