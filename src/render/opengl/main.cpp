// OpenGL.yq: reads a rectangle of the screen (the modeller's main view) and
// writes it as an image. Usage: OpenGL.yq IMAGE LEFT RIGHT BOTTOM TOP -f FORMAT
// with the rectangle in pixels counted from the screen's bottom left corner.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YquImageUtil.h"
#include "YquScratch.h"
#include "sgiimage.h"

namespace {

int usage() {
  fprintf(stderr, "usage: OpenGL.yq IMAGE LEFT RIGHT BOTTOM TOP -f FORMAT\n");
  return 1;
}

// Accepts a whole decimal number from 0 to 65535 and sets value only then. Text without digits
// leaves end at the start, and "12px" leaves it on the "p"; both fail.
bool number(const char* text, int& value) {
  char* end = nullptr;
  long v = strtol(text, &end, 10);
  if (end == text || *end || v < 0 || v > 65535) return false;
  value = (int)v;
  return true;
}

// Shifts the mask down to its lowest set bit and scales the colour to 0..255. With mask 0xF800 the
// shift is 11 and the mask becomes 31, so 31 gives 255 and 16 gives 131. An empty mask has to
// return early, or the loop would never end.
unsigned channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return (unsigned)(((pixel >> shift) & mask) * 255 / mask);
}

// Writes the screen rectangle as an SGI image.
bool capture(Display* display, int left, int right, int bottom, int top, const char* file) {
  int screenHeight = DisplayHeight(display, DefaultScreen(display));
  // Both bounds belong to the rectangle: 0 to 99 is 100 pixels wide.
  int width = right - left + 1, height = top - bottom + 1;
  if (width < 1 || height < 1) return false;
  // X counts rows from the top, so the upper edge is turned over: on a screen 1080 high, top 1079
  // becomes row 0.
  XImage* image = XGetImage(display, DefaultRootWindow(display), left, screenHeight - 1 - top,
                            (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (!image) return false;
  IMAGE* out = iopen(file, "w", RLE(1), 3, (unsigned)width, (unsigned)height, 3);
  bool ok = out != nullptr;
  std::vector<unsigned short> rows[3];
  for (auto& row : rows) row.resize(width);
  for (int y = 0; ok && y < height; y++) {
    // SGI rows count from the bottom.
    int fromTop = height - 1 - y;
    for (int x = 0; x < width; x++) {
      unsigned long pixel = XGetPixel(image, x, fromTop);
      rows[0][x] = (unsigned short)channel(pixel, image->red_mask);
      rows[1][x] = (unsigned short)channel(pixel, image->green_mask);
      rows[2][x] = (unsigned short)channel(pixel, image->blue_mask);
    }
    // The image keeps its colours in separate planes, so each screen row is written as three, one
    // for each colour.
    for (int z = 0; z < 3 && ok; z++) ok = putrow(out, rows[z].data(), (unsigned)y, (unsigned)z) >= 0;
  }
  // Closing still writes to the file, so its failure counts as a failed capture.
  if (out && iclose(out) < 0) ok = false;
  XDestroyImage(image);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: OpenGL.yq IMAGE LEFT RIGHT BOTTOM TOP -f FORMAT\n"
           "Writes the part of the modeller's view between the pixel bounds as an image.\n");
    return fflush(stdout) == 0 ? 0 : 1;
  }
  int left, right, bottom, top;
  // The count is tested first, so the arguments read after it exist.
  if (argc != 8 || strcmp(argv[6], "-f") != 0 || !number(argv[2], left) ||
      !number(argv[3], right) || !number(argv[4], bottom) || !number(argv[5], top))
    return usage();
  const char* output = argv[1];
  std::string format = argv[7];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    fprintf(stderr, "OpenGL.yq: cannot open the display\n");
    return 1;
  }
  bool rgb = format == "rgb" || format == "sgi";
  char temporary[1024] = "";
  if (!rgb) {
    YquScratch::path(".tarvoCaptureXXXXXX", temporary);
    // Creates the file under a unique name and puts that name into temporary. The descriptor is
    // closed at once because capture opens the file by name.
    int fd = mkstemp(temporary);
    if (fd < 0) return 1;
    close(fd);
  }
  bool ok = capture(display, left, right, bottom, top, rgb ? output : temporary);
  XCloseDisplay(display);
  if (ok && !rgb) ok = YquImageUtil::convertTo(temporary, output, format.c_str(), 0);
  // Removed whether or not the capture and conversion worked; for rgb and sgi no temporary file
  // was made.
  if (temporary[0]) unlink(temporary);
  if (!ok) fprintf(stderr, "OpenGL.yq: could not write %s\n", output);
  return ok ? 0 : 1;
}
