#include "ImageRows.h"

#include "gutil.h"

bool readRgbRow(IMAGE* image, unsigned y, RgbRow& row) {
  return getrgbrow(image, row.red.data(), row.green.data(), row.blue.data(), int(y)) == 0;
}

bool readGreyRow(IMAGE* image, unsigned y, std::vector<unsigned short>& row) {
  return getgreyrow(image, row.data(), int(y)) == 0;
}

IMAGE* createSgiOutput(const char* path, long width, long height, bool grey) {
  if (!path || width < 1 || height < 1 || width > 65535 || height > 65535) return nullptr;
  return iopen(path, "w", RLE(1), grey ? 2 : 3, unsigned(width), unsigned(height), grey ? 1 : 3);
}

bool putRgbRowFromTop(IMAGE* image, unsigned yFromTop, const RgbRow& row) {
  int y = int(yFromTop);
  return putfliprow(image, row.red.data(), y, 0) >= 0 &&
         putfliprow(image, row.green.data(), y, 1) >= 0 &&
         putfliprow(image, row.blue.data(), y, 2) >= 0;
}
