// The layout of the WWW Anchor window.
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Separator.h>

#include <initializer_list>

#include "YqcAnchor.h"
#include "YqiLayout.h"

// Filled by CreateyqiAnchor and null until it has run.
Widget yqiAnchorForm, yqiAnchorDescription, yqiAnchorPreview, yqiAnchorURLField, yqiAnchorApply,
    yqiAnchorClose, yqiAnchorRemove, yqiAnchorLocalFrame, yqiAnchorFileSelectionBox;

namespace {

// Hangs w under another child of the same form. Only the top is attached, so w moves with the
// widget above it.
void below(Widget w, Widget above, int offset) {
  XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, offset,
                nullptr);
}

// A negative right leaves that side free, so the widget keeps its width when the form gets wider;
// otherwise it stretches.
void sides(Widget w, int left, int right) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, nullptr);
  if (right >= 0) XtVaSetValues(w, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, right, nullptr);
}

}  // namespace

// Creates every widget at its place first and attaches them afterwards, since an attachment can
// only name a widget that exists. The form itself is returned unmanaged, and its XmNautoUnmanage
// is off so that pressing a button does not close the window.
Widget CreateyqiAnchor(Widget parent) {
  using namespace yqi;
  yqiAnchorForm = XtVaCreateWidget("yqiAnchor", xmFormWidgetClass, parent, XmNx, 236, XmNy, 96,
                                   XmNwidth, 425, XmNheight, 605, XmNresizePolicy, XmRESIZE_GROW,
                                   XmNautoUnmanage, False, nullptr);
  Widget form = yqiAnchorForm;
  Widget descriptionLabel = label(form, "Description", 13, 507, 92, 31);
  Widget separator = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 8,
                                             XmNy, 544, XmNwidth, 406, XmNheight, 11, nullptr);
  yqiAnchorDescription = entryField(form, "yqiAnchorDescription", "Created in Tarvo", 111, 502, 290, 40,
                                    YqcAnchorOk, YqcAnchorChanged);
  Widget urlLabel = label(form, "Universal Resource Locator (URL) path", 40, 434, 330, 21);
  yqiAnchorPreview = button(form, "Preview", 115, 560, 94, 35, YqcAnchorPreview, "yqiAnchorPreview");
  // Enter in this field or in the description runs YqcAnchorOk, the same as the Apply button.
  yqiAnchorURLField =
      entryField(form, "yqiAnchorURLField", "http://", 22, 456, 380, 40, YqcAnchorOk, YqcAnchorChanged);
  yqiAnchorApply = button(form, "Apply", 11, 560, 94, 35, YqcAnchorOk, "yqiAnchorApply");
  yqiAnchorClose = button(form, "Close", 319, 560, 94, 35, YqcCancelAnchor, "yqiAnchorClose");
  yqiAnchorRemove = button(form, "Remove", 217, 560, 94, 35, YqcRemoveAnchor, "yqiAnchorRemove");
  yqiAnchorLocalFrame = frame(form, 17, 10, 385, 419);
  yqiAnchorFileSelectionBox =
      fileSelectionBox(yqiAnchorLocalFrame, "yqiAnchorFileSelectionBox",
                       "Local Universal Resource Locator (URL) file", 3, 3, 379, 413, YqcAnchorLocalOk);
  YqcCreateAnchorFileSelector(yqiAnchorFileSelectionBox, nullptr, nullptr);

  // The frame is tied to both top and bottom and so takes up any extra height. At the initial
  // height of 605 it ends at 605 - 176 = 429. The 176 is the room for the rows below: 115 down to
  // the separator, 11 for it and 50 under it. Change a row's height or offset and this number has
  // to follow.
  XtVaSetValues(yqiAnchorLocalFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 176, nullptr);
  sides(yqiAnchorLocalFrame, 17, 23);
  below(urlLabel, yqiAnchorLocalFrame, 5);
  sides(urlLabel, 40, -1);
  below(yqiAnchorURLField, urlLabel, 1);
  sides(yqiAnchorURLField, 22, 23);
  below(yqiAnchorDescription, yqiAnchorURLField, 6);
  sides(yqiAnchorDescription, 111, 24);
  below(descriptionLabel, yqiAnchorURLField, 11);
  sides(descriptionLabel, 13, -1);
  below(separator, yqiAnchorDescription, 2);
  sides(separator, 8, 11);
  XtVaSetValues(separator, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 50, nullptr);
  // Left offsets in the order of the buttons array, equal to the x values given at creation. The
  // right sides stay free, so the buttons keep their widths.
  int offsets[4] = {11, 115, 217, 319};
  Widget buttons[4] = {yqiAnchorApply, yqiAnchorPreview, yqiAnchorRemove, yqiAnchorClose};
  for (int i = 0; i < 4; i++) {
    below(buttons[i], separator, 5);
    sides(buttons[i], offsets[i], -1);
    XtVaSetValues(buttons[i], XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, nullptr);
  }
  return form;
}
