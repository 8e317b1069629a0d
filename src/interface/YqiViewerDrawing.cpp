// The layouts of the Antialiasing and Transparency dialogs.
#include <Xm/BulletinB.h>
#include <Xm/Frame.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcViewerDrawing.h"
#include "YqiLayout.h"

// Builds two dialogs at fixed pixel positions from the yqi layout helpers and ties their controls
// to the viewer callbacks. Each create function makes an unmanaged bulletin board, fills it and
// returns it, so the caller decides when the dialog appears. The controls that other code needs to
// reach are kept in the globals below, which the create functions fill in; a second call replaces
// them with the newer dialog's widgets. What a choice does to the view is left to the callbacks.
Widget yqiAntialiasingNumPassesFrame, yqiAntialiasingNumPassesText, yqiAntialiasingNumPasses,
    yqiAntialiasingMultipass, yqiAntialiasingSmoothing;
Widget yqiTransparencyScreenDoor, yqiTransparencyAlphaBlending, yqiTransparencyAlphaType,
    yqiTranspAAdditive, yqiTranspADelayedAdditive, yqiTranspASortedDelayedAdditive, yqiTranspAMultip,
    yqiTranspADelayedMultip, yqiTranspASortedDelayedMultip;

namespace {

// The board is created but not managed, so nothing shows until the caller manages it. With
// XmNautoUnmanage off, pressing a button inside does not take the dialog down by itself, which
// leaves that to the Close callback. XmRESIZE_GROW lets the board grow for its children but not
// shrink.
Widget board(Widget parent, const char* name, int x, int y, int w, int h) {
  return XtVaCreateWidget(name, xmBulletinBoardWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w,
                          XmNheight, h, XmNresizePolicy, XmRESIZE_GROW, XmNautoUnmanage, False, nullptr);
}

// toggleAt takes no alignment, so it is set afterwards to start the text at the left of the fixed
// width.
Widget leftToggle(Widget parent, const char* name, const char* text, int x, int y, int w, int h,
                  XtCallbackProc cb) {
  Widget t = yqi::toggleAt(parent, name, text, x, y, w, h, cb);
  XtVaSetValues(t, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  return t;
}

}  // namespace

Widget CreateyqiAntialiasing(Widget parent) {
  using namespace yqi;
  Widget b = board(parent, "yqiAntialiasing", 536, 270, 268, 189);
  setTitle(b, "Antialiasing effects");
  yqiAntialiasingNumPassesFrame = frame(b, 20, 50, 228, 91);
  // The inner board fills the frame with 3 pixels left on each side: 3 + 222 + 3 is the frame's
  // 228 and 3 + 85 + 3 its 91. Resizing one means resizing the other.
  Widget inner = XtVaCreateManagedWidget("board", xmBulletinBoardWidgetClass, yqiAntialiasingNumPassesFrame,
                                         XmNx, 3, XmNy, 3, XmNwidth, 222, XmNheight, 85, XmNmarginWidth, 2,
                                         XmNmarginHeight, 2, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  yqiAntialiasingNumPassesText = textField(inner, 173, 43, 41, 32, "yqiAntialiasingNumPassesText");
  XtAddCallback(yqiAntialiasingNumPassesText, XmNactivateCallback, YqcAntialiasingNumPasses, nullptr);
  yqiAntialiasingNumPasses = scale(inner, 10, 33, 157, 37, 1, 10, 1, "yqiAntialiasingNumPasses");
  // Letting go of the slider and pressing Enter in the field share one callback, while a drag in
  // progress has its own, so the two can be treated differently.
  XtAddCallback(yqiAntialiasingNumPasses, XmNvalueChangedCallback, YqcAntialiasingNumPasses, nullptr);
  XtAddCallback(yqiAntialiasingNumPasses, XmNdragCallback, YqcAntialiasingDragNumPasses, nullptr);
  label(inner, "Number of passes", 42, 7, 140, 24);
  yqiAntialiasingMultipass = leftToggle(b, "yqiAntialiasingMultipass", "Multi-pass", 149, 13, 101, 30,
                                        YqcAntialiasingMultipass);
  yqiAntialiasingSmoothing = leftToggle(b, "yqiAntialiasingSmoothing", "Smoothing", 38, 13, 102, 26,
                                        YqcAntialiasingSmoothing);
  button(b, "Close", 97, 148, 75, 34, YqcAntialiasingCancel, "yqiAntialiasingClose");
  return b;
}

Widget CreateyqiTransparency(Widget parent) {
  using namespace yqi;
  Widget b = board(parent, "yqiTransparency", 249, 132, 298, 313);
  setTitle(b, "Transparency type");
  button(b, "Close", 113, 268, 75, 34, YqcTransparencyCancel, "yqiTransparencyClose");
  label(b, "Alpha blending type", 62, 47, 171, 25);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, b, XmNx, 10, XmNy, 248, XmNwidth, 277,
                          XmNheight, 20, nullptr);
  Widget typeFrame = frame(b, 15, 11, 259, 33);
  Widget types = radioBox(typeFrame, 3, 3, 253, 27);
  // Side by side, the two 117 pixel toggles take 234 of the box's 253 pixels.
  XtVaSetValues(types, XmNorientation, XmHORIZONTAL, nullptr);
  yqiTransparencyScreenDoor =
      toggle(types, "Screen-door", 117, 21, YqcTransparencyType, "yqiTransparencyScreenDoor");
  yqiTransparencyAlphaBlending =
      toggle(types, "Alpha blending", 117, 21, YqcTransparencyType, "yqiTransparencyAlphaBlending");
  yqiTransparencyAlphaType = frame(b, 40, 75, 221, 175);
  Widget alpha = radioBox(yqiTransparencyAlphaType, 3, 3, 215, 169);
  yqiTranspAAdditive = toggle(alpha, "Additive", 209, 24, YqcTransparencyAlphaType, "yqiTranspAAdditive");
  yqiTranspADelayedAdditive =
      toggle(alpha, "Delayed additive", 209, 24, YqcTransparencyAlphaType, "yqiTranspADelayedAdditive");
  yqiTranspASortedDelayedAdditive = toggle(alpha, "Sorted delayed additive", 209, 24,
                                           YqcTransparencyAlphaType, "yqiTranspASortedDelayedAdditive");
  yqiTranspAMultip = toggle(alpha, "Multiplicative", 209, 24, YqcTransparencyAlphaType, "yqiTranspAMultip");
  yqiTranspADelayedMultip =
      toggle(alpha, "Delayed multiplicative", 209, 24, YqcTransparencyAlphaType, "yqiTranspADelayedMultip");
  yqiTranspASortedDelayedMultip = toggle(alpha, "Sorted delayed multiplicative", 209, 24,
                                         YqcTransparencyAlphaType, "yqiTranspASortedDelayedMultip");
  return b;
}
