// The layouts of the Potter window and of its Load Spline window.
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include "YqcPotter.h"
#include "YqiLayout.h"

// Builds the main Potter form, with a menu bar, two framed views and the spline controls, and a
// separate selection box for loading splines. CreateyqiPotter works in two passes: it creates the
// widgets at their initial coordinates, then attaches them, since an attachment can only name a
// sibling that exists. Menu panes are likewise filled through the handles that the helpers return.
// The callbacks find their widgets through the globals declared here, which each Create function
// fills. Both windows are returned unmanaged.
Widget yqiPotter, yqiPotterUndo, yqiPotterSmallFrame, yqiPotterJoinEnds, yqiPotterDelRegion, yqiPotterPrimitive,
    yqiPotterLoad, yqiPotterSave, yqiPotterHole, yqiPotterNew, yqiPotterClose, yqiPotterSelPiece,
    yqiPotterFinerRegion, yqiPotterDelRegion1, yqiPotterDelPiece, yqiPotterClear, yqiPotterPartsSides,
    yqiPotterPartsTopCap, yqiPotterPartsBotCap, yqiPotterObjectNameOk, yqiPotterAutoUpdate,
    yqiPotterSplineStepsText, yqiPotterSplineSteps, yqiPotterToggleProfile, yqiPotterToggleSection,
    yqiPotterToggleAxis, yqiPotterToggleLocalSection, yqiPotterToggleTwist, yqiPotterBigFrame,
    yqiPotterObjectName;
Widget yqiPotterHoleCopyOuter, yqiPotterHolePrimitive, yqiPotterHoleLoad, yqiPotterHoleDelete;
Widget yqiLoadSpline;

namespace {

// Allocates a compound string that the caller must release with XmStringFree. The widgets make
// their own copy of a label, so it can be freed as soon as the widget is created.
XmString text(const char* t) { return XmStringGenerate((XtPointer)t, nullptr, XmCHARSET_TEXT, nullptr); }

// Creates the pane before its button, because the button needs the pane as XmNsubMenuId. The pane
// is returned rather than the button, so that callers can add entries to it; Motif posts it, so it
// is not managed here.
Widget cascade(Widget bar, const char* title, int x, int y, int w, int h) {
  Widget pane = XmCreatePulldownMenu(bar, (char*)title, nullptr, 0);
  XmString s = text(title);
  XtVaCreateManagedWidget(title, xmCascadeButtonWidgetClass, bar, XmNlabelString, s, XmNsubMenuId, pane, XmNx, x,
                          XmNy, y, XmNwidth, w, XmNheight, h, nullptr);
  XmStringFree(s);
  return pane;
}

// Takes no coordinates because the menu pane lays out its own children in order of creation.
void separator(Widget menu) { XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, menu, nullptr); }

// These toggles are independent of one another, unlike those in a radio box, and share
// YqcPotterParts. None is switched on here.
Widget menuToggle(Widget pane, const char* name, const char* label) {
  XmString s = text(label);
  Widget t = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, pane, XmNlabelString, s, nullptr);
  XmStringFree(s);
  XtAddCallback(t, XmNvalueChangedCallback, YqcPotterParts, nullptr);
  return t;
}

// Fixes the upper left corner only, leaving the widget its own width and height.
void attachTopLeft(Widget w, int left, int top) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, XmNtopAttachment, XmATTACH_FORM,
                XmNtopOffset, top, nullptr);
}

// Keeps a fixed distance from the bottom of the form. The top attachment is cleared, as having
// both ends attached would stretch the widget as the form grows.
void attachBottomLeft(Widget w, int left, int bottom) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, XmNbottomAttachment, XmATTACH_FORM,
                XmNbottomOffset, bottom, XmNtopAttachment, XmATTACH_NONE, nullptr);
}

// Lets w follow the bottom edge of above, so it moves down when that sibling grows or is itself
// moved.
void attachBelow(Widget w, Widget above, int left, int offset) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, XmNtopAttachment, XmATTACH_WIDGET,
                XmNtopWidget, above, XmNtopOffset, offset, nullptr);
}

}  // namespace

Widget CreateyqiPotter(Widget parent) {
  using namespace yqi;
  yqiPotter = XtVaCreateWidget("yqiPotter", xmFormWidgetClass, parent, XmNx, 149, XmNy, 62, XmNwidth, 515,
                               XmNheight, 652, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  setTitle(yqiPotter, "Potter");
  yqiPotterUndo = button(yqiPotter, "Undo", 266, 503, 60, 34, YqcPotterUndo, "yqiPotterUndo");
  // Lets the button change size when its label is replaced by a longer or shorter one.
  XtVaSetValues(yqiPotterUndo, XmNrecomputeSize, True, nullptr);
  Widget nameCaption = label(yqiPotter, "Name", 251, 23, 59, 20);
  yqiPotterSmallFrame = frame(yqiPotter, 333, 497, 182, 153);
  // Takes the small view out of keyboard traversal, so Tab does not stop on it.
  XtVaSetValues(yqiPotterSmallFrame, XmNtraversalOn, False, nullptr);
  yqiPotterJoinEnds = toggleAt(yqiPotter, "yqiPotterJoinEnds", "Join ends", 137, 611, 93, 27, YqcPotterJoinEnds);
  yqiPotterDelRegion = button(yqiPotter, "Delete Region", 145, 504, 114, 34, YqcPotterDelRegion, "yqiPotterDelRegion");

  Widget bar = XmCreateMenuBar(yqiPotter, (char*)"menuBar", nullptr, 0);
  XtVaSetValues(bar, XmNx, 0, XmNy, 0, XmNwidth, 231, XmNheight, 27, nullptr);
  // XmCreateMenuBar returns an unmanaged widget, unlike the XtVaCreateManagedWidget calls, so the
  // bar would not appear without this.
  XtManageChild(bar);
  Widget file = cascade(bar, "File", 5, 2, 65, 23);
  yqiPotterPrimitive = entry(file, "Spline Primitive...", YqcPotterLoadPrimitive, "yqiPotterPrimitive");
  separator(file);
  yqiPotterLoad = entry(file, "Load Spline...", YqcPotterLoadTemplate, "yqiPotterLoad");
  yqiPotterSave = entry(file, "Save Spline...", YqcPotterSaveTemplate, "yqiPotterSave");
  separator(file);
  // The submenu pane has the File pane as its parent, and the cascade button that opens it must
  // also be a child of File. It is filled first and then linked through XmNsubMenuId.
  Widget holes = XmCreatePulldownMenu(file, (char*)"holeMenu", nullptr, 0);
  yqiPotterHoleCopyOuter = entry(holes, "Copy Outer", YqcPotterHoleDoubleSkin, "yqiPotterHoleCopyOuter");
  yqiPotterHolePrimitive = entry(holes, "Spline Primitive...", YqcPotterHolePrimitive, "yqiPotterHolePrimitive");
  yqiPotterHoleLoad = entry(holes, "Load Spline...", YqcPotterHoleLoad, "yqiPotterHoleLoad");
  yqiPotterHoleDelete = entry(holes, "Delete All", YqcPotterHoleDelete, "yqiPotterHoleDelete");
  XmString holeLabel = text("Section Hole...");
  yqiPotterHole = XtVaCreateManagedWidget("yqiPotterHole", xmCascadeButtonWidgetClass, file, XmNlabelString,
                                          holeLabel, XmNsubMenuId, holes, nullptr);
  XmStringFree(holeLabel);
  separator(file);
  yqiPotterNew = entry(file, "New Object", YqcPotterNew, "yqiPotterNew");
  yqiPotterClose = entry(file, "Close", YqcChiselCancelPotter, "yqiPotterClose");
  Widget edit = cascade(bar, "Edit", 77, 2, 65, 23);
  yqiPotterSelPiece = entry(edit, "Select Piece", YqcPotterSelPiece, "yqiPotterSelPiece");
  yqiPotterFinerRegion = entry(edit, "Finer Region", YqcPotterFinerRegion, "yqiPotterFinerRegion");
  separator(edit);
  // Runs the same callback as the Delete Region button in the form; the separate global lets code
  // address the menu entry on its own.
  yqiPotterDelRegion1 = entry(edit, "Delete Region", YqcPotterDelRegion, "yqiPotterDelRegion1");
  // Delete Piece and Delete All share YqcPotterClear, so the callback has to tell the two entries
  // apart, for which it can compare the widget with these globals.
  yqiPotterDelPiece = entry(edit, "Delete Piece", YqcPotterClear, "yqiPotterDelPiece");
  yqiPotterClear = entry(edit, "Delete All", YqcPotterClear, "yqiPotterClear");
  Widget parts = cascade(bar, "Parts", 149, 2, 77, 23);
  yqiPotterPartsSides = menuToggle(parts, "yqiPotterPartsSides", "Sides");
  yqiPotterPartsTopCap = menuToggle(parts, "yqiPotterPartsTopCap", "Top Cap");
  yqiPotterPartsBotCap = menuToggle(parts, "yqiPotterPartsBotCap", "Bottom Cap");

  yqiPotterObjectNameOk = button(yqiPotter, "Ok", 472, 8, 37, 28, YqcPotterObjectNameOk, "yqiPotterObjectNameOk");
  // The button starts greyed out, and nothing in this function enables it again.
  XtSetSensitive(yqiPotterObjectNameOk, False);
  yqiPotterAutoUpdate =
      toggleAt(yqiPotter, "yqiPotterAutoUpdate", "Auto update", 228, 611, 106, 28, YqcPotterAutoUpdate);
  // The last argument suppresses the value-changed callback, which would otherwise run while later
  // widgets such as yqiPotterObjectName are not created yet.
  XmToggleButtonSetState(yqiPotterAutoUpdate, True, False);
  Widget stepsCaption = label(yqiPotter, "Spline steps", 136, 555, 100, 20);
  yqiPotterSplineStepsText = textField(yqiPotter, 268, 572, 58, 32, "yqiPotterSplineStepsText");
  XtAddCallback(yqiPotterSplineStepsText, XmNactivateCallback, YqcPotterSplineStepsText, nullptr);
  yqiPotterSplineSteps = scale(yqiPotter, 141, 578, 124, 21, 1, 51, 5, "yqiPotterSplineSteps");
  XtVaSetValues(yqiPotterSplineSteps, XmNshowValue, True, nullptr);
  XtAddCallback(yqiPotterSplineSteps, XmNvalueChangedCallback, YqcPotterSplineSteps, nullptr);
  // Dragging has its own callback here, so movement and release of the slider can be handled
  // differently.
  XtAddCallback(yqiPotterSplineSteps, XmNdragCallback, YqcPotterSplineStepsDrag, nullptr);
  Widget curveFrame = frame(yqiPotter, 6, 502, 125, 149);
  Widget radio = radioBox(curveFrame, 3, 3, 119, 143);
  yqiPotterToggleProfile = toggle(radio, "Profile", 113, 24, YqcPotterControlProfile, "yqiPotterToggleProfile");
  yqiPotterToggleSection = toggle(radio, "Section", 113, 24, YqcPotterControlSection, "yqiPotterToggleSection");
  yqiPotterToggleAxis = toggle(radio, "Axis", 113, 24, YqcPotterControlPath, "yqiPotterToggleAxis");
  yqiPotterToggleLocalSection =
      toggle(radio, "Local Section", 113, 24, YqcPotterControlLocalSection, "yqiPotterToggleLocalSection");
  yqiPotterToggleTwist = toggle(radio, "Twist", 113, 24, YqcPotterControlTwist, "yqiPotterToggleTwist");
  // Sets Profile as the starting choice without notification, so YqcPotterControlProfile does not
  // run at this point.
  XmToggleButtonSetState(yqiPotterToggleProfile, True, False);
  yqiPotterBigFrame = frame(yqiPotter, 0, 43, 515, 453);
  yqiPotterObjectName = textField(yqiPotter, 311, 7, 155, 31, "yqiPotterObjectName");
  XtAddCallback(yqiPotterObjectName, XmNactivateCallback, YqcPotterObjectName, nullptr);
  XtAddCallback(yqiPotterObjectName, XmNvalueChangedCallback, YqcPotterObjectNameVal, nullptr);
  Widget objectCaption = label(yqiPotter, "Object", 246, 5, 60, 21);

  // The big view takes the growth; the controls below keep their distance
  // from the bottom, the small view its height.
  XtVaSetValues(yqiPotterBigFrame, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 43, XmNbottomAttachment, XmATTACH_POSITION,
                XmNbottomPosition, 76, nullptr);
  // The bottom of the big frame lies at 76 percent of the form height, about 495 of 652, so Undo
  // starts close to its initial y of 503.
  attachBelow(yqiPotterUndo, yqiPotterBigFrame, 266, 7);
  attachBelow(yqiPotterDelRegion, yqiPotterBigFrame, 145, 8);
  attachBelow(curveFrame, yqiPotterBigFrame, 6, 6);
  // Adding a bottom attachment to the top one makes this frame stretch with the space under the
  // big view.
  XtVaSetValues(curveFrame, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 1, nullptr);
  // The offset counts from the bottom: 652 - 77 = 575, which is the initial y of 555 plus the
  // height of 20.
  attachBottomLeft(stepsCaption, 136, 77);
  attachBottomLeft(yqiPotterSplineSteps, 141, 53);
  attachBottomLeft(yqiPotterSplineStepsText, 268, 48);
  attachBelow(yqiPotterJoinEnds, yqiPotterSplineSteps, 137, 12);
  attachBelow(yqiPotterAutoUpdate, yqiPotterSplineStepsText, 228, 7);
  // With its top tied to the steps field and its bottom at 98 percent, about 639 of 652, the
  // toggle gets its height from the form and not from its label.
  XtVaSetValues(yqiPotterAutoUpdate, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, 98, nullptr);
  // The opposite attachment ties the top edge to the bottom of the form, and the negative offset
  // moves it up: 652 - 155 = 497. With the bottom 2 pixels from the edge, the height stays 155 - 2
  // = 153 at any form size.
  XtVaSetValues(yqiPotterSmallFrame, XmNtopAttachment, XmATTACH_OPPOSITE_FORM, XmNtopOffset, -155,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 2, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, 333, XmNrightAttachment, XmATTACH_FORM, nullptr);
  // The field stretches between fixed margins, ending at 515 - 49 = 466. The Ok button is held by
  // its right edge alone, starting at 515 - 6 - 37 = 472, so the two do not meet as the form
  // widens.
  XtVaSetValues(yqiPotterObjectName, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 311, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 49, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 7, nullptr);
  XtVaSetValues(yqiPotterObjectNameOk, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 8, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 6, nullptr);
  attachTopLeft(nameCaption, 251, 23);
  attachTopLeft(objectCaption, 246, 5);
  return yqiPotter;
}

// Reuses the standard selection box buttons under other labels: Cancel becomes Info and Help
// becomes Close. The callbacks below follow the roles and not the labels. XmNautoUnmanage must
// stay off, or Motif would take a dialog down on Info, which it still treats as Cancel. The list
// gets no items here.
Widget CreateyqiLoadSpline(Widget parent) {
  XmString title = text("Spline Primitives"), list = text("Splines"), info = text("Info"), close = text("Close");
  yqiLoadSpline = XtVaCreateWidget("yqiLoadSpline", xmSelectionBoxWidgetClass, parent, XmNx, 97, XmNy, 183,
                                   XmNwidth, 248, XmNheight, 302, XmNdialogTitle, title, XmNlistLabelString,
                                   list, XmNcancelLabelString, info, XmNhelpLabelString, close, XmNautoUnmanage,
                                   False, nullptr);
  XmStringFree(title);
  XmStringFree(list);
  XmStringFree(info);
  XmStringFree(close);
  XtAddCallback(yqiLoadSpline, XmNokCallback, YqcLoadSplineOk, nullptr);
  // This is the button labelled Info. Motif also ties the Escape key to the Cancel role, so that
  // key can lead here too.
  XtAddCallback(yqiLoadSpline, XmNcancelCallback, YqcLoadSplineInfo, nullptr);
  XtAddCallback(yqiLoadSpline, XmNhelpCallback, YqcLoadSplineCancel, nullptr);
  return yqiLoadSpline;
}
