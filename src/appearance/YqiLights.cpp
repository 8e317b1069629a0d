// The layout of the Lights dialog and its spot light options window.
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDialogHelpers.h"
#include "YqcLights.h"
#include "YqcRenderOptions.h"
#include "YqiLayout.h"

// Builds the Lights form, from the menu bar down to the bottom row of buttons, and then the
// separate window with the spot light's two sliders. The controls are left in these global
// variables for the code that shows and reads a light. Upper controls are attached to the top of
// the form and the lower buttons to its bottom, so a taller form opens up between them. Starting
// values are set so that no callback runs while the form is built.
Widget yqiLightTypeLabel, yqiLightPointAtObject, yqiLightOnOff, yqiLightShowIcon, yqiLightCastShadows,
    yqiLightSpotLightAttr, yqiLightColorFrame, yqiLightNameOk, yqiLightName, yqiLightRemove,
    yqiLightCreate, yqiLightListLabel, yqiLightList, yqiLightTypeWidget, yqiAmbientLight,
    yqiHeadLight, yqiDirectionalLight, yqiSpotLight, yqiPointLight, yqiLightSpotlightOptionsShell,
    yqiLightSpotlightOptions, yqiLightDropOffRate, yqiLightConeAngle;

namespace {

// Makes a Motif string that the caller owns and must release with XmStringFree.
XmString text(const char* t) { return XmStringGenerate((XtPointer)t, nullptr, XmCHARSET_TEXT, nullptr); }

const char kMenuFont[] = "-*-helvetica-bold-o-*-*-*-140-75-75-*-*-iso8859-1";

// Adds one menu to the bar and returns its pane for the entries. The pane is made first because
// the cascade button needs it as its submenu.
Widget pulldown(Widget bar, const char* title, char mnemonic, int x, int w) {
  Widget pane = XmCreatePulldownMenu(bar, (char*)title, nullptr, 0);
  XmString s = text(title);
  // With XmNrecomputeSize off, the button keeps the width it is given when its label or font
  // changes.
  Widget cascade = XtVaCreateManagedWidget(title, xmCascadeButtonWidgetClass, bar, XmNlabelString, s,
                                           XmNsubMenuId, pane, XmNmnemonic, (KeySym)mnemonic, XmNx, x,
                                           XmNy, 2, XmNwidth, w, XmNheight, 24, XmNrecomputeSize,
                                           False, nullptr);
  // The widget keeps its own copy of the label, so this one can be freed.
  XmStringFree(s);
  // The font is a wish: a display without it keeps the default.
  XtVaSetValues(cascade, XtVaTypedArg, XmNfontList, XmRString, kMenuFont, sizeof kMenuFont, nullptr);
  return pane;
}

// A menu entry with a check mark, on from the start. The callback is added after the state is set,
// so creation doesn't run it.
Widget menuToggle(Widget pane, const char* name, const char* label, XtCallbackProc cb) {
  XmString s = text(label);
  Widget t = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, pane, XmNlabelString, s, XmNset,
                                     True, nullptr);
  XmStringFree(s);
  XtAddCallback(t, XmNvalueChangedCallback, cb, nullptr);
  return t;
}

// Pins a child at fixed distances from the left and top edges of the form.
void attachAt(Widget w, int left, int top) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, top, nullptr);
}

// Pins a child by its lower edge, so it moves down with the bottom of a form that grows. The
// offset is the form's height less the child's end: for Point At Object, 616 - (530 + 32) = 54.
void attachBottom(Widget w, int left, int bottom) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, bottom, nullptr);
}

// A slider from 0 to maximum that starts at 0. The scale works in integers and decimals only
// places the point on display, so the callback has to do its own division.
Widget spotScale(Widget board, const char* name, int x, int y, int w, int h, int maximum, int decimals,
                 XtCallbackProc cb) {
  Widget s = yqi::scale(board, x, y, w, h, 0, maximum, 0, name);
  XtVaSetValues(s, XmNdecimalPoints, decimals, nullptr);
  XtAddCallback(s, XmNdragCallback, cb, nullptr);
  // A click in the trough or a key reaches the light too.
  XtAddCallback(s, XmNvalueChangedCallback, cb, nullptr);
  return s;
}

}  // namespace

Widget CreateyqiLightEditor(Widget parent) {
  using namespace yqi;
  // XmNautoUnmanage is off so that a press on Create or Delete doesn't take the whole form down.
  Widget form = XtVaCreateWidget("yqiLightEditor", xmFormWidgetClass, parent, XmNx, 154, XmNy, 79,
                                 XmNwidth, 299, XmNheight, 616, XmNmarginWidth, 0, XmNmarginHeight, 0,
                                 XmNresizePolicy, XmRESIZE_GROW, XmNautoUnmanage, False, nullptr);
  yqiLightTypeLabel = label(form, "Light type", 30, 91, 91, 20);
  attachAt(yqiLightTypeLabel, 30, 91);
  yqiLightPointAtObject =
      button(form, "Point At Object", 100, 530, 122, 32, YqcLightPointAtObject, "yqiLightPointAtObject");
  attachBottom(yqiLightPointAtObject, 100, 54);

  Widget bar = XmCreateMenuBar(form, (char*)"menuBar", nullptr, 0);
  // Attached on both sides, the bar follows the form's width. The right offset of -5 lets it reach
  // past the edge: 299 + 5 = 304, its given width.
  XtVaSetValues(bar, XmNx, 0, XmNy, 0, XmNwidth, 304, XmNheight, 28, XmNmarginWidth, 0,
                XmNmarginHeight, 0, XmNorientation, XmHORIZONTAL, XmNpacking, XmPACK_TIGHT,
                XmNadjustMargin, True, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 0,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, -5, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 0, nullptr);
  XtManageChild(bar);
  Widget display = pulldown(bar, "Display", 'D', 2, 68);
  yqiLightOnOff = menuToggle(display, "yqiLightOnOff", "on/off", YqcLightOnOff);
  yqiLightShowIcon = menuToggle(display, "yqiLightShowIcon", "show icon", YqcLightShowIcon);
  // Starts where the Display menu ends, at 2 + 68 = 70; a change of one width must move the next
  // title.
  Widget attributes = pulldown(bar, "Attributes", 'A', 70, 121);
  yqiLightCastShadows = menuToggle(attributes, "yqiLightCastShadows", "Cast Shadows", YqcLightCastShadows);
  XtVaSetValues(yqiLightCastShadows, XtVaTypedArg, XmNforeground, XmRString, "#0000ab", 8, nullptr);
  yqiLightSpotLightAttr = entry(attributes, "Spot Light Options...", YqcSpotLightAttr, "yqiLightSpotLightAttr");

  yqiLightColorFrame = frame(form, 10, 270, 280, 256);
  // Attached on all four sides, so this frame takes up the growth when the form gets larger. The
  // offsets repeat the first size: 616 - 90 - 270 = 256 high and 299 - 9 - 10 = 280 wide.
  XtVaSetValues(yqiLightColorFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 270,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 90, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 10, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 9,
                nullptr);
  XtVaSetValues(yqiLightColorFrame, XmNshadowType, XmSHADOW_ETCHED_IN, nullptr);

  yqiLightNameOk = button(form, "Ok", 245, 38, 36, 30, YqcLightChangeNameOk, "yqiLightNameOk");
  // There is no edited name to accept yet, so Ok begins greyed out.
  XtSetSensitive(yqiLightNameOk, False);
  attachAt(yqiLightNameOk, 245, 38);
  yqiLightName = textField(form, 105, 36, 134, 33, "yqiLightName");
  // The text is set before the callbacks are added; after them it would count as an edit and run
  // YqcLightNameEditing.
  XmTextFieldSetString(yqiLightName, (char*)"HeadLight");
  // Enter in the field does the same as the Ok button.
  XtAddCallback(yqiLightName, XmNactivateCallback, YqcLightChangeNameOk, nullptr);
  XtAddCallback(yqiLightName, XmNvalueChangedCallback, YqcLightNameEditing, nullptr);
  attachAt(yqiLightName, 105, 36);
  yqiLightRemove = button(form, "Delete", 130, 580, 68, 32, YqcLightRemove, "yqiLightRemove");
  attachBottom(yqiLightRemove, 130, 4);
  Widget close = button(form, "Close", 220, 580, 70, 32, YqcCancelLightEditor, "yqiLightClose");
  attachBottom(close, 220, 4);
  yqiLightCreate = button(form, "Create", 18, 580, 80, 32, YqcLightAccept, "yqiLightCreate");
  attachBottom(yqiLightCreate, 18, 4);
  Widget lower = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 10, XmNy, 560,
                                         XmNwidth, 291, XmNheight, 22, nullptr);
  attachBottom(lower, 10, 34);
  yqiLightListLabel = label(form, "Light list", 178, 91, 91, 20);
  attachAt(yqiLightListLabel, 178, 91);

  // The list scrolls itself, which calls for the application-defined policy; with the automatic
  // one the window would do the scrolling.
  Widget scrolled = XtVaCreateManagedWidget(
      "scrolledWindow", xmScrolledWindowWidgetClass, form, XmNx, 150, XmNy, 115, XmNwidth, 140,
      XmNheight, 132, XmNscrollingPolicy, XmAPPLICATION_DEFINED, nullptr);
  attachAt(scrolled, 150, 115);
  // The constant size policy keeps a long light name from widening the list, and the static policy
  // keeps the vertical scroll bar visible even for a short list.
  yqiLightList = XtVaCreateManagedWidget(
      "yqiLightList", xmListWidgetClass, scrolled, XmNwidth, 122, XmNheight, 114, XmNselectionPolicy,
      XmSINGLE_SELECT, XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
  XtAddCallback(yqiLightList, XmNsingleSelectionCallback, YqcLightSelect, nullptr);

  Widget typeFrame = frame(form, 21, 114, 108, 145);
  attachAt(typeFrame, 21, 114);
  yqiLightTypeWidget = radioBox(typeFrame, 3, 3, 102, 139);
  XtVaSetValues(yqiLightTypeWidget, XmNmarginHeight, 1, XmNspacing, 2, nullptr);
  // Ambient and Headlight are greyed out and have no callback, so the user can't choose them here;
  // the other three kinds can be picked.
  yqiAmbientLight = toggle(yqiLightTypeWidget, "Ambient", 96, 24, nullptr, "yqiAmbientLight");
  XtSetSensitive(yqiAmbientLight, False);
  yqiHeadLight = toggle(yqiLightTypeWidget, "Headlight", 96, 24, nullptr, "yqiHeadLight");
  XtSetSensitive(yqiHeadLight, False);
  yqiDirectionalLight =
      toggle(yqiLightTypeWidget, "Directional", 96, 24, YqcLightDirectional, "yqiDirectionalLight");
  yqiSpotLight = toggle(yqiLightTypeWidget, "Spot", 96, 24, YqcLightSpot, "yqiSpotLight");
  yqiPointLight = toggle(yqiLightTypeWidget, "Point", 96, 24, YqcLightPoint, "yqiPointLight");
  // Point is the starting kind, shown without running YqcLightPoint.
  XmToggleButtonSetState(yqiPointLight, True, False);
  Widget upper = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 10, XmNy, 71,
                                         XmNwidth, 302, XmNheight, 20, nullptr);
  attachAt(upper, 10, 71);
  attachAt(label(form, "Light Name", 20, 41, 80, 24), 20, 41);

  // The spot light options, a window of their own left hidden.
  yqiLightSpotlightOptions =
      yqcRenderDialogBoard(form, "yqiLightSpotlightOptions", "Spot light Options", 537, 280, 257, 165);
  // The board's parent is kept as well, because the window as a whole is reached through it.
  yqiLightSpotlightOptionsShell = XtParent(yqiLightSpotlightOptions);
  Widget b = yqiLightSpotlightOptions;
  // Each slider's caption is made of two labels, one 18 pixels below the other: "Cone" at 20 over
  // "angle" at 38, and "Drop-off" at 65 over "rate" at 83. Both halves must be moved together.
  label(b, "angle", 16, 38, 69, 28, XmALIGNMENT_END);
  label(b, "rate", 14, 83, 69, 28, XmALIGNMENT_END);
  // The Close button is created inside the call, so that its widget is passed on along with the
  // shell it belongs to.
  YqcCloseLikeButton(yqiLightSpotlightOptionsShell,
                     button(b, "Close", 81, 125, 94, 33, YqcCancelSpotlightOptions, "yqiLightSpotClose"));
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, b, XmNx, 10, XmNy, 100, XmNwidth, 250,
                          XmNheight, 24, nullptr);
  label(b, "Drop-off", 16, 65, 68, 25, XmALIGNMENT_END);
  label(b, "Cone", 10, 20, 78, 24, XmALIGNMENT_END);
  // The drop-off scale runs to 100 with two decimals, so it shows 0.00 to 1.00 and a raw 25 reads
  // 0.25. The cone angle below has no decimals and shows its raw 0 to 90.
  yqiLightDropOffRate = spotScale(b, "yqiLightDropOffRate", 90, 59, 150, 41, 100, 2, YqcLightDropOff);
  yqiLightConeAngle = spotScale(b, "yqiLightConeAngle", 90, 11, 150, 40, 90, 0, YqcLightConeAngle);
  return form;
}
