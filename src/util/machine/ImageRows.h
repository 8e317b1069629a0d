// Row helpers shared by the image converters.
#pragma once

#include <vector>

#include "sgiimage.h"

// The rows of one RGB picture: red, green and blue planes of one row.
struct RgbRow {
  explicit RgbRow(unsigned width) : red(width), green(width), blue(width) {}
  std::vector<unsigned short> red, green, blue;
};

// Reads row y (0 = bottom) of an SGI image as samples of 0 to 255: red,
// green and blue for three or more channels, else channel 0 three times.
// False when the row can't be read.
bool readRgbRow(IMAGE* image, unsigned y, RgbRow& row);
// Reads row y as grey samples of 0 to 255 (the luminance of colour).
bool readGreyRow(IMAGE* image, unsigned y, std::vector<unsigned short>& row);
// Creates the output SGI image of an import converter: run-length, one byte
// per sample, three channels (one channel, two dimensions for grey). Null
// for a size the format can't hold.
IMAGE* createSgiOutput(const char* path, long width, long height, bool grey = false);
// Writes a picture row given top first into its SGI row; false on failure.
bool putRgbRowFromTop(IMAGE* image, unsigned yFromTop, const RgbRow& row);
