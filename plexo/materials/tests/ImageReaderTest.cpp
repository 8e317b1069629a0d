/*
 * Checks the SGI image reader against files generated on the spot, fixture files and an installed
 * sample. Load turns a path into a Block that owns its pixels, and the tests compare such blocks
 * with a reference, with the pattern formula or with the output of the convert program. Damaged
 * files are made by patching bytes of a good one, which shows whether a fault is caught on opening
 * or on reading rows. The row expander is also tested alone on small packet lists.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "store/ImageReader.h"
#include "toolkit/Allocator.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

struct Block {
  bool Read = false;
  int Width = 0, Height = 0, Channels = 0;
  std::vector<unsigned char> Bytes;
};

Block Load(const std::string &path) {
  Block block;
  unsigned char *pixels = ReadImage(path.c_str(), &block.Width, &block.Height, &block.Channels);
  // A refused file leaves Read false and Bytes empty, which is what the refusal tests look at.
  if (!pixels) return block;
  block.Read = true;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 channels take 15, and (15 + 3) & ~3 is
  // 16.
  size_t row = (size_t(block.Width) * size_t(block.Channels) + 3) & ~size_t(3);
  block.Bytes.assign(pixels, pixels + row * size_t(block.Height));
  // The pixels belong to the caller and came from the program's allocator, so they go back through
  // its Free once copied.
  Free(pixels);
  return block;
}

// Every storage, sample size and byte order of one 5 x 3 RGB picture.
TEST(ImageReader, EveryEncodingGivesTheSameBlock) {
  tvtest::ScratchDir dir;
  Block reference = Load(WriteImage(dir, "reference.rgb", ImageSpec()));
  ASSERT_TRUE(reference.Read);
  EXPECT_EQ(reference.Width, 5);
  EXPECT_EQ(reference.Height, 3);
  EXPECT_EQ(reference.Channels, 3);
  // Rows of 15 bytes rounded to 16, blue first: pixel (2, 1) at 16 + 6.
  ASSERT_EQ(reference.Bytes.size(), 48u);
  EXPECT_EQ(reference.Bytes[16 + 6], Pattern(2, 1, 2));
  EXPECT_EQ(reference.Bytes[16 + 7], Pattern(2, 1, 1));
  EXPECT_EQ(reference.Bytes[16 + 8], Pattern(2, 1, 0));
  // The sixteenth byte of the row is padding and is expected to be zero, so whole blocks can be
  // compared below.
  EXPECT_EQ(reference.Bytes[15], 0);

  for (bool runLength : {false, true})
    for (bool little : {false, true})
      for (int bytes : {1, 2}) {
        // The three loops give eight files. Each has its own name made of the flags, such as
        // 012.rgb for verbatim, little-endian, two bytes.
        ImageSpec spec;
        spec.RunLength = runLength;
        spec.Little = little;
        spec.Bytes = bytes;
        std::string name = std::to_string(runLength) + std::to_string(little) + std::to_string(bytes) + ".rgb";
        // Two-byte samples hold the pattern in their high byte.
        Block block = Load(WriteImage(dir, name, spec, [bytes](int x, int y, int z) {
          return bytes == 1 ? Pattern(x, y, z) : Pattern(x, y, z) << 8 | 0x5a;
        }));
        EXPECT_TRUE(block.Read) << name;
        EXPECT_EQ(block.Bytes, reference.Bytes) << name;
      }
}

// Sixteen-bit images (GIMP, Pillow and ImageMagick write them full range)
// are read by their high byte, as Tarvo reads them.
TEST(ImageReader, TwoByteSamplesKeepTheirHighByte) {
  tvtest::ScratchDir dir;
  for (bool runLength : {false, true}) {
    ImageSpec wide;
    wide.Bytes = 2;
    wide.RunLength = runLength;
    // The low byte 0x3c is there to be dropped; the result has to equal the one-byte picture.
    Block high = Load(WriteImage(dir, "high.rgb", wide, [](int x, int y, int z) { return Pattern(x, y, z) << 8 | 0x3c; }));
    Block plain = Load(WriteImage(dir, "plain.rgb", ImageSpec()));
    EXPECT_EQ(high.Bytes, plain.Bytes) << runLength;
  }
}

TEST(ImageReader, OneRowImageReadsItsRowWhateverIsAsked) {
  tvtest::ScratchDir dir;
  ImageSpec spec;
  spec.Dimension = 1;
  spec.Height = 1;
  spec.Channels = 1;
  ImageFile *image = OpenImageForRead(WriteImage(dir, "row.bw", spec).c_str());
  ASSERT_NE(image, nullptr);
  unsigned char row[5];
  // Row 7 and channel 2 do not exist in this image. The call still returns the 5 samples of its
  // single row, and sample 3 is 3 * 37 = 111.
  EXPECT_EQ(ReadImageRow(image, row, 7, 2), 5);
  EXPECT_EQ(row[3], Pattern(3, 0, 0));
  CloseImage(image);
}

TEST(ImageReader, BrickTextureOfTheSampleData) {
  const char *brick = "/usr/share/inventor/data/textures/brick.rgb";
  if (!tvtest::fileExists(brick)) GTEST_SKIP() << "inventor-data is not installed";
  Block block = Load(brick);
  ASSERT_TRUE(block.Read);
  EXPECT_EQ(block.Width, 128);
  EXPECT_EQ(block.Height, 128);
  EXPECT_EQ(block.Channels, 3);
}

// The SGI images of other programs (GIMP, Pillow; verbatim and run-length,
// 8 and 16 bits, grey to RGBA) read as ImageMagick reads them.
TEST(ImageReader, RealImagesReadAsImageMagickReadsThem) {
  for (const char *file : {"sgi/hopper.bw", "sgi/hopper.rgb", "sgi/hopper16.rgb", "sgi/hopper_rle.sgi",
                           "sgi/kimg_bw.rgb", "sgi/kimg_rgb-gimp-2.8.10-aggressive-rle.rgb",
                           "sgi/kimg_testcard_rgba.rgb", "sgi/transparent_rgba.sgi"}) {
    SCOPED_TRACE(file);
    std::string path = tvtest::fixturePath(file);
    Block block = Load(path);
    ASSERT_TRUE(block.Read);
    const char *layout = block.Channels == 1 ? "gray" : block.Channels == 3 ? "rgb" : "rgba";
    tvtest::ProgramRun convert;
    convert.program = "convert";
    convert.args = {path, "-depth", "8", std::string(layout) + ":-"};
    tvtest::ProgramResult peer = tvtest::run(convert);
    // The convert program has to run successfully, since its output is the reference here.
    ASSERT_EQ(peer.status, 0) << peer.err;
    size_t channels = size_t(block.Channels), width = size_t(block.Width), height = size_t(block.Height);
    // The size is checked before the loops index into the output, which has no row padding.
    ASSERT_EQ(peer.out.size(), width * height * channels);
    // Ours: rows from the bottom, rounded to 4 bytes, channels reversed.
    size_t row = (width * channels + 3) & ~size_t(3), differing = 0;
    for (size_t y = 0; y < height; ++y)
      for (size_t x = 0; x < width; ++x)
        for (size_t c = 0; c < channels; ++c)
          // (ImageMagick rounds a 16-bit sample to 8 bits where the high byte cuts it.)
          differing += std::abs(block.Bytes[(height - 1 - y) * row + x * channels + (channels - 1 - c)] -
                                static_cast<unsigned char>(peer.out[(y * width + x) * channels + c])) > 1;
    EXPECT_EQ(differing, 0u);
  }
}

// Overwrites bytes in place, growing the string with zeros if the patch reaches past its end.
// Otherwise the length is kept, so later offsets stay valid.
std::string Patched(std::string bytes, size_t at, const std::string &with) {
  if (bytes.size() < at + with.size()) bytes.resize(at + with.size(), '\0');
  bytes.replace(at, with.size(), with);
  return bytes;
}

// Big-endian, to match the byte order ImageSpec uses by default.
std::string Big32(unsigned v) {
  return {char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
}

// Files that must be refused, without reading or writing past a buffer.
TEST(ImageReader, RefusesWhatTheFileCannotHold) {
  tvtest::ScratchDir dir;
  ImageSpec rle;
  rle.RunLength = true;
  rle.Channels = 1;
  rle.Dimension = 2;
  rle.Width = 64;
  rle.Height = 2;
  std::string good = ImageBytes(rle).Make(Pattern);
  std::string verbatim = ImageBytes(ImageSpec()).Make(Pattern);
  // With 2 rows the offset table lies at 512, the length table at 520 and the first packet at 528.
  const size_t lengths = 512 + 2 * 4;  // the row length table of the 2-row image
  const size_t firstRow = 512 + 2 * 8;
  // The patches hit single header or table fields: byte 3 is the low half of the type word, 6 the
  // width and 10 the channel count. For the rows, 0x7f repeats 127 samples into a width of 64,
  // while 05 01 00 yields only 5 of the 64.
  struct Case {
    const char *name;
    std::string bytes;
    bool opens;  // refused when reading its rows instead
  } cases[] = {
      {"wrong magic", Patched(verbatim, 0, "\x01\xDB"), false},
      {"shorter than the header", verbatim.substr(0, 151), false},
      {"five channels", Patched(verbatim, 10, std::string("\0\5", 2)), false},
      {"three bytes a channel", Patched(verbatim, 3, "\3"), false},
      {"unknown storage", Patched(verbatim, 2, "\2"), false},
      {"no pixels", Patched(verbatim, 6, std::string("\0\0", 2)), false},
      {"verbatim data past the end", verbatim.substr(0, verbatim.size() - 1), false},
      {"row tables past the end", good.substr(0, 512 + 12), false},
      {"row longer than the row buffer", Patched(good, lengths, Big32(64 * 4 + 8)), true},
      {"row past the end of the file", Patched(good, 512 + 4, Big32(0x7ffffff0)), true},
      {"packet past the width", Patched(good, firstRow, "\x7f"), true},
      {"copy packet past the stored row", Patched(good, lengths, Big32(3)), true},
      {"packets short of the width",
       Patched(Patched(good, firstRow, std::string("\x05\x01\0", 3)), lengths, Big32(3)), true},
  };
  for (const Case &c : cases) {
    std::string path = dir.write("bad.rgb", c.bytes);
    // Damage inside the rows is not seen by this check, so those cases still count as image files
    // and fail only in Load.
    EXPECT_EQ(IsAnImageFile(path.c_str()), c.opens ? 1 : 0) << c.name;
    Block block = Load(path);
    EXPECT_FALSE(block.Read) << c.name;
  }
  // The unpatched file must load, or the refusals above would prove nothing about the patches.
  EXPECT_TRUE(Load(dir.write("good.rgb", good)).Read);
  EXPECT_FALSE(IsAnImageFile(dir.file("missing.rgb").c_str()));
}

// The result is the number of samples written, or -1 for a refusal. In the first case 03 9 gives 9
// 9 9 and 82 1 2 gives 1 2, which makes 5. In the second the leading zero does not end the row,
// and 7 7 4 fills the width of 3.
TEST(ImageReader, ExpandsPacketsToTheWidth) {
  struct Case {
    std::vector<unsigned char> data;
    int width, result;
  } cases[] = {
      {{0x03, 9, 0x82, 1, 2, 0}, 5, 5},  // a repeat, a copy, the end
      {{0x00, 0x02, 7, 0x81, 4}, 3, 3},  // an empty packet adds nothing
      {{0x04, 9}, 3, -1},                // past the width
      {{0x83, 1, 2}, 3, -1},             // past the data
      {{}, 0, 0},
  };
  for (const Case &c : cases) {
    // The buffer is wider than any width in the table.
    unsigned char out[8] = {};
    EXPECT_EQ(ExpandImageRow(c.data.data(), unsigned(c.data.size()), 1, out, c.width), c.result);
  }
}

}  // namespace
