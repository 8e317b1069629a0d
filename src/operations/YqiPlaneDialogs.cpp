// The layouts of the Mirror and Slice dialogs.
#include <Xm/BulletinB.h>
#include <Xm/Separator.h>

#include <string>

#include "YqcPlaneDialogs.h"
#include "YqiLayout.h"

// Builds two similar bulletin boards, one for mirroring an object and one for slicing it. Each has
// an object name field, a radio box of six positions, an action button and an Interactive toggle.
// The shared helpers create the board, the rules and the position toggles, while the two Create
// functions supply the coordinates, callbacks and globals. Both boards are returned unmanaged, and
// their globals are null until the matching function has run.
Widget yqiMirror, yqiMirrorObjectName, yqiMirrorUpdate, yqiMirrorAutomaticUpdate, yqiMirrorFront,
    yqiMirrorRight, yqiMirrorTop, yqiMirrorBack, yqiMirrorLeft, yqiMirrorBot;
Widget yqiSlice, yqiSliceObjectName, yqiSliceUpdate, yqiSliceAutomaticUpdate, yqiSliceContinuous,
    yqiSliceEndcaps, yqiSliceFront, yqiSliceRight, yqiSliceTop, yqiSliceBack, yqiSliceLeft, yqiSliceBot;

namespace {

// Creates the board unmanaged, so children can be added before it is shown. XmRESIZE_GROW lets it
// become larger for its children but never shrink below its current size.
Widget board(Widget parent, const char* name, const char* title, int x, int y, int w, int h) {
  Widget b = XtVaCreateWidget(name, xmBulletinBoardWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w,
                              XmNheight, h, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  yqi::setTitle(b, title);
  return b;
}

void separator(Widget parent, int x, int y, int w, int h) {
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w,
                          XmNheight, h, nullptr);
}

// The six position toggles, Front to Bottom, in one radio box.
void positions(Widget radio, int w, XtCallbackProc cb, Widget* front, Widget* right, Widget* top, Widget* back,
               Widget* left, Widget* bottom, const char* prefix) {
  // The results go out through pointers so that one function can fill either set of globals. Each
  // widget name is the prefix plus a position, as in yqiMirror + Front = yqiMirrorFront; the last
  // uses Bot, to match the global, although its label reads Bottom. The joined string is a
  // temporary that lives until the end of its statement, long enough for the toggle call.
  std::string p = prefix;
  *front = yqi::toggle(radio, "Front", w, 24, cb, (p + "Front").c_str());
  *right = yqi::toggle(radio, "Right", w, 24, cb, (p + "Right").c_str());
  *top = yqi::toggle(radio, "Top", w, 24, cb, (p + "Top").c_str());
  *back = yqi::toggle(radio, "Back", w, 24, cb, (p + "Back").c_str());
  *left = yqi::toggle(radio, "Left", w, 24, cb, (p + "Left").c_str());
  *bottom = yqi::toggle(radio, "Bottom", w, 24, cb, (p + "Bot").c_str());
}

}  // namespace

Widget CreateyqiMirror(Widget parent) {
  using namespace yqi;
  yqiMirror = board(parent, "yqiMirror", "Mirror", 125, 177, 244, 346);
  label(yqiMirror, "Name", 10, 31, 54, 20, XmALIGNMENT_END);
  yqiMirrorUpdate = button(yqiMirror, "Mirror", 122, 247, 82, 34, YqcMirrorUpdate, "yqiMirrorUpdate");
  yqiMirrorAutomaticUpdate = toggleAt(yqiMirror, "yqiMirrorAutomaticUpdate", "Interactive", 20, 252, 90, 24,
                                      YqcMirrorAutomaticUpdate);
  separator(yqiMirror, 10, 284, 229, 20);
  // The frame needs no global because the box is its child. Sizes shrink by 3 pixels a side at
  // each level: 92 for the frame, 86 for the box and 80 for the toggles passed below.
  Widget radio = radioBox(frame(yqiMirror, 81, 62, 92, 180), 3, 3, 86, 174);
  positions(radio, 80, YqcMirrorPos, &yqiMirrorFront, &yqiMirrorRight, &yqiMirrorTop, &yqiMirrorBack,
            &yqiMirrorLeft, &yqiMirrorBot, "yqiMirror");
  label(yqiMirror, "Position", 10, 90, 60, 20);
  label(yqiMirror, "Mirror", 10, 70, 60, 20);
  button(yqiMirror, "Close", 80, 305, 82, 34, YqcChiselCancelMirror);
  label(yqiMirror, "Object", 10, 14, 54, 20, XmALIGNMENT_END);
  yqiMirrorObjectName = textField(yqiMirror, 66, 15, 149, 34, "yqiMirrorObjectName");
  // Activation means Return, so typing alone does not run YqcMirrorObjectName.
  XtAddCallback(yqiMirrorObjectName, XmNactivateCallback, YqcMirrorObjectName, nullptr);
  return yqiMirror;
}

Widget CreateyqiSlice(Widget parent) {
  using namespace yqi;
  yqiSlice = board(parent, "yqiSlice", "Slice", 85, 36, 259, 414);
  yqiSliceContinuous =
      toggleAt(yqiSlice, "yqiSliceContinuous", "Continuous", 27, 284, 104, 24, YqcSliceContinuous);
  label(yqiSlice, "Name", 10, 33, 51, 20, XmALIGNMENT_END);
  // The button is not kept in a global, so its callback can reach it only through the widget it is
  // passed.
  button(yqiSlice, "Flip Direction", 78, 244, 112, 33, YqcSliceFlipDirection, "flipDirection");
  yqiSliceEndcaps = toggleAt(yqiSlice, "yqiSliceEndcaps", "Cap surface", 138, 284, 100, 24, YqcSliceEndcaps);
  yqiSliceUpdate = button(yqiSlice, "Slice", 125, 313, 82, 34, YqcSliceUpdate, "yqiSliceUpdate");
  yqiSliceAutomaticUpdate =
      toggleAt(yqiSlice, "yqiSliceAutomaticUpdate", "Interactive", 27, 319, 90, 24, YqcSliceAutomaticUpdate);
  separator(yqiSlice, 10, 347, 238, 21);
  // The same nesting as in the Mirror board with a narrower frame: 84, then 78, then 72 for the
  // toggles.
  Widget radio = radioBox(frame(yqiSlice, 92, 63, 84, 177), 3, 3, 78, 171);
  positions(radio, 72, YqcSlicePos, &yqiSliceFront, &yqiSliceRight, &yqiSliceTop, &yqiSliceBack, &yqiSliceLeft,
            &yqiSliceBot, "yqiSlice");
  label(yqiSlice, "Position", 18, 90, 60, 20);
  label(yqiSlice, "Slice", 21, 70, 60, 20);
  button(yqiSlice, "Close", 92, 369, 82, 34, YqcChiselCancelSlice);
  label(yqiSlice, "Object", 10, 15, 51, 20, XmALIGNMENT_END);
  yqiSliceObjectName = textField(yqiSlice, 71, 15, 149, 34, "yqiSliceObjectName");
  XtAddCallback(yqiSliceObjectName, XmNactivateCallback, YqcSliceObjectName, nullptr);
  return yqiSlice;
}
