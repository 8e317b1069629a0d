/*
 * Makes test pictures, moves them between PPM, SGI and image records, and runs the shell commands
 * that supply reference decodes. Everything meets in Picture, whose rows run from the top; SGI
 * files and records run from the bottom, so the functions that touch those turn the rows over.
 * Readers report failure as a 0 x 0 picture, which callers must check before trusting a
 * comparison, because two failed reads compare equal.
 */
#include "Pictures.h"

#include <ctype.h>
#include <math.h>
#include <stdlib.h>

#include "sgiimage.h"
#include "tvtest/ProgramRun.h"

Picture makePicture(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.resize(size_t(width) * height * 3);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      unsigned char* px = &p.rgb[(size_t(y) * width + x) * 3];
      // Red runs from 0 at the left to 255 at the right and green likewise downwards, so a swapped
      // or mirrored axis changes the pixels. A width or height of 1 divides by 1 instead of 0.
      px[0] = (unsigned char)(x * 255 / (width > 1 ? width - 1 : 1));
      px[1] = (unsigned char)(y * 255 / (height > 1 ? height - 1 : 1));
      // Blue alternates in squares of four pixels: 30 for x 0 to 3 in the top rows, 200 for x 4 to
      // 7.
      px[2] = (unsigned char)(((x / 4 + y / 4) % 2) ? 200 : 30);
    }
  return p;
}

Picture makePureColours(int width, int height, bool grey) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.resize(size_t(width) * height * 3);
  // The fixed seed gives the same noise on every run.
  unsigned seed = 12345;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      seed = seed * 1103515245u + 12345u;
      // The upper half is blocks of 7 x 5 pixels, the lower half noise taken from the higher bits
      // of the seed.
      int colour = (y < height / 2) ? (x / 7 + y / 5) % 8 : int(seed >> 16) % 8;
      unsigned char* px = &p.rgb[(size_t(y) * width + x) * 3];
      // Bit c of the colour switches channel c, so 5 is red and blue. In grey, bit 0 switches all
      // three, so 5 is white.
      for (int c = 0; c < 3; c++) px[c] = (grey ? (colour & 1) : (colour >> c) & 1) ? 255 : 0;
    }
  return p;
}

std::string toPpm(const Picture& picture) {
  std::string data = "P6\n" + std::to_string(picture.width) + " " +
                     std::to_string(picture.height) + "\n255\n";
  data.append(picture.rgb.begin(), picture.rgb.end());
  return data;
}

Picture parsePnm(const std::string& data) {
  Picture p;
  if (data.size() < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6')) return p;
  bool grey = data[1] == '5';
  size_t at = 2;
  long values[3];
  for (long& value : values) {
    // Comments may stand before any of the three numbers, mixed with white space.
    while (at < data.size() && (isspace((unsigned char)data[at]) || data[at] == '#')) {
      if (data[at] == '#')
        while (at < data.size() && data[at] != '\n') at++;
      else
        at++;
    }
    value = 0;
    while (at < data.size() && isdigit((unsigned char)data[at])) value = value * 10 + (data[at++] - '0');
  }
  // Exactly one white space byte ends the header. Skipping more would swallow first samples that
  // happen to be 10 or 32.
  at++;
  if (values[2] != 255) return p;
  size_t pixels = size_t(values[0]) * size_t(values[1]);
  // Cut-off data is refused before the size is set, so the result stays an empty picture and the
  // loop below can't read past the end.
  if (data.size() < at + pixels * (grey ? 1 : 3)) return p;
  p.width = int(values[0]);
  p.height = int(values[1]);
  p.rgb.resize(pixels * 3);
  for (size_t i = 0; i < pixels; i++)
    for (int c = 0; c < 3; c++)
      p.rgb[i * 3 + c] = (unsigned char)data[at + (grey ? i : i * 3 + c)];
  return p;
}

Picture fromRecord(const YquImageRec* record) {
  Picture p;
  if (!record) return p;
  p.width = record->width;
  p.height = record->height;
  p.rgb.resize(size_t(p.width) * p.height * 3);
  // Picture row 0 comes from the record's last row. The stride is three bytes per pixel; channels
  // is not looked at.
  for (int y = 0; y < p.height; y++)
    for (int i = 0; i < p.width * 3; i++)
      p.rgb[size_t(y) * p.width * 3 + i] = record->pixels[size_t(p.height - 1 - y) * p.width * 3 + i];
  return p;
}

bool writeSgi(const std::string& path, const Picture& picture, int channels) {
  // RLE(1) stores run lengths with one byte per sample. A one-channel image has two dimensions,
  // and only the picture's red is written to it.
  IMAGE* image = iopen(path.c_str(), "w", RLE(1), channels == 1 ? 2 : 3, picture.width,
                       picture.height, channels);
  if (!image) return false;
  std::vector<unsigned short> row(picture.width);
  for (int y = 0; y < picture.height; y++)
    for (int c = 0; c < channels; c++) {
      for (int x = 0; x < picture.width; x++) row[x] = picture.at(x, picture.height - 1 - y, c);
      putrow(image, row.data(), y, c);
    }
  // A failure to finish the file is reported by iclose, so its result counts too.
  return iclose(image) == 0;
}

Picture readSgi(const std::string& path) {
  Picture p;
  IMAGE* image = iopen(path.c_str(), "r");
  if (!image) return p;
  p.width = image->xsize;
  p.height = image->ysize;
  p.rgb.resize(size_t(p.width) * p.height * 3);
  std::vector<unsigned short> row(p.width);
  for (int y = 0; y < p.height; y++)
    for (int c = 0; c < 3; c++) {
      // With fewer than three channels, channel 0 is read each time and gives grey.
      getrow(image, row.data(), y, image->zsize >= 3 ? c : 0);
      for (int x = 0; x < p.width; x++)
        p.rgb[(size_t(p.height - 1 - y) * p.width + x) * 3 + c] = (unsigned char)row[x];
    }
  iclose(image);
  return p;
}

std::string pipeline(const std::string& command, const std::string& path, const std::string& input) {
  // The word after the command becomes $0 and the path $1, so a quoted "$1" copes with spaces.
  // Only the output is returned: a failing command shows up as empty or short text.
  tvtest::ProgramRun request{"sh", {"-c", command, "sh", path}};
  request.input = input;
  return tvtest::run(request).out;
}

Picture withGamma(const Picture& picture, double exponent) {
  Picture p = picture;
  // 0 and 255 stay as they are, and 128 becomes 90.7, so 91; the cast alone would cut it to 90.
  for (auto& sample : p.rgb) sample = (unsigned char)lround(255.0 * pow(sample / 255.0, exponent));
  return p;
}
