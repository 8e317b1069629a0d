/*
 * Builds a Motif form that edits one material node, which sits in the preview's own scene, so each
 * change to it shows on the sphere. Control movements set a base colour, metalness and smoothness,
 * and the material's colours and shininess are computed from these; a loaded material goes the
 * other way, from its fields to the factors and then to the controls. A material being followed is
 * only read: edits stay in the editor's own copy until a listener takes them. Apply on change
 * decides whether loads and edits call the listeners by themselves.
 */
#include "SoXtMaterialEditorGizmo.h"

#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoNodeSensor.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Scale.h>

#include <cmath>

#include "YqnUtil.h"
#include "YquMachineUtil.h"
#include "sgwidgets/SgColorSlider.h"
#include "sgwidgets/SgColorWheel.h"

namespace {

// The camera sees z from 1 down to -1 and a height of 2, which holds the sphere of radius 0.85.
// The inner Separator keeps the unlit checkerboard's light model and per-face binding from
// reaching the sphere. The checkerboard uses BaseColor, so the one Material node is the sphere's,
// and buildWidget finds it by type.
const char* const kPreviewScene =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  OrthographicCamera { position 0 0 2 nearDistance 1 farDistance 3 height 2 }\n"
    "  Separator {\n"
    "    LightModel { model BASE_COLOR }\n"
    "    MaterialBinding { value PER_FACE }\n"
    "    BaseColor { rgb [0.3 0.3 0.3, 0.5 0.5 0.5, 0.5 0.5 0.5, 0.3 0.3 0.3] }\n"
    "    Coordinate3 { point [-3 3 0, 0 3 0, 3 3 0, -3 0 0, 0 0 0, 3 0 0, -3 -3 0, 0 -3 0, 3 -3 0] }\n"
    "    QuadMesh { verticesPerColumn 3 verticesPerRow 3 }\n"
    "  }\n"
    "  LightModel { model PHONG }\n"
    "  DirectionalLight { direction 0.556 -0.623 -0.551 }\n"
    "  DirectionalLight { direction -0.556 -0.623 -0.551 }\n"
    "  Material {}\n"
    "  Complexity { value 0.8 }\n"
    "  Sphere { radius 0.85 }\n"
    "}\n";

// The scale's 0 to 1000 stands for a factor from 0 to 1. Positions 30 and 70 are hundredths of the
// form's width, by the fraction base buildWidget sets. The vertical attachment is left to the
// caller; the labels are tied to the slider's bottom edge and follow it.
Widget sliderWithLabels(Widget form, const char* left, const char* right) {
  Widget s = XtVaCreateManagedWidget("sld", xmScaleWidgetClass, form, XmNorientation, XmHORIZONTAL,
                                     XmNminimum, 0, XmNmaximum, 1000, XmNhighlightThickness, 0,
                                     XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 30,
                                     XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 70,
                                     nullptr);
  XtVaCreateManagedWidget(left, xmLabelWidgetClass, form, XmNrightAttachment, XmATTACH_WIDGET,
                          XmNrightWidget, s, XmNrightOffset, 5, XmNbottomAttachment,
                          XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, s, nullptr);
  XtVaCreateManagedWidget(right, xmLabelWidgetClass, form, XmNleftAttachment, XmATTACH_WIDGET,
                          XmNleftWidget, s, XmNleftOffset, 5, XmNbottomAttachment,
                          XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, s, nullptr);
  return s;
}

}  // namespace

SoXtMaterialEditorGizmo::SoXtMaterialEditorGizmo(Widget parent, const char* name, SbBool inside)
    : SoXtComponent(parent, name, inside), ignoreColor(0), edited(nullptr), preview(nullptr),
      wheel(nullptr), brightness(nullptr), sliders{nullptr, nullptr, nullptr}, metalness(0),
      smoothness(0), base(1, 1, 1), applyOnChange(0), sensor(nullptr), scene(nullptr) {
  setClassName("SoXtMaterialEditorGizmo");
  sensor = new SoNodeSensor(sensorCB, this);
  setBaseWidget(buildWidget(getParentWidget()));
  // Copies nothing, as the material is the edited one itself, but sets the factors and controls
  // from the scene's initial material.
  setMaterial(edited);
}

SoXtMaterialEditorGizmo::~SoXtMaterialEditorGizmo() {
  // The sensor goes first, so that it can't call back into a half-destroyed editor. The edited
  // material has no reference of its own and lives as long as the scene.
  delete sensor;
  delete preview;
  delete wheel;
  delete brightness;
  if (scene) scene->unref();
}

const char* SoXtMaterialEditorGizmo::getDefaultWidgetName() const { return "SoXtMaterialEditorGizmo"; }
const char* SoXtMaterialEditorGizmo::getDefaultTitle() const { return "Simple Material Editor"; }
const char* SoXtMaterialEditorGizmo::getDefaultIconTitle() const { return "Mat Editor"; }

Widget SoXtMaterialEditorGizmo::buildWidget(Widget parent) {
  Widget form = XtVaCreateWidget(getWidgetName(), xmFormWidgetClass, parent, XmNfractionBase, 100, nullptr);
  SoNode* root = YqnUtil::readString(kPreviewScene);
  scene = root;
  // Needed before the search: its path refs and unrefs the root, and a count falling back to zero
  // would delete the scene.
  scene->ref();
  SoSearchAction search;
  search.setType(SoMaterial::getClassTypeId());
  search.setInterest(SoSearchAction::LAST);
  search.apply(root);
  edited = search.getPath() ? (SoMaterial*)search.getPath()->getTail() : nullptr;

  // The form is laid out from the bottom up, each control attached to the one created before it,
  // so the order of creation matters.
  sliders[TRANSPARENCY] = sliderWithLabels(form, "opaque", "transp");
  XtVaSetValues(sliders[TRANSPARENCY], XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, nullptr);
  sliders[SMOOTHNESS] = sliderWithLabels(form, "rough", "smooth");
  XtVaSetValues(sliders[SMOOTHNESS], XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                sliders[TRANSPARENCY], XmNbottomOffset, 6, nullptr);
  sliders[METALNESS] = sliderWithLabels(form, "plastic", "metal");
  XtVaSetValues(sliders[METALNESS], XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                sliders[SMOOTHNESS], XmNbottomOffset, 6, nullptr);
  for (Widget s : sliders) {
    // Drag reports come while the thumb moves, value changes when it is set; with both, the
    // preview follows the mouse.
    XtAddCallback(s, XmNvalueChangedCallback, sldWidgetsCB, this);
    XtAddCallback(s, XmNdragCallback, sldWidgetsCB, this);
  }

  brightness = new SgColorSlider(form, "brightness", 126, 24);
  XtVaSetValues(brightness->getWidget(), XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 50,
                XmNleftOffset, 15, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 25,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, sliders[METALNESS],
                XmNbottomOffset, 10, nullptr);
  brightness->setValueChangedCallback(colSliderCB, this);
  wheel = new SgColorWheel(form, "colorWheel");
  XtVaSetValues(wheel->getWidget(), XmNwidth, 126, XmNheight, 120, XmNleftAttachment,
                XmATTACH_POSITION, XmNleftPosition, 50, XmNleftOffset, 15, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 25, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, brightness->getWidget(),
                nullptr);
  wheel->setCallback(colWheelCB, this);

  preview = new SoXtRenderArea(form, "preview", TRUE);
  preview->setDoubleBuffer(YquMachineUtil::getgdesc(2) >= 9);
  // Blending lets the checkerboard show through a transparent sphere.
  preview->getGLRenderAction()->setTransparencyType(SoGLRenderAction::BLEND);
  preview->setSceneGraph(root);
  XtVaSetValues(preview->getWidget(), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 25,
                XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 50, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 5, XmNbottomAttachment, XmATTACH_WIDGET,
                XmNbottomWidget, sliders[METALNESS], XmNbottomOffset, 10, nullptr);
  preview->show();
  return form;
}

// Takes only the first value of each field and leaves the target with single values. Does nothing
// when either side is null.
void SoXtMaterialEditorGizmo::copyMaterial(SoMaterial* to, const SoMaterial* from) {
  if (!to || !from) return;
  to->ambientColor.setValue(from->ambientColor[0]);
  to->diffuseColor.setValue(from->diffuseColor[0]);
  to->specularColor.setValue(from->specularColor[0]);
  to->emissiveColor.setValue(from->emissiveColor[0]);
  to->shininess.setValue(from->shininess[0]);
  to->transparency.setValue(from->transparency[0]);
}

// Splits the opacity 1 - T into a diffuse share D and a specular rest. With S = 0.5, T = 0 and M =
// 1, k is 0.4 and D 0.6, so diffuse is 0.36 of the base and specular 0.4 of it. At M = 0 the
// highlight is white instead.
void SoXtMaterialEditorGizmo::factorsToMaterial(SoMaterial* m, const SbColor& cb, float M, float S) {
  if (!m) return;
  float T = m->transparency[0];
  float k = float(0.8 * S);
  float D = float((1.0 - k) * (1.0 - T));
  SbColor diffuse = cb * D * float(1.0 - M * k);
  SbColor white(1, 1, 1);
  SbColor specular = (white + (cb - white) * M) * float((1.0 - T) - D);
  m->diffuseColor.setValue(diffuse);
  m->ambientColor.setValue(diffuse * 0.25f);
  m->specularColor.setValue(specular);
  m->shininess.setValue(powf(S, 1.2f));
}

void SoXtMaterialEditorGizmo::materialToFactors(const SoMaterial* m, SbColor& cb, float& M, float& S) {
  if (!m) return;
  // The exponent is 1 / 1.2, undoing the power in factorsToMaterial.
  S = powf(m->shininess[0], 0.8333333f);
  float h, s, v;
  m->diffuseColor[0].getHSVValue(h, s, v);
  // Only hue and saturation are taken from the diffuse colour; the base comes back at full
  // brightness.
  cb.setHSVValue(h, s, 1.0f);
  float T = m->transparency[0];
  float D = float((1.0 - 0.8 * S) * (1.0 - T));
  float P = (1.0f - T) - D;
  M = 0;
  // Equal when smoothness is 0 or the material fully transparent: P is then 0 and can't be divided
  // by.
  if (D != 1.0f - T) {
    const SbColor& specular = m->specularColor[0];
    float sum = 0;
    int count = 0;
    // Solves specular = P * (1 + (cb - 1) * M) for M in each channel and averages. With P = 0.4,
    // base (1, 0.5, 0) and specular (0.4, 0.3, 0.2), the first channel is skipped and the others
    // both give 0.5. A white base tells nothing, so M stays 0.
    for (int i = 0; i < 3; i++)
      if (cb[i] != 1.0f && specular[i] != P) {
        sum += (specular[i] - P) / (P * (cb[i] - 1.0f));
        count++;
      }
    if (count) M = sum / count;
  }
  M = M < 0 ? 0 : M > 1 ? 1 : M;
}

// The colours are kept as loaded, not recomputed from the factors, until a control moves. Null
// keeps the edited material but still refreshes and applies.
void SoXtMaterialEditorGizmo::setMaterial(const SoMaterial* material) {
  if (material && material != edited) copyMaterial(edited, material);
  calculateMaterialFactors();
  updateMaterialUI();
  if (applyOnChange) applyCB(nullptr, this, nullptr);
}

// Null ends the following of an earlier material.
void SoXtMaterialEditorGizmo::attach(SoMaterial* material) {
  setMaterial(material);
  sensor->detach();
  if (material) sensor->attach(material);
}

void SoXtMaterialEditorGizmo::sensorCB(void* data, SoSensor*) {
  SoXtMaterialEditorGizmo* self = (SoXtMaterialEditorGizmo*)data;
  if (SoNode* attached = self->sensor->getAttachedNode()) self->setMaterial((SoMaterial*)attached);
}

void SoXtMaterialEditorGizmo::applyCB(Widget, XtPointer editor, XtPointer) {
  SoXtMaterialEditorGizmo* self = (SoXtMaterialEditorGizmo*)editor;
  self->listeners.invokeCallbacks(self);
}

void SoXtMaterialEditorGizmo::updateMaterial() {
  factorsToMaterial(edited, base, metalness, smoothness);
  if (applyOnChange) applyCB(nullptr, this, nullptr);
}

void SoXtMaterialEditorGizmo::calculateMaterialFactors() { materialToFactors(edited, base, metalness, smoothness); }

void SoXtMaterialEditorGizmo::updateMaterialUI() {
  // No controls exist until buildWidget has run.
  if (!sliders[0]) return;
  XmScaleSetValue(sliders[METALNESS], (int)lroundf(metalness * 1000));
  XmScaleSetValue(sliders[SMOOTHNESS], (int)lroundf(smoothness * 1000));
  XmScaleSetValue(sliders[TRANSPARENCY], (int)lroundf(edited->transparency[0] * 1000));
  float hsv[3];
  base.getHSVValue(hsv);
  // The colour callbacks return at once while this is set, so setting the controls can't count as
  // an edit.
  ignoreColor = 1;
  wheel->setColor(hsv, false);
  brightness->setBaseColor(hsv);
  ignoreColor = 0;
}

void SoXtMaterialEditorGizmo::colWheelCB(void* data, float hue, float saturation) {
  SoXtMaterialEditorGizmo* self = (SoXtMaterialEditorGizmo*)data;
  if (self->ignoreColor) return;
  // The wheel gives no brightness, so the slider's present value is kept.
  float hsv[3] = {hue, saturation, self->brightness->getValue()};
  self->base.setHSVValue(hsv);
  self->ignoreColor = 1;
  self->brightness->setBaseColor(hsv);
  self->ignoreColor = 0;
  self->updateMaterial();
}

void SoXtMaterialEditorGizmo::colSliderCB(void* data, float) {
  SoXtMaterialEditorGizmo* self = (SoXtMaterialEditorGizmo*)data;
  if (self->ignoreColor) return;
  // The slider holds the whole colour, hue and saturation included, so the callback's own value
  // isn't needed.
  const float* hsv = self->brightness->getBaseColor();
  self->base.setHSVValue(hsv);
  self->ignoreColor = 1;
  self->wheel->setColor(hsv, true);
  self->ignoreColor = 0;
  self->updateMaterial();
}

void SoXtMaterialEditorGizmo::sldWidgetsCB(Widget w, XtPointer data, XtPointer call) {
  SoXtMaterialEditorGizmo* self = (SoXtMaterialEditorGizmo*)data;
  float value = ((XmScaleCallbackStruct*)call)->value / 1000.0f;
  if (w == self->sliders[METALNESS])
    self->metalness = value;
  else if (w == self->sliders[SMOOTHNESS])
    self->smoothness = value;
  else
    self->edited->transparency.setValue(value);
  self->updateMaterial();
}
