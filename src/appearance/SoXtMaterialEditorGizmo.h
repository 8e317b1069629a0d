// The simple material editor: a base colour (colour wheel and brightness
// slider) and three sliders from plastic to metal, rough to smooth and opaque
// to transparent, from which the material's diffuse, ambient and specular
// colours and its shininess follow. A lit sphere in front of a checkerboard
// shows the result; listeners hear when the material is applied.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/Xt/SoXtComponent.h>
#include <Inventor/misc/SoCallbackList.h>

class SgColorSlider;
class SgColorWheel;
class SoMaterial;
class SoNode;
class SoNodeSensor;
class SoSensor;
class SoXtRenderArea;

class SoXtMaterialEditorGizmo : public SoXtComponent {
 public:
  // Called with the editor as call data.
  SoCallbackList listeners;

  SoXtMaterialEditorGizmo(Widget parent = nullptr, const char* name = nullptr,
                          SbBool buildInsideParent = TRUE);
  ~SoXtMaterialEditorGizmo() override;

  // Loads the first values of the material into the edited material and the
  // controls; applies when apply on change is set.
  void setMaterial(const SoMaterial* material);
  // setMaterial, then follows the material's later changes.
  void attach(SoMaterial* material);
  SoMaterial* getMaterial() const { return edited; }
  void setApplyOnChange(int on) { applyOnChange = on; }
  int getApplyOnChange() const { return applyOnChange; }
  static void applyCB(Widget, XtPointer editor, XtPointer);
  static void copyMaterial(SoMaterial* to, const SoMaterial* from);

  // The factors and the material, both ways: the edited colours and
  // shininess from base colour, metalness and smoothness (the transparency
  // is the material's own), and back.
  static void factorsToMaterial(SoMaterial* material, const SbColor& base, float metalness,
                                float smoothness);
  static void materialToFactors(const SoMaterial* material, SbColor& base, float& metalness,
                                float& smoothness);

  float getMetalness() const { return metalness; }
  float getSmoothness() const { return smoothness; }
  const SbColor& getBaseColor() const { return base; }
  // The parts, for the program's tests.
  enum Slider { METALNESS = 0, SMOOTHNESS, TRANSPARENCY };
  Widget getSlider(Slider which) const { return sliders[which]; }
  SgColorWheel* getWheel() const { return wheel; }
  SgColorSlider* getBrightness() const { return brightness; }
  SoXtRenderArea* getPreview() const { return preview; }

 protected:
  const char* getDefaultWidgetName() const override;
  const char* getDefaultTitle() const override;
  const char* getDefaultIconTitle() const override;

 private:
  int ignoreColor;
  SoMaterial* edited;
  SoXtRenderArea* preview;
  SgColorWheel* wheel;
  SgColorSlider* brightness;
  Widget sliders[3];
  float metalness;
  float smoothness;
  SbColor base;
  int applyOnChange;
  SoNodeSensor* sensor;
  SoNode* scene;

  Widget buildWidget(Widget parent);
  void updateMaterial();
  void calculateMaterialFactors();
  void updateMaterialUI();
  static void sensorCB(void* editor, SoSensor*);
  static void colWheelCB(void* editor, float hue, float saturation);
  static void colSliderCB(void* editor, float value);
  static void sldWidgetsCB(Widget, XtPointer editor, XtPointer call);
};
