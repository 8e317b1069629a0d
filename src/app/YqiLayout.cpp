/*
 * Builds single Motif widgets for the dialog layouts, each created managed at a given place or
 * size, or left to its parent menu or box to arrange. Label text is turned into a compound string,
 * handed to the widget, which keeps its own copy, and freed again before the builder returns.
 * Widgets without an explicit name get one derived from their label or a fixed fallback. Callbacks
 * are added after creation with null client data, so a handler has to tell widgets apart by the
 * widget it receives.
 */
#include "YqiLayout.h"

#include <Xm/FileSB.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

namespace yqi {

namespace {

// Returns a new compound string that the caller must release with XmStringFree.
XmString text(const char* t) { return XmStringGenerate((XtPointer)t, nullptr, XmCHARSET_TEXT, nullptr); }

// Widget names from their label: "Use as Default" -> "UseasDefault".
String nameOf(const char* label, const char* fallback) {
  // Shared by all calls, so a result holds only until the next one. That is enough here, because
  // Xt interns the name while it creates the widget.
  static char buffer[128];
  int n = 0;
  // Stops at 120 characters, which leaves room for the terminator in the 128 bytes. Blanks, line
  // breaks and dots are dropped, so "Rename..." becomes "Rename"; a null label or one made only of
  // such characters yields the fallback.
  for (const char* p = label; p && *p && n < 120; p++)
    if (*p != ' ' && *p != '\n' && *p != '.') buffer[n++] = *p;
  buffer[n] = '\0';
  return (String)(n ? buffer : fallback);
}

}  // namespace

// board has to be a BulletinBoard or a subclass such as a Form, as XmNdialogTitle is a resource of
// that class.
void setTitle(Widget board, const char* title) {
  XmString s = text(title);
  XtVaSetValues(board, XmNdialogTitle, s, nullptr);
  XmStringFree(s);
}

// With recompute false the label keeps the given size when its text is changed later; with true it
// resizes to fit.
Widget label(Widget parent, const char* t, int x, int y, int w, int h, unsigned char alignment,
             bool recompute) {
  XmString s = text(t);
  Widget result = XtVaCreateManagedWidget(nameOf(t, "label"), xmLabelWidgetClass, parent, XmNx, x,
                                          XmNy, y, XmNwidth, w, XmNheight, h, XmNlabelString, s,
                                          XmNalignment, alignment, XmNrecomputeSize,
                                          recompute ? True : False, nullptr);
  XmStringFree(s);
  return result;
}

Widget frame(Widget parent, int x, int y, int w, int h) {
  return XtVaCreateManagedWidget("frame", xmFrameWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth,
                                 w, XmNheight, h, nullptr);
}

Widget radioBox(Widget parent, int x, int y, int w, int h) {
  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XmNx, x); n++;
  XtSetArg(args[n], XmNy, y); n++;
  XtSetArg(args[n], XmNwidth, w); n++;
  XtSetArg(args[n], XmNheight, h); n++;
  // A radio box otherwise accepts only toggle buttons as children; this lets other widgets be
  // placed in it.
  XtSetArg(args[n], XmNisHomogeneous, False); n++;
  Widget box = XmCreateRadioBox(parent, (char*)"radioBox", args, n);
  // The XmCreate functions return unmanaged widgets, unlike XtVaCreateManagedWidget used elsewhere
  // here.
  XtManageChild(box);
  return box;
}

// Takes no position, since a toggle normally sits in a box or menu that arranges its children.
// toggleAt adds one for other parents.
Widget toggle(Widget parent, const char* t, int w, int h, XtCallbackProc cb, const char* name) {
  XmString s = text(t);
  Widget result = XtVaCreateManagedWidget(name ? name : nameOf(t, "toggle"),
                                          xmToggleButtonWidgetClass, parent, XmNwidth, w,
                                          XmNheight, h, XmNlabelString, s, XmNrecomputeSize,
                                          False, nullptr);
  XmStringFree(s);
  if (cb) XtAddCallback(result, XmNvalueChangedCallback, cb, nullptr);
  return result;
}

Widget toggleAt(Widget parent, const char* name, const char* t, int x, int y, int w, int h,
                XtCallbackProc cb) {
  Widget result = toggle(parent, t, w, h, cb, name);
  XtVaSetValues(result, XmNx, x, XmNy, y, nullptr);
  return result;
}

// value has to lie between minimum and maximum, or Motif warns and replaces it.
Widget scale(Widget parent, int x, int y, int w, int h, int minimum, int maximum, int value,
             const char* name) {
  return XtVaCreateManagedWidget(name ? name : "scale", xmScaleWidgetClass, parent, XmNx, x, XmNy,
                                 y, XmNwidth, w, XmNheight, h, XmNorientation, XmHORIZONTAL,
                                 XmNminimum, minimum, XmNmaximum, maximum, XmNvalue, value,
                                 XmNshowValue, True, nullptr);
}

Widget textField(Widget parent, int x, int y, int w, int h, const char* name) {
  return XtVaCreateManagedWidget(name ? name : "text", xmTextFieldWidgetClass, parent, XmNx, x,
                                 XmNy, y, XmNwidth, w, XmNheight, h, nullptr);
}

Widget button(Widget parent, const char* t, int x, int y, int w, int h, XtCallbackProc cb,
              const char* name, bool recompute) {
  XmString s = text(t);
  Widget result = XtVaCreateManagedWidget(name ? name : nameOf(t, "button"), xmPushButtonWidgetClass,
                                          parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h,
                                          XmNlabelString, s, XmNrecomputeSize,
                                          recompute ? True : False, nullptr);
  XmStringFree(s);
  // A null callback is allowed and leaves the button without an action.
  if (cb) XtAddCallback(result, XmNactivateCallback, cb, nullptr);
  return result;
}

// Has neither place nor size: the menu arranges its entries in the order they are created.
Widget entry(Widget menu, const char* t, XtCallbackProc cb, const char* name) {
  XmString s = text(t);
  Widget result = XtVaCreateManagedWidget(name ? name : nameOf(t, "entry"), xmPushButtonWidgetClass,
                                          menu, XmNlabelString, s, nullptr);
  XmStringFree(s);
  if (cb) XtAddCallback(result, XmNactivateCallback, cb, nullptr);
  return result;
}

// The pulldown and its entries must be built before this call. shown becomes XmNmenuHistory, the
// entry displayed at first, so it has to be one of the pulldown's children.
Widget optionMenu(Widget parent, const char* name, const char* label, int x, int y, int w, int h,
                  Widget pulldown, Widget shown) {
  XmString s = text(label);
  // Seven of the eight slots are used; enlarge the array when adding more than one resource.
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNsubMenuId, pulldown); n++;
  XtSetArg(args[n], XmNlabelString, s); n++;
  XtSetArg(args[n], XmNx, x); n++;
  XtSetArg(args[n], XmNy, y); n++;
  XtSetArg(args[n], XmNwidth, w); n++;
  XtSetArg(args[n], XmNheight, h); n++;
  XtSetArg(args[n], XmNmenuHistory, shown); n++;
  Widget menu = XmCreateOptionMenu(parent, (char*)name, args, n);
  XmStringFree(s);
  XtManageChild(menu);
  return menu;
}

// Returns the list, not the scrolled window around it. To attach or move the whole, use its
// XtParent.
Widget scrolledList(Widget parent, const char* name, int x, int y, int w, int h, int listW, int listH) {
  Widget window = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass, parent, XmNx, x, XmNy, y,
                                          XmNwidth, w, XmNheight, h, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
                                          XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
  // The constant size policy keeps the list at listW when an item is wider; a horizontal scroll
  // bar serves instead of growth.
  return XtVaCreateManagedWidget(name, xmListWidgetClass, window, XmNwidth, listW, XmNheight, listH,
                                 XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy, XmSTATIC,
                                 XmNselectionPolicy, XmBROWSE_SELECT, nullptr);
}

Widget scrolledText(Widget parent, const char* name, int x, int y, int w, int h) {
  Widget window = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass, parent, XmNx, x, XmNy, y,
                                          XmNwidth, w, XmNheight, h, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
                                          XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
  // Returns the text, with the scrolled window as its parent. Without the multi-line mode the
  // widget would edit a single line only.
  return XtVaCreateManagedWidget(name, xmTextWidgetClass, window, XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
}

Widget entryField(Widget parent, const char* name, const char* value, int x, int y, int w, int h,
                  XtCallbackProc activate, XtCallbackProc changed) {
  Widget field = textField(parent, x, y, w, h, name);
  // Set before the callbacks are added, so the initial value does not call changed as if the user
  // had typed it.
  if (value) XmTextFieldSetString(field, (char*)value);
  XtAddCallback(field, XmNactivateCallback, activate, nullptr);
  XtAddCallback(field, XmNvalueChangedCallback, changed, nullptr);
  return field;
}

// Only the Ok button gets a callback here; a caller that wants to react to Cancel adds its own to
// the returned box.
Widget fileSelectionBox(Widget parent, const char* name, const char* selectionLabel, int x, int y,
                        int w, int h, XtCallbackProc ok) {
  XmString selection = text(selectionLabel), okLabel = text("Ok"), cancel = text("Cancel");
  Widget box = XtVaCreateManagedWidget(name, xmFileSelectionBoxWidgetClass, parent, XmNx, x, XmNy, y,
                                       XmNwidth, w, XmNheight, h, XmNresizePolicy, XmRESIZE_NONE,
                                       XmNselectionLabelString, selection, XmNokLabelString, okLabel,
                                       XmNcancelLabelString, cancel, nullptr);
  XmStringFree(selection);
  XmStringFree(okLabel);
  XmStringFree(cancel);
  XtAddCallback(box, XmNokCallback, ok, nullptr);
  return box;
}

}  // namespace yqi
