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

// Choosing a visual makes the GL library open its driver for the display's
// screen; the program's own choice later finds it open.
void load(Display* display) {
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 1, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  {
    std::lock_guard<std::mutex> lock(opening);
    isOpen = true;
  }
  opened.notify_all();
  if (!visual) return;
  if (GLXContext context = glXCreateContext(display, visual, nullptr, True))
    glXDestroyContext(display, context);
  XFree(visual);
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

void wait() {
  if (!loader) return;
  loader->join();
  delete loader;
  loader = nullptr;
}

}  // namespace YqxDriverLoad
