/*
 * Connects the installer's controls to YqmInstallMgr: text is fetched from a field, toggles are
 * filtered by their state, and the manager does the work. Changes of source, successful installs
 * and removals are followed by YqmInstallMgr::init. Ok and Install buttons are made sensitive
 * again by edits to their fields.
 */
#include "YqcInstall.h"

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>

#include "YqcDialogHelpers.h"
#include "YqiInstall.h"
#include "YqmInstallMgr.h"
#include "uibuilder/Uib.h"

namespace {

// Motif returns an allocated copy of the text, which is freed here once the string holds its own;
// XtFree accepts null.
std::string fieldText(Widget field) {
  char* text = XmTextFieldGetString(field);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

}  // namespace

void YqcInstallReadTextOk(Widget, XtPointer, XtPointer) {
  std::string text = fieldText(yqiInstallReadText);
  // An empty field is ignored, so the manager keeps the source it had.
  if (!text.empty()) YqmInstallMgr::setReadText(text.c_str());
}

void YqcInstallReadTextVal(Widget, XtPointer, XtPointer) {
  YqcSetSensitive(yqiInstallReadTextOk, 1);
}

void YqcInstallLocationTextOk(Widget, XtPointer, XtPointer) {
  std::string text = fieldText(yqiInstallLocationText);
  if (!text.empty()) YqmInstallMgr::setLocation(text.c_str());
}

void YqcInstallLocationTextVal(Widget, XtPointer, XtPointer) {
  YqcSetSensitive(yqiInstallLocationTextOk, 1);
}

void YqcInstallToggleRead(Widget w, XtPointer kind, XtPointer) {
  // A radio box notifies the toggle switched off too; only the new choice
  // selects a source.
  if (!XmToggleButtonGetState(w)) return;
  // The kind travels as a number inside the client data pointer; the step through long matches the
  // pointer's width before narrowing to int.
  YqmInstallMgr::setReadFrom((int)(long)kind);
  YqmInstallMgr::init();
}

void YqcInstallSystemInstall(Widget, XtPointer, XtPointer) {
  // An install that returns 0 skips init, while a removal is always followed by it.
  if (YqmInstallMgr::install()) YqmInstallMgr::init();
}

void YqcInstallSystemRemove(Widget, XtPointer, XtPointer) {
  YqmInstallMgr::remove();
  YqmInstallMgr::init();
}

void YqcInstallSystemCancel(Widget, XtPointer, XtPointer) { YqmInstallMgr::close(); }

void YqcInstallSubsystemOnOff(Widget w, XtPointer, XtPointer) {
  YqmInstallMgr::setSubsystem(w, XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcInstallProduct(Widget w, XtPointer, XtPointer) {
  // The radio box also reports the edition switched off; that call is dropped.
  if (XmToggleButtonGetState(w)) YqmInstallMgr::setProduct();
}

void YqcInstallIcon(Widget, XtPointer, XtPointer) {
  XtManageChild(yqiIInstallIcon);
  XtPopup(yqiInstallIconShell, XtGrabNone);
  YqmInstallMgr::listUsers();
  // The icon goes into the install location unless the user names a folder.
  char* path = XmTextFieldGetString(yqiInstallIconPath);
  // Setting the text fires the value-changed callback, so YqcInstallIconLocChanged enables the
  // Install button.
  if (!path || !*path) XmTextFieldSetString(yqiInstallIconPath, (char*)YqmInstallMgr::getPath());
  XtFree(path);
  std::string text = std::string(YqmInstallMgr::getProductName()) + " icon location";
  uib::setLabelText(yqiInstallIconProductLabel, text.c_str());
  YqmInstallMgr::installDesktop();
}

void YqcInstallIconDismiss(Widget, XtPointer, XtPointer) {
  XtUnmanageChild(yqiIInstallIcon);
  if (XtIsRealized(yqiIInstallIcon)) XtUnmapWidget(yqiIInstallIcon);
  XtPopdown(yqiInstallIconShell);
}

void YqcInstallSelectUser(Widget, XtPointer, XtPointer callData) {
  auto* data = (XmListCallbackStruct*)callData;
  // Without a list item there is no name to select.
  if (!data || !data->item) return;
  char* user = uib::plainText(data->item);
  YqmInstallMgr::selectUser(user);
  XtFree(user);
}

void YqcInstallIconOk(Widget, XtPointer, XtPointer) {
  YqmInstallMgr::installIcon_icon();
  // Install stays off until the path changes, so a second press cannot repeat the same
  // installation.
  YqcSetSensitive(yqiInstallIconInstall, 0);
}

void YqcInstallIconLocChanged(Widget, XtPointer, XtPointer) {
  YqcSetSensitive(yqiInstallIconInstall, 1);
}
