/*
 * Answers each question with one integer, asking GL or X afresh and storing nothing between calls.
 * The GL questions need a current context and give 0 without one; the screen questions can open a
 * display connection of their own.
 */
#include "YquMachineUtil.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

// The screen size, from the display of the current GL context or else from
// the default display; 0 without any display.
int screenSize(bool width) {
  Display* display = glXGetCurrentDisplay();
  bool own = false;
  if (!display) {
    display = XOpenDisplay(nullptr);
    own = true;
  }
  if (!display) return 0;
  int screen = DefaultScreen(display);
  int size = width ? DisplayWidth(display, screen) : DisplayHeight(display, screen);
  // A display taken from the GL context is still in use there, so just the connection opened here
  // is closed.
  if (own) XCloseDisplay(display);
  return size;
}

}  // namespace

int YquMachineUtil::getgdesc(int code) {
  switch (code) {
    case 1:
      return 1;
    case 2: {
      if (!glXGetCurrentContext()) return 0;
      GLint red = 0, green = 0, blue = 0;
      glGetIntegerv(GL_RED_BITS, &red);
      glGetIntegerv(GL_GREEN_BITS, &green);
      glGetIntegerv(GL_BLUE_BITS, &blue);
      return red + green + blue;
    }
    case 3:
    case 4: {
      if (!glXGetCurrentContext()) return 0;
      GLint viewport[4] = {0, 0, 0, 0};
      glGetIntegerv(GL_VIEWPORT, viewport);
      // GL fills the viewport as x, y, width, height.
      return code == 3 ? viewport[2] : viewport[3];
    }
    case 5:
      return screenSize(true);
    case 6:
      return screenSize(false);
    default:
      return 1;
  }
}
