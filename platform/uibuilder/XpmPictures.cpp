/*
 * Turns XPM data into a pixmap that suits a given widget. `picture` has `pictureSize` check the
 * values line, then takes background, colour map and depth from the widget that holds the window
 * and hands them to Xpm.
 */
#include <X11/xpm.h>
#include <stdio.h>

#include "uibuilder/Uib.h"
#include "WindowedWidget.h"

namespace uib {

bool pictureSize(const char* const* xpm, int* width, int* height) {
  int w = 0, h = 0, colours = 0, perPixel = 0;
  // Four positive numbers are needed; "4 2 3 1" gives width 4 and height 2.
  if (!xpm || !xpm[0] || sscanf(xpm[0], "%d %d %d %d", &w, &h, &colours, &perPixel) != 4 ||
      w <= 0 || h <= 0 || colours <= 0 || perPixel <= 0)
    return false;
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

Pixmap picture(Widget w, const char* const* xpm) {
  if (!w || !pictureSize(xpm, nullptr, nullptr)) return XmUNSPECIFIED_PIXMAP;
  Widget holder = windowedWidget(w);
  Pixel background = 0;
  Colormap map = None;
  int depth = 0;
  XtVaGetValues(holder, XmNbackground, &background, XmNcolormap, &map, XmNdepth, &depth, nullptr);

  // With a null symbol name Xpm matches on the colour value, so "None" is drawn as the background
  // pixel.
  XpmColorSymbol transparent = {nullptr, (char*)"None", background};
  XpmAttributes attributes = {};
  attributes.valuemask = XpmColorSymbols | XpmCloseness;
  attributes.colorsymbols = &transparent;
  attributes.numsymbols = 1;
  attributes.closeness = 40000;  // take a near colour when the map is full
  if (depth > 0) {
    attributes.valuemask |= XpmDepth;
    attributes.depth = unsigned(depth);
  }
  if (map != None) {
    attributes.valuemask |= XpmColormap;
    attributes.colormap = map;
  }
  Pixmap pixmap = 0, mask = 0;
  Display* display = XtDisplay(holder);
  int status = XpmCreatePixmapFromData(display, RootWindowOfScreen(XtScreen(holder)),
                                       (char**)xpm, &pixmap, &mask, &attributes);
  if (mask) XFreePixmap(display, mask);
  XpmFreeAttributes(&attributes);
  // Negative codes are failures; the positive one means some colours were approximated, which is
  // accepted.
  if (status < XpmSuccess || !pixmap) return XmUNSPECIFIED_PIXMAP;
  return pixmap;
}

}  // namespace uib
