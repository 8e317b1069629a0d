// The layout of the WWW Inline window.
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Separator.h>

#include <initializer_list>
#include <Xm/ToggleB.h>

#include "YqcInline.h"
#include "YqiLayout.h"

// Builds a Motif form for choosing a URL, typed in or picked from a local file box, along with an
// object name and two display toggles. CreateyqiInline first creates the children at fixed
// coordinates with their callbacks, then attaches them to the form and to one another so that they
// follow a resize. The widgets declared here are globals filled during that call, so code that
// reads them has to run after it. The form is returned unmanaged, and showing it is left to the
// caller.
Widget yqiInlineForm, yqiInlineURLField, yqiInlinePreview, yqiInlineApply, yqiInlineNameOk,
    yqiInlineObjectName, yqiInlineShowObject, yqiInlineShowBox, yqiInlineLocalFrame,
    yqiInlineFileSelectionBox;

namespace {

// Pins the left edge alone, so the widget keeps its width when the form grows.
void left(Widget w, int offset) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, offset, nullptr);
}

// Hangs the top of w from the bottom edge of above, which must already exist in the same form.
void below(Widget w, Widget above, int offset) {
  XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, offset,
                nullptr);
}

}  // namespace

Widget CreateyqiInline(Widget parent) {
  using namespace yqi;
  // With XmNautoUnmanage off, Motif does not take the form down when one of its buttons is pressed
  // inside a dialog shell.
  yqiInlineForm = XtVaCreateWidget("yqiInline", xmFormWidgetClass, parent, XmNx, 44, XmNy, 65,
                                   XmNwidth, 407, XmNheight, 675, XmNresizePolicy, XmRESIZE_GROW,
                                   XmNautoUnmanage, False, nullptr);
  Widget form = yqiInlineForm;
  Widget urlLabel = label(form, "Universal Resource Locator (URL) path", 60, 545, 300, 20);
  yqiInlineURLField =
      entryField(form, "yqiInlineURLField", "http://", 30, 567, 351, 39, YqcInlineOk, YqcInlineChanged);
  yqiInlinePreview = button(form, "Preview", 150, 630, 100, 34, YqcInlinePreview, "yqiInlinePreview");
  yqiInlineApply = button(form, "Apply", 10, 630, 110, 34, YqcInlineOk, "yqiInlineApply");
  yqiInlineNameOk = button(form, "Ok", 290, 17, 41, 30, YqcInlineNameOk, "yqiInlineNameOk");
  yqiInlineObjectName = entryField(form, "yqiInlineObjectName", nullptr, 60, 14, 221, 38, YqcInlineNameOk,
                                   YqcInlineNameChanged);
  Widget nameLabel = label(form, "Object\nName", 10, 20, 50, 30, XmALIGNMENT_BEGINNING);
  yqiInlineShowObject =
      toggleAt(form, "yqiInlineShowObject", "Show Object", 220, 516, 103, 24, YqcInlineShowObject);
  yqiInlineShowBox = toggleAt(form, "yqiInlineShowBox", "Show Bounding Box", 60, 516, 150, 24,
                              YqcInlineShowBbox);
  Widget close = button(form, "Close", 270, 630, 110, 34, YqcCancelInline, "close");
  Widget separator = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 10,
                                             XmNy, 609, XmNwidth, 405, XmNheight, 20, nullptr);
  yqiInlineLocalFrame = frame(form, 10, 62, 389, 440);
  yqiInlineFileSelectionBox =
      fileSelectionBox(yqiInlineLocalFrame, "yqiInlineFileSelectionBox",
                       "Local Universal Resource Locator (URL) file", 3, 3, 383, 434, YqcInlineLocalOk);
  // Called directly with null client and call data, and only after the box exists, since the box
  // is its argument.
  YqcCreateInlineFileSelector(yqiInlineFileSelectionBox, nullptr, nullptr);

  XtVaSetValues(yqiInlineObjectName, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 14, nullptr);
  left(yqiInlineObjectName, 60);
  XtVaSetValues(yqiInlineNameOk, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 17, nullptr);
  left(yqiInlineNameOk, 290);
  left(nameLabel, 10);
  below(yqiInlineLocalFrame, yqiInlineObjectName, 10);
  // Attached on all four sides, the frame takes up the form's growth. At the initial 407 by 675 it
  // ends at 407 - 8 = 399 across and 675 - 173 = 502 down.
  XtVaSetValues(yqiInlineLocalFrame, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 8, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 173, nullptr);
  below(yqiInlineShowBox, yqiInlineLocalFrame, 14);
  left(yqiInlineShowBox, 60);
  below(yqiInlineShowObject, yqiInlineLocalFrame, 14);
  left(yqiInlineShowObject, 220);
  // The opposite attachment measures from the top edge of the toggle, not its bottom: 516 + 29 =
  // 545, the y the label was created with.
  XtVaSetValues(urlLabel, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                yqiInlineShowBox, XmNtopOffset, 29, nullptr);
  left(urlLabel, 60);
  below(yqiInlineURLField, urlLabel, 2);
  XtVaSetValues(yqiInlineURLField, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 30,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 26, nullptr);
  below(separator, yqiInlineURLField, 3);
  for (Widget w : {yqiInlineApply, yqiInlinePreview, close}) below(w, separator, 1);
  left(yqiInlineApply, 10);
  left(yqiInlinePreview, 150);
  left(close, 270);
  return form;
}
