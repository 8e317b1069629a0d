// The layout of the Primitives dialog.
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/Separator.h>

#include "YqcPrimitives.h"
#include "YqiLayout.h"

// Builds a form that lists primitives and offers a name, a complexity scale and buttons to create
// one or show information on it. CreateyqiPrimitives creates each child at fixed coordinates and
// then attaches its edges, so that the list takes up any growth while the buttons stay at the
// bottom. The list starts empty and is filled through its global after the call.
Widget yqiPrimitives, yqiPrimitivesComplexity, yqiPrimitivesList, yqiPrimitivesObjectName;

namespace {

// Attaches each edge whose offset is zero or more, and leaves an edge as it was for a negative
// one. Zero therefore means flush with the form, and -1 means untouched.
void attach(Widget w, int top, int bottom, int left, int right) {
  if (top >= 0) XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, top, nullptr);
  if (bottom >= 0) XtVaSetValues(w, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, bottom, nullptr);
  if (left >= 0) XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, nullptr);
  if (right >= 0) XtVaSetValues(w, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, right, nullptr);
}

Widget separator(Widget parent, int x, int y, int w, int h) {
  return XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w,
                                 XmNheight, h, nullptr);
}

}  // namespace

Widget CreateyqiPrimitives(Widget parent) {
  using namespace yqi;
  yqiPrimitives = XtVaCreateWidget("yqiPrimitives", xmFormWidgetClass, parent, XmNx, 123, XmNy, 191, XmNwidth, 271,
                                   XmNheight, 413, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  setTitle(yqiPrimitives, "Primitives");
  Widget caption = label(yqiPrimitives, "Complexity", 10, 80, 78, 20);
  attach(caption, 80, -1, 10, -1);
  yqiPrimitivesComplexity = scale(yqiPrimitives, 100, 60, 163, 40, 0, 10, 0, "yqiPrimitivesComplexity");
  // Moves the decimal point in the display only: a scale value of 5 shows as 0.5, while the
  // callback still receives the integer 5.
  XtVaSetValues(yqiPrimitivesComplexity, XmNdecimalPoints, 1, nullptr);
  attach(yqiPrimitivesComplexity, 60, -1, 100, 8);
  XtAddCallback(yqiPrimitivesComplexity, XmNvalueChangedCallback, YqcPrimitivesComplexity, nullptr);
  Widget lower = separator(yqiPrimitives, 5, 350, 261, 20);
  Widget close = button(yqiPrimitives, "Close", 170, 370, 72, 34, YqcPrimitivesCancel, "close");
  Widget info = button(yqiPrimitives, "Info", 100, 370, 59, 34, YqcPrimitivesInfo, "info");
  Widget create = button(yqiPrimitives, "Create", 20, 370, 65, 34, YqcPrimitivesAccept, "create");
  // The bottom margin of 9 matches the starting layout, 413 - 9 = 404 = 370 + 34, and holds the
  // button row down as the form grows.
  attach(close, -1, 9, 170, -1);
  attach(info, -1, 9, 100, -1);
  attach(create, -1, 9, 20, -1);
  yqiPrimitivesList = scrolledList(yqiPrimitives, "yqiPrimitivesList", 10, 110, 250, 240, 250, 240);
  // The list sits inside a scrolled window, and it is that window which is the form's child.
  // Attachments set on the list itself would not reach the form.
  Widget window = XtParent(yqiPrimitivesList);
  attach(window, 110, 63, 10, 11);
  // The rule follows the bottom of the list window, at 413 - 63 = 350 to begin with. The attach
  // call after it passes -1 for the top so that this link is kept.
  XtVaSetValues(lower, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, window, XmNtopOffset, 0, nullptr);
  attach(lower, -1, -1, 5, 5);
  XtAddCallback(yqiPrimitivesList, XmNbrowseSelectionCallback, YqcPrimitivesSelect, nullptr);
  // A double click first selects the item, so YqcPrimitivesSelect has run by the time this
  // callback is called.
  XtAddCallback(yqiPrimitivesList, XmNdefaultActionCallback, YqcPrimitivesDoubleClick, nullptr);
  Widget upper = separator(yqiPrimitives, 5, 49, 261, 20);
  attach(upper, 49, -1, 5, 5);
  yqiPrimitivesObjectName = textField(yqiPrimitives, 70, 10, 177, 32, "yqiPrimitivesObjectName");
  attach(yqiPrimitivesObjectName, 10, -1, 70, 24);
  XtAddCallback(yqiPrimitivesObjectName, XmNactivateCallback, YqcPrimitivesObjectName, nullptr);
  attach(label(yqiPrimitives, "Name", 10, 30, 70, 20), 30, -1, 10, -1);
  attach(label(yqiPrimitives, "Object", 10, 10, 60, 20), 10, -1, 10, -1);
  return yqiPrimitives;
}
