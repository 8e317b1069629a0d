// Binary PPM and PGM images (what POV-Ray and netpbm's rletopnm write),
// read into 8-bit RGB rows from the top.
#pragma once

#include <string>
#include <vector>

namespace rayshade {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;   // width * height * 3, top row first
};

// Reads P5 or P6 data with a maximum value up to 65535; false when the
// bytes are not such an image.
bool readPnm(const std::string& bytes, RgbImage& image);
bool readPnmFile(const std::string& path, RgbImage& image);
// Writes an SGI image file (three channels, run-length encoded).
bool writeSgi(const RgbImage& image, const std::string& path);
// Reads an SGI image file into RGB (one channel is grey, a fourth is dropped).
bool readSgi(const std::string& path, RgbImage& image);
bool writePpm(const RgbImage& image, const std::string& path);

}  // namespace rayshade
