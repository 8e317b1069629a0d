// Row conversions, resampling and dithering of the graphics utilities.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "gutil.h"
#include "tvtest/ScratchDir.h"

namespace {

// A grey SGI image from rows given top first.
IMAGE* greyImage(const std::string& path, const std::vector<std::vector<unsigned short>>& rows) {
  // The first row sets the width, so rows must not be empty and the other rows must be at least as
  // long.
  unsigned width = unsigned(rows[0].size()), height = unsigned(rows.size());
  IMAGE* out = iopen(path.c_str(), "w", VERBATIM(1), 2, width, height, 1);
  for (unsigned y = 0; y < height; y++) putfliprow(out, rows[y].data(), int(y), 0);
  // The image is closed before it is reopened, so that the reader finds the finished file.
  iclose(out);
  return iopen(path.c_str(), "r");
}

TEST(Gutil, RowConversions) {
  const unsigned char bits[] = {0xA0};
  unsigned short row[4];
  bitstorow(bits, row, 4);
  EXPECT_EQ(std::vector<unsigned short>(row, row + 4), (std::vector<unsigned short>{0, 255, 0, 255}));

  unsigned short r[] = {255, 0, 200}, g[] = {255, 0, 100}, b[] = {255, 0, 50}, grey[3];
  rgbrowtobw(r, g, b, grey, 3);
  EXPECT_EQ(grey[0], 255);   // the weights add up to 256
  EXPECT_EQ(grey[1], 0);
  unsigned short c[3], m[3], y[3], k[3];
  rgbrowtocmyk(r, g, b, c, m, y, k, 3);
  EXPECT_EQ(k[0], 0);
  EXPECT_EQ(k[1], 255);
  EXPECT_EQ(c[1] + m[1] + y[1], 0);
  EXPECT_EQ(c[2], 0);        // red 200: cyan 55 all in black
  // Green 100 leaves 155 of magenta, less the 55 moved to black; blue 50 likewise leaves 205 - 55
  // = 150.
  EXPECT_EQ(m[2], 100);
  EXPECT_EQ(y[2], 150);
  EXPECT_EQ(k[2], 55);
}

TEST(Gutil, ResamplingAveragesAndEnlarges) {
  tvtest::ScratchDir dir;
  IMAGE* image = greyImage(dir.file("a.bw"), {{0, 100, 200, 40}, {50, 150, 0, 0}});
  unsigned char* reduced = greypicture(image, 2, 1);
  ASSERT_NE(reduced, nullptr);
  // Halving both directions makes each result the mean of a 2 by 2 block: 300 / 4 = 75 here, then
  // 240 / 4 = 60.
  EXPECT_EQ(reduced[0], (0 + 100 + 50 + 150) / 4);
  EXPECT_EQ(reduced[1], (200 + 40 + 0 + 0) / 4);
  free(reduced);
  unsigned char* enlarged = greypicture(image, 8, 4);
  ASSERT_NE(enlarged, nullptr);
  EXPECT_EQ(enlarged[0], 0);           // top left
  // Doubling both directions repeats each source pixel over a 2 by 2 block, so columns 2 and 3
  // come from source column 1.
  EXPECT_EQ(enlarged[2], 100);
  EXPECT_EQ(enlarged[3 * 8 + 4], 0);   // bottom row, third column
  // Row 2, column 2 falls in source row 1, column 1; the result is stored top row first.
  EXPECT_EQ(enlarged[2 * 8 + 2], 150);
  free(enlarged);
  iclose(image);
}

TEST(Gutil, DitheringToBits) {
  unsigned char black[16] = {}, white[16], mid[16], bits[2];
  for (int i = 0; i < 16; i++) white[i] = 255, mid[i] = 128;
  dithertobits(black, 16, 0, bits);
  EXPECT_EQ(bits[0], 0xFF);
  EXPECT_EQ(bits[1], 0xFF);
  dithertobits(white, 16, 3, bits);
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 0);
  int set = 0;
  // Four rows are summed because the dither takes the row number, so a single row need not be half
  // black.
  for (int y = 0; y < 4; y++) {
    dithertobits(mid, 16, y, bits);
    set += __builtin_popcount(bits[0]) + __builtin_popcount(bits[1]);
  }
  EXPECT_NEAR(set, 32, 4);   // about half of the 64 pixels black
}

}  // namespace
