/*
 * Draws the program's icons and its logo in code, so no image files are needed. A shape is first
 * drawn as characters on a square canvas, then each character is turned into a pixel of an X
 * image, and the image becomes a pixmap under a name in Motif's cache. Colours are looked up by
 * name and remembered for the whole run. Because the cache goes by name, whatever changes a
 * picture's look has to be part of its name.
 */
#include "YqiPictures.h"

#include <Xm/Xm.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <map>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A picture in rows of characters: '.' background, '#' outline, 'o' fill.
struct Canvas {
  int size;
  std::vector<std::string> rows;
  explicit Canvas(int n) : size(n), rows(n, std::string(n, '.')) {}
  // Points outside the canvas are dropped, so the shapes below may reach over the edge without
  // checks of their own.
  void set(int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < size && y < size) rows[y][x] = c;
  }
  // Tests each cell's distance from the centre, the rim included. The centre may lie between
  // cells.
  void disc(double cx, double cy, double r, char c) {
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++)
        if (std::hypot(x - cx, y - cy) <= r) set(x, y, c);
  }
  // Both corners belong to the box; if the second lies before the first, nothing is drawn.
  void box(int x0, int y0, int x1, int y1, char c) {
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) set(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, char c) {
    for (int x = x0; x <= x1; x++) set(x, y0, c), set(x, y1, c);
    for (int y = y0; y <= y1; y++) set(x0, y, c), set(x1, y, c);
  }
};

// A colour by name, allocated once per program.
unsigned long colour(Widget w, const std::string& name) {
  static std::map<std::string, unsigned long> allocated;
  auto found = allocated.find(name);
  if (found != allocated.end()) return found->second;
  XColor exact, shown;
  Colormap map = DefaultColormapOfScreen(XtScreen(w));
  // Black stands in when the server cannot supply the colour. That result is remembered too, so
  // the server is not asked again.
  unsigned long pixel = BlackPixelOfScreen(XtScreen(w));
  if (XAllocNamedColor(XtDisplay(w), map, name.c_str(), &shown, &exact)) pixel = shown.pixel;
  allocated[name] = pixel;
  return pixel;
}

// Writes the picture's rows into the image, each character by its colour;
// 32-bit pixels in this machine's byte order are stored directly.
void paint(XImage* image, const Canvas& canvas, const unsigned long pixels[3]) {
  const uint32_t one = 1;
  unsigned char firstByte;
  // The first byte of the number 1 is 1 on a little-endian machine and 0 on a big-endian one.
  memcpy(&firstByte, &one, 1);
  const bool direct = image->bits_per_pixel == 32 &&
                      image->byte_order == (firstByte == 1 ? LSBFirst : MSBFirst);
  for (int y = 0; y < canvas.size; y++) {
    const std::string& row = canvas.rows[y];
    uint32_t* line = (uint32_t*)(image->data + (size_t)y * image->bytes_per_line);
    for (int x = 0; x < canvas.size; x++) {
      // The index follows the order in which toPixmap fills the array: background, outline, fill.
      unsigned long pixel = pixels[row[x] == '#' ? 1 : row[x] == 'o' ? 2 : 0];
      if (direct)
        line[x] = (uint32_t)pixel;
      else
        XPutPixel(image, x, y, pixel);
    }
  }
}

// The picture's rows drawn into a pixmap. The pixmap comes from Motif's
// cache under `name`, so that a label learns its size there instead of asking
// the server; a name stands for one picture only.
Pixmap toPixmap(Widget w, const Canvas& canvas, const char* fill, const char* outline,
                const std::string& name) {
  Display* d = XtDisplay(w);
  Screen* screen = XtScreen(w);
  int depth = DefaultDepthOfScreen(screen);
  unsigned long pixels[3] = {colour(w, "gray"), colour(w, outline), colour(w, fill)};
  // The image is made without data because Xlib works out the bytes per line here, and the
  // buffer's size depends on it. At 32 bits per pixel, 48 pixels take 192 bytes a line and 9216 in
  // all.
  XImage* image = XCreateImage(d, DefaultVisualOfScreen(screen), depth, ZPixmap, 0, nullptr,
                               canvas.size, canvas.size, 32, 0);
  if (!image) return 0;
  // The buffer has to come from malloc, since XDestroyImage releases it together with the image.
  image->data = (char*)malloc(image->bytes_per_line * canvas.size);
  if (!image->data) {
    XDestroyImage(image);
    return 0;
  }
  paint(image, canvas, pixels);
  Pixmap pixmap = XmUNSPECIFIED_PIXMAP;
  char* imageName = const_cast<char*>(name.c_str());
  // The image is registered just long enough for Motif to make the pixmap from it. It has to be
  // uninstalled before it is destroyed below; the pixmap stays in the cache.
  if (XmInstallImage(image, imageName)) {
    pixmap = XmGetPixmapByDepth(screen, imageName, BlackPixelOfScreen(screen),
                                WhitePixelOfScreen(screen), depth);
    XmUninstallImage(image);
  }
  if (pixmap == XmUNSPECIFIED_PIXMAP) {
    // If the cache gives no pixmap, the image is copied into a plain one, which Motif does not
    // know by name.
    pixmap = XCreatePixmap(d, RootWindowOfScreen(screen), canvas.size, canvas.size, depth);
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, canvas.size, canvas.size);
    XFreeGC(d, gc);
  }
  XDestroyImage(image);
  return pixmap;
}

const char* const kFills[] = {"#3060c0", "#c03030", "#30a040", "#c09020", "#8040b0", "#208090"};

}  // namespace

namespace YqiPictures {

// The index chooses the shape by its remainder and the colour and number of dots by its quotient:
// 8 gives the triangle, the second fill and two dots. It must not be negative, because it also
// selects from kFills.
Pixmap icon(Widget w, int index, int size, bool greyed) {
  Canvas c(size);
  // The margin is a sixth of the size: at 24 the shape runs from 4 to 19.
  int m = size / 6, hi = size - 1 - m;
  switch (index % 6) {
    case 0: c.disc(size / 2.0, size / 2.0, size / 3.0, 'o'); break;
    case 1: c.box(m, m, hi, hi, 'o'); c.frame(m, m, hi, hi, '#'); break;
    case 2:
      for (int y = m; y <= hi; y++) c.box(size / 2 - (y - m) / 2, y, size / 2 + (y - m) / 2, y, 'o');
      break;
    case 3: c.box(size / 2 - m / 2, m, size / 2 + m / 2, hi, 'o'); c.box(m, size / 2 - m / 2, hi, size / 2 + m / 2, 'o'); break;
    case 4: c.disc(size / 2.0, size / 2.0, size / 3.0, 'o'); c.disc(size / 2.0, size / 2.0, size / 6.0, '.'); break;
    default: c.frame(m, m, hi, hi, '#'); c.frame(m + 3, m + 3, hi - 3, hi - 3, 'o'); break;
  }
  // A row of dots tells icons of the same shape apart.
  for (int i = 0; i <= index / 6; i++) c.box(2 + i * 4, size - 4, 3 + i * 4, size - 3, '#');
  // Index, size and greying all enter the name, as each changes the picture. Without the g, a
  // greyed icon could get the coloured one from the cache.
  std::string name = "TarvoIcon" + std::to_string(index) + "_" + std::to_string(size) + (greyed ? "g" : "");
  return toPixmap(w, c, greyed ? "#a0a0a0" : kFills[(index / 6) % 6], greyed ? "#808080" : "black",
                  name);
}

// A disc with a T on it, made of a bar and a stem. The size is fixed, so the name can do without
// it.
Pixmap logo(Widget w) {
  Canvas c(48);
  c.disc(24, 24, 21, 'o');
  c.box(10, 10, 37, 15, '#');
  c.box(21, 10, 26, 40, '#');
  return toPixmap(w, c, "#d0a030", "black", "TarvoLogo");
}

}  // namespace YqiPictures
