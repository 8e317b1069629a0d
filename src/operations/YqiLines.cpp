// The layout of the Lines dialog.
#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>

#include "YqcLines.h"
#include "YqiLayout.h"

// Builds a fixed-size Motif form for editing a line object: its name, spline steps, width, pattern
// and a few actions. Each row is placed by coordinates, and the form refuses to resize, so no
// attachments are set. Steps and width each pair a scale with a text field, and the two halves
// have separate callbacks that work through the globals declared here. Those globals are valid
// only after CreateyqiLine has run.
Widget yqiLine, yqiLineName, yqiLineNameOk, yqiLineSteps, yqiLineStepsText, yqiLineWidth, yqiLineWidthText,
    yqiLinePattern, yqiLinePatternSolid, yqiLinePatternDashed, yqiLinePatternDotted, yqiLinePatternDashDotted,
    yqiLineJoinEnds, yqiLineMarkers, yqiLineFiner, yqiLineDeleteRegion, yqiLineNew;

namespace {

// Starts at x 5 and is 278 wide, which leaves 288 - 5 - 278 = 5 pixels on the right, so the rule
// is centred in the form.
void separator(Widget parent, int y) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, 5, XmNy, y, XmNwidth, 278,
                          XmNheight, 10, nullptr);
}

}  // namespace

Widget CreateyqiLine(Widget parent) {
  using namespace yqi;
  yqiLine = XtVaCreateWidget("yqiLine", xmFormWidgetClass, parent, XmNwidth, 288, XmNheight, 317, XmNresizePolicy,
                             XmRESIZE_NONE, nullptr);
  setTitle(yqiLine, "Lines");
  label(yqiLine, "Object", 5, 8, 50, 18, XmALIGNMENT_END);
  label(yqiLine, "Name", 5, 24, 50, 18, XmALIGNMENT_END);
  yqiLineName = textField(yqiLine, 60, 8, 160, 34, "yqiLineName");
  XtAddCallback(yqiLineName, XmNactivateCallback, YqcLineName, nullptr);
  // Motif runs this callback on every change of the text, including one made by code that sets the
  // field, while the activate callback above waits for Return.
  XtAddCallback(yqiLineName, XmNvalueChangedCallback, YqcLineNameVal, nullptr);
  yqiLineNameOk = button(yqiLine, "Ok", 225, 8, 55, 34, YqcLineNameOk, "yqiLineNameOk");
  separator(yqiLine, 46);

  label(yqiLine, "Spline", 5, 62, 50, 18, XmALIGNMENT_END);
  label(yqiLine, "Steps", 5, 78, 50, 18, XmALIGNMENT_END);
  yqiLineSteps = scale(yqiLine, 60, 56, 160, 44, 1, 51, 1, "yqiLineSteps");
  XtAddCallback(yqiLineSteps, XmNvalueChangedCallback, YqcLineSteps, nullptr);
  // The drag callback fires while the slider moves and the value-changed one when it is released,
  // so YqcLineSteps runs many times in one drag.
  XtAddCallback(yqiLineSteps, XmNdragCallback, YqcLineSteps, nullptr);
  yqiLineStepsText = textField(yqiLine, 225, 62, 55, 32, "yqiLineStepsText");
  XtAddCallback(yqiLineStepsText, XmNactivateCallback, YqcLineStepsText, nullptr);

  label(yqiLine, "Width", 5, 112, 50, 18, XmALIGNMENT_END);
  yqiLineWidth = scale(yqiLine, 60, 100, 160, 44, 1, 10, 1, "yqiLineWidth");
  XtAddCallback(yqiLineWidth, XmNvalueChangedCallback, YqcLineWidth, nullptr);
  XtAddCallback(yqiLineWidth, XmNdragCallback, YqcLineWidth, nullptr);
  yqiLineWidthText = textField(yqiLine, 225, 106, 55, 32, "yqiLineWidthText");
  XtAddCallback(yqiLineWidthText, XmNactivateCallback, YqcLineWidthText, nullptr);

  label(yqiLine, "Pattern", 5, 156, 50, 18, XmALIGNMENT_END);
  // The pane is created unmanaged and stays so, because Motif posts it through the option menu. It
  // needs its entries before optionMenu is called, which takes both the pane and the Solid entry.
  Widget pulldown = XmCreatePulldownMenu(yqiLine, (char*)"patternMenu", nullptr, 0);
  // The four entries share YqcLinePattern, and the widget handed to the callback can be compared
  // with these globals to tell them apart.
  yqiLinePatternSolid = entry(pulldown, "Solid", YqcLinePattern, "yqiLinePatternSolid");
  yqiLinePatternDashed = entry(pulldown, "Dashed", YqcLinePattern, "yqiLinePatternDashed");
  yqiLinePatternDotted = entry(pulldown, "Dotted", YqcLinePattern, "yqiLinePatternDotted");
  yqiLinePatternDashDotted = entry(pulldown, "Dash-Dotted", YqcLinePattern, "yqiLinePatternDashDotted");
  yqiLinePattern = optionMenu(yqiLine, "yqiLinePattern", "", 55, 148, 160, 38, pulldown, yqiLinePatternSolid);

  yqiLineJoinEnds = toggleAt(yqiLine, "yqiLineJoinEnds", "Join Ends", 20, 192, 110, 24, YqcLineJoinEnds);
  yqiLineMarkers = toggleAt(yqiLine, "yqiLineMarkers", "Markers", 150, 192, 110, 24, YqcLineMarkers);
  yqiLineFiner = button(yqiLine, "Finer", 20, 222, 110, 32, YqcLineFiner, "yqiLineFiner");
  yqiLineDeleteRegion = button(yqiLine, "Delete", 150, 222, 110, 32, YqcLineDeleteRegion, "yqiLineDeleteRegion");
  separator(yqiLine, 260);
  yqiLineNew = button(yqiLine, "New", 20, 276, 110, 34, YqcLineNew, "yqiLineNew");
  button(yqiLine, "Close", 150, 276, 110, 34, YqcLineCancel, "close");
  return yqiLine;
}
