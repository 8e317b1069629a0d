#include "YqxDriverLoad.h"

#include <GL/glx.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::thread* loader = nullptr;
std::mutex opening;
std::condition_variable opened;
bool isOpen = false;
thread_local bool isHelper = false;  // the helper's own GL calls pass by

// The context the helper made for the view, not yet taken.
Display* preparedDisplay = nullptr;
GLXContext prepared = nullptr;
VisualID preparedVisual = 0;

// Makes the context current once, on a pixmap of its visual, and lets it
// go: the GL library's first binding of the process (its dispatch table) and
// the renderer's set-up of the context are done here, beside the window
// building, not in the view's realizing.
void bindOnce(Display* display, XVisualInfo* visual, GLXContext context) {
  Pixmap pixmap = XCreatePixmap(display, RootWindow(display, visual->screen), 1, 1, visual->depth);
  GLXPixmap drawable = glXCreateGLXPixmap(display, visual, pixmap);
  if (drawable && glXMakeCurrent(display, drawable, context)) glXMakeCurrent(display, None, nullptr);
  if (drawable) glXDestroyGLXPixmap(display, drawable);
  XFreePixmap(display, pixmap);
}

// Choosing a visual makes the GL library open its driver for the display's
// screen; the program's own choice later finds it open. The helper then
// makes the context the view will ask for: the visual the view's widget
// chooses (RGB, depth buffer, double buffer), a direct context sharing
// nothing.
void load(Display* display) {
  isHelper = true;
  int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1,
                      GLX_DEPTH_SIZE, 1, GLX_DOUBLEBUFFER, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  {
    std::lock_guard<std::mutex> lock(opening);
    isOpen = true;
  }
  opened.notify_all();
  if (!visual) return;
  if (GLXContext context = glXCreateContext(display, visual, nullptr, True)) {
    bindOnce(display, visual, context);
    preparedDisplay = display;
    prepared = context;
    preparedVisual = visual->visualid;
  }
  XFree(visual);
}

void join() {
  if (!loader) return;
  loader->join();
  delete loader;
  loader = nullptr;
}

}  // namespace

namespace YqxDriverLoad {

void start(Display* display) {
  if (loader || !display) return;
  isOpen = false;
  loader = new std::thread(load, display);
}

void waitForVisuals() {
  if (!loader) return;
  std::unique_lock<std::mutex> lock(opening);
  opened.wait(lock, [] { return isOpen; });
}

GLXContext takeContext(Display* display, XVisualInfo* visual, GLXContext share) {
  if (isHelper) return nullptr;
  join();
  if (!prepared || share || !visual || display != preparedDisplay || visual->visualid != preparedVisual)
    return nullptr;
  GLXContext context = prepared;
  prepared = nullptr;
  return context;
}

void wait() {
  join();
  if (prepared) glXDestroyContext(preparedDisplay, prepared);
  prepared = nullptr;
}

}  // namespace YqxDriverLoad
