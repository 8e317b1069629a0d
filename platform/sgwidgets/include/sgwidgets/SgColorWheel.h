// A colour wheel on Motif: a disc of hues round its rim and saturations from
// the centre out, with a marker at the colour shown. Pressing or dragging
// with button 1 picks a hue and a saturation.
#pragma once

#include <X11/Intrinsic.h>

class SgColorWheel {
 public:
  typedef void (*Callback)(void* userData, float hue, float saturation);

  SgColorWheel(Widget parent, const char* name);
  ~SgColorWheel();

  // Puts the marker at hsv's hue and saturation; the disc is shaded at hsv's
  // value, or at full value when shadeByValue is false.
  void setColor(const float hsv[3], bool shadeByValue);
  void setCallback(Callback cb, void* userData);
  Widget getWidget() const { return area; }
  // The hue and saturation at a point of the widget (outside the disc: its
  // rim). False while the widget has no size.
  bool pick(int x, int y, float& hue, float& saturation) const;

 private:
  Widget area;
  float hsv[3];
  float shade;   // the value the disc is drawn at
  Pixmap disc;   // the disc drawn at `shade` and `discSize`
  float discShade;
  int discSize;
  GC gc;
  Callback cb;
  void* data;

  void geometry(int& cx, int& cy, int& radius) const;
  void makeDisc(int width, int height);
  void draw();
  static void exposeCB(Widget, XtPointer self, XtPointer);
  static void destroyCB(Widget, XtPointer self, XtPointer);
  static void eventHandler(Widget, XtPointer self, XEvent* event, Boolean*);
};
