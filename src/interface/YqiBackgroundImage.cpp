// The layout of the Background Image dialog.
#include <Xm/BulletinB.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcBackgroundImage.h"
#include <initializer_list>

#include "YqiLayout.h"

// CreateyqiBackgroundImage fills these in, so they hold no widgets before its first call, and a
// further call points them at the new dialog.
Widget yqiBackgroundImageNameLabel, yqiBackgroundImageInteractive, yqiBackgroundImagePositionFrame,
    yqiBackgroundImagePositionY, yqiBackgroundImagePositionX, yqiBackgroundImageMaintainAspect,
    yqiBackgroundImageScaleFrame, yqiBackgroundImageScaleXText, yqiBackgroundImageScaleYText,
    yqiBackgroundImageScaleY, yqiBackgroundImageScaleX, yqiBackgroundImageFitToWindow,
    yqiBackgroundImageZoom, yqiBackgroundImageOriginalSize, yqiBackgroundImageFileSelector;

namespace {

// Makes a new compound string, which the caller has to free with XmStringFree.
XmString text(const char* t) { return XmStringGenerate((XtPointer)t, nullptr, XmCHARSET_TEXT, nullptr); }

// A frame at a fixed place holding a bulletin board.
Widget framedBoard(Widget form, int x, int y, int w, int h, int margin, Widget& frameOut) {
  // The position is given twice: as x and y, and as offsets from the form's left and top edges. A
  // form places its children by their attachments, so both have to change together when the frame
  // is moved.
  frameOut = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, x, XmNy, y, XmNwidth,
                                     w, XmNheight, h, XmNleftAttachment, XmATTACH_FORM,
                                     XmNleftOffset, x, XmNtopAttachment, XmATTACH_FORM,
                                     XmNtopOffset, y, nullptr);
  // The board lies 3 pixels inside the frame on each side, hence the 6 taken off: a frame of 185
  // by 127 holds a board of 179 by 121.
  return XtVaCreateManagedWidget("board", xmBulletinBoardWidgetClass, frameOut, XmNx, 3, XmNy, 3,
                                 XmNwidth, w - 6, XmNheight, h - 6, XmNmarginWidth, margin,
                                 XmNmarginHeight, margin, XmNresizePolicy, XmRESIZE_GROW, nullptr);
}

// Builds a horizontal pair member of the dialog's sliders, with one callback for a finished change
// and another for the moves during a drag. A null title leaves the slider without one.
Widget slider(Widget parent, const char* name, const char* title, int x, int y, int w, int h,
              int maximum, bool shown, XtCallbackProc changed, XtCallbackProc drag) {
  Widget s = yqi::scale(parent, x, y, w, h, 0, maximum, 0, name);
  // A scale works in whole numbers, and one decimal place only changes how they are shown: 25
  // reads as 2.5, and the size sliders' maximum of 100 reads as 10.0. Code that reads the scale
  // still gets 25 or 100.
  XtVaSetValues(s, XmNdecimalPoints, 1, XmNshowValue, shown ? True : False, nullptr);
  if (title) {
    XmString t = text(title);
    // The widget keeps its own copy of the title, so the string can be freed right after this
    // call.
    XtVaSetValues(s, XmNtitleString, t, nullptr);
    XmStringFree(t);
  }
  XtAddCallback(s, XmNvalueChangedCallback, changed, nullptr);
  XtAddCallback(s, XmNdragCallback, drag, nullptr);
  return s;
}

// A text field for a scale factor, starting at 0.1. Its callback runs when Enter is pressed, not
// at each typed character.
Widget factorField(Widget parent, const char* name, int x, int y, int w, int h,
                   XtCallbackProc activate) {
  Widget f = yqi::textField(parent, x, y, w, h, name);
  XmTextFieldSetString(f, (char*)"0.1");
  XtAddCallback(f, XmNactivateCallback, activate, nullptr);
  return f;
}

// The parent has to be a form, since the left attachment means nothing to other containers. The
// label starts at the left edge of the toggle, so toggles with the same x line up although their
// texts differ in length.
Widget leftToggle(Widget form, const char* name, const char* label, int x, int y, int w, int h,
                  XtCallbackProc cb) {
  Widget t = yqi::toggleAt(form, name, label, x, y, w, h, cb);
  XtVaSetValues(t, XmNalignment, XmALIGNMENT_BEGINNING, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, x, nullptr);
  return t;
}

}  // namespace

// Builds the whole dialog and returns its form unmanaged, so nothing shows until the caller
// manages it. Automatic unmanaging is switched off because Motif would otherwise take the dialog
// down when one of its buttons is pressed.
Widget CreateyqiBackgroundImage(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiBackgroundImage", xmFormWidgetClass, parent, XmNx, 52, XmNy, 69,
                                 XmNwidth, 443, XmNheight, 646, XmNresizePolicy, XmRESIZE_GROW,
                                 XmNautoUnmanage, False, nullptr);
  Widget colour = button(form, "Background color...", 221, 70, 160, 30, YqcBackgroundImageSetColor);
  XtVaSetValues(colour, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 221, nullptr);
  yqiBackgroundImageNameLabel = label(form, "Select an image file from the list", 26, 261, 390, 20);
  // Attached on both sides, the label grows with the window, which leaves room for longer text. At
  // the starting width the offsets agree with its size: 443 - 26 - 27 = 390.
  XtVaSetValues(yqiBackgroundImageNameLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 26,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 27, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 261, nullptr);
  yqiBackgroundImageInteractive =
      leftToggle(form, "yqiBackgroundImageInteractive", "Interactive update", 222, 47, 137, 20,
                 YqcBackgroundImageInteractive);

  Widget board = framedBoard(form, 10, 115, 185, 127, 1, yqiBackgroundImagePositionFrame);
  label(board, "Image Position", 27, 1, 141, 23);
  label(board, "Y", 2, 76, 20, 21);
  label(board, "X", 2, 29, 20, 21);
  // The title carries the words for both ends of the slider, held apart by spaces. A change of
  // width or font moves them away from the ends, and the spaces then have to be adjusted.
  yqiBackgroundImagePositionY =
      slider(board, "yqiBackgroundImagePositionY", "Bot                       Top", 25, 77, 150, 45,
             200, false, YqcBackgroundImagePositionY, YqcBackgroundImageDragPositionY);
  yqiBackgroundImagePositionX =
      slider(board, "yqiBackgroundImagePositionX", "Left                    Right", 25, 28, 148,
             42, 200, false, YqcBackgroundImagePositionX, YqcBackgroundImageDragPositionX);
  // Puts 0 at the left end and 200 at the right, in line with the words in the title.
  XtVaSetValues(yqiBackgroundImagePositionX, XmNprocessingDirection, XmMAX_ON_RIGHT, nullptr);

  yqiBackgroundImageMaintainAspect =
      leftToggle(form, "yqiBackgroundImageMaintainAspect", "Maintain aspect ratio", 222, 23, 156,
                 20, YqcBackgroundImageMaintainAspect);

  // From here on the variable stands for the size group's board; the position group is complete.
  board = framedBoard(form, 200, 115, 230, 127, 2, yqiBackgroundImageScaleFrame);
  label(board, "Image Size", 14, 4, 190, 20);
  label(board, "Y", 2, 80, 20, 21);
  label(board, "X", 2, 40, 20, 21);
  yqiBackgroundImageScaleXText = factorField(board, "yqiBackgroundImageScaleXText", 170, 33, 47, 32,
                                             YqcBackgroundImageScaleXText);
  yqiBackgroundImageScaleYText = factorField(board, "yqiBackgroundImageScaleYText", 170, 72, 47, 32,
                                             YqcBackgroundImageScaleYText);
  // These two sliders have no title but show their number, unlike the position sliders, which have
  // a title and show none.
  yqiBackgroundImageScaleY = slider(board, "yqiBackgroundImageScaleY", nullptr, 25, 60, 140, 41,
                                    100, true, YqcBackgroundImageScaleY, YqcBackgroundImageDragScaleY);
  yqiBackgroundImageScaleX = slider(board, "yqiBackgroundImageScaleX", nullptr, 25, 20, 140, 40,
                                    100, true, YqcBackgroundImageScaleX, YqcBackgroundImageDragScaleX);

  Widget sizeFrame;
  // framedBoard needs a place to store the frame; this one is not used further, so a local
  // variable is enough.
  Widget sizeBoard = framedBoard(form, 44, 16, 130, 91, 0, sizeFrame);
  Widget radio = radioBox(sizeBoard, 0, 0, 124, 85);
  // The three choices share one callback, so it has to tell them apart by widget or by state.
  yqiBackgroundImageFitToWindow = toggle(radio, "Fit to window", 118, 24,
                                         YqcBackgroundImageSizeType, "yqiBackgroundImageFitToWindow");
  yqiBackgroundImageZoom =
      toggle(radio, "Custom Size", 118, 24, YqcBackgroundImageSizeType, "yqiBackgroundImageZoom");
  yqiBackgroundImageOriginalSize = toggle(radio, "Original Size ", 118, 24,
                                          YqcBackgroundImageSizeType, "yqiBackgroundImageOriginalSize");

  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 6, XmNy, 244, XmNwidth,
                          425, XmNheight, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 6,
                          XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 12, XmNtopAttachment,
                          XmATTACH_FORM, XmNtopOffset, 244, nullptr);

  // The file selection box brings its own buttons, and three of them get new labels: its OK reads
  // Load, its Cancel reads Remove and its Help reads Close.
  XmString load = text("Load"), remove = text("Remove"), close = text("Close");
  // The top hangs on the name label and the other three sides on the form, so the file list takes
  // up the height when the window grows. The label therefore has to exist before this call.
  yqiBackgroundImageFileSelector = XtVaCreateManagedWidget(
      "yqiBackgroundImageFileSelector", xmFileSelectionBoxWidgetClass, form, XmNx, 6, XmNy, 279,
      XmNwidth, 437, XmNheight, 365, XmNresizePolicy, XmRESIZE_NONE, XmNokLabelString, load,
      XmNcancelLabelString, remove, XmNhelpLabelString, close, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 6, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, XmNbottomAttachment,
      XmATTACH_FORM, XmNbottomOffset, 2, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      yqiBackgroundImageNameLabel, XmNtopOffset, 2, nullptr);
  // The box has copied its labels, so the three strings are released here.
  for (XmString s : {load, remove, close}) XmStringFree(s);
  YqcCreateBackgroundImageFileSelector(yqiBackgroundImageFileSelector, nullptr, nullptr);
  // The callbacks follow the new labels and not the resource names: the help callback closes the
  // dialog, and the cancel callback removes the image. Exchanging them would make Close remove the
  // image.
  XtAddCallback(yqiBackgroundImageFileSelector, XmNhelpCallback, YqcBackgroundImageCancel, nullptr);
  XtAddCallback(yqiBackgroundImageFileSelector, XmNokCallback, YqcBackgroundImageOk, nullptr);
  XtAddCallback(yqiBackgroundImageFileSelector, XmNcancelCallback, YqcBackgroundImageRemove, nullptr);
  return form;
}
