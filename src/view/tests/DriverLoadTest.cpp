// The GL driver's helper thread and the context it makes ahead: the view's
// request takes it (free to be made current in the view's thread, and kept
// once the helper is done), while a request for another visual gets a context
// of its own.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "PrivateDisplay.h"
#include "YqxDriverLoad.h"

namespace {

int errors = 0;
// Replaces the default X error handler, which would end the program, so that a failed GLX request
// shows up as a count.
int countError(Display*, XErrorEvent*) {
  errors++;
  return 0;
}

// For a single-buffered request the last attribute is None, which ends the list one entry early.
// The result is null if no visual fits; otherwise the caller frees it with XFree.
XVisualInfo* visualWith(Display* display, bool doubleBuffer) {
  int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1,
                      GLX_DEPTH_SIZE, 1, doubleBuffer ? GLX_DOUBLEBUFFER : int(None), None};
  return glXChooseVisual(display, DefaultScreen(display), attributes);
}

Window windowOf(Display* display, XVisualInfo* visual) {
  XSetWindowAttributes settings = {};
  // The visual may differ from the root window's, and a window needs a colormap made for its own
  // visual.
  settings.colormap =
      XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
  Window window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, 64, 64, 0,
                                visual->depth, InputOutput, visual->visual, CWColormap, &settings);
  XMapWindow(display, window);
  XSync(display, False);
  return window;
}

// True when the context, made current on the window, clears it to red.
bool drawsRed(Display* display, Window window, GLXContext context, GLenum buffer) {
  errors = 0;
  if (!glXMakeCurrent(display, window, context)) return false;
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  unsigned char pixel[3] = {};
  glReadBuffer(buffer);
  glReadPixels(32, 32, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
  glXMakeCurrent(display, None, nullptr);
  // X errors arrive asynchronously; the sync brings in those of the calls above before errors is
  // read.
  XSync(display, False);
  return errors == 0 && pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
}

TEST(DriverLoad, TheViewTakesTheHelpersContextAndAnotherVisualGetsItsOwn) {
  static PrivateDisplay server;
  ASSERT_TRUE(server.ok()) << "Xvfb could not be started";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XErrorHandler previous = XSetErrorHandler(countError);
  YqxDriverLoad::start(display);
  YqxDriverLoad::waitForVisuals();

  XVisualInfo* single = visualWith(display, false);
  XVisualInfo* view = visualWith(display, true);
  ASSERT_NE(view, nullptr);
  // Skipped where the server has no single-buffered visual or gives the same one for both
  // requests, since there is then no other visual to try.
  if (single && single->visualid != view->visualid) {
    GLXContext own = glXCreateContext(display, single, nullptr, True);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(drawsRed(display, windowOf(display, single), own, GL_FRONT)) << "another visual";
    glXDestroyContext(display, own);
  }

  GLXContext taken = glXCreateContext(display, view, nullptr, True);
  ASSERT_NE(taken, nullptr);
  Window window = windowOf(display, view);
  EXPECT_TRUE(drawsRed(display, window, taken, GL_BACK)) << "the context made ahead";
  // The first drawing may happen while the helper is still at work; the second comes after it has
  // finished.
  YqxDriverLoad::wait();
  EXPECT_TRUE(drawsRed(display, window, taken, GL_BACK)) << "kept once the helper is done";

  GLXContext next = glXCreateContext(display, view, nullptr, True);
  // taken is still alive here, so a new context cannot happen to get the same address and the
  // comparison means something.
  EXPECT_NE(next, taken) << "the context made ahead goes once";
  if (next) glXDestroyContext(display, next);
  glXDestroyContext(display, taken);
  XFree(view);
  if (single) XFree(single);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
}

}  // namespace
