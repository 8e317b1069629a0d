// The layout of the Render Options dialog with its image folder selector,
// sub-window size dialog and the program, remote and notify dialogs.
#include <Xm/BulletinB.h>
#include <Xm/CascadeB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <initializer_list>

#include "YqcRenderOptions.h"
#include "YqiLayout.h"

// Builds the Render Options dialog on a bulletin board, where widgets sit at the coordinates they
// are given. CreateyqiRenderOptions fills the board, then adds the image folder selector and the
// sub-window size dialog, and finally lets YqcCreateRenderSetupDialogs add its own. User actions
// leave through Yqc callbacks, and the globals are how code outside the builders reaches the
// widgets. Several settings have both a slider and a text field with separate callbacks, and
// nothing in the layout itself keeps the two in step.
Widget yqiRenderOptionsDialog, yqiRenderWidthField, yqiRenderHeightField, yqiRenderToFile,
    yqiRenderToWindow, yqiRenderImageFile, yqiRenderFormatList, yqiRenderImageFormatLabel,
    yqiRenderRender, yqiRenderTestRender, yqiRenderWidthSlider, yqiRenderHeightSlider,
    yqiRenderSamples, yqiRenderMaxRayDepth, yqiRenderShadows, yqiRenderImagePathLabel,
    yqiRenderPriority, yqiRenderImageFolderSelector, yqiRenderCutOff, yqiRenderFilter,
    yqiRenderFilterBox, yqiRenderFilterGaussian, yqiRenderOptimizeSpeed, yqiRenderOptimizeMemory,
    yqiRenderGridSize, yqiRenderGridSizeText, yqiRenderGridSizeLabel, yqiRenderSubwindow,
    yqiRenderSetSubwindow, yqiRenderLabel, yqiRenderLabel1, yqiRenderLabel2, yqiRenderLabel3,
    yqiRenderLabel4, yqiRenderLabel7;
// These belong to the separate size dialog and are filled by buildSubwindowSize. The spelling
// yqiRenderSubwindoMaxY is used for both the variable and the widget name, so a rename has to
// cover both.
Widget yqiRenderSubwindowSize, yqiRenderSubwindowMinX, yqiRenderSubwindowMaxX,
    yqiRenderSubwindowMinY, yqiRenderSubwindoMaxY;

namespace {

// An X font pattern for bold oblique Helvetica; the size field counts tenths of a point, so 140
// means 14 points.
const char* const kMenuFont = "-*-helvetica-bold-o-*-*-*-140-75-75-*-*-iso8859-1";

Widget separator(Widget parent, int x, int y, int w, int h, bool vertical = false) {
  return XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y,
                                 XmNwidth, w, XmNheight, h, XmNorientation,
                                 vertical ? XmVERTICAL : XmHORIZONTAL, nullptr);
}

// The changed callback runs when the slider is released or moved in a step. Callers that want to
// follow the pointer during a drag add XmNdragCallback themselves, as the width and height sliders
// do. With shown false, the number beside the slider is left out.
Widget scaleOf(Widget parent, const char* name, int x, int y, int w, int h, int minimum,
               int maximum, int value, bool shown, XtCallbackProc changed) {
  Widget s = yqi::scale(parent, x, y, w, h, minimum, maximum, value, name);
  XtVaSetValues(s, XmNshowValue, shown ? True : False, nullptr);
  XtAddCallback(s, XmNvalueChangedCallback, changed, nullptr);
  return s;
}

// The activate callback runs when Return is pressed in the field. Pass nullptr for a field that
// should not react on its own, as in the sub-window size dialog, whose callback hangs on the Ok
// button.
Widget fieldOf(Widget parent, const char* name, const char* text, int x, int y, int w, int h,
               XtCallbackProc activate) {
  Widget f = yqi::textField(parent, x, y, w, h, name);
  XtVaSetValues(f, XmNvalue, text, nullptr);
  if (activate) XtAddCallback(f, XmNactivateCallback, activate, nullptr);
  return f;
}

// A cascade of the menu bar with its pulldown.
Widget cascade(Widget bar, const char* name, const char* text, char mnemonic, int x, int w,
               Widget pulldown) {
  // The label widget takes its own copy of the compound string, so this one can be freed once the
  // cascade exists.
  XmString s = XmStringGenerate((XtPointer)text, nullptr, XmCHARSET_TEXT, nullptr);
  // XtVaTypedArg has the toolkit convert the font name into a font list; the size that goes with
  // it must count the closing zero byte, hence strlen + 1. The mnemonic is cast to KeySym because
  // a bare char would travel through the variable arguments as an int, while the toolkit reads a
  // long-sized value.
  Widget c = XtVaCreateManagedWidget(name, xmCascadeButtonWidgetClass, bar, XmNlabelString, s,
                                     XmNsubMenuId, pulldown, XmNmnemonic, (KeySym)mnemonic, XmNx, x,
                                     XmNy, 2, XmNwidth, w, XmNheight, 24, XtVaTypedArg,
                                     XmNfontList, XmRString, kMenuFont, strlen(kMenuFont) + 1,
                                     nullptr);
  XmStringFree(s);
  return c;
}

// The mnemonic is set after creation because yqi::entry has no parameter for it. It should be a
// letter of the text, which Motif underlines, and should differ from the others in the same menu.
Widget menuEntry(Widget menu, const char* text, char mnemonic, XtCallbackProc cb,
                 const char* name = nullptr) {
  Widget e = yqi::entry(menu, text, cb, name);
  XtVaSetValues(e, XmNmnemonic, (KeySym)mnemonic, nullptr);
  return e;
}

// Each pulldown is created and filled first and then handed to its cascade, since the cascade
// needs the menu's widget id. The pulldowns are never managed here; Motif posts them when their
// cascade is used. The two cascades sit side by side: 2 + 90 = 92 is where the second starts, and
// 92 + 121 = 213 fits the bar's width of 215.
void buildMenuBar(Widget board) {
  Widget bar = XmCreateMenuBar(board, (char*)"menuBar", nullptr, 0);
  XtVaSetValues(bar, XmNx, 0, XmNy, 0, XmNwidth, 215, XmNheight, 28, XmNmarginWidth, 0,
                XmNmarginHeight, 0, nullptr);
  XtManageChild(bar);
  Widget render = XmCreatePulldownMenu(bar, (char*)"renderMenu", nullptr, 0);
  menuEntry(render, "Process Sheet...", 'P', YqcRenderRenderProcessSheet);
  menuEntry(render, "Program Selection...", 'S', YqcRenderProgramSelection);
  menuEntry(render, "Remote...", 'R', YqcRenderRemoteCurrent);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, render, nullptr);
  menuEntry(render, "Notify Options...", 'N', YqcRenderNotifyOptions);
  cascade(bar, "Render", "Render      ", 'R', 2, 90, render);
  Widget sub = XmCreatePulldownMenu(bar, (char*)"subwindowMenu", nullptr, 0);
  XmString s = XmStringGenerate((XtPointer) "Render sub-window", nullptr, XmCHARSET_TEXT, nullptr);
  // Created directly because it is a toggle and not a push button as a plain menu entry would be:
  // it keeps an on or off state that can be read back from the global. It starts off.
  yqiRenderSubwindow = XtVaCreateManagedWidget("yqiRenderSubwindow", xmToggleButtonWidgetClass, sub,
                                               XmNlabelString, s, XmNmnemonic, (KeySym)'R',
                                               XmNindicatorSize, 16, nullptr);
  XmStringFree(s);
  XtAddCallback(yqiRenderSubwindow, XmNvalueChangedCallback, YqcRenderSubwindow, nullptr);
  yqiRenderSetSubwindow =
      menuEntry(sub, "Set sub-window...", 'S', YqcRenderSetSubwindow, "yqiRenderSetSubwindow");
  cascade(bar, "Sub-window", "Sub-window    ", 'S', 92, 121, sub);
}

// An option menu needs its pulldown and the entry shown first at creation time, so both entries
// are made before the argument list. Gaussian is the initial choice through XmNmenuHistory; this
// selects it without running its callback.
void buildFilterMenu(Widget board) {
  Widget pulldown = XmCreatePulldownMenu(board, (char*)"filterMenu", nullptr, 0);
  yqiRenderFilterGaussian =
      yqi::entry(pulldown, "Gaussian", YqcRenderFilterGaussian, "yqiRenderFilterGaussian");
  yqiRenderFilterBox = yqi::entry(pulldown, "Box", YqcRenderFilterBox, "yqiRenderFilterBox");
  // The six slots are all used, so another resource needs a larger array. The increment stands
  // apart from XtSetArg because that macro evaluates its first argument twice, and n++ inside it
  // would advance n by two.
  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XmNsubMenuId, pulldown); n++;
  XtSetArg(args[n], XmNx, 69); n++;
  XtSetArg(args[n], XmNy, 367); n++;
  XtSetArg(args[n], XmNwidth, 136); n++;
  XtSetArg(args[n], XmNheight, 38); n++;
  XtSetArg(args[n], XmNmenuHistory, yqiRenderFilterGaussian); n++;
  yqiRenderFilter = XmCreateOptionMenu(board, (char*)"yqiRenderFilter", args, n);
  XtManageChild(yqiRenderFilter);
}

// Returns the list and not the scrolled window around it, so callers can use the result with
// XmList functions; its parent is the window. Application-defined scrolling leaves the scroll bars
// to the list.
Widget formatList(Widget board) {
  Widget window = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass, board,
                                          XmNx, 298, XmNy, 135, XmNwidth, 91, XmNheight, 70,
                                          XmNscrollingPolicy, XmAPPLICATION_DEFINED,
                                          XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
  // The order matters to code that works by position: Motif counts list items from 1, so jpeg is 1
  // and rgb, at index 5, is 6. The length 9 is repeated in the array of strings, the loop and
  // XmNitemCount, and all must change with the names.
  const char* names[] = {"jpeg", "gif", "pict", "ps", "bw", "rgb", "targa", "tiff", "ppm"};
  XmString items[9];
  for (int i = 0; i < 9; i++) items[i] = XmStringCreateLocalized((char*)names[i]);
  Widget list = XtVaCreateManagedWidget(
      "yqiRenderFormatList", xmListWidgetClass, window, XmNwidth, 73, XmNheight, 52,
      XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy, XmSTATIC, XmNselectionPolicy,
      XmBROWSE_SELECT, XmNitems, items, XmNitemCount, 9, nullptr);
  // The list has copied the items by now, so the local strings are released here.
  for (XmString item : items) XmStringFree(item);
  // Browse selection keeps a single item chosen and reports each new choice through this callback.
  // No item is selected at creation.
  XtAddCallback(list, XmNbrowseSelectionCallback, YqcRenderImageFormat, nullptr);
  return list;
}

// The form is the dialog shell's child and stays unmanaged, while the selector inside it is
// managed at once. Managing the form later is what brings the whole dialog up. XmNautoUnmanage is
// False so that pressing a button does not close it; closing is left to the callbacks.
void buildImageFolderSelector(Widget board) {
  Widget shell = XtVaCreatePopupShell("yqiRenderImageFolderShell", xmDialogShellWidgetClass, board,
                                      XmNx, 499, XmNy, 166, XmNwidth, 351, XmNheight, 399, nullptr);
  Widget form = XtVaCreateWidget("yqiRenderImageFolder", xmFormWidgetClass, shell, XmNx, 499, XmNy,
                                 166, XmNwidth, 351, XmNheight, 399, XmNautoUnmanage, False,
                                 XmNresizePolicy, XmRESIZE_GROW, nullptr);
  yqi::setTitle(form, "Render Image Folder");
  auto label = [](const char* text) {
    return XmStringGenerate((XtPointer)text, nullptr, XmCHARSET_TEXT, nullptr);
  };
  // The stock buttons are given other texts: OK reads Browse and Help reads Select. Cancel keeps
  // its default label.
  XmString selection = label("Image Folder Path"), list = label("Folders"), ok = label("Browse"),
           apply = label("Apply"), help = label("Select"), filter = label("Filter");
  // The attachments make the selector grow with the form while preserving the nominal margins: on
  // the right 351 - 7 - 335 = 9, at the bottom 399 - 10 - 379 = 10. XmFILE_DIRECTORY limits the
  // list to folders.
  yqiRenderImageFolderSelector = XtVaCreateManagedWidget(
      "yqiRenderImageFolderSelector", xmFileSelectionBoxWidgetClass, form, XmNx, 7, XmNy, 10,
      XmNwidth, 335, XmNheight, 379, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10,
      XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 7, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 9,
      XmNselectionLabelString, selection, XmNlistLabelString, list, XmNokLabelString, ok,
      XmNapplyLabelString, apply, XmNhelpLabelString, help, XmNfilterLabelString, filter,
      XmNfileTypeMask, XmFILE_DIRECTORY, nullptr);
  for (XmString s : {selection, list, ok, apply, help, filter}) XmStringFree(s);
  // Because the Help button carries the text Select, the chosen folder is taken over in the help
  // callback. Relabelling the buttons means moving this callback as well.
  XtAddCallback(yqiRenderImageFolderSelector, XmNhelpCallback, YqcSetRenderImageFolder, nullptr);
  XtAddCallback(yqiRenderImageFolderSelector, XmNcancelCallback, YqcCancelRenderImageFolder,
                nullptr);
}

// The instruction is one sentence split over two labels. They are created in reverse, but their y
// values, 11 and 30, decide the reading order.
void buildSubwindowSize(Widget board) {
  using namespace yqi;
  Widget b = yqiRenderSubwindowSize = yqcRenderDialogBoard(board, "yqiRenderSubwindowSize",
                                                           "Render sub-window size", 99, 252, 294, 202);
  label(b, "window or enter values here.", 24, 30, 228, 24);
  label(b, "Move middle mouse across main", 23, 11, 249, 24, XmALIGNMENT_BEGINNING);
  separator(b, 10, 135, 273, 21);
  button(b, "Ok", 103, 159, 84, 32, YqcRenderSubWindowSizeAccept);
  label(b, "Max Y", 154, 103, 47, 25);
  label(b, "Max X", 153, 63, 47, 25);
  label(b, "Min Y", 25, 105, 47, 25);
  label(b, "Min X", 24, 63, 47, 25);
  // The four fields start at 200 and have no activate callback, so pressing Return in them calls
  // no code set up here; the Ok button's callback is the one that accepts the values.
  yqiRenderSubwindowMinY = fieldOf(b, "yqiRenderSubwindowMinY", "200", 78, 102, 51, 34, nullptr);
  yqiRenderSubwindoMaxY = fieldOf(b, "yqiRenderSubwindoMaxY", "200", 209, 102, 52, 34, nullptr);
  yqiRenderSubwindowMinX = fieldOf(b, "yqiRenderSubwindowMinX", "200", 78, 61, 51, 34, nullptr);
  yqiRenderSubwindowMaxX = fieldOf(b, "yqiRenderSubwindowMaxX", "200", 209, 61, 51, 34, nullptr);
}

}  // namespace

// Returns the board unmanaged, so the caller decides when it appears. The initial values are set
// without running callbacks; code that keeps its own copy of a setting must start from the same
// defaults.
Widget CreateyqiRenderOptions(Widget parent) {
  using namespace yqi;
  Widget board = yqiRenderOptionsDialog = XtVaCreateWidget(
      "yqiRenderOptions", xmBulletinBoardWidgetClass, parent, XmNx, 25, XmNy, 115, XmNwidth, 442,
      XmNheight, 504, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_GROW,
      nullptr);
  setTitle(board, "");
  label(board, "Ray depth", 2, 310, 75, 26, XmALIGNMENT_END);
  separator(board, 213, 245, 20, 196, true);
  yqiRenderLabel7 = label(board, "Process priority", 247, 375, 151, 20);
  // The range is 0 to 20 and it starts at the top end. The number is hidden, and a title with Low
  // and High at its ends is added below to tell the user what the positions mean.
  yqiRenderPriority = scaleOf(board, "yqiRenderPriority", 239, 396, 172, 42, 0, 20, 20, false,
                              YqcRenderPriority);
  XmString title = XmStringGenerate((XtPointer) "Low                           High", nullptr,
                                    XmCHARSET_TEXT, nullptr);
  XtVaSetValues(yqiRenderPriority, XmNtitleString, title, nullptr);
  XmStringFree(title);
  yqiRenderGridSizeLabel = label(board, "Hash table (Grid) size", 242, 307, 151, 20);
  // The field and the slider after it show the same setting and both start at 5. Change the two
  // defaults together, and keep typed values within the slider's range of 1 to 20.
  yqiRenderGridSizeText =
      fieldOf(board, "yqiRenderGridSizeText", "5", 376, 336, 39, 33, YqcRenderGridSizeText);
  yqiRenderGridSize = scaleOf(board, "yqiRenderGridSize", 239, 326, 131, 37, 1, 20, 5, true,
                              YqcRenderGridSize);
  yqiRenderLabel = label(board, "Optimize", 279, 243, 73, 20);
  Widget optimise = radioBox(frame(board, 237, 263, 176, 35), 0, 0, 170, 29);
  XtVaSetValues(optimise, XmNorientation, XmHORIZONTAL, nullptr);
  yqiRenderOptimizeSpeed = toggle(optimise, "Speed", 75, 23, YqcRenderOptimizeSpeed,
                                  "yqiRenderOptimizeSpeed");
  yqiRenderOptimizeMemory = toggle(optimise, "Memory", 75, 23, YqcRenderOptimizeMemory,
                                   "yqiRenderOptimizeMemory");
  // The last argument, False, suppresses the value-changed callback, so Memory is shown as chosen
  // without YqcRenderOptimizeMemory being run while the dialog is still being built.
  XmToggleButtonSetState(yqiRenderOptimizeMemory, True, False);
  buildMenuBar(board);
  yqiRenderImagePathLabel = label(board, "/usr/tmp/tarvo.rgb", 12, 208, 416, 27);
  // The font name is written twice, once as the value and once to measure it. Both copies must
  // stay identical, or the toolkit gets a wrong length for the conversion.
  XtVaSetValues(yqiRenderImagePathLabel, XtVaTypedArg, XmNfontList, XmRString,
                "-*-times-medium-i-*-*-*-140-75-75-*-*-iso8859-1",
                strlen("-*-times-medium-i-*-*-*-140-75-75-*-*-iso8859-1") + 1, nullptr);
  yqiRenderImageFormatLabel = label(board, "SGI rgb", 275, 113, 126, 20);
  button(board, "Close", 297, 460, 97, 32, YqcCancelRenderOptions);
  yqiRenderRender = button(board, "Render", 40, 460, 97, 32, YqcRenderDoRender, "yqiRenderRender");
  // Allows depths from 1 to 20 and starts at 4. Its caption is made of two labels, Maximum at y
  // 292 and Ray depth at y 310.
  yqiRenderMaxRayDepth = scaleOf(board, "yqiRenderMaxRayDepth", 79, 287, 129, 35, 1, 20, 4, true,
                                 YqcRenderRayDepth);
  yqiRenderLabel1 = label(board, "Maximum", 3, 292, 75, 26, XmALIGNMENT_END);
  yqiRenderLabel2 = label(board, "Filter", 23, 372, 50, 26);
  buildFilterMenu(board);
  yqiRenderLabel3 = label(board, "Cutoff", 16, 343, 58, 22);
  yqiRenderLabel4 = label(board, "Samples", 16, 260, 59, 22);
  yqiRenderCutOff =
      scaleOf(board, "yqiRenderCutOff", 79, 325, 131, 38, 1, 10, 3, true, YqcRenderCutOff);
  yqiRenderSamples =
      scaleOf(board, "yqiRenderSamples", 79, 244, 129, 40, 1, 5, 3, true, YqcRenderSamples);
  separator(board, 6, 239, 418, 5);
  button(board, "Set Image Folder...", 91, 166, 140, 32, YqcRenderImageFolder);
  yqiRenderFormatList = formatList(board);
  yqiRenderImageFile = fieldOf(board, "yqiRenderImageFile", "", 88, 124, 152, 33,
                               YqcRenderSetImageFile);
  label(board, "Image file", 11, 131, 73, 20);
  separator(board, 5, 107, 429, 10);
  yqiRenderTestRender =
      button(board, "Test Render", 169, 460, 100, 32, YqcRenderTestRender, "yqiRenderTestRender");
  yqiRenderHeightField =
      fieldOf(board, "yqiRenderHeightField", "200", 364, 69, 51, 32, YqcRenderHeightText);
  yqiRenderWidthField =
      fieldOf(board, "yqiRenderWidthField", "200", 364, 37, 51, 32, YqcRenderWidthText);
  // The slider holds 0 to 1000, and three decimal points make that a fraction: 500 stands for
  // 0.500, the middle. The number is not displayed; the size in figures is in the text field
  // beside it. The width slider is set up alike.
  yqiRenderHeightSlider = scaleOf(board, "yqiRenderHeightSlider", 229, 74, 129, 20, 0, 1000, 500,
                                  false, YqcRenderHeight);
  XtVaSetValues(yqiRenderHeightSlider, XmNdecimalPoints, 3, nullptr);
  // The drag callback runs repeatedly while the slider is being moved, and the value-changed
  // callback once it is let go. Having both lets the cheap and the final update differ.
  XtAddCallback(yqiRenderHeightSlider, XmNdragCallback, YqcRenderHeightDrag, nullptr);
  yqiRenderWidthSlider = scaleOf(board, "yqiRenderWidthSlider", 229, 42, 129, 20, 0, 1000, 500,
                                 false, YqcRenderWidth);
  XtVaSetValues(yqiRenderWidthSlider, XmNdecimalPoints, 3, nullptr);
  XtAddCallback(yqiRenderWidthSlider, XmNdragCallback, YqcRenderWidthDrag, nullptr);
  label(board, "Height", 170, 71, 59, 22);
  label(board, "Width", 177, 40, 48, 22);
  Widget kind = radioBox(frame(board, 10, 35, 159, 67), 0, 0, 153, 61);
  yqiRenderToWindow =
      toggle(kind, "Render to Window", 147, 24, YqcRenderToWindow, "yqiRenderToWindow");
  yqiRenderToFile = toggle(kind, "Render to File", 147, 24, YqcRenderToFile, "yqiRenderToFile");
  // File output is the initial choice of this radio box. Render Shadows below is also switched on
  // silently, with no callback run.
  XmToggleButtonSetState(yqiRenderToFile, True, False);
  yqiRenderShadows =
      toggleAt(board, "yqiRenderShadows", "Render Shadows", 38, 416, 133, 20, YqcRenderShadows);
  XmToggleButtonSetState(yqiRenderShadows, True, False);
  separator(board, 7, 440, 418, 20);

  buildImageFolderSelector(board);
  buildSubwindowSize(board);
  // Runs last, when the globals assigned above hold their widgets, so the setup code can rely on
  // them.
  YqcCreateRenderSetupDialogs(board);
  return board;
}
