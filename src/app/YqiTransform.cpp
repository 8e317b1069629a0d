// The layouts of the Transform and Complexity dialogs.
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <initializer_list>

#include "YqcStatistics.h"
#include "YqcTransform.h"
#include "YqiLayout.h"

Widget yqiTransformUniform, yqiTransformTranslate, yqiTransformScale, yqiTransformSize,
    yqiTransformRotate, yqiTransformFrameX, yqiTransformFrameY, yqiTransformFrameZ,
    yqiTransformTextX, yqiTransformTextY, yqiTransformTextZ, yqiTransformMultiple,
    yqiTransformMultSeparate, yqiTransformMultTogether, yqiTransformMultSnapObject,
    yqiTransformMultSnapRotate, yqiTransformMultSnapGrid, yqiTransformCopy, yqiTransformPaste,
    yqiTransformReset;
Widget yqiStatisticsText, yqiStatisticsFrame, yqiStatisticsChangeText, yqiStatisticsOk,
    yqiStatisticsEdit;

// Builds the dialog and returns it unmanaged for the caller to show. Its parts sit at given
// positions on a form; only the frame around the type toggles gets explicit attachments, at the
// end.
Widget CreateyqiTransform(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiTransform", xmFormWidgetClass, parent, XmNx, 112, XmNy, 190,
                                 XmNwidth, 378, XmNheight, 197, XmNresizePolicy, XmRESIZE_GROW,
                                 nullptr);
  setTitle(form, "Transform");
  Widget bar = XmCreateMenuBar(form, (char*)"menuBar", nullptr, 0);
  XtVaSetValues(bar, XmNx, 0, XmNy, 0, XmNwidth, 75, XmNheight, 27, nullptr);
  // The XmCreate functions return unmanaged widgets, so the bar would stay invisible without this.
  XtManageChild(bar);
  // The menu pane is deliberately not managed: the Edit cascade button, tied to it through
  // XmNsubMenuId, posts it when needed.
  Widget pulldown = XmCreatePulldownMenu(bar, (char*)"editMenu", nullptr, 0);
  yqiTransformCopy = entry(pulldown, "Copy", YqcTransformCopy, "copy");
  yqiTransformPaste = entry(pulldown, "Paste", YqcTransformPaste, "paste");
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, pulldown, nullptr);
  yqiTransformReset = entry(pulldown, "Reset", YqcTransformReset, "reset");
  XmString edit = XmStringGenerate((XtPointer) "Edit", nullptr, XmCHARSET_TEXT, nullptr);
  XtVaCreateManagedWidget("Edit", xmCascadeButtonWidgetClass, bar, XmNlabelString, edit,
                          XmNsubMenuId, pulldown, XmNx, 5, XmNy, 2, XmNwidth, 65, XmNheight, 23,
                          nullptr);
  // The button holds its own copy of the label, so this one can go once the button exists.
  XmStringFree(edit);

  label(form, "Move", 1, 157, 60, 20);
  Widget options = XmCreatePulldownMenu(form, (char*)"multipleMenu", nullptr, 0);
  // The five ways of moving several objects share one callback. Their widgets are kept in globals
  // so that they can be told apart.
  yqiTransformMultSeparate = entry(options, "Separate", YqcTransformMult, "yqiTransformMultSeparate");
  yqiTransformMultTogether = entry(options, "Together", YqcTransformMult, "yqiTransformMultTogether");
  yqiTransformMultSnapObject =
      entry(options, "Snap To Object", YqcTransformMult, "yqiTransformMultSnapObject");
  yqiTransformMultSnapRotate =
      entry(options, "Snap To Object Rotate", YqcTransformMult, "yqiTransformMultSnapRotate");
  yqiTransformMultSnapGrid = entry(options, "Snap To Grid", YqcTransformMult, "yqiTransformMultSnapGrid");
  Arg args[6];
  int n = 0;
  // The index is raised in a statement of its own because XtSetArg is a macro that uses its first
  // argument twice; n++ inside it would skip entries. Five of the six slots are used, so a seventh
  // argument needs a bigger array.
  XtSetArg(args[n], XmNsubMenuId, options); n++;
  XtSetArg(args[n], XmNx, 53); n++;
  XtSetArg(args[n], XmNy, 152); n++;
  XtSetArg(args[n], XmNwidth, 226); n++;
  XtSetArg(args[n], XmNheight, 36); n++;
  yqiTransformMultiple = XmCreateOptionMenu(form, (char*)"yqiTransformMultiple", args, n);
  // Only the option menu itself is managed; its pane of entries is posted by it, like the Edit
  // menu's.
  XtManageChild(yqiTransformMultiple);

  yqiTransformUniform = toggleAt(form, "yqiTransformUniform", "Uniform", 131, 7, 92, 20,
                                 YqcTransformUniform);
  Widget typeFrame = frame(form, 8, 33, 109, 119);
  // Again the frame's size less 6: 109 by 119 leaves 103 by 113 for the four toggles of 24.
  Widget radio = radioBox(typeFrame, 3, 3, 103, 113);
  yqiTransformTranslate = toggle(radio, "Translate", 97, 24, YqcTransformType, "yqiTransformTranslate");
  yqiTransformScale = toggle(radio, "Scale", 97, 24, YqcTransformType, "yqiTransformScale");
  yqiTransformSize = toggle(radio, "Global Size", 97, 24, YqcTransformType, "yqiTransformSize");
  yqiTransformRotate = toggle(radio, "Rotate", 97, 24, YqcTransformType, "yqiTransformRotate");

  yqiTransformTextZ = textField(form, 279, 102, 92, 31, "yqiTransformTextZ");
  yqiTransformTextY = textField(form, 279, 68, 91, 31, "yqiTransformTextY");
  yqiTransformTextX = textField(form, 279, 31, 93, 31, "yqiTransformTextX");
  // Numbers are taken on Return only, so a partly typed value does not move the object.
  for (Widget t : {yqiTransformTextX, yqiTransformTextY, yqiTransformTextZ})
    XtAddCallback(t, XmNactivateCallback, YqcTransformText, nullptr);
  // The three frames are left empty here and kept in globals. Each stands in the row of its axis,
  // between the letter and the text field.
  yqiTransformFrameZ = frame(form, 151, 103, 122, 29);
  yqiTransformFrameY = frame(form, 151, 69, 122, 28);
  yqiTransformFrameX = frame(form, 151, 33, 122, 29);
  label(form, "Z", 130, 96, 20, 39);
  label(form, "Y", 130, 63, 20, 39);
  label(form, "X", 131, 30, 20, 41);
  button(form, "Close", 303, 154, 66, 34, YqcTransformCancel);
  // Pins the frame to the form's top left corner. The offsets repeat its x of 8 and y of 33, so
  // both places have to change if it is moved.
  XtVaSetValues(typeFrame, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 8, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 33, nullptr);
  return form;
}

// Builds the Complexity dialog: a read-only text area at the top, and below it the controls for a
// wanted number of triangles. The result is unmanaged, and its attachments are set last, when all
// the widgets exist.
Widget CreateyqiStatistics(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiStatistics", xmFormWidgetClass, parent, XmNx, 79, XmNy, 173,
                                 XmNwidth, 268, XmNheight, 234, XmNresizePolicy, XmRESIZE_GROW,
                                 nullptr);
  setTitle(form, "Complexity");
  yqiStatisticsChangeText = textField(form, 120, 146, 79, 30, "yqiStatisticsChangeText");
  // Return does the same as the Ok button. The next callback runs on each change of the text
  // instead, including changes made from code.
  XtAddCallback(yqiStatisticsChangeText, XmNactivateCallback, YqcStatisticsOk, nullptr);
  XtAddCallback(yqiStatisticsChangeText, XmNvalueChangedCallback, YqcStatisticsChangeText, nullptr);
  Widget update = button(form, "Update", 100, 188, 68, 32, YqcStatisticsUpdate, nullptr, true);
  yqiStatisticsOk = button(form, "Ok", 205, 145, 50, 30, YqcStatisticsOk, "yqiStatisticsOk", true);
  yqiStatisticsEdit = button(form, "Edit...", 10, 188, 69, 32, YqcStatisticsEdit, "yqiStatisticsEdit", true);
  Widget close = button(form, "Close", 188, 189, 68, 32, YqcStatisticsCancel, nullptr, true);
  Widget caption = label(form, "Desired # Triangles", 10, 118, 150, 20, XmALIGNMENT_CENTER, true);
  yqiStatisticsFrame = frame(form, 10, 146, 102, 26);
  // With XmAPPLICATION_DEFINED the scrolled window does not scroll its contents itself; the text
  // widget inside looks after its own scrolling.
  Widget window = XtVaCreateManagedWidget("statisticsWindow", xmScrolledWindowWidgetClass, form,
                                          XmNx, 0, XmNy, 0, XmNwidth, 267, XmNheight, 115,
                                          XmNscrollingPolicy, XmAPPLICATION_DEFINED, nullptr);
  // XmNeditable False stops typing only; code can still replace the text.
  yqiStatisticsText = XtVaCreateManagedWidget("yqiStatisticsText", xmTextWidgetClass, window,
                                              XmNeditMode, XmMULTI_LINE_EDIT, XmNeditable, False,
                                              nullptr);
  // Tied left and right, the text area widens with the form, while its height stays as given
  // because the bottom is free. The right offset of 1 matches the first size: 268 less 267.
  XtVaSetValues(window, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 0, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 0, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 1, nullptr);
  // Each bottom offset is the form's height less the widget's y and height, so the first layout
  // does not shift: the text field gives 234 - 146 - 30 = 58, Update 234 - 188 - 32 = 14. A widget
  // that is moved or resized above needs its row here worked out again.
  struct { Widget w; int bottom, left; } below[] = {
      {yqiStatisticsChangeText, 58, 120}, {update, 14, 100}, {yqiStatisticsOk, 59, 205},
      {yqiStatisticsEdit, 14, 10}, {close, 13, 188}, {caption, 96, 10}, {yqiStatisticsFrame, 62, 10}};
  // Hung from the bottom edge, the controls keep their distance from it when the form grows
  // taller.
  for (auto& b : below)
    XtVaSetValues(b.w, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, b.bottom,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, b.left, nullptr);
  return form;
}
