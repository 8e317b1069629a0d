/*
 * Writes a tiny picture to disk in one of two ways and keeps the bytes a reader should give back.
 * Both ways take their samples from kPlanes, and kTexturePixels holds the same samples interleaved
 * by pixel, so the two tables must change together.
 */
#include "TextureFile.h"

#include "YquImageRec.h"
#include "YquImageUtil.h"
#include "sgiimage.h"

namespace {
// Samples by channel, row (0 is the bottom) and column.
const unsigned char kPlanes[3][2][2] = {
    {{255, 0}, {0, 255}}, {{0, 255}, {0, 255}}, {{0, 0}, {255, 255}}};
}  // namespace

// The length is given because the bytes hold zeros, which would end a plain C string.
const std::string kTexturePixels("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);

bool writeTextureFile(const std::string& path, bool runLength) {
  if (runLength) {
    // The writer takes each row as one plane per channel.
    unsigned char rows[2 * 3 * 2];
    for (int y = 0; y < 2; y++)
      for (int z = 0; z < 3; z++)
        for (int x = 0; x < 2; x++) rows[(y * 3 + z) * 2 + x] = kPlanes[z][y][x];
    YquImageRec record = {2, 2, 2, 2, 3, "sgi", rows};
    return YquImageUtil::saveImage(&record, path.c_str(), "sgi") == 1;
  }
  IMAGE* image = iopen(path.c_str(), "w", VERBATIM(1), 3, 2, 2, 3);
  if (!image) return false;
  bool ok = true;
  unsigned short row[2];
  for (unsigned z = 0; z < 3; z++)
    for (unsigned y = 0; y < 2; y++) {
      row[0] = kPlanes[z][y][0];
      row[1] = kPlanes[z][y][1];
      // Calling putrow before testing ok keeps writing the remaining rows after a failure.
      ok = putrow(image, row, y, z) >= 0 && ok;
    }
  return iclose(image) == 0 && ok;
}
