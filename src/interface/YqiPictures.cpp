#include "YqiPictures.h"

#include <X11/xpm.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds an XPM picture: '.' background, '#' outline, 'o' fill.
struct Canvas {
  int size;
  std::vector<std::string> rows;
  explicit Canvas(int n) : size(n), rows(n, std::string(n, '.')) {}
  void set(int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < size && y < size) rows[y][x] = c;
  }
  void disc(double cx, double cy, double r, char c) {
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++)
        if (std::hypot(x - cx, y - cy) <= r) set(x, y, c);
  }
  void box(int x0, int y0, int x1, int y1, char c) {
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) set(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, char c) {
    for (int x = x0; x <= x1; x++) set(x, y0, c), set(x, y1, c);
    for (int y = y0; y <= y1; y++) set(x0, y, c), set(x1, y, c);
  }
};

Pixmap toPixmap(Widget w, const Canvas& canvas, const char* fill, const char* outline) {
  std::string header = std::to_string(canvas.size) + " " + std::to_string(canvas.size) + " 3 1";
  std::string c0 = ". c gray", c1 = std::string("# c ") + outline, c2 = std::string("o c ") + fill;
  std::vector<const char*> data = {header.c_str(), c0.c_str(), c1.c_str(), c2.c_str()};
  for (const std::string& row : canvas.rows) data.push_back(row.c_str());
  Pixmap pixmap = 0, mask = 0;
  XpmAttributes attributes;
  attributes.valuemask = 0;
  Display* d = XtDisplay(w);
  Window root = RootWindowOfScreen(XtScreen(w));
  if (XpmCreatePixmapFromData(d, root, (char**)data.data(), &pixmap, &mask, &attributes) !=
      XpmSuccess)
    return 0;
  if (mask) XFreePixmap(d, mask);
  return pixmap;
}

const char* const kFills[] = {"#3060c0", "#c03030", "#30a040", "#c09020", "#8040b0", "#208090"};

}  // namespace

namespace YqiPictures {

Pixmap icon(Widget w, int index, int size, bool greyed) {
  Canvas c(size);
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
  return toPixmap(w, c, greyed ? "#a0a0a0" : kFills[(index / 6) % 6], greyed ? "#808080" : "black");
}

Pixmap logo(Widget w) {
  Canvas c(48);
  c.disc(24, 24, 21, 'o');
  c.box(10, 10, 37, 15, '#');
  c.box(21, 10, 26, 40, '#');
  return toPixmap(w, c, "#d0a030", "black");
}

}  // namespace YqiPictures
