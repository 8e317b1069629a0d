/*
 * Reads an image file, converts it once into an X picture and copies that into a window whenever
 * the window needs drawing. The call blocks until a key press, the window manager's close request
 * or the caller's stop flag ends the event loop. If the image cannot be read or no display opens,
 * it returns without a window.
 */
#include "RayWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Ppm.h"

namespace rayshade {

void showImage(const std::string& image, const std::string& title, volatile sig_atomic_t* stop) {
  RgbImage rgb;
  if (!readPnmFile(image, rgb)) return;
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) {
    fprintf(stderr, "raypaint: cannot open the display\n");
    return;
  }
  int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  int depth = DefaultDepth(display, screen);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, rgb.width,
                                      rgb.height, 0, BlackPixel(display, screen),
                                      BlackPixel(display, screen));
  std::string name = "raypaint: " + title;
  XStoreName(display, window, name.c_str());
  // Without this protocol, closing the window would make the window manager cut the connection,
  // and Xlib would then end the whole program.
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ExposureMask | KeyPressMask);

  // 32-bit pixels for a true-colour visual, built from its channel masks.
  char* data = (char*)malloc((size_t)rgb.width * rgb.height * 4);
  // The picture takes over data, so XDestroyImage below frees both.
  XImage* picture = XCreateImage(display, visual, depth, ZPixmap, 0, data, rgb.width, rgb.height,
                                 32, 0);
  // Position of a mask's lowest set bit: 0xff0000 gives 16, and an empty mask gives 0.
  auto shiftOf = [](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      shift++;
    }
    return shift;
  };
  int rs = shiftOf(visual->red_mask), gs = shiftOf(visual->green_mask),
      bs = shiftOf(visual->blue_mask);
  for (int y = 0; y < rgb.height; y++)
    for (int x = 0; x < rgb.width; x++) {
      const unsigned char* p = &rgb.pixels[((size_t)y * rgb.width + x) * 3];
      XPutPixel(picture, x, y,
                ((unsigned long)p[0] << rs) | ((unsigned long)p[1] << gs) |
                    ((unsigned long)p[2] << bs));
    }
  GC gc = XCreateGC(display, window, 0, nullptr);
  XMapWindow(display, window);
  XFlush(display);

  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  bool open = true;
  while (open && !*stop) {
    // Events Xlib has already read no longer make the connection readable, so the queue is emptied
    // before poll sleeps.
    while (open && XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose && event.xexpose.count == 0)
        XPutImage(display, window, gc, picture, 0, 0, 0, 0, rgb.width, rgb.height);
      else if (event.type == KeyPress)
        open = false;
      else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow)
        open = false;
    }
    // The 200 ms limit lets the loop notice *stop even when no event arrives.
    if (open) poll(&connection, 1, 200);
  }
  XFreeGC(display, gc);
  XDestroyImage(picture);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

}  // namespace rayshade
