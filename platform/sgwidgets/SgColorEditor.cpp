/*
 * Lets the user pick a colour with a wheel and six sliders, and keeps it in step with an Inventor
 * colour field. The colour is held twice, as RGB and as HSV, because hue and saturation can't be
 * recovered from a grey or black. Input from a slider or the wheel updates both forms, redraws
 * through showColor and, in continuous mode, goes on to report, which writes the field and calls
 * the callbacks; otherwise that waits for the Accept button. Changes made to the field elsewhere
 * come back through a sensor and are displayed without being reported.
 */
#include "sgwidgets/SgColorEditor.h"

#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/misc/SoBase.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sgwidgets/SgColorWheel.h"

namespace {

const int kSteps = 1000;  // a slider's range: 0 to 1 in thousandths
// Indexed by slider number, as are kTitles, scales, values and the colours in showColor. The three
// RGB sliders must come first and the three HSV ones after them, since the code compares against
// BLUE and HUE.
const char* const kNames[] = {"redSlider", "greenSlider",      "blueSlider",
                              "hueSlider", "saturationSlider", "valueSlider"};
const char* const kTitles[] = {"R", "G", "B", "H", "S", "V"};

// Which sliders each slider set shows, in slider order.
bool shows(SgColorEditor::Sliders set, int slider) {
  switch (set) {
    case SgColorEditor::INTENSITY: return slider == SgColorEditor::VALUE;
    case SgColorEditor::RGB: return slider <= SgColorEditor::BLUE;
    case SgColorEditor::HSV: return slider >= SgColorEditor::HUE;
    case SgColorEditor::RGB_V:
      return slider <= SgColorEditor::BLUE || slider == SgColorEditor::VALUE;
    case SgColorEditor::RGB_HSV: return true;
    default: return false;
  }
}

// The scroll bar inside a scale, which draws its trough.
Widget troughOf(Widget scale) {
  // The child list belongs to the scale and must not be freed. Without a scroll bar among the
  // children the scale itself is returned, so callers get a usable widget.
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(scale, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++)
    if (XmIsScrollBar(children[i])) return children[i];
  return scale;
}

// Rounds to the nearest step and clamps: 0.25 gives 250, 1.2 gives 1000.
int toSteps(float f) { return std::clamp(int(std::lround(f * kSteps)), 0, kSteps); }

}  // namespace

// The starting colour is white in both forms. The widgets must be built before showSliders and
// showColor, which use the scales, the wheel and the form.
SgColorEditor::SgColorEditor(Widget parent, const char* name, SbBool buildInsideParent)
    : SoXtComponent(parent, name, buildInsideParent), color(1, 1, 1), hsv{0, 0, 1},
      wysiwyg(FALSE), sliders(RGB_V), frequency(CONTINUOUS), form(nullptr), patch(nullptr),
      column(nullptr), accept(nullptr), wheel(nullptr), scales{}, values{}, single(nullptr),
      multiple(nullptr), index(0), owner(nullptr),
      sensor(new SoFieldSensor(fieldChangedCB, this)) {
  setClassName("SgColorEditor");
  setBaseWidget(buildWidget(getParentWidget(), name ? name : getDefaultWidgetName()));
  showSliders();
  showColor();
}

// Detaching comes first: it needs the sensor and gives up the reference to the node.
SgColorEditor::~SgColorEditor() {
  detach();
  delete sensor;
  delete wheel;
}

const char* SgColorEditor::getDefaultWidgetName() const { return "SgColorEditor"; }
const char* SgColorEditor::getDefaultTitle() const { return "Color Editor"; }
const char* SgColorEditor::getDefaultIconTitle() const { return "Color Editor"; }

// The wheel and the patch side by side above, the sliders below them, and
// the Accept button last.
Widget SgColorEditor::buildWidget(Widget parent, const char* name) {
  form = XtVaCreateWidget(name, xmFormWidgetClass, parent, XmNwidth, 280, XmNheight, 250,
                          nullptr);
  Widget wheelFrame = XtVaCreateManagedWidget(
      "colorWheelFrame", xmFrameWidgetClass, form, XmNshadowType, XmSHADOW_IN,
      XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 5, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 50,
      XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, 40, nullptr);
  wheel = new SgColorWheel(wheelFrame, "colorWheel");
  wheel->setCallback(wheelCB, this);
  Widget frame = XtVaCreateManagedWidget(
      "colorPatchFrame", xmFrameWidgetClass, form, XmNshadowType, XmSHADOW_IN,
      XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNleftAttachment, XmATTACH_WIDGET,
      XmNleftWidget, wheelFrame, XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 5, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, 40, nullptr);
  patch = XtVaCreateManagedWidget("colorPatch", xmDrawingAreaWidgetClass, frame, XmNwidth, 60,
                                  XmNheight, 30, nullptr);
  column = XtVaCreateManagedWidget(
      "sliders", xmRowColumnWidgetClass, form, XmNorientation, XmVERTICAL, XmNpacking,
      XmPACK_COLUMN, XmNnumColumns, 1, XmNspacing, 0, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, wheelFrame, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  // A row per slider: its letter, the slider, and the value in figures.
  for (int i = 0; i < SLIDER_COUNT; i++) {
    // Rows are created unmanaged; showSliders decides which of them appear.
    Widget row = XtVaCreateWidget("sliderRow", xmFormWidgetClass, column, nullptr);
    Widget title = XtVaCreateManagedWidget(
        kTitles[i], xmLabelWidgetClass, row, XmNwidth, 20, XmNrecomputeSize, False,
        XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
        XmNleftAttachment, XmATTACH_FORM, nullptr);
    // Created before the slider, whose right edge is attached to it.
    values[i] = XtVaCreateManagedWidget(
        "value", xmLabelWidgetClass, row, XmNwidth, 45, XmNrecomputeSize, False,
        XmNalignment, XmALIGNMENT_END, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 4, nullptr);
    scales[i] = XtVaCreateManagedWidget(
        kNames[i], xmScaleWidgetClass, row, XmNorientation, XmHORIZONTAL, XmNminimum, 0,
        XmNmaximum, kSteps, XmNshowValue, False, XmNscaleHeight, 16, XmNtopAttachment,
        XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
        XmNleftWidget, title, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, values[i],
        nullptr);
    // The drag callback follows the pointer while the slider moves; the value-changed one covers
    // the final position.
    XtAddCallback(scales[i], XmNdragCallback, sliderCB, this);
    XtAddCallback(scales[i], XmNvalueChangedCallback, sliderCB, this);
  }
  accept = XtVaCreateWidget("Accept", xmPushButtonWidgetClass, column, nullptr);
  XtAddCallback(accept, XmNactivateCallback, acceptCB, this);
  return form;
}

// Changes the display without calling report, so neither the field nor the callbacks hear of it.
// That keeps a field change arriving through the sensor from being written back.
void SgColorEditor::setColor(const SbColor& c) {
  color = c;
  color.getHSVValue(hsv);
  showColor();
}

void SgColorEditor::attach(SoSFColor* field, SoBase* node) {
  detach();
  if (!field) return;
  single = field;
  follow(node, field);
  setColor(field->getValue());
}

// An index beyond the end is accepted: the shown colour stays until the field has grown that far.
// A null field or a negative index just ends the previous attachment.
void SgColorEditor::attach(SoMFColor* field, int at, SoBase* node) {
  detach();
  if (!field || at < 0) return;
  multiple = field;
  index = at;
  follow(node, field);
  if (at < field->getNum()) setColor((*field)[at]);
}

// The reference keeps the node from being deleted while its field is followed. Without a node
// nothing is held, and the field must outlive the attachment.
void SgColorEditor::follow(SoBase* node, SoField* field) {
  owner = node;
  if (owner) owner->ref();
  sensor->attach(field);
}

// The sensor lets go before unref, because that may delete the node together with the field.
void SgColorEditor::detach() {
  sensor->detach();
  single = nullptr;
  multiple = nullptr;
  if (owner) owner->unref();
  owner = nullptr;
}

void SgColorEditor::fieldChangedCB(void* self, SoSensor*) {
  SgColorEditor* editor = (SgColorEditor*)self;
  if (editor->single)
    editor->setColor(editor->single->getValue());
  else if (editor->multiple && editor->index < editor->multiple->getNum())
    editor->setColor((*editor->multiple)[editor->index]);
}

void SgColorEditor::addColorChangedCallback(Callback* cb, void* userData) {
  callbacks.push_back({cb, userData});
}

// Removes the first matching pair of function and data; a pair added twice has to be removed
// twice.
void SgColorEditor::removeColorChangedCallback(Callback* cb, void* userData) {
  for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
    if (it->cb == cb && it->data == userData) {
      callbacks.erase(it);
      return;
    }
  }
}

void SgColorEditor::setWYSIWYG(SbBool on) {
  wysiwyg = on ? TRUE : FALSE;
  showColor();
}

void SgColorEditor::setCurrentSliders(Sliders set) {
  sliders = set >= NONE && set <= RGB_HSV ? set : RGB_V;
  showSliders();
}

void SgColorEditor::setUpdateFrequency(UpdateFrequency f) {
  frequency = f == AFTER_ACCEPT ? AFTER_ACCEPT : CONTINUOUS;
  showSliders();
}

// Manages the rows rather than the scales, so that letter and figures come and go with their
// slider.
void SgColorEditor::showSliders() {
  for (int i = 0; i < SLIDER_COUNT; i++) {
    if (shows(sliders, i))
      XtManageChild(XtParent(scales[i]));
    else
      XtUnmanageChild(XtParent(scales[i]));
  }
  if (frequency == AFTER_ACCEPT)
    XtManageChild(accept);
  else
    XtUnmanageChild(accept);
}

// Expects components from 0 to 1. Allocated pixels are remembered in held for showColor to free.
// The fallback pixels are not, since they were not allocated here: yellow, with a sum of 2,
// becomes white and pure blue, with 1, black.
Pixel SgColorEditor::pixelOf(const SbColor& c) {
  XColor x = {};
  x.red = (unsigned short)(c[0] * 65535.0f + 0.5f);
  x.green = (unsigned short)(c[1] * 65535.0f + 0.5f);
  x.blue = (unsigned short)(c[2] * 65535.0f + 0.5f);
  x.flags = DoRed | DoGreen | DoBlue;
  Colormap map = 0;
  XtVaGetValues(form, XmNcolormap, &map, nullptr);
  if (!XAllocColor(XtDisplay(form), map, &x))  // a full colour map: the nearer of two
    return c[0] + c[1] + c[2] > 1.5f ? WhitePixelOfScreen(XtScreen(form))
                                     : BlackPixelOfScreen(XtScreen(form));
  held.push_back(x.pixel);
  return x.pixel;
}

// The patch shows the colour; each slider shows its value, and its trough
// either the colour (WYSIWYG) or the pure colour of its channel.
void SgColorEditor::showColor() {
  if (!held.empty()) {
    Colormap map = 0;
    XtVaGetValues(form, XmNcolormap, &map, nullptr);
    XFreeColors(XtDisplay(form), map, held.data(), int(held.size()), 0);
    held.clear();
  }
  const float rgb[3] = {color[0], color[1], color[2]};
  for (int i = 0; i < SLIDER_COUNT; i++) {
    int steps = toSteps(i < HUE ? rgb[i] : hsv[i - HUE]);
    XmScaleSetValue(scales[i], steps);
    char figures[16];
    // Whole-number formatting gives a point in any locale: 250 steps show as 0.250.
    snprintf(figures, sizeof figures, "%d.%03d", steps / kSteps, steps % kSteps);
    XmString text = XmStringCreateLocalized(figures);
    XtVaSetValues(values[i], XmNlabelString, text, nullptr);
    XmStringFree(text);
  }
  XtVaSetValues(patch, XmNbackground, pixelOf(color), nullptr);
  // The wheel gets the stored HSV, not one computed from the colour, so its hue stays put for a
  // grey.
  wheel->setColor(hsv, wysiwyg);
  const SbColor pure[SLIDER_COUNT] = {SbColor(1, 0, 0),       SbColor(0, 1, 0),
                                      SbColor(0, 0, 1),       SbColor(1, 1, 0),
                                      SbColor(0.5f, 0.5f, 1), SbColor(0.8f, 0.8f, 0.8f)};
  for (int i = 0; i < SLIDER_COUNT; i++)
    XtVaSetValues(troughOf(scales[i]), XmNtroughColor, pixelOf(wysiwyg ? color : pure[i]), nullptr);
}

void SgColorEditor::report() {
  // The field first, quietly: its sensor would only show the same colour.
  sensor->detach();
  if (single) {
    single->setValue(color);
    sensor->attach(single);
  } else if (multiple) {
    multiple->set1Value(index, color);
    sensor->attach(multiple);
  }
  std::vector<Entry> copy = callbacks;  // a callback may remove itself
  // Each callback gets a pointer to this copy, so one that calls setColor doesn't change the
  // editor's colour under the next one. A callback removed during the round is still called in it.
  SbColor reported = color;
  for (const Entry& e : copy) e.cb(e.data, &reported);
}

// An RGB slider changes one component and derives HSV from the result; an HSV slider does the
// reverse. Dragging blue from (0, 0, 0.4) down to 0 makes black: the value becomes 0, but hue
// 0.667 and saturation 1 stay, so raising the value slider brings blue back.
void SgColorEditor::sliderMoved(int which, int value) {
  float f = float(value) / kSteps;
  if (which < HUE) {
    color[which] = f;
    float h[3];
    color.getHSVValue(h);
    // A grey has no hue, black no saturation: keep the ones the user set.
    hsv[2] = h[2];
    if (h[2] > 0) hsv[1] = h[1];
    if (h[1] > 0 && h[2] > 0) hsv[0] = h[0];
  } else {
    hsv[which - HUE] = f;
    // The limit applies to the conversion only; hsv keeps a hue of 1, so the slider stays at its
    // right end.
    color.setHSVValue(std::min(hsv[0], 0.9999f), hsv[1], hsv[2]);
  }
  showColor();
  if (frequency == CONTINUOUS) report();
}

void SgColorEditor::sliderCB(Widget w, XtPointer self, XtPointer call) {
  SgColorEditor* editor = (SgColorEditor*)self;
  XmScaleCallbackStruct* scale = (XmScaleCallbackStruct*)call;
  for (int i = 0; i < SLIDER_COUNT; i++)
    if (editor->scales[i] == w) editor->sliderMoved(i, scale->value);
}

// The wheel supplies hue and saturation; the value remains as the sliders left it.
void SgColorEditor::wheelCB(void* self, float hue, float saturation) {
  SgColorEditor* editor = (SgColorEditor*)self;
  editor->hsv[0] = hue;
  editor->hsv[1] = saturation;
  editor->color.setHSVValue(std::min(hue, 0.9999f), saturation, editor->hsv[2]);
  editor->showColor();
  if (editor->frequency == CONTINUOUS) editor->report();
}

// Reports in either mode, although the button is shown only for AFTER_ACCEPT.
void SgColorEditor::acceptCB(Widget, XtPointer self, XtPointer) { ((SgColorEditor*)self)->report(); }
