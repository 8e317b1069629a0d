// The layouts of the 2D Text and 3D Text dialogs.
#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>

#include <string>

#include "YqcText.h"
#include "YqiLayout.h"

// Builds the two text dialogs, each by one Create function that makes an unmanaged top widget
// under the given parent, fills it and returns it. Controls come from the yqi layout helpers and
// the small wrappers in the unnamed namespace, and each user action is wired to a Yqc callback.
// Widgets that must be reachable after creation are left in these global pointers, which are null
// until the matching Create function has run and are overwritten if it runs again. The 2D dialog
// is a bulletin board with fixed coordinates; the 3D dialog is a form, where a chain of
// attachments lets the right-hand column follow a resize.
Widget yqiText2d, yqi2dTextUpdate, yqiText2dFontList, yqiText2dJustify, yqiText2dJustifyLeft,
    yqiText2dJustifyCenter, yqiText2dJustifyRight, yqiText2dLineSpacing, yqiText2dFontSize, yqiText2dDynamicUpdate,
    yqiText2dText, yqiText2dObjectName;
Widget yqiText3d, yqiText3dFamilyFrame, yqi3dTextItalic, yqi3dTextBold, yqi3dTextSerif, yqiText3dSans,
    yqiText3dTypewriter, yqiText3dTypeName, yqiText3dTypeFamily, yqiText3dComplexity, yqiText3dNameFrame,
    yqiText3dFontList, yqiText3dFontNameLabel, yqi3dTextFront, yqi3dTextSide, yqi3dTextBack, yqiText3dUpdate,
    yqiText3dJustify, yqiText3dJustifyLeft, yqiText3dJustifyCenter, yqiText3dJustifyRight, yqiText3dLineSpacing,
    yqiText3dFontSize, yqiTextProfileFrame, yqiText3dDynamicUpdate, yqiText3dText, yqiText3dObjectName;

namespace {

// The 16 names the layouts start with; the openers replace them.
void startFonts(Widget list) {
  // The number 16 stands in both array sizes, the loop bound and XmNitemCount, so a longer or
  // shorter list of names has to change all of them together.
  const char* names[16] = {"Courier",          "Courier-Bold",     "Courier-BoldOblique", "Courier-Oblique",
                           "Helvetica",        "Helvetica-Bold",   "Helvetica-BoldOblique", "Symbol",
                           "Times-Bold",       "Times-BoldItalic", "Times-Italic",        "Times-Roman",
                           "Utopia-Bold",      "Utopia-BoldItalic", "Utopia-Italic",      "Utopia-Regular"};
  XmString items[16];
  for (int i = 0; i < 16; i++) items[i] = XmStringCreateLocalized((char*)names[i]);
  // The list widget takes its own copies of the strings, which is why the local ones can be freed
  // straight afterwards. Setting the whole array replaces whatever the list held before.
  XtVaSetValues(list, XmNitems, items, XmNitemCount, 16, nullptr);
  for (XmString item : items) XmStringFree(item);
}

// The separator is managed at once and its widget is not returned, so it cannot be moved or hidden
// through a pointer later.
void separator(Widget parent, int x, int y, int w, int h, bool vertical = false) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h,
                          XmNorientation, vertical ? XmVERTICAL : XmHORIZONTAL, nullptr);
}

// The callback sits on XmNactivateCallback, so it runs when the user presses Return in the field,
// not at each keystroke. Setting the starting value does not run it.
Widget field(Widget parent, int x, int y, int w, int h, const char* name, const char* value, XtCallbackProc cb) {
  Widget f = yqi::textField(parent, x, y, w, h, name);
  XtVaSetValues(f, XmNvalue, value, nullptr);
  XtAddCallback(f, XmNactivateCallback, cb, nullptr);
  return f;
}

// The "Justify" option menu: Left, Center, Right.
Widget justify(Widget parent, const char* name, int x, int y, int w, int h, XtCallbackProc left,
               XtCallbackProc center, XtCallbackProc right, Widget* l, Widget* c, Widget* r, const char* prefix) {
  // The prefix makes the entry names unique per dialog: "yqiText2d" gives "yqiText2dJustifyLeft",
  // "yqiText2dJustifyCenter" and "yqiText2dJustifyRight".
  std::string p = prefix;
  // The pulldown has to exist first because the three entries are created as its children.
  Widget pulldown = XmCreatePulldownMenu(parent, (char*)"justifyMenu", nullptr, 0);
  *l = yqi::entry(pulldown, "Left", left, (p + "JustifyLeft").c_str());
  *c = yqi::entry(pulldown, "Center", center, (p + "JustifyCenter").c_str());
  *r = yqi::entry(pulldown, "Right", right, (p + "JustifyRight").c_str());
  // The option menu comes last since it takes the filled pulldown and the Left entry, and *l is
  // only set by the lines above.
  return yqi::optionMenu(parent, name, "Justify", x, y, w, h, pulldown, *l);
}

// Side is a code: 0 is top, 1 bottom, 2 left, and any other value means right. The widget must be
// a child of a form, because attachments are constraint resources that only a form parent reads.
void attachForm(Widget w, unsigned char side, int offset) {
  const char* attachment = side == 0 ? XmNtopAttachment : side == 1 ? XmNbottomAttachment
                           : side == 2 ? XmNleftAttachment : XmNrightAttachment;
  const char* where = side == 0 ? XmNtopOffset : side == 1 ? XmNbottomOffset : side == 2 ? XmNleftOffset : XmNrightOffset;
  XtVaSetValues(w, attachment, XmATTACH_FORM, where, offset, nullptr);
}

// Sets only the top side, so an earlier left or right attachment stays. Both widgets must be
// children of the same form, and the upper one must already exist.
void attachBelow(Widget w, Widget above, int offset) {
  XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, offset, nullptr);
}

}  // namespace

Widget CreateyqiText2d(Widget parent) {
  using namespace yqi;
  // XtVaCreateWidget leaves the dialog unmanaged, so nothing shows until a caller manages it.
  // XmRESIZE_GROW lets the board grow to fit its children but not shrink below its size.
  yqiText2d = XtVaCreateWidget("yqiText2d", xmBulletinBoardWidgetClass, parent, XmNx, 283, XmNy, 130, XmNwidth, 241,
                               XmNheight, 532, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  button(yqiText2d, "Close", 123, 496, 77, 31, YqcChiselCancelText2d, "yqi2dTextCancel");
  button(yqiText2d, "New", 38, 495, 77, 33, YqcText2dNew, "yqi2dTextNew");
  label(yqiText2d, "Font", 18, 309, 43, 20);
  yqiText2dFontList = scrolledList(yqiText2d, "yqiText2dFontList", 15, 332, 208, 150, 190, 150);
  startFonts(yqiText2dFontList);
  XtAddCallback(yqiText2dFontList, XmNbrowseSelectionCallback, YqcText2dFont, nullptr);
  yqi2dTextUpdate = button(yqiText2d, "Update", 120, 154, 77, 30, YqcText2dText, "yqi2dTextUpdate");
  yqiText2dJustify = justify(yqiText2d, "yqiText2dJustify", 41, 262, 166, 38, YqcText2dJustifyLeft,
                             YqcText2dJustifyCenter, YqcText2dJustifyRight, &yqiText2dJustifyLeft,
                             &yqiText2dJustifyCenter, &yqiText2dJustifyRight, "yqiText2d");
  yqiText2dLineSpacing = field(yqiText2d, 136, 228, 63, 31, "yqiText2dLineSpacing", "1", YqcText2dLineSpacing);
  label(yqiText2d, "Line Spacing", 31, 230, 90, 30);
  yqiText2dFontSize = field(yqiText2d, 135, 193, 63, 31, "yqiText2dFontSize", "16.0", YqcText2dFontSize);
  label(yqiText2d, "Font Size", 50, 196, 76, 29);
  yqiText2dDynamicUpdate =
      toggleAt(yqiText2d, "yqiText2dDynamicUpdate", "Automatic", 27, 160, 84, 20, YqcText2dDynamicUpdate);
  label(yqiText2d, "Input Text", 17, 56, 81, 24);
  yqiText2dText = scrolledText(yqiText2d, "yqiText2dText", 19, 80, 210, 70);
  // This is the callback of the Update button too, so YqcText2dText is reached both by a click and
  // by each change of the text. Motif also calls it when a program sets the text.
  XtAddCallback(yqiText2dText, XmNvalueChangedCallback, YqcText2dText, nullptr);
  yqiText2dObjectName = field(yqiText2d, 79, 19, 150, 31, "yqiText2dObjectName", "", YqcText2dObjectName);
  label(yqiText2d, "Name", 25, 32, 44, 20, XmALIGNMENT_END);
  label(yqiText2d, "Object", 18, 12, 52, 23, XmALIGNMENT_END);
  return yqiText2d;
}

Widget CreateyqiText3d(Widget parent) {
  using namespace yqi;
  yqiText3d = XtVaCreateWidget("yqiText3d", xmFormWidgetClass, parent, XmNx, 42, XmNy, 105, XmNwidth, 475,
                               XmNheight, 503, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  // The family panel, hidden until fonts are chosen by family.
  yqiText3dFamilyFrame = XtVaCreateWidget("yqiText3dFamilyFrame", xmFrameWidgetClass, yqiText3d, XmNx, 32, XmNy, 237,
                                          XmNwidth, 180, XmNheight, 170, nullptr);
  attachForm(yqiText3dFamilyFrame, 0, 237);
  attachForm(yqiText3dFamilyFrame, 2, 32);
  // The panel is managed inside its unmanaged frame, so managing or unmanaging the frame alone
  // shows or hides everything in it.
  Widget panel = XtVaCreateManagedWidget("familyPanel", xmBulletinBoardWidgetClass, yqiText3dFamilyFrame, XmNx, 3,
                                         XmNy, 3, XmNwidth, 174, XmNheight, 164, XmNresizePolicy, XmRESIZE_GROW,
                                         nullptr);
  yqi3dTextItalic = toggleAt(panel, "yqi3dTextItalic", "Italic", 90, 130, 60, 29, YqcText3dItalic);
  yqi3dTextBold = toggleAt(panel, "yqi3dTextBold", "Bold", 20, 130, 60, 29, YqcText3dBold);
  XtVaSetValues(yqi3dTextItalic, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  XtVaSetValues(yqi3dTextBold, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  // The three families share a radio box and one callback, while Bold and Italic sit outside it as
  // separate toggles and can be combined with any family.
  Widget families = radioBox(frame(panel, 37, 30, 103, 90), 3, 3, 97, 84);
  yqi3dTextSerif = toggle(families, "Serif", 91, 24, YqcText3dSetFamily, "yqi3dTextSerif");
  yqiText3dSans = toggle(families, "Sans Serif", 91, 24, YqcText3dSetFamily, "yqiText3dSans");
  yqiText3dTypewriter = toggle(families, "Typewriter", 91, 24, YqcText3dSetFamily, "yqiText3dTypewriter");
  label(panel, "Font family", 30, 10, 110, 20);

  Widget typeFrame = frame(yqiText3d, 40, 419, 154, 26);
  Widget types = radioBox(typeFrame, 3, 3, 148, 20);
  // With the margins at zero, two toggles of 64 by 20 fit side by side in the 148 by 20 box.
  XtVaSetValues(types, XmNorientation, XmHORIZONTAL, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  yqiText3dTypeName = toggle(types, "Name", 64, 20, YqcText3dSelectionType, "yqiText3dTypeName");
  // Name is the starting choice, which agrees with the family frame being left unmanaged. Setting
  // XmNset as a resource does not call YqcText3dSelectionType.
  XtVaSetValues(yqiText3dTypeName, XmNset, True, nullptr);
  yqiText3dTypeFamily = toggle(types, "Family", 64, 20, YqcText3dSelectionType, "yqiText3dTypeFamily");

  Widget complexityCaption = label(yqiText3d, "Complexity", 317, 315, 94, 20);
  yqiText3dComplexity = scale(yqiText3d, 281, 331, 170, 40, 0, 10, 0, "yqiText3dComplexity");
  // The scale shows its integer value with one decimal, so 7 reads as 0.7, but code that asks for
  // XmNvalue still gets 7.
  XtVaSetValues(yqiText3dComplexity, XmNdecimalPoints, 1, nullptr);
  // This callback runs when the slider is let go or set by a click, not continuously during a
  // drag, which would need XmNdragCallback.
  XtAddCallback(yqiText3dComplexity, XmNvalueChangedCallback, YqcText3dComplexity, nullptr);
  separator(yqiText3d, 4, 444, 236, 20);
  Widget close = button(yqiText3d, "Close", 124, 464, 70, 30, YqcChiselCancelText3d, "yqiText3dCancel");
  Widget fresh = button(yqiText3d, "New", 42, 464, 70, 30, YqcText3dNew, "yqiText3dNew");
  // Bottom attachments keep both buttons 9 pixels above the lower edge when the form changes
  // height, and the left offsets repeat their x positions.
  attachForm(close, 1, 9);
  attachForm(fresh, 1, 9);
  attachForm(close, 2, 124);
  attachForm(fresh, 2, 42);

  // The list covers nearly the same area as the family frame, 15,242 against 32,237, so the two
  // are alternatives and would overlap if both were shown.
  yqiText3dFontList = scrolledList(yqiText3d, "yqiText3dFontList", 15, 242, 210, 170, 192, 170);
  // The list's parent is kept, not only the list, so that the surrounding widget can be sized and
  // shown or hidden as a whole.
  yqiText3dNameFrame = XtParent(yqiText3dFontList);
  XtVaSetValues(yqiText3dNameFrame, XmNwidth, 210, nullptr);
  startFonts(yqiText3dFontList);
  XtAddCallback(yqiText3dFontList, XmNbrowseSelectionCallback, YqcText3dFont, nullptr);
  yqiText3dFontNameLabel = label(yqiText3d, "Font name", 15, 220, 114, 21, XmALIGNMENT_BEGINNING);

  label(yqiText3d, "Parts", 324, 8, 58, 25);
  Widget partsFrame = frame(yqiText3d, 248, 33, 215, 34);
  // A plain row column has no radio behaviour, so Front, Side and Back can be set in any
  // combination.
  Widget row = XtVaCreateManagedWidget("partsRow", xmRowColumnWidgetClass, partsFrame, XmNx, 3, XmNy, 3, XmNwidth,
                                       209, XmNheight, 28, XmNorientation, XmHORIZONTAL, nullptr);
  yqi3dTextFront = toggle(row, "Front   ", 69, 22, YqcText3dParts, "yqi3dTextFront");
  yqi3dTextSide = toggle(row, "Side  ", 60, 22, YqcText3dParts, "yqi3dTextSide");
  yqi3dTextBack = toggle(row, "Back ", 59, 22, YqcText3dParts, "yqi3dTextBack");

  yqiText3dUpdate = button(yqiText3d, "Update", 122, 186, 80, 29, YqcText3dText, "yqiText3dUpdate");
  yqiText3dLineSpacing = field(yqiText3d, 365, 420, 79, 31, "yqiText3dLineSpacing", "1", YqcText3dLineSpacing);
  Widget spacingCaption = label(yqiText3d, "Line Spacing", 266, 420, 90, 30);
  yqiText3dFontSize = field(yqiText3d, 364, 381, 79, 31, "yqiText3dFontSize", "1", YqcText3dFontSize);
  Widget sizeCaption = label(yqiText3d, "Font Size", 286, 385, 75, 25);
  yqiText3dJustify = justify(yqiText3d, "yqiText3dJustify", 279, 458, 167, 38, YqcText3dJustifyLeft,
                             YqcText3dJustifyCenter, YqcText3dJustifyRight, &yqiText3dJustifyLeft,
                             &yqiText3dJustifyCenter, &yqiText3dJustifyRight, "yqiText3d");
  yqiTextProfileFrame = frame(yqiText3d, 257, 92, 207, 215);
  // Positions are percentages of the form, so the frame stretches with it. At 475 by 503 the left
  // edge is at 54%, about 257, and the bottom at 61%, about 307, which match the x of 257 and the
  // 92 + 215 passed to frame. Nothing is put into the frame here.
  XtVaSetValues(yqiTextProfileFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 92, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 11, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 54,
                XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, 61, nullptr);
  // From here the right-hand column hangs in a chain below the profile frame. With the frame
  // ending at 307, the scale starts at 331, the size field at 331 + 40 + 10 = 381, the spacing
  // field at 381 + 31 + 8 = 420 and the option menu at 420 + 31 + 7 = 458. A new control in this
  // column has to join the chain or it will not move with the rest.
  attachBelow(complexityCaption, yqiTextProfileFrame, 8);
  attachBelow(yqiText3dComplexity, yqiTextProfileFrame, 24);
  attachBelow(sizeCaption, yqiText3dComplexity, 14);
  attachBelow(yqiText3dFontSize, yqiText3dComplexity, 10);
  attachBelow(spacingCaption, yqiText3dFontSize, 10);
  attachBelow(yqiText3dLineSpacing, yqiText3dFontSize, 8);
  attachBelow(yqiText3dJustify, yqiText3dLineSpacing, 7);
  label(yqiText3d, "Side Profile Editor", 279, 74, 139, 20);
  separator(yqiText3d, 234, 3, 22, 496, true);
  yqiText3dDynamicUpdate =
      toggleAt(yqiText3d, "yqiText3dDynamicUpdate", "Automatic", 31, 189, 84, 20, YqcText3dDynamicUpdate);
  label(yqiText3d, "Input Text", 14, 61, 81, 24);
  yqiText3dText = scrolledText(yqiText3d, "yqiText3dText", 11, 86, 221, 89);
  XtAddCallback(yqiText3dText, XmNvalueChangedCallback, YqcText3dText, nullptr);
  label(yqiText3d, "Name", 7, 30, 44, 20, XmALIGNMENT_END);
  label(yqiText3d, "Object", 10, 9, 47, 25, XmALIGNMENT_END);
  yqiText3dObjectName = field(yqiText3d, 62, 14, 168, 31, "yqiText3dObjectName", "", YqcText3dObjectName);
  return yqiText3d;
}
