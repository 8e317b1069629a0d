// A colour editor component on Motif: a colour wheel, a patch showing the
// colour and a set of sliders (red, green, blue, hue, saturation, value). It is built
// inside a parent or in a window of its own, and reports every change of the
// colour to its callbacks, either while a slider moves or when the user
// presses Accept.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/Xt/SoXtComponent.h>

class SoBase;
class SoField;
class SoFieldSensor;
class SoMFColor;
class SoSensor;
class SoSFColor;
class SgColorWheel;

#include <vector>

class SgColorEditor : public SoXtComponent {
 public:
  // The slider sets: which sliders show.
  enum Sliders { NONE = 0, INTENSITY, RGB, HSV, RGB_V, RGB_HSV };
  // When changes reach the callbacks: while a slider moves, or on Accept.
  enum UpdateFrequency { CONTINUOUS = 0, AFTER_ACCEPT };
  // The six sliders, in the order they stand in the editor.
  enum Slider { RED = 0, GREEN, BLUE, HUE, SATURATION, VALUE, SLIDER_COUNT };

  typedef void Callback(void* userData, const SbColor* color);

  SgColorEditor(Widget parent = nullptr, const char* name = nullptr,
                SbBool buildInsideParent = TRUE);
  ~SgColorEditor();

  // Shows the colour; reports nothing.
  void setColor(const SbColor& color);
  const SbColor& getColor() const { return color; }

  // Attached, the editor shows the field's colour, follows its changes and
  // writes the user's changes into it (before the callbacks run). The node
  // that holds the field is kept referenced while attached.
  void attach(SoSFColor* field, SoBase* node);
  void attach(SoMFColor* field, int index, SoBase* node);
  void detach();
  SbBool isAttached() const { return single || multiple; }

  void addColorChangedCallback(Callback* cb, void* userData = nullptr);
  void removeColorChangedCallback(Callback* cb, void* userData = nullptr);

  // WYSIWYG: each slider's trough shows the colour being edited rather than
  // the pure colour of its channel.
  void setWYSIWYG(SbBool on);
  SbBool isWYSIWYG() const { return wysiwyg; }
  void setCurrentSliders(Sliders set);
  Sliders getCurrentSliders() const { return sliders; }
  void setUpdateFrequency(UpdateFrequency frequency);
  UpdateFrequency getUpdateFrequency() const { return frequency; }

  // The parts, for the program's tests: a slider (an XmScale, shown with its
  // parent row), the wheel, the patch and the Accept button.
  Widget getSlider(Slider which) const { return scales[which]; }
  SgColorWheel* getWheel() const { return wheel; }
  Widget getPatch() const { return patch; }
  Widget getAcceptButton() const { return accept; }

 protected:
  const char* getDefaultWidgetName() const override;
  const char* getDefaultTitle() const override;
  const char* getDefaultIconTitle() const override;

 private:
  struct Entry {
    Callback* cb;
    void* data;
  };
  SbColor color;
  float hsv[3];  // kept apart so that hue and saturation survive black and grey
  SbBool wysiwyg;
  Sliders sliders;
  UpdateFrequency frequency;
  Widget form, patch, column, accept;
  SgColorWheel* wheel;
  Widget scales[SLIDER_COUNT];
  Widget values[SLIDER_COUNT];  // each slider's value in figures
  std::vector<Entry> callbacks;
  std::vector<Pixel> held;  // colours allocated for the patch and troughs
  SoSFColor* single;
  SoMFColor* multiple;
  int index;
  SoBase* owner;
  SoFieldSensor* sensor;

  Widget buildWidget(Widget parent, const char* name);
  void showSliders();
  void showColor();
  void report();
  void sliderMoved(int which, int value);
  Pixel pixelOf(const SbColor& c);
  static void sliderCB(Widget, XtPointer self, XtPointer call);
  static void acceptCB(Widget, XtPointer self, XtPointer);
  static void wheelCB(void* self, float hue, float saturation);
  static void fieldChangedCB(void* self, SoSensor*);
  void follow(SoBase* node, SoField* field);
};
