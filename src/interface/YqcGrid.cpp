// The Grid Options dialog, its layout, and the snapping commands of the
// Options menu and the icon bar.
#include "YqcGrid.h"

#include <Xm/BulletinB.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcCommands.h"
#include "YqcDialogHelpers.h"
#include "YqiLayout.h"
#include "YqiTitleBar.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YqxGrid.h"

// Null until CreateyqiGrid fills them. YqcGridCancel does not reset them, so a non-null value does
// not prove that the widget still exists; test shell first, as YqcGridSnapInit does.
Widget yqcGridSnap, yqcGridNumDivisions, yqcGridAxisSize, yqcGridNumSnapSubdivisions,
    yqcGridNumSubdivisions, yqcGridNumDivisionsText, yqcGridAxisSizeText,
    yqcGridNumSnapSubdivisionsText, yqcGridNumSubdivisionsText;

namespace {

// One key for the help checks, the topic and the registration; they must agree for YqcGridCancel
// to unregister the right context.
const char* const kContext = "GridOptions";
// Non-null while the dialog exists. createShell sets it and YqcGridCancel clears it.
Widget shell = nullptr;

Widget slider(Widget board, int x, int y, int minimum, int maximum, int page, XtCallbackProc cb,
              const char* name) {
  Widget s = yqi::scale(board, x, y, 120, 20, minimum, maximum, minimum, name);
  // XmNscaleMultiple is the jump for a click beside the slider. The divisions slider passes 2, so
  // from an even value such a click lands on an even value.
  XtVaSetValues(s, XmNscaleMultiple, page, nullptr);
  // The drag callback runs during the movement, so the grid follows the slider before the button
  // is released.
  XtAddCallback(s, XmNdragCallback, cb, nullptr);
  return s;
}

Widget field(Widget board, int x, int y, XtCallbackProc cb, const char* name) {
  Widget f = yqi::textField(board, x, y, 40, 30, name);
  // Activation comes with Return, so a half-typed number is not applied.
  XtAddCallback(f, XmNactivateCallback, cb, nullptr);
  return f;
}

// The field's number within the slider's range, or -1 (and the field shows
// the slider again) when the text is not a number.
int typedValue(Widget scale, Widget text) {
  float typed = 0;
  // The parsed number only tells whether the text is numeric. The result comes from
  // YqcSliderGetValue, which knows the slider's limits.
  if (!YqcGetTextNumber(text, typed)) {
    YqcSliderGetValue(scale, text, 1);
    return -1;
  }
  // The last argument picks the direction: 0 takes the number from the field, while 1 writes the
  // slider's number into the field.
  return YqcSliderGetValue(scale, text, 0);
}

// Keeps the number of divisions even by rounding odd values up: 7 becomes 8, and 201 becomes 202,
// which is still the slider's maximum. The slider is set before it is read back, so slider, field
// and grid end with the same number.
void applyDivisions(Widget scale, Widget text, int value) {
  if (value % 2) value++;
  XmScaleSetValue(scale, value);
  YqxGrid::setNumDivs(YqcSliderGetValue(scale, text, 1));
}

}  // namespace

// Lays out the board at fixed positions and returns it unmanaged. Labels, sliders and fields of
// one row are matched only by their y values, not by their order here: "# Divisions" has its label
// and slider at 20 and its field at 14. To move a row, change all of its parts.
Widget CreateyqiGrid(Widget parent) {
  using namespace yqi;
  Widget board = XtVaCreateWidget("yqiGrid", xmBulletinBoardWidgetClass, parent, XmNx, 157, XmNy,
                                  195, XmNwidth, 355, XmNheight, 271, XmNresizePolicy,
                                  XmRESIZE_GROW, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  setTitle(board, "Grid Options");
  label(board, "Division", 41, 74, 100, 20, XmALIGNMENT_END);
  label(board, "(in subdivisions)", 10, 118, 132, 20, XmALIGNMENT_END);
  label(board, "subdivisions", 10, 159, 132, 20, XmALIGNMENT_END);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, board, XmNx, 10, XmNy, 207,
                          XmNwidth, 334, XmNheight, 20, nullptr);
  label(board, "# Snap divisions /", 10, 141, 132, 20, XmALIGNMENT_END);
  label(board, "Axis size", 10, 102, 124, 20, XmALIGNMENT_END);
  label(board, "# Subdivisions /", 19, 50, 120, 30, XmALIGNMENT_END);
  yqcGridSnap = toggleAt(board, "yqcGridSnap", "Snap to Grid", 118, 187, 110, 20, YqcGridSnap);
  // Both limits are even, which applyDivisions relies on: rounding an odd value up can never pass
  // 202. The other three sliders run from 1 to 50.
  yqcGridNumDivisions = slider(board, 150, 20, 2, 202, 2, YqcGridNumDivisions, "yqcGridNumDivisions");
  yqcGridAxisSize = slider(board, 150, 104, 1, 50, 1, YqcGridAxisSize, "yqcGridAxisSize");
  yqcGridNumSnapSubdivisions =
      slider(board, 150, 147, 1, 50, 1, YqcGridNumSnapSubdivisions, "yqcGridNumSnapSubdivisions");
  yqcGridNumSubdivisions =
      slider(board, 150, 61, 1, 50, 1, YqcGridNumSubdivisions, "yqcGridNumSubdivisions");
  yqcGridNumDivisionsText = field(board, 282, 14, YqcGridNumDivisionsText, "yqcGridNumDivisionsText");
  yqcGridAxisSizeText = field(board, 282, 99, YqcGridAxisSizeText, "yqcGridAxisSizeText");
  yqcGridNumSnapSubdivisionsText =
      field(board, 282, 142, YqcGridNumSnapSubdivisionsText, "yqcGridNumSnapSubdivisionsText");
  yqcGridNumSubdivisionsText =
      field(board, 282, 57, YqcGridNumSubdivisionsText, "yqcGridNumSubdivisionsText");
  label(board, "# Divisions", 59, 20, 80, 20, XmALIGNMENT_END);
  button(board, "Close", 134, 227, 80, 33, YqcGridCancel);
  return board;
}

Widget YqcGridGetDialog() { return shell; }

void YqcGridInit() {
  if (YqcHelpModeShown(kContext)) return;
  // The rows are filled only when createShell returns 1; with other results the widgets are left
  // as they are.
  if (YqmXt::createShell(shell, "GridSettings", CreateyqiGrid, YqcGridCancel, 1) != 1) return;
  // The table copies the widget pointers, so it must be built after createShell has run
  // CreateyqiGrid. Built earlier it would hold null or destroyed widgets.
  struct { Widget scale, text; int value; } rows[] = {
      {yqcGridNumDivisions, yqcGridNumDivisionsText, YqxGrid::_sNumDivs},
      {yqcGridNumSubdivisions, yqcGridNumSubdivisionsText, YqxGrid::_sNumSubDivs},
      {yqcGridAxisSize, yqcGridAxisSizeText, YqxGrid::_sAxisNumSubDivs},
      {yqcGridNumSnapSubdivisions, yqcGridNumSnapSubdivisionsText, YqxGrid::_sSnapNum}};
  for (auto& row : rows) {
    // The slider is set first and the field is then filled from it, so both show the value the
    // slider accepted.
    YqcSliderSetValue(row.scale, row.value);
    YqcSliderGetValue(row.scale, row.text, 1);
  }
  // The last False suppresses the toggle's callback, which would otherwise run YqcGridSnap and set
  // the grid again.
  XmToggleButtonSetState(yqcGridSnap, YqxGrid::_sSnapToGrid ? True : False, False);
  if (yqiTitleSnapToGrid)
    XmToggleButtonSetState(yqiTitleSnapToGrid, YqxGrid::_sSnapToGrid ? True : False, False);
}

// With a widget the toggle's new state decides. Without one the client data does: 0 switches
// snapping off, 1 switches it on, and another value, such as the icon's 2, flips the present
// state.
void YqcGridSnap(Widget w, XtPointer clientData, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  long data = (long)clientData;
  int on = w ? XmToggleButtonGetState(w) : (data == 0 || data == 1) ? (int)data
                                                                    : !YqxGrid::_sSnapToGrid;
  YqxGrid::setSnapToGrid(on);
  // Before the application is up the grid does not call back.
  if (!YqmMain::_isInit) YqcGridSnapInit();
}

// Brings both toggles in line with the grid without firing their callbacks. Either may be missing:
// the dialog's while it is closed, the title bar's while that is not built.
void YqcGridSnapInit() {
  if (YqcHelpModeShown(kContext)) return;
  Boolean on = YqxGrid::_sSnapToGrid ? True : False;
  if (shell && yqcGridSnap) XmToggleButtonSetState(yqcGridSnap, on, False);
  if (yqiTitleSnapToGrid) XmToggleButtonSetState(yqiTitleSnapToGrid, on, False);
}

void YqcGridCancel(Widget, XtPointer clientData, XtPointer) {
  // A second call finds no shell and returns, so the help context is handled once per dialog.
  if (!shell) return;
  YqmXt::destroyShell(shell, clientData, 1);
  // Cleared at once so that YqcGridGetDialog does not hand out a destroyed widget.
  shell = nullptr;
  if (YqmHelp* help = YQM_MAIN.help) {
    // In help mode closing also brings up the dialog's topic; otherwise its context is taken off
    // the help's register.
    if (help->isHelpMode())
      help->onTopic(kContext);
    else
      help->unregisterContext(kContext);
  }
}

// Reads the raw slider value rather than using GRID_ROW, because divisions must pass through the
// rounding in applyDivisions.
void YqcGridNumDivisions(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  int value = 0;
  XmScaleGetValue(yqcGridNumDivisions, &value);
  applyDivisions(yqcGridNumDivisions, yqcGridNumDivisionsText, value);
}

void YqcGridNumDivisionsText(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeShown(kContext)) return;
  int value = typedValue(yqcGridNumDivisions, yqcGridNumDivisionsText);
  // -1 marks text that is no number. It cannot clash with a real value, as the sliders start at 1
  // or 2.
  if (value >= 0) applyDivisions(yqcGridNumDivisions, yqcGridNumDivisionsText, value);
}

// Makes the slider callback and the field callback of one row. GRID_ROW(AxisSize, ...) defines
// YqcGridAxisSize and YqcGridAxisSizeText, names that YqcGrid.h declares and CreateyqiGrid wires.
// Lines are joined before comments are removed, so a // comment inside the macro would swallow the
// rest of it.
#define GRID_ROW(Name, scale, text, setter)                         \
  void YqcGrid##Name(Widget, XtPointer, XtPointer) {                \
    if (YqcHelpModeShown(kContext)) return;                         \
    setter(YqcSliderGetValue(scale, text, 1));                      \
  }                                                                 \
  void YqcGrid##Name##Text(Widget, XtPointer, XtPointer) {          \
    if (YqcHelpModeShown(kContext)) return;                         \
    int value = typedValue(scale, text);                            \
    if (value >= 0) setter(value);                                  \
  }

// These counts may be odd, so the slider's value goes to the grid unrounded.
GRID_ROW(NumSubdivisions, yqcGridNumSubdivisions, yqcGridNumSubdivisionsText, YqxGrid::setNumSubDivs)
GRID_ROW(AxisSize, yqcGridAxisSize, yqcGridAxisSizeText, YqxGrid::setAxisNumSubDivs)
GRID_ROW(NumSnapSubdivisions, yqcGridNumSnapSubdivisions, yqcGridNumSnapSubdivisionsText,
         YqxGrid::setSnapNum)

void YqcGridControl(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcGridInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcSnapToGrid(Widget w, XtPointer clientData, XtPointer callData) { YqcGridSnap(w, clientData, callData); }

void YqcSnapToGridIcon(Widget, XtPointer, XtPointer callData) {
  // The icon's own widget is withheld, since YqcGridSnap would read it as a toggle button. The 2
  // is neither off nor on and so asks for a flip.
  YqcGridSnap(nullptr, (XtPointer)2, callData);
}
