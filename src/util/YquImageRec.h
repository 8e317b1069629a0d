// An image in memory. The readers fill `pixels` with three bytes per pixel
// (red, green, blue), bottom row first. Record and pixels come from malloc;
// the caller frees both (not the pixels it lent to readFittedImage).
#pragma once

struct YquImageRec {
  int width;              // pixels per row of `pixels`
  int height;             // rows of `pixels`
  int origWidth;          // size of the image in its file
  int origHeight;
  int channels;           // the file's channel count, 3 when grey was expanded
  char format[1024];      // "sgi", or the extension of the import row used
  unsigned char* pixels;
};
