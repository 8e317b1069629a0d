// The layout of the Texture Editor dialog and its two pop-up windows,
// "Inline Texture" and "Texture Storage Options".
#include <X11/xpm.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "YqcTextureEditor.h"
#include "YqiFonts.h"
#include "YqiLayout.h"

// Builds the Texture Editor form, its two pop-up boards and the rules by which the form resizes.
// CreateyqiTextureEditor first places the widgets by coordinates for a nominal 549 by 671, then
// builds the pop-ups, and last adds attachments, which refer to sibling widgets and so need them
// to exist. The results go into the globals declared here, and user input goes out through Yqc
// callbacks. The attachment offsets are worked out from the coordinates, so moving a widget
// usually means changing numbers in both places.
Widget yqiTextureEditor, yqiTextureRemove, yqiTextureScrollDown, yqiTextureScrollUp, yqiTextureEditMapping,
    yqiTextureMapOption, yqiTextureMapDefault, yqiTextureMapParametric, yqiTextureMapPlanar,
    yqiTextureMapCylindrical, yqiTextureMapSpherical, yqiTextureMapEnvironment, yqiTextureMapCustom,
    yqiTextureListFrame, yqiTextureTestWindowFrame, yqiTextureQuality, yqiTextureWrap, yqiTextureWrapRepeat,
    yqiTextureWrapClamp, yqiTextureModelTypeFrame, yqiTextureModel, yqiTextureModelModulate, yqiTextureModelDecal,
    yqiTextureBumpSizeText, yqiTextureBumpSizeFrame, yqiTextureBumpSizeLabel, yqiTexturePaletteLabel2,
    yqiTextureMirrorY, yqiTextureMirrorX, yqiTextureLayerLabel, yqiTextureLayer, yqiTextureScaleYFrame,
    yqiTextureScaleXFrame, yqiTextureComponent, yqiTextureComponentIntensity, yqiTextureComponentTransparency,
    yqiTextureComponentReflectivity, yqiTextureComponentShininess, yqiTextureComponentBump,
    yqiTextureModelTypeLabel, yqiTextureScaleYText, yqiTextureScaleXText, yqiTextureRotateText,
    yqiTextureTranslateYText, yqiTextureTranslateXText, yqiTextureRotateSlider, yqiTextureTranslateYSlider,
    yqiTextureTranslateXSlider, yqiTextureUpdate, yqiTextureAutomaticUpdate, yqiTextureSizeLabel,
    yqiTextureNameLabel, yqiTexturePaletteLabel1, yqiTexturePaletteFrame, yqiTextureInlineShell, yqiTextureInline,
    yqiTextureInlineText, yqiTextureLinkOptionsShell, yqiTextureLinkOptions, yqiTextureLinkSymbolic,
    yqiTextureLinkCopy, yqiTextureLinkRelativePath, yqiTextureLinkInMemory;

namespace {

// X font patterns whose size field counts tenths of a point: kF1 is 14 point bold, kF2 12 point
// bold and kF3 12 point medium oblique.
const char* const kF1 = "-*-helvetica-bold-r-*-*-*-140-75-75-*-*-iso8859-1";
const char* const kF2 = "-*-helvetica-bold-r-*-*-*-120-*-*-*-*-iso8859-1";
const char* const kF3 = "-*-helvetica-medium-o-*-*-*-120-*-*-*-*-iso8859-1";

// Looks the colour up in the screen's default colormap and falls back to the screen's black if the
// server cannot allocate it, so the result can be used without a check.
Pixel blue(Widget w) {
  XColor shown, exact;
  if (XAllocNamedColor(XtDisplay(w), DefaultColormapOfScreen(XtScreen(w)), "#0000ab", &shown, &exact))
    return shown.pixel;
  return BlackPixelOfScreen(XtScreen(w));
}

void makeBlue(Widget w) { XtVaSetValues(w, XmNforeground, blue(w), nullptr); }

void separator(Widget parent, int x, int y, int w, int h) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h,
                          nullptr);
}

// The frame is managed at once but empty. Of the frames made this way, just
// yqiTextureModelTypeFrame gets its child in this layout; the others are kept in globals so that
// content can be put in later.
Widget namedFrame(Widget parent, const char* name, int x, int y, int w, int h) {
  return XtVaCreateManagedWidget(name, xmFrameWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h,
                                 nullptr);
}

// Positions run from 0 to 100 without a visible number, since a text field in the same row shows
// the value. The drag callback follows the pointer, and the changed callback reports the position
// when the slider is let go.
Widget slider(Widget form, const char* name, int x, int y, XtCallbackProc changed, XtCallbackProc drag) {
  Widget s = yqi::scale(form, x, y, 118, 20, 0, 100, 0, name);
  XtVaSetValues(s, XmNshowValue, False, nullptr);
  XtAddCallback(s, XmNvalueChangedCallback, changed, nullptr);
  XtAddCallback(s, XmNdragCallback, drag, nullptr);
  return s;
}

// The callback runs when Return is pressed, not on each typed character.
Widget field(Widget form, const char* name, int x, int y, int h, XtCallbackProc cb) {
  Widget t = yqi::textField(form, x, y, 54, h, name);
  XtAddCallback(t, XmNactivateCallback, cb, nullptr);
  return t;
}

// A toggle of a radio box that acts when it is pressed.
Widget armedToggle(Widget box, const char* name, const char* text, XtCallbackProc cb) {
  // The value-changed callback is left out on purpose: in a radio box it would also run for the
  // toggle that is being switched off. The arm callback runs just for the one pressed, and does so
  // before the button is released, so it should not depend on the toggle's new state.
  Widget t = yqi::toggle(box, text, 82, 22, nullptr, name);
  XtAddCallback(t, XmNarmCallback, cb, nullptr);
  return t;
}

// A 48 x 48 picture of a black triangle 11 wide and 11 high, apex up or down.
Pixmap triangle(Widget w, bool up) {
  // XPM text as the library expects it: width, height, number of colours and characters per pixel,
  // then one line for each colour, then the 48 pixel rows. The numbers in the first string must
  // agree with what follows.
  std::vector<std::string> rows = {"48 48 2 1", ". c #c1c1c1c1c1c1", "X c #000"};
  for (int y = 0; y < 48; y++) {
    std::string row(48, '.');
    int r = y - 18;  // rows 18..28
    if (r >= 0 && r < 11) {
      // Gives an odd width, 2 * half + 1, centred on column 23. With up set, r = 0 gives half 0
      // and the single column 23; r = 5 gives half 2 and columns 21 to 25; r = 10 gives half 5 and
      // columns 18 to 28, which is 11 wide. Without up, 10 - r runs the same widths in reverse.
      int half = (up ? r : 10 - r) / 2;
      for (int x = 24 - half - 1; x <= 24 + half - 1; x++) row[x] = 'X';
    }
    rows.push_back(row);
  }
  std::vector<char*> data;
  // The pointers are collected in a second loop because growing the rows vector can move its
  // strings and leave earlier pointers dangling. Both vectors must stay alive and unchanged until
  // the Xpm call returns.
  for (std::string& r : rows) data.push_back(&r[0]);
  Pixmap pixmap = 0;
  XpmAttributes attributes = {};
  // The zeroed attributes carry no value mask, so the library uses its defaults. The picture is
  // made for the root window's depth, and no shape mask is requested. On failure 0 is returned,
  // which callers take as having no picture.
  if (XpmCreatePixmapFromData(XtDisplay(w), RootWindowOfScreen(XtScreen(w)), data.data(), &pixmap, nullptr,
                              &attributes) != XpmSuccess)
    return 0;
  XpmFreeAttributes(&attributes);
  // The caller receives the server-side pixmap. A label stores just its id, so the pixmap must not
  // be freed while a button still shows it.
  return pixmap;
}

// The text label is set first and stays in place if the picture cannot be made. The button is
// created unmanaged and is therefore hidden until other code manages it.
Widget pageButton(Widget form, const char* name, const char* fallback, int x, XtCallbackProc cb, bool up) {
  // XmNrecomputeSize False holds the button at 38 by 20 although the picture is 48 by 48. The
  // triangle is in the middle of the picture, so cutting off the border does not hurt it.
  Widget b = XtVaCreateWidget(name, xmPushButtonWidgetClass, form, XmNx, x, XmNy, 293, XmNwidth, 38, XmNheight, 20,
                              XmNrecomputeSize, False, nullptr);
  XmString s = XmStringCreateLocalized((char*)fallback);
  XtVaSetValues(b, XmNlabelString, s, nullptr);
  XmStringFree(s);
  if (Pixmap p = triangle(form, up)) XtVaSetValues(b, XmNlabelType, XmPIXMAP, XmNlabelPixmap, p, nullptr);
  XtAddCallback(b, XmNactivateCallback, cb, nullptr);
  return b;
}

// Hands back two widgets: the board as the result and the dialog shell through the reference. The
// board stays unmanaged, and managing it is what pops the dialog up. XmNautoUnmanage False keeps
// the dialog open after a button press, so the button callbacks have to close it.
Widget popupBoard(Widget form, const char* shellName, const char* boardName, const char* title, int x, int y, int w,
                  int h, Widget& shell) {
  shell = XtVaCreatePopupShell(shellName, xmDialogShellWidgetClass, form, XmNx, x, XmNy, y, XmNwidth, w, XmNheight,
                               h, XmNtitle, title, nullptr);
  Widget board = XtVaCreateWidget(boardName, xmBulletinBoardWidgetClass, shell, XmNx, x, XmNy, y, XmNwidth, w,
                                  XmNheight, h, XmNautoUnmanage, False, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  yqi::setTitle(board, title);
  return board;
}

void buildInline(Widget form) {
  using namespace yqi;
  Widget b = popupBoard(form, "yqiTextureInlineShell", "yqiTextureInline", "Inline Texture", 109, 410, 347, 134,
                        yqiTextureInlineShell);
  yqiTextureInline = b;
  button(b, "Cancel", 189, 93, 65, 31, YqcTextureInlineCancel, "cancel");
  separator(b, 10, 70, 324, 21);
  button(b, "Ok", 79, 93, 65, 31, YqcTextureInlineOk, "ok");
  label(b, "Universal Resource Locator (URL) path", 32, 10, 274, 22);
  yqiTextureInlineText = textField(b, 27, 32, 292, 36, "yqiTextureInlineText");
  // Gives the user the start of an address to complete. A caller that wants to test for an
  // untouched field has to compare with this text, not with an empty one.
  XmTextFieldSetString(yqiTextureInlineText, (char*)"http://");
  // Return in the field runs the same callback as the Ok button, so that callback must not assume
  // that it was called from a button.
  XtAddCallback(yqiTextureInlineText, XmNactivateCallback, YqcTextureInlineOk, nullptr);
}

// The four storage toggles are given no callback. The choice lives just in their states until Ok
// is pressed, and the globals are there so that it can be read then.
void buildStorage(Widget form) {
  using namespace yqi;
  Widget b = popupBoard(form, "yqiTextureLinkOptionsShell", "yqiTextureLinkOptions", "Texture Storage Options", 67,
                        307, 288, 224, yqiTextureLinkOptionsShell);
  yqiTextureLinkOptions = b;
  button(b, "Cancel", 161, 181, 65, 32, YqcTextureCancelLink, "cancel");
  button(b, "Ok", 63, 181, 65, 31, YqcTextureLinkOk, "ok");
  separator(b, 10, 163, 268, 15);
  label(b, "Storage Type", 44, 12, 188, 22);
  Widget radio = radioBox(frame(b, 15, 37, 255, 124), 3, 3, 249, 118);
  yqiTextureLinkSymbolic = toggle(radio, "Symbolic link to current folder", 243, 24, nullptr, "yqiTextureLinkSymbolic");
  // Symbolic link is the preset. The radio box keeps the toggles exclusive when the user clicks,
  // but a state set from code with False as last argument should be checked against the others.
  XmToggleButtonSetState(yqiTextureLinkSymbolic, True, False);
  yqiTextureLinkCopy = toggle(radio, "Copy to current folder", 243, 24, nullptr, "yqiTextureLinkCopy");
  yqiTextureLinkRelativePath =
      toggle(radio, "Set path relative to current folder", 243, 24, nullptr, "yqiTextureLinkRelativePath");
  yqiTextureLinkInMemory = toggle(radio, "Encode in object/scene file", 243, 24, nullptr, "yqiTextureLinkInMemory");
}

// Adds form attachments for the sides that are wanted and leaves the rest as they were: a null top
// or a negative offset means no change, while 0 is a real offset. All four sides together fill 9
// of the 10 argument slots, three for the top and two for each other side.
void attach(Widget w, Widget top, int topOffset, int left, int right, int bottom) {
  Arg args[10];
  int n = 0;
  if (top) {
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); n++;
    XtSetArg(args[n], XmNtopWidget, top); n++;
    XtSetArg(args[n], XmNtopOffset, topOffset); n++;
  }
  if (left >= 0) {
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNleftOffset, left); n++;
  }
  if (right >= 0) {
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNrightOffset, right); n++;
  }
  if (bottom >= 0) {
    XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNbottomOffset, bottom); n++;
  }
  XtSetValues(w, args, n);
}

}  // namespace

// Returns the form unmanaged; the caller brings it up. XmRESIZE_GROW lets the form become larger
// to suit its children but not shrink.
Widget CreateyqiTextureEditor(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiTextureEditor", xmFormWidgetClass, parent, XmNx, 97, XmNy, 89, XmNwidth, 549,
                                 XmNheight, 671, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy,
                                 XmRESIZE_GROW, nullptr);
  yqiTextureEditor = form;
  setTitle(form, "Texture Editor");

  yqiTextureRemove = button(form, "Remove", 143, 629, 79, 32, YqcTextureRemove, "yqiTextureRemove");
  yqiTextureScrollDown = pageButton(form, "yqiTextureScrollDown", "\\/", 327, YqcTextureScrollDown, true);
  yqiTextureScrollUp = pageButton(form, "yqiTextureScrollUp", "/\\", 288, YqcTextureScrollUp, false);
  separator(form, 5, 608, 282, 21);
  separator(form, 4, 467, 278, 20);
  yqiTextureEditMapping = toggleAt(form, "yqiTextureEditMapping", "Edit", 20, 288, 51, 20, YqcTextureEditMapping);
  YqiSetFont(yqiTextureEditMapping, kF1);

  Widget mapMenu = XmCreatePulldownMenu(form, (char*)"mapMenu", nullptr, 0);
  // The seven mapping entries share one callback and differ in their text and name, so the
  // callback has to tell them apart by widget, for which the globals can be used. The component
  // menu further down has a callback for each entry instead.
  yqiTextureMapDefault = entry(mapMenu, "Default", YqcTextureMap, "yqiTextureMapDefault");
  yqiTextureMapParametric = entry(mapMenu, "Parametric", YqcTextureMap, "yqiTextureMapParametric");
  yqiTextureMapPlanar = entry(mapMenu, "Planar", YqcTextureMap, "yqiTextureMapPlanar");
  yqiTextureMapCylindrical = entry(mapMenu, "Cylindrical", YqcTextureMap, "yqiTextureMapCylindrical");
  yqiTextureMapSpherical = entry(mapMenu, "Spherical", YqcTextureMap, "yqiTextureMapSpherical");
  yqiTextureMapEnvironment = entry(mapMenu, "Environment   ", YqcTextureMap, "yqiTextureMapEnvironment");
  yqiTextureMapCustom = entry(mapMenu, "Custom", YqcTextureMap, "yqiTextureMapCustom");
  yqiTextureMapOption = optionMenu(form, "yqiTextureMapOption", "", 89, 298, 171, 38, mapMenu, yqiTextureMapDefault);
  label(form, "Mapping", 13, 305, 80, 25);

  // Created unmanaged, unlike the other frames, because it lies over the same area as
  // yqiTexturePaletteFrame. The palette shows first, and the two must not be managed together.
  yqiTextureListFrame = XtVaCreateWidget("yqiTextureListFrame", xmFrameWidgetClass, form, XmNx, 290, XmNy, 41,
                                         XmNwidth, 247, XmNheight, 252, nullptr);
  // Held in a local because the list frame above it and the preview frame below it are both
  // attached to this button at the end.
  Widget listSwitch = button(form, "<->", 400, 298, 38, 20, YqcTextureSwitchListType, "switchListType");
  yqiTextureTestWindowFrame = namedFrame(form, "yqiTextureTestWindowFrame", 290, 324, 250, 295);
  yqiTextureQuality = scale(form, 96, 429, 148, 37, 0, 10, 0, "yqiTextureQuality");
  // One decimal point shows the whole numbers 0 to 10 as 0.0 to 1.0, so a stored 7 reads 0.7. The
  // callback still gets 7.
  XtVaSetValues(yqiTextureQuality, XmNdecimalPoints, 1, nullptr);
  XtAddCallback(yqiTextureQuality, XmNvalueChangedCallback, YqcTextureQuality, nullptr);

  yqiTextureWrap = radioBox(frame(form, 96, 392, 177, 34), 3, 3, 171, 28);
  XtVaSetValues(yqiTextureWrap, XmNorientation, XmHORIZONTAL, nullptr);
  yqiTextureWrapRepeat = armedToggle(yqiTextureWrap, "yqiTextureWrapRepeat", "Repeat   ", YqcTextureWrapRepeat);
  // Repeat here, and Modulate below, are only displayed as chosen; their arm callbacks do not run.
  // The starting values held elsewhere must match them.
  XmToggleButtonSetState(yqiTextureWrapRepeat, True, False);
  yqiTextureWrapClamp = armedToggle(yqiTextureWrap, "yqiTextureWrapClamp", "Clamp", YqcTextureWrapClamp);
  yqiTextureModelTypeFrame = namedFrame(form, "yqiTextureModelTypeFrame", 97, 345, 177, 34);
  yqiTextureModel = radioBox(yqiTextureModelTypeFrame, 3, 3, 171, 28);
  XtVaSetValues(yqiTextureModel, XmNorientation, XmHORIZONTAL, nullptr);
  yqiTextureModelModulate = armedToggle(yqiTextureModel, "yqiTextureModelModulate", "Modulate", YqcTextureModelModulate);
  XmToggleButtonSetState(yqiTextureModelModulate, True, False);
  yqiTextureModelDecal = armedToggle(yqiTextureModel, "yqiTextureModelDecal", "Decal", YqcTextureModelDecal);

  yqiTextureBumpSizeText = field(form, "yqiTextureBumpSizeText", 217, 534, 31, YqcTextureBumpSizeText);
  yqiTextureBumpSizeFrame = namedFrame(form, "yqiTextureBumpSizeFrame", 95, 540, 113, 23);
  yqiTextureBumpSizeLabel = label(form, "Size", 44, 540, 51, 25);
  makeBlue(yqiTextureBumpSizeLabel);
  // Starts greyed out, while the component menu starts on Intensity. This affects the label alone;
  // the text field next to it is not changed here.
  XtSetSensitive(yqiTextureBumpSizeLabel, False);
  yqiTexturePaletteLabel2 = label(form, "System palette (read only)", 292, 20, 240, 20);
  separator(form, 1, 270, 286, 20);
  yqiTextureMirrorY = toggleAt(form, "yqiTextureMirrorY", "Mirror Y", 148, 250, 87, 23, YqcTextureMirrorY);
  YqiSetFont(yqiTextureMirrorY, kF1);
  yqiTextureMirrorX = toggleAt(form, "yqiTextureMirrorX", "Mirror X", 39, 250, 82, 23, YqcTextureMirrorX);
  YqiSetFont(yqiTextureMirrorX, kF1);
  yqiTextureLayerLabel = label(form, "Layer", 43, 584, 48, 20);
  makeBlue(yqiTextureLayerLabel);
  yqiTextureLayer = scale(form, 95, 568, 150, 37, 0, 20, 0, "yqiTextureLayer");
  makeBlue(yqiTextureLayer);
  XtAddCallback(yqiTextureLayer, XmNvalueChangedCallback, YqcTextureLayer, nullptr);
  Widget previewCaption = label(form, "Mapping Preview Window", 316, 626, 190, 20);
  yqiTextureScaleYFrame = namedFrame(form, "yqiTextureScaleYFrame", 96, 214, 118, 23);
  yqiTextureScaleXFrame = namedFrame(form, "yqiTextureScaleXFrame", 96, 172, 118, 23);

  Widget componentMenu = XmCreatePulldownMenu(form, (char*)"componentMenu", nullptr, 0);
  yqiTextureComponentIntensity = entry(componentMenu, "Intensity", YqcTextureComponentIntensity,
                                       "yqiTextureComponentIntensity");
  yqiTextureComponentTransparency = entry(componentMenu, "Transparency", YqcTextureComponentTransparency,
                                          "yqiTextureComponentTransparency");
  yqiTextureComponentReflectivity = entry(componentMenu, "Reflectivity", YqcTextureComponentReflectivity,
                                          "yqiTextureComponentReflectivity");
  yqiTextureComponentShininess = entry(componentMenu, "Shininess", YqcTextureComponentShininess,
                                       "yqiTextureComponentShininess");
  yqiTextureComponentBump = entry(componentMenu, "Bump          ", YqcTextureComponentBump, "yqiTextureComponentBump");
  // Intensity is left out and keeps the normal colour, so the other four components stand out in
  // the menu.
  for (Widget w : {yqiTextureComponentTransparency, yqiTextureComponentReflectivity, yqiTextureComponentShininess,
                   yqiTextureComponentBump})
    makeBlue(w);
  yqiTextureComponent =
      optionMenu(form, "yqiTextureComponent", "", 88, 487, 166, 38, componentMenu, yqiTextureComponentIntensity);
  makeBlue(yqiTextureComponent);
  makeBlue(label(form, "Component", 4, 498, 80, 25));
  yqiTextureModelTypeLabel = label(form, "Model Type", 8, 351, 79, 25);
  label(form, "Wrap Type", 9, 398, 80, 25);
  Widget dismiss = button(form, "Close", 229, 629, 79, 32, YqcCancelTextureEditor, "dismiss");
  // The rows are paired by y: the Rotate field at 127 goes with the slider at 131, Translate Y has
  // 87 and 94, and Translate X has 47 and 53. Scale X and Scale Y have a frame in place of a
  // slider.
  yqiTextureScaleYText = field(form, "yqiTextureScaleYText", 224, 212, 30, YqcTextureScaleYText);
  yqiTextureScaleXText = field(form, "yqiTextureScaleXText", 224, 169, 30, YqcTextureScaleXText);
  yqiTextureRotateText = field(form, "yqiTextureRotateText", 224, 127, 30, YqcTextureRotateText);
  yqiTextureTranslateYText = field(form, "yqiTextureTranslateYText", 224, 87, 30, YqcTextureTranslateYText);
  yqiTextureTranslateXText = field(form, "yqiTextureTranslateXText", 224, 47, 30, YqcTextureTranslateXText);
  yqiTextureRotateSlider = slider(form, "yqiTextureRotateSlider", 97, 131, YqcTextureRotate, YqcTextureRotateDrag);
  yqiTextureTranslateYSlider =
      slider(form, "yqiTextureTranslateYSlider", 96, 94, YqcTextureTranslateY, YqcTextureTranslateYDrag);
  yqiTextureTranslateXSlider =
      slider(form, "yqiTextureTranslateXSlider", 96, 53, YqcTextureTranslateX, YqcTextureTranslateXDrag);
  label(form, "Scale Y:", 19, 214, 73, 21);
  label(form, "Scale X:", 23, 172, 68, 20);
  label(form, "Rotate:", 28, 130, 64, 20);
  label(form, "Translate Y:", 3, 93, 88, 21);
  label(form, "Translate X:", 6, 51, 84, 20);
  yqiTextureUpdate = button(form, "Update", 58, 629, 77, 32, YqcTextureUpdate, "yqiTextureUpdate");
  yqiTextureAutomaticUpdate =
      toggleAt(form, "yqiTextureAutomaticUpdate", "Auto", 4, 633, 63, 25, YqcTextureAutomaticUpdate);
  yqiTextureSizeLabel = label(form, "", 287, 275, 249, 21);
  YqiSetFont(yqiTextureSizeLabel, kF3);
  // This is what the user reads until the text is replaced; the size label starts blank for the
  // same stage.
  yqiTextureNameLabel = label(form, "Loading images, please wait...", 290, 255, 249, 20);
  YqiSetFont(yqiTextureNameLabel, kF2);
  yqiTexturePaletteLabel1 = label(form, "palette: Tarvo_gallery", 290, 1, 240, 20);
  yqiTexturePaletteFrame = namedFrame(form, "yqiTexturePaletteFrame", 292, 40, 242, 206);
  label(form, "Quality", 25, 443, 71, 26);

  buildInline(form);
  buildStorage(form);

  // The right column widens and the preview takes the height as the
  // dialog grows; the bottom row follows the bottom edge.
  attach(yqiTextureListFrame, nullptr, 0, 290, 9, -1);
  // The opposite-widget form ties the frame's bottom to the button's bottom edge, not its top.
  // With the nominal numbers that is 298 + 20 - 21 = 297, just above the button, which begins at
  // 298.
  XtVaSetValues(yqiTextureListFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 41, XmNbottomAttachment,
                XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, listSwitch, XmNbottomOffset, 21, nullptr);
  // Tied to the fixed button above and to the form below, so added height goes to the preview. The
  // offsets reproduce the starting box: 298 + 20 + 6 = 324 for the top and 671 - 52 = 619, which
  // is 324 + 295, for the bottom.
  attach(yqiTextureTestWindowFrame, listSwitch, 6, 290, 9, 52);
  // The row stays 10 below the preview and 10 above the form's edge. As the preview ends 52 above
  // that edge, 52 - 10 - 10 = 32 remains, which is the buttons' height; changing one of these
  // numbers changes the height.
  for (Widget w : {yqiTextureRemove, yqiTextureUpdate, dismiss}) {
    // The current x is read back and becomes the left offset, so each button keeps its column. The
    // variable must be a Position, because XtVaGetValues writes a value of exactly that size
    // through the pointer.
    Position x = 0;
    XtVaGetValues(w, XmNx, &x, nullptr);
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, yqiTextureTestWindowFrame, XmNtopOffset, 10,
                  XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                  XmNleftOffset, x, nullptr);
  }
  XtVaSetValues(yqiTextureAutomaticUpdate, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 13,
                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 4, nullptr);
  // The right edge follows the size label's right edge, 30 further in: 287 + 249 - 30 = 506, which
  // equals 316 + 190. The caption thus widens with the right column.
  XtVaSetValues(previewCaption, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 25, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 316, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget,
                yqiTextureSizeLabel, XmNrightOffset, 30, nullptr);
  // The top is measured from the top of the second palette label, 20 + 235 = 255, so the name
  // moves with that label. The size label is then hung directly under the name, and moves along
  // too.
  XtVaSetValues(yqiTextureNameLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 290, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 10, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                yqiTexturePaletteLabel2, XmNtopOffset, 235, nullptr);
  XtVaSetValues(yqiTextureSizeLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 287, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 13, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                yqiTextureNameLabel, XmNtopOffset, 0, nullptr);
  XtVaSetValues(yqiTexturePaletteFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 40, nullptr);
  // Positions are hundredths of the form's width by default: 13 gives about 71 of 549, the
  // toggle's nominal right edge of 20 + 51. The bump size label uses 8, about 44. Unlike the pixel
  // offsets, these two edges shift as the dialog widens.
  XtVaSetValues(yqiTextureEditMapping, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 13, nullptr);
  XtVaSetValues(yqiTextureBumpSizeLabel, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 8, nullptr);
  return form;
}
