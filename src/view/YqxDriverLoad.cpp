#include "YqxDriverLoad.h"

#include <GL/glx.h>

#include <thread>

namespace {

std::thread* loader = nullptr;

// Choosing a visual makes the GL library open its driver for the display's
// screen; the program's own choice later finds it open.
void load(Display* display) {
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 1, None};
  if (XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes))
    XFree(visual);
}

}  // namespace

namespace YqxDriverLoad {

void start(Display* display) {
  if (!loader && display) loader = new std::thread(load, display);
}

void wait() {
  if (!loader) return;
  loader->join();
  delete loader;
  loader = nullptr;
}

}  // namespace YqxDriverLoad
