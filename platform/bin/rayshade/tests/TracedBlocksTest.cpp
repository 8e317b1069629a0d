// Reading the blocks POV-Ray has traced from its render state file, as the
// file grows.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "TracedBlocks.h"

namespace {

// Most significant byte first whatever the host's byte order: 0x370 becomes 00 00 03 70.
std::string word(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The length is given apart from the data because its unit depends on the type: bytes for ADDR,
// but floats for VFL4, where 20 stands before 80 bytes.
std::string attribute(const std::string& key, const std::string& type, uint32_t length,
                      const std::string& data) {
  return key + type + word(length) + data;
}

std::string number(const std::string& key, int32_t v) { return attribute(key, "INT4", 4, word(v)); }

// A message with one block: its rectangle (inclusive) and colour grey for
// every pixel, five floats a pixel as POV-Ray keeps them.
std::string blockMessage(int left, int top, int right, int bottom, float grey, int pixelSize = 1) {
  std::string floats;
  // Both corners belong to the block, hence the + 1: 0,0 to 1,1 is 4 pixels and 20 floats. The
  // upside-down case 1,1 to 0,0 comes to 0 pixels and carries no floats.
  int pixels = (right - left + 1) * (bottom - top + 1);
  for (int i = 0; i < pixels; i++)
    for (float v : {grey, grey, grey, 0.0f, 0.0f}) {
      // Copies the float's bit pattern so that word() can write it in the same byte order as the
      // integers.
      uint32_t bits;
      memcpy(&bits, &v, 4);
      floats += word(bits);
    }
  std::string body = attribute("OCLA", "TYPE", 4, "PixD") +
                     attribute("MSRC", "ADDR", 10, std::string(10, '\x01')) +
                     attribute("PBlo", "VFL4", pixels * 5, floats) + number("PiId", 3) +
                     number("PiSi", pixelSize) + number("Left", left) + number("Top ", top) +
                     number("Righ", right) + number("Bott", bottom);
  // The 9 must equal the number of attributes joined above; adding one means raising it.
  body = "OBJE" + word(9) + body;
  // The size counts the body from "OBJE" on, without "RAWS". Twenty bytes come before the body, so
  // its attribute count sits at offset 24.
  return "POVRAYMS" + word(0x370) + word(body.size()) + "RAWS" + body;
}

unsigned char red(const rayshade::RgbImage& image, int x, int y) {
  return image.pixels[(y * image.width + x) * 3];
}

TEST(TracedBlocks, PaintsEachBlockOnceItsMessageIsWhole) {
  std::string file = std::string("POV-Ray Render State File") + std::string(40, '\0');
  file += blockMessage(0, 0, 1, 1, 1.0f);
  std::string second = blockMessage(2, 1, 3, 2, 0.5f);
  // Cuts into the value of "Bott", the last attribute, so everything but the block's bottom edge
  // is already complete.
  file += second.substr(0, second.size() - 3);   // still being written

  rayshade::TracedBlocks blocks(4, 3);
  EXPECT_EQ(blocks.paint(file), 1);
  const rayshade::RgbImage& image = blocks.image();
  EXPECT_EQ(red(image, 0, 0), 255);
  EXPECT_EQ(red(image, 1, 1), 255);
  EXPECT_EQ(red(image, 2, 1), 0) << "the cut message is not read yet";

  // The whole file is passed again, not just the new bytes; the count of 1 shows that the first
  // block is not painted twice.
  file += second.substr(second.size() - 3);
  EXPECT_EQ(blocks.paint(file), 1) << "only the new block";
  // Half of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(red(image, 3, 2), 128);
  EXPECT_EQ(red(image, 2, 0), 0);
  EXPECT_EQ(blocks.paint(file), 0);
}

TEST(TracedBlocks, IgnoresBlocksItCannotPlace) {
  // Each message breaks one rule on a 4 by 3 image, whose last column is 3. The last case raises
  // the attribute count at offset 24 from 9 to 10.
  struct Case {
    const char* what;
    std::string message;
  } cases[] = {
      {"outside the image", blockMessage(3, 2, 4, 2, 1.0f)},
      {"upside down", blockMessage(1, 1, 0, 0, 1.0f)},
      {"a preview mosaic", blockMessage(0, 0, 1, 1, 1.0f, 2)},
      {"more attributes than the body holds",
       blockMessage(0, 0, 0, 0, 1.0f).replace(20 + 4, 4, word(10))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rayshade::TracedBlocks blocks(4, 3);
    EXPECT_EQ(blocks.paint(c.message), 0);
    for (unsigned char v : blocks.image().pixels) ASSERT_EQ(v, 0);
  }
}

}  // namespace
