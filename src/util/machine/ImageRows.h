// Row helpers shared by the image converters.
#pragma once

#include <string>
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

// The largest picture an import converter accepts: a header may declare any
// size, and the converted picture is written in full.
const long MaxImportSide = 16384;
const long MaxImportPixels = 16L * 1024 * 1024;
// Whether a picture of the declared size may be imported; when not, says so
// on the standard error stream, naming the converter.
bool importSizeAllowed(const char* converter, long width, long height);

// The output SGI image of an import converter: run-length, one byte per
// sample, three channels (one channel, two dimensions for grey). It is
// written into a temporary file beside the target and moved into place by
// finish() only when all of it was written, so a failed import leaves no
// partial picture behind (and an older file of the name untouched).
class SgiOutput {
 public:
  SgiOutput() = default;
  SgiOutput(const SgiOutput&) = delete;
  SgiOutput& operator=(const SgiOutput&) = delete;
  ~SgiOutput() { finish(false); }

  // False for a size the format can't hold or a file that can't be created.
  bool create(const char* path, long width, long height, bool grey = false);
  IMAGE* image() const { return image_; }
  // Closes the image; when `ok` and everything was written, moves it to the
  // target, else removes it. True when the target now holds the picture.
  bool finish(bool ok);

 private:
  IMAGE* image_ = nullptr;
  std::string target_, temporary_;
};

// Writes a picture row given top first into its SGI row; false on failure.
bool putRgbRowFromTop(IMAGE* image, unsigned yFromTop, const RgbRow& row);
