// A value slider for colours on Motif: a bar that runs from black to the base
// colour at full value, with a marker at the value shown. Pressing or
// dragging with button 1 picks a value; WYSIWYG, the bar shows the base
// colour's own hue and saturation.
#pragma once

#include <X11/Intrinsic.h>

class SgColorSlider {
 public:
  typedef void (*Callback)(void* userData, float value);

  SgColorSlider(Widget parent, const char* name, int width = 126, int height = 24);
  ~SgColorSlider();

  // The base colour as hue, saturation and value; the marker goes to its value.
  void setBaseColor(const float hsv[3]);
  const float* getBaseColor() const { return hsv; }
  void setValue(float value);
  float getValue() const { return hsv[2]; }
  // Reports every value the user picks.
  void setValueChangedCallback(Callback cb, void* userData);
  Widget getWidget() const { return area; }
  // The value at x pixels from the left edge, 0 to 1.
  float valueAt(int x) const;

 private:
  Widget area;
  float hsv[3];
  GC gc;
  Callback cb;
  void* data;

  void draw();
  static void exposeCB(Widget, XtPointer self, XtPointer);
  static void destroyCB(Widget, XtPointer self, XtPointer);
  static void eventHandler(Widget, XtPointer self, XEvent* event, Boolean*);
};
