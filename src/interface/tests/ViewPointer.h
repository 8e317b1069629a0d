// Real pointer and key events (xdotool) aimed at scene positions in the
// modeller's main view, for the tests that drive manipulators end to end.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/nodes/SoCamera.h>
#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include <string>
#include <utility>
#include <vector>

#include "YqxViewer.h"
#include "tvtest/ProgramRun.h"

inline int xdo(std::vector<std::string> args) {
  tvtest::ProgramRun run;
  run.program = "xdotool";
  run.args = std::move(args);
  return tvtest::run(run).status;
}

// Maps scene points to the root window through the view's camera as it is
// when made. Making one raises the view's window over the dialogs opened so
// far (the test display has no window manager).
class ViewPointer {
 public:
  explicit ViewPointer(YqxViewer* view) : area(view->getDrawArea()), dpy(XtDisplay(area)) {
    size = view->getToolkitViewer()->getViewportRegion().getViewportSizePixels();
    volume = view->getCamera()->getViewVolume(float(size[0]) / float(size[1]));
    Widget top = area;
    while (top && !XtIsShell(top)) top = XtParent(top);
    if (top) XRaiseWindow(dpy, XtWindow(top));
    XSync(dpy, False);
  }
  bool ok() const { return area && XtWindow(area); }
  // Root-window pixel of a scene point: {x, y}.
  std::vector<int> at(const SbVec3f& p) const {
    SbVec3f s;
    volume.projectToScreen(p, s);
    int sx = 0, sy = 0;
    Window child;
    XTranslateCoordinates(dpy, XtWindow(area), DefaultRootWindow(dpy), int(s[0] * size[0] + 0.5f),
                          int((1 - s[1]) * size[1] + 0.5f), &sx, &sy, &child);
    return {sx, sy};
  }
  int moveTo(const SbVec3f& p) const {
    std::vector<int> xy = at(p);
    return xdo({"mousemove", "--sync", std::to_string(xy[0]), std::to_string(xy[1])});
  }
  // Keys go to the view's window.
  void focus() const {
    XSetInputFocus(dpy, XtWindow(area), RevertToParent, CurrentTime);
    XSync(dpy, False);
  }

 private:
  Widget area;
  Display* dpy;
  SbVec2s size;
  SbViewVolume volume;
};
