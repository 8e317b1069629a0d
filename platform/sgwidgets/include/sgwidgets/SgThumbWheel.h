// A thumb wheel on Motif: a ridged wheel the user turns by dragging with
// button 1. Its value is the accumulated turn in radians; callbacks report the
// start of a turn, every change of the value and the end of the turn.
#pragma once

#include <X11/Intrinsic.h>

#include <vector>

class SgThumbWheel {
 public:
  typedef void (*Callback)(void* userData, float value);

  // The wheel is built inside `parent` (a frame, usually) under `name`.
  SgThumbWheel(Widget parent, const char* name, bool horizontal = true);
  ~SgThumbWheel();

  void setSize(int width, int height);
  void setValue(float radians);
  float getValue() const { return value; }
  void addValueChangedCallback(Callback cb, void* userData);
  void addStartCallback(Callback cb, void* userData);
  void addFinishCallback(Callback cb, void* userData);
  void show();
  void hide();
  Widget getWidget() const { return area; }
  // The turn of one pixel of drag, in radians.
  float radiansPerPixel() const;

  // Turns the wheel as a drag would: start, one value change, finish.
  void turnBy(float radians);

 private:
  struct Entry {
    Callback cb;
    void* data;
  };
  Widget area;
  bool horizontal;
  float value;
  bool dragging;
  int lastPosition;
  GC gc;
  std::vector<Entry> started, changed, finished;

  void run(const std::vector<Entry>& list);
  void draw();
  void press(int position);
  void motion(int position);
  void release();
  static void exposeCB(Widget, XtPointer self, XtPointer);
  static void destroyCB(Widget, XtPointer self, XtPointer);
  static void eventHandler(Widget, XtPointer self, XEvent* event, Boolean*);
};
