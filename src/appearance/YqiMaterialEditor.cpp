// The layout of the Material dialog.
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcMaterialEditor.h"
#include "YqiLayout.h"

// Builds the Material dialog as one Motif form, laid out with pixel coordinates for a nominal size
// of 472 by 584. CreateyqiMaterialEditor makes the controls, ties them to Yqc callbacks and keeps
// the widgets that other code may need in the globals declared here. The helpers before it give
// captions and sliders one blue colour and a common range. A second call would overwrite the
// globals, so they describe one dialog at a time.
Widget yqiMaterialEditor, yqiMaterialPaletteLabel1, yqiMaterialPaletteLabel2, yqiMaterialSwitchButton,
    yqiMaterialOverall, yqiMaterialFace, yqiMaterialVertex, yqiMaterialPaletteFrame, yqiMaterialListFrame,
    yqiPhotorealReflectivity, yqiPhotorealTranslucency, yqiPhotorealExtinction, yqiMaterialRefractionFrame,
    yqiPhotorealRefractionText, yqiMaterialAutomaticUpdate, yqiMaterialUpdate, yqiMaterialListSwitchButton,
    yqiMaterialCloseButton;

namespace {

// Asks the server for the colour in the screen's default colormap. XAllocNamedColor returns zero
// when it cannot supply one, and the screen's black is used then, so callers get a usable pixel
// either way.
Pixel blue(Widget w) {
  XColor shown, exact;
  if (XAllocNamedColor(XtDisplay(w), DefaultColormapOfScreen(XtScreen(w)), "#0000ab", &shown, &exact))
    return shown.pixel;
  return BlackPixelOfScreen(XtScreen(w));
}

// End alignment pushes the text to the right edge of its box, next to the control that it names.
Widget caption(Widget form, const char* text, int x, int y, int w, int h) {
  Widget l = yqi::label(form, text, x, y, w, h, XmALIGNMENT_END);
  XtVaSetValues(l, XmNforeground, blue(form), nullptr);
  return l;
}

// The scale works in whole numbers from 0 to 100, and the two decimal points change just the
// drawing: 37 shows as 0.37, while the callback still receives 37.
Widget photoSlider(Widget form, int x, int y, int w, int h, const char* name, XtCallbackProc cb) {
  Widget s = yqi::scale(form, x, y, w, h, 0, 100, 0, name);
  XtVaSetValues(s, XmNdecimalPoints, 2, XmNforeground, blue(form), nullptr);
  XtAddCallback(s, XmNvalueChangedCallback, cb, nullptr);
  return s;
}

void separator(Widget form, int x, int y, int w) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, x, XmNy, y, XmNwidth, w, XmNheight,
                          20, nullptr);
}

// A frame attached to all four sides of the form.
Widget paletteFrame(Widget form, const char* name, int x, int right) {
  // The offsets repeat the nominal geometry, so the frame starts where x and y put it and
  // stretches with the form. At the bottom 584 - 278 - 257 = 49; on the right, x = 260 gives 472 -
  // 260 - 203 = 9. A new form size needs new offsets here and in the callers.
  return XtVaCreateManagedWidget(name, xmFrameWidgetClass, form, XmNx, x, XmNy, 278, XmNwidth, 203, XmNheight,
                                 257, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 278, XmNbottomAttachment,
                                 XmATTACH_FORM, XmNbottomOffset, 49, XmNleftAttachment, XmATTACH_FORM,
                                 XmNleftOffset, x, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, right,
                                 nullptr);
}

}  // namespace

// The form is returned unmanaged, so nothing appears until the caller manages it.
Widget CreateyqiMaterialEditor(Widget parent) {
  using namespace yqi;
  Widget form = XtVaCreateWidget("yqiMaterialEditor", xmFormWidgetClass, parent, XmNwidth, 472, XmNheight, 584,
                                 XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  yqiMaterialEditor = form;
  setTitle(form, "Material Editor");
  yqiMaterialPaletteLabel1 = label(form, "palette: Palette001", 250, 4, 192, 20);
  yqiMaterialPaletteLabel2 = label(form, "Personal palette (Read+Write)", 241, 22, 220, 20);
  XtVaSetValues(yqiMaterialPaletteLabel2, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 22, nullptr);
  yqiMaterialSwitchButton = button(form, "<->", 220, 247, 40, 20, YqcMaterialSwitchEditor, "yqiMaterialSwitchButton");

  label(form, "Binding", 41, 256, 164, 20);
  Widget radio = radioBox(frame(form, 18, 278, 234, 36), 3, 3, 228, 30);
  XtVaSetValues(radio, XmNorientation, XmHORIZONTAL, nullptr);
  // All three toggles share one callback, which therefore has to look at the widget or its state
  // to learn the binding. None is set here.
  yqiMaterialOverall = toggle(radio, "Overall", 69, 24, YqcMaterialBinding, "yqiMaterialOverall");
  yqiMaterialFace = toggle(radio, "Face", 69, 24, YqcMaterialBinding, "yqiMaterialFace");
  yqiMaterialVertex = toggle(radio, "Vertex", 69, 24, YqcMaterialBinding, "yqiMaterialVertex");

  yqiMaterialPaletteFrame = paletteFrame(form, "yqiMaterialPaletteFrame", 260, 9);
  // Both frames cover nearly the same area, so one of them has to be unmanaged. The palette is the
  // one that shows at first.
  yqiMaterialListFrame = paletteFrame(form, "yqiMaterialListFrame", 259, 10);
  XtUnmanageChild(yqiMaterialListFrame);

  separator(form, 1, 317, 257);
  caption(form, "Photo-real properties", 40, 329, 176, 21);
  caption(form, "Reflectivity", 9, 367, 90, 25);
  yqiPhotorealReflectivity =
      photoSlider(form, 103, 355, 142, 36, "yqiPhotorealReflectivity", YqcPhotorealReflectivity);
  caption(form, "Translucency", 2, 414, 98, 25);
  yqiPhotorealTranslucency =
      photoSlider(form, 105, 402, 142, 36, "yqiPhotorealTranslucency", YqcPhotorealTranslucency);
  caption(form, "Extinction", 17, 445, 80, 23);
  caption(form, "Coefficient", 18, 465, 80, 23);
  yqiPhotorealExtinction = photoSlider(form, 105, 444, 142, 37, "yqiPhotorealExtinction", YqcPhotorealExtinction);
  caption(form, "Index of", 8, 490, 83, 22);
  caption(form, "Refraction", 9, 507, 85, 22);
  yqiMaterialRefractionFrame = frame(form, 98, 497, 114, 21);
  XtVaSetValues(yqiMaterialRefractionFrame, XmNshadowThickness, 0, nullptr);
  yqiPhotorealRefractionText = textField(form, 214, 490, 41, 32, "yqiPhotorealRefractionText");
  XtAddCallback(yqiPhotorealRefractionText, XmNactivateCallback, YqcPhotorealRefraction, nullptr);

  separator(form, 3, 524, 256);
  yqiMaterialListSwitchButton = button(form, "<->", 344, 535, 41, 20, YqcMaterialSwitchListType, "listSwitch");
  // Keeps the button at the lower edge when the form grows: 584 - 535 - 20 = 29. The Close button
  // is held the same way with 584 - 544 - 32 = 8.
  XtVaSetValues(yqiMaterialListSwitchButton, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 29, nullptr);
  yqiMaterialAutomaticUpdate = toggleAt(form, "yqiMaterialAutomaticUpdate", "Auto", 40, 548, 55, 25,
                                        YqcMaterialAutomaticUpdate);
  yqiMaterialUpdate = button(form, "Update", 112, 545, 80, 32, YqcMaterialUpdate, "yqiMaterialUpdate");
  yqiMaterialCloseButton = button(form, "Close", 221, 544, 75, 32, YqcCancelMaterialEditor, "Close");
  XtVaSetValues(yqiMaterialCloseButton, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 8, nullptr);
  return form;
}
