// Pictures for the image tests: made by the test, written in the formats
// the converters read, and decoded by netpbm for comparison.
#pragma once

#include <string>
#include <vector>

#include "YquImageRec.h"

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;   // three bytes per pixel, top row first
  unsigned char at(int x, int y, int c) const { return rgb[(size_t(y) * width + x) * 3 + c]; }
  bool operator==(const Picture& o) const {
    return width == o.width && height == o.height && rgb == o.rgb;
  }
};

// A picture with smooth areas and sharp edges.
Picture makePicture(int width, int height);
// A picture of the eight pure colours (every channel 0 or 255), in blocks
// and noise.
Picture makePureColours(int width, int height, bool grey = false);
// Raw PPM of a picture.
std::string toPpm(const Picture& picture);
// Parses raw PPM or PGM with maxval 255 (PGM becomes grey RGB); an empty
// picture when the text is no such file.
Picture parsePnm(const std::string& data);
// The record's pixels (bottom row first) as a picture.
Picture fromRecord(const YquImageRec* record);
// Writes the picture as an SGI image with one or three channels.
bool writeSgi(const std::string& path, const Picture& picture, int channels = 3);
// Reads an SGI image into a picture (one channel repeated as grey).
Picture readSgi(const std::string& path);
// Runs a shell pipeline with $1 set to path; its standard output.
std::string pipeline(const std::string& command, const std::string& path,
                     const std::string& input = {});
// Applies a gamma of `exponent` to every sample, rounded, as the GIF
// import does to its colour table.
Picture withGamma(const Picture& picture, double exponent);
