// The SGI image library against its own files, netpbm's files and broken
// files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sgiimage.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// The members stand in the order of iopen's extra arguments and are unsigned, the type openImage
// fetches them as.
struct Layout {
  unsigned type, dim, xsize, ysize, zsize;
};

// The expected value of a sample, so that files can be checked without keeping a copy. For x 6, y
// 2, z 1 the sum is 7 + 6 + 11 + 6 = 30; two-byte images store 30 * 257 = 7710, which has 30 in
// both bytes.
unsigned short sampleAt(unsigned x, unsigned y, unsigned z, unsigned bpp) {
  // Runs and literal stretches alike, large values for two-byte images.
  unsigned v = (x / 5) * 7 + y * 3 + z * 11 + ((x % 3 == 0) ? x : 0);
  return (unsigned short)(bpp == 2 ? (v * 257) & 0xffff : v & 0xff);
}

// Builds the same picture in Netpbm's binary form, with the channels interleaved per pixel. With
// 13 rows, the first one written is image row 12.
std::string pnm(unsigned width, unsigned height, bool colour) {
  std::string data = std::string(colour ? "P6\n" : "P5\n") + std::to_string(width) + " " +
                     std::to_string(height) + "\n255\n";
  for (unsigned y = 0; y < height; y++)
    for (unsigned x = 0; x < width; x++)
      for (unsigned z = 0; z < (colour ? 3u : 1u); z++)
        data += char(sampleAt(x, height - 1 - y, z, 1));  // PNM rows top first
  return data;
}

void silent(char*) {}

// Several tests provoke errors on purpose, so messages are silenced. The handler belongs to the
// whole process, which is why TearDown puts the default back for whatever runs next.
class SgiImage : public ::testing::Test {
 protected:
  void SetUp() override { i_seterror(silent); }
  void TearDown() override { i_seterror(nullptr); }
  tvtest::ScratchDir dir;
};

TEST_F(SgiImage, WritesAndReadsEveryLayout) {
  // The 300-sample rows test the splitting of long stretches: x 3 to 297 form one literal of 295
  // samples, encoded as 126, 126 and 43. The 1 by 1 image is the smallest the encoder can meet.
  const Layout layouts[] = {
      {RLE(1), 3, 37, 9, 3},  {VERBATIM(1), 3, 37, 9, 4}, {RLE(2), 3, 300, 4, 2},
      {VERBATIM(2), 3, 5, 6, 3}, {RLE(1), 2, 200, 3, 1},  {VERBATIM(1), 1, 17, 1, 1},
      {RLE(1), 3, 1, 1, 1},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE("type " + std::to_string(l.type) + " dim " + std::to_string(l.dim));
    std::string path = dir.file("image.sgi");
    IMAGE* out = iopen(path.c_str(), "w", l.type, l.dim, l.xsize, l.ysize, l.zsize);
    ASSERT_NE(out, nullptr);
    isetname(out, "layout");
    std::vector<unsigned short> row(l.xsize);
    // Rows in any order: channels backwards, rows top down.
    for (unsigned z = l.zsize; z-- > 0;)
      for (unsigned y = l.ysize; y-- > 0;) {
        for (unsigned x = 0; x < l.xsize; x++) row[x] = sampleAt(x, y, z, BPP(l.type));
        ASSERT_EQ(putrow(out, row.data(), y, z), int(l.xsize));
      }
    // Writes are buffered, so a failure may not show before this call.
    ASSERT_EQ(iclose(out), 0);

    IMAGE* in = iopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->type, l.type);
    EXPECT_EQ(in->dim, l.dim);
    EXPECT_EQ(in->xsize, l.xsize);
    EXPECT_EQ(in->ysize, l.ysize);
    EXPECT_EQ(in->zsize, l.zsize);
    EXPECT_STREQ(in->name, "layout");
    for (unsigned z = 0; z < l.zsize; z++)
      for (unsigned y = 0; y < l.ysize; y++) {
        ASSERT_EQ(getrow(in, row.data(), y, z), int(l.xsize));
        for (unsigned x = 0; x < l.xsize; x++)
          ASSERT_EQ(row[x], sampleAt(x, y, z, BPP(l.type))) << x << "," << y << "," << z;
      }
    // One past the last row and one past the last channel: the nearest indexes that must be
    // refused.
    EXPECT_EQ(getrow(in, row.data(), l.ysize, 0), -1);
    EXPECT_EQ(getrow(in, row.data(), 0, l.zsize), -1);
    EXPECT_EQ(iclose(in), 0);
  }
}

// Reads files made by another implementation, which catches mistakes that writer and reader here
// could share. The Netpbm programs must be installed, or the status check fails.
TEST_F(SgiImage, ReadsNetpbmFiles) {
  struct Case {
    bool colour;
    const char* storage;
  } cases[] = {{true, "-rle"}, {true, "-verbatim"}, {false, "-rle"}, {false, "-verbatim"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colour ? "colour " : "grey ") + c.storage);
    tvtest::ProgramRun request{"pnmtosgi", {c.storage}};
    request.input = pnm(61, 13, c.colour);
    auto result = tvtest::run(request);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string path = dir.write("netpbm.sgi", result.out);
    IMAGE* in = iopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->zsize, c.colour ? 3 : 1);
    EXPECT_EQ(ISRLE(in->type), std::string(c.storage) == "-rle");
    std::vector<unsigned short> row(61);
    for (unsigned z = 0; z < in->zsize; z++)
      for (unsigned y = 0; y < 13; y++) {
        ASSERT_EQ(getrow(in, row.data(), y, z), 61);
        for (unsigned x = 0; x < 61; x++) ASSERT_EQ(row[x], sampleAt(x, y, z, 1));
      }
    iclose(in);
  }
}

TEST_F(SgiImage, NetpbmReadsOurFiles) {
  for (unsigned type : {RLE(1), VERBATIM(1)}) {
    for (unsigned channels : {1u, 3u}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(channels));
      std::string path = dir.file("ours.sgi");
      IMAGE* out = iopen(path.c_str(), "w", type, channels == 1 ? 2 : 3, 61, 13, channels);
      ASSERT_NE(out, nullptr);
      std::vector<unsigned short> row(61);
      for (unsigned z = 0; z < channels; z++)
        for (unsigned y = 0; y < 13; y++) {
          for (unsigned x = 0; x < 61; x++) row[x] = sampleAt(x, y, z, 1);
          putrow(out, row.data(), y, z);
        }
      ASSERT_EQ(iclose(out), 0);
      // The path is passed as $0 of the shell script, so it needs no quoting inside the command
      // text.
      auto result = tvtest::run({"sh", {"-c", "sgitopnm \"$0\" | pnmtoplainpnm", path}});
      ASSERT_EQ(result.status, 0) << result.err;
      // Compare with the plain form of what we meant to write.
      tvtest::ProgramRun plain{"pnmtoplainpnm", {}};
      plain.input = pnm(61, 13, channels == 3);
      // Comparing inside EXPECT_TRUE limits the output on failure to the first 200 characters
      // instead of two whole pictures.
      EXPECT_TRUE(result.out == tvtest::run(plain).out) << result.out.substr(0, 200);
    }
  }
}

TEST_F(SgiImage, ReadsTheFixtures) {
  struct Case {
    const char* file;
    unsigned xsize, ysize, zsize, bpp;
  } cases[] = {
      {"sgi/hopper.bw", 128, 128, 1, 1},
      {"sgi/hopper.rgb", 128, 128, 3, 1},
      {"sgi/hopper16.rgb", 128, 128, 3, 2},
      {"sgi/hopper_rle.sgi", 128, 128, 3, 1},
      {"sgi/kimg_bw.rgb", 32, 32, 1, 1},
      {"sgi/kimg_rgb-gimp-2.8.10-aggressive-rle.rgb", 32, 32, 3, 1},
      {"sgi/kimg_testcard_rgba.rgb", 256, 256, 4, 1},
      {"sgi/transparent_rgba.sgi", 200, 150, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    IMAGE* in = iopen(tvtest::fixturePath(c.file).c_str(), "r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->xsize, c.xsize);
    EXPECT_EQ(in->ysize, c.ysize);
    EXPECT_EQ(in->zsize, c.zsize);
    EXPECT_EQ(BPP(in->type), c.bpp);
    std::vector<unsigned short> row(in->xsize);
    for (unsigned z = 0; z < in->zsize; z++)
      for (unsigned y = 0; y < in->ysize; y++) ASSERT_EQ(getrow(in, row.data(), y, z), int(c.xsize));
    iclose(in);
  }
  // The same picture stored three ways reads the same.
  IMAGE* a = iopen(tvtest::fixturePath("sgi/hopper.rgb").c_str(), "r");
  // The loop above has already asserted that these three files open, with the sizes used here.
  IMAGE* b = iopen(tvtest::fixturePath("sgi/hopper_rle.sgi").c_str(), "r");
  IMAGE* c = iopen(tvtest::fixturePath("sgi/hopper16.rgb").c_str(), "r");
  std::vector<unsigned short> ra(128), rb(128), rc(128);
  for (unsigned z = 0; z < 3; z++)
    for (unsigned y = 0; y < 128; y++) {
      getrow(a, ra.data(), y, z);
      getrow(b, rb.data(), y, z);
      getrow(c, rc.data(), y, z);
      ASSERT_EQ(ra, rb);
      // The two-byte file carries the one-byte value in its high byte, so shifting by 8 must give
      // the same sample.
      for (unsigned x = 0; x < 128; x++) ASSERT_EQ(rc[x] >> 8, ra[x]);
    }
  iclose(a);
  iclose(b);
  iclose(c);
}

TEST_F(SgiImage, RefusesBrokenFiles) {
  std::string good = tvtest::readFile(tvtest::fixturePath("sgi/hopper_rle.sgi"));
  std::string verbatim = tvtest::readFile(tvtest::fixturePath("sgi/hopper.rgb"));
  ASSERT_FALSE(good.empty());
  // Header-level faults: iopen fails.
  std::string badMagic = good;
  badMagic[0] = 0;
  // The header alone, with its row count raised. Three channels of 65535 rows would need 1572840
  // bytes of tables and none follow, so iopen has to refuse before allocating them.
  std::string hugeTables = good.substr(0, 512);
  hugeTables[8] = hugeTables[9] = char(0xff);  // 65535 rows, tables far beyond the file
  std::string badType = good;
  // The low byte of the storage field: 3 bytes per channel, where 1 and 2 are accepted.
  badType[3] = 3;
  std::string badDim = good;
  badDim[5] = 7;
  for (const std::string& data : {std::string("short"), badMagic, hugeTables, badType, badDim,
                                  verbatim.substr(0, verbatim.size() - 10)}) {
    std::string path = dir.write("broken.sgi", data);
    EXPECT_EQ(iopen(path.c_str(), "r"), nullptr);
  }
  // Row-level faults: getrow fails, nothing is written beyond the row.
  std::string truncated = good.substr(0, good.size() / 2);
  std::string path = dir.write("truncated.sgi", truncated);
  IMAGE* in = iopen(path.c_str(), "r");
  ASSERT_NE(in, nullptr);
  std::vector<unsigned short> row(128);
  int failures = 0;
  for (unsigned z = 0; z < 3; z++)
    for (unsigned y = 0; y < 128; y++) failures += getrow(in, row.data(), y, z) < 0;
  EXPECT_GT(failures, 0);
  iclose(in);

  in = iopen(tvtest::fixturePath("sgi/malformed_sgi_overrun_expandrow.sgi").c_str(), "r");
  // Either outcome is accepted: iopen refuses the file, or it opens and at least one row fails.
  // The buffer has exactly xsize samples, the room getrow may use.
  if (in) {
    std::vector<unsigned short> small(in->xsize);
    failures = 0;
    for (unsigned z = 0; z < in->zsize; z++)
      for (unsigned y = 0; y < in->ysize; y++) failures += getrow(in, small.data(), y, z) < 0;
    EXPECT_GT(failures, 0);
    iclose(in);
  }
}

TEST_F(SgiImage, ReportsThroughTheErrorHandler) {
  // A lambda can become a plain function pointer only without captures, so the string has to be
  // static. It copies the text, since the message does not outlive the call.
  static std::string last;
  i_seterror([](char* message) { last = message; });
  EXPECT_EQ(iopen(dir.file("missing.sgi").c_str(), "r"), nullptr);
  EXPECT_NE(last.find("missing.sgi"), std::string::npos);
  // Three bytes per channel is refused for writing as well.
  EXPECT_EQ(iopen(dir.file("bad.sgi").c_str(), "w", RLE(3), 3, 4, 4, 3), nullptr);
}

}  // namespace
