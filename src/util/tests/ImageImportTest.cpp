// Every import format reads into an image record with the size, channels
// and pixels that netpbm's own decoders give.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "Pictures.h"
#include "YquImageUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// The record and its pixels are two malloc blocks, so the pixels go first, while the record can
// still be read. Use it only where the reader allocated the pixels: a record whose pixels point
// into a caller's buffer needs a plain free of the record.
struct RecordDeleter {
  void operator()(YquImageRec* r) const {
    if (r) free(r->pixels);
    free(r);
  }
};
using Record = std::unique_ptr<YquImageRec, RecordDeleter>;

// gtest builds a new fixture for each test, so every test starts with its own scratch directory
// and a fresh SetUp.
class ImageImport : public ::testing::Test {
 protected:
  // The environment is set before initClass and before any read. It is set again for each test,
  // which matters because JpegThroughDjpeg unsets VADADEVIZ at its end.
  void SetUp() override {
    setenv("VADADEVIZ", tvtest::stageDir().c_str(), 1);
    setenv("TMPDIR", dir.path().c_str(), 1);
    YquImageUtil::initClass();
  }
  // Reads the file and checks it against the expected picture.
  void expectReads(const std::string& path, const Picture& expected, const char* format,
                   int channels = 3) {
    SCOPED_TRACE(path);
    // parsePnm answers a failed or unreadable netpbm run with a 0 x 0 picture. Stopping here
    // blames the reference decoder and not the reader. The ASSERT leaves only this helper; the
    // calling test goes on.
    ASSERT_GT(expected.width, 0) << "netpbm gave no picture";
    Record record(YquImageUtil::readImage(path.c_str(), 0, nullptr));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->width, expected.width);
    EXPECT_EQ(record->height, expected.height);
    EXPECT_EQ(record->origWidth, expected.width);
    EXPECT_EQ(record->origHeight, expected.height);
    EXPECT_EQ(record->channels, channels);
    EXPECT_STREQ(record->format, format);
    // fromRecord turns the bottom-first rows over and takes three bytes per pixel whatever
    // channels says, so one-channel records are compared as grey repeated three times.
    EXPECT_TRUE(fromRecord(record.get()) == expected);
  }
  tvtest::ScratchDir dir;
};

TEST_F(ImageImport, Ppm) {
  Picture picture = makePicture(37, 21);
  std::string raw = dir.write("raw.ppm", toPpm(picture));
  expectReads(raw, picture, "ppm");
  // The plain form with a comment after the magic number.
  std::string plain = pipeline("pnmtoplainpnm \"$1\" | sed '1a # a comment'", raw);
  // Makes sure sed really put the comment in; without it the second read would pass without
  // meeting a comment in the header.
  ASSERT_NE(plain.find("# a comment"), std::string::npos);
  expectReads(dir.write("plain.ppm", plain), picture, "ppm");
}

TEST_F(ImageImport, GifPlainAndInterlaced) {
  Picture picture = makePicture(45, 29);
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  for (const char* options : {"", "-interlace"}) {
    std::string gif = dir.file(std::string("picture") + options + ".gif");
    // A GIF holds at most 256 colours, so pnmquant may change the picture. The expected pixels are
    // therefore decoded from the finished GIF and not taken from the picture made above.
    pipeline(std::string("pnmquant 256 \"$1\" 2>/dev/null | ppmtogif ") + options + " > " + gif, ppm);
    // Our reader puts the colour table through a gamma of 1.5.
    Picture expected = withGamma(parsePnm(pipeline("giftopnm \"$1\"", gif)), 1.5);
    expectReads(gif, expected, "gif");
  }
  // giftopnm may write a PBM or PGM for fixtures without colour. ppmtoppm turns any of them into a
  // raw PPM, since parsePnm knows only P5 and P6.
  for (const char* fixture : {"gif/hopper_89a.gif", "gif/text_mono_87a.gif", "gif/transparent_89a.gif"}) {
    std::string path = tvtest::fixturePath(fixture);
    expectReads(path, withGamma(parsePnm(pipeline("giftopnm \"$1\" | ppmtoppm", path)), 1.5), "gif");
  }
}

TEST_F(ImageImport, GifOfSeveralImagesKeepsTheLast) {
  std::string path = tvtest::fixturePath("gif/dispose_bgnd_anim_89a.gif");
  Picture last = withGamma(parsePnm(pipeline("giftopnm -image=5 \"$1\" | ppmtoppm", path)), 1.5);
  // Shows that giftopnm found image 5 of the file, so that the comparison below is against a real
  // picture.
  ASSERT_EQ(last.width, 32);
  // The capture only keeps the reader's messages out of the test output; the text is dropped
  // below.
  testing::internal::CaptureStderr();
  expectReads(path, last, "gif");
  testing::internal::GetCapturedStderr();
}

// The two tables differ so that the pixel tells which one was used: the global red would give 255,
// 0, 0, the local grey gives three equal samples. Grey 128 also shows the gamma: 255 * (128 /
// 255)^1.5 is 90.7, rounded to 91.
TEST_F(ImageImport, GifMidGreyAndLocalColourTable) {
  // 1x1 GIF87a whose global table is red, with a local table of mid grey.
  const unsigned char gif[] = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                               255, 0, 0, 255, 0, 0,                     // global: red, red
                               ',', 0, 0, 0, 0, 1, 0, 1, 0, 0x80,        // local table of 2
                               128, 128, 128, 128, 128, 128,
                               2, 2, 0x44, 0x01, 0, ';'};
  std::string path = dir.write("local.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
  testing::internal::CaptureStderr();
  Record record(YquImageUtil::readImage(path.c_str(), 0, nullptr));
  // The capture ends before the first ASSERT, so a failed read can't leave stderr redirected, and
  // the reader's messages can be shown with the failure.
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(record) << err;
  EXPECT_EQ(record->pixels[0], 91);
  EXPECT_EQ(record->pixels[1], 91);
  EXPECT_EQ(record->pixels[2], 91);
  EXPECT_NE(err.find("   local colors: 2\n"), std::string::npos);
}

TEST_F(ImageImport, SunRaster) {
  // At 24 bits a row takes 33 * 3 = 99 bytes and is stored as 100, so a reader that forgets the
  // pad byte shifts each following row.
  Picture picture = makePicture(33, 17);   // odd width: padded rows
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  for (const char* options : {"", "-rle"}) {
    std::string ras = dir.file(std::string("picture") + options + ".ras");
    pipeline(std::string("pnmtorast ") + options + " \"$1\" > " + ras, ppm);
    expectReads(ras, parsePnm(pipeline("rasttopnm \"$1\"", ras)), "ras");
  }
  for (const char* fixture : {"ras/kimg_rgb-gimp-2.10-gray.ras", "ras/kimg_rgb-gimp-2.10-pal16.ras",
                              "ras/kimg_rgb-gimp-2.8.10-standard.ras"}) {
    std::string path = tvtest::fixturePath(fixture);
    expectReads(path, parsePnm(pipeline("rasttopnm \"$1\" | ppmtoppm", path)), "ras");
  }
  // Byte-encoded files that netpbm can't read, against their reference decodes.
  for (const char* fixture : {"ras/kimg_rle_24bit", "ras/kimg_rle_pal8bit"}) {
    // The path has no extension because two files share the stem: the .ras to be read and the
    // .ref.png with its expected pixels.
    std::string path = tvtest::fixturePath(fixture);
    expectReads(path + ".ras", parsePnm(pipeline("pngtopnm \"$1.ref.png\" | ppmtoppm", path)), "ras");
  }
  // One bit: one channel, set bits black.
  std::string oneBit = tvtest::fixturePath("ras/kimg_rgb-gimp-2.10-1bit.ras");
  expectReads(oneBit, parsePnm(pipeline("rasttopnm \"$1\" | ppmtoppm", oneBit)), "ras", 1);
  // For this file only the size and the channel count are checked; its pixels are not compared
  // with anything.
  Record encoded(YquImageUtil::readImage(tvtest::fixturePath("ras/sunraster_1bit_rle.ras").c_str(), 0, nullptr));
  ASSERT_TRUE(encoded);
  EXPECT_EQ(encoded->width, 640);
  EXPECT_EQ(encoded->height, 400);
  EXPECT_EQ(encoded->channels, 1);
}

// Builds an uncompressed 24-bit Targa by hand, once for each row order, and expects the same
// picture from both. The fixtures then add run lengths, alpha, grey and extra header fields.
TEST_F(ImageImport, TargaBothOrigins) {
  Picture picture = makePicture(19, 11);
  for (bool topFirst : {false, true}) {
    SCOPED_TRACE(topFirst ? "top left" : "bottom left");
    // The header is 18 bytes, zero where not set. Width and height are little-endian 16-bit values
    // at 12 and 14, so sizes below 256 need only the low byte. Bit 0x20 of byte 17 says that the
    // top row comes first.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 19;
    tga[14] = 11;
    tga[16] = 24;
    tga[17] = topFirst ? 0x20 : 0;
    for (int row = 0; row < 11; row++) {
      // For the bottom-left origin file row 0 is picture row 10 and file row 10 is picture row 0.
      // The inner loop counts c down because Targa stores blue, green, red.
      int y = topFirst ? row : 10 - row;
      for (int x = 0; x < 19; x++)
        for (int c = 2; c >= 0; c--) tga += char(picture.at(x, y, c));
    }
    expectReads(dir.write("picture.tga", tga), picture, "tga");
  }
  for (const char* fixture : {"tga/200x32_rgb_bl_rle.tga", "tga/200x32_rgba_tl_raw.tga",
                              "tga/200x32_l_bl_rle.tga", "tga/tga_id_field.tga", "tga/kimg_extarea.tga"}) {
    std::string path = tvtest::fixturePath(fixture);
    expectReads(path, parsePnm(pipeline("tgatoppm \"$1\" 2>/dev/null | ppmtoppm", path)), "tga");
  }
  // Five bits scaled by 255 / 31 may differ by one from the reference's scaling.
  std::string rgb16 = tvtest::fixturePath("tga/kimg_rgb16");
  // The reference can't go through expectReads, which wants equal pixels. For example 3 * 255 / 31
  // is 24.7, which is 24 when cut off and 25 when rounded.
  Picture reference = parsePnm(pipeline("pngtopnm \"$1.ref.png\" | ppmtoppm", rgb16));
  Record record(YquImageUtil::readImage((rgb16 + ".tga").c_str(), 0, nullptr));
  ASSERT_TRUE(record);
  Picture got = fromRecord(record.get());
  // The loop below indexes both vectors with one counter, so their sizes must agree first.
  ASSERT_EQ(got.rgb.size(), reference.rgb.size());
  for (size_t i = 0; i < got.rgb.size(); i++) ASSERT_LE(std::abs(got.rgb[i] - reference.rgb[i]), 1) << i;
}

TEST_F(ImageImport, TargaSixteenBitRed) {
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = 1;
  tga[14] = 1;
  tga[16] = 16;
  // The explicit length keeps the leading zero byte, at which a plain C string would end. Read low
  // byte first the pixel is 0x7c00: red 31, green 0, blue 0, and 31 * 255 / 31 gives the 255
  // expected below.
  tga += std::string("\x00\x7c", 2);   // all red bits
  Record record(YquImageUtil::readImage(dir.write("red.tga", tga).c_str(), 0, nullptr));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->pixels[0], 255);
  EXPECT_EQ(record->pixels[1], 0);
  EXPECT_EQ(record->pixels[2], 0);
}

TEST_F(ImageImport, JpegThroughDjpeg) {
  Picture picture = makePicture(40, 24);
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  std::string jpg = dir.file("picture.jpg");
  pipeline("cjpeg \"$1\" > " + jpg, ppm);
  // JPEG loses detail, so the reference is djpeg's decoding of the same file and not the picture
  // that went in.
  expectReads(jpg, parsePnm(pipeline("djpeg -pnm \"$1\"", jpg)), "jpg");
  // A grey JPEG reads as colour too.
  std::string grey = dir.file("grey.jpeg");
  pipeline("ppmtopgm \"$1\" | cjpeg > " + grey, ppm);
  // djpeg writes a PGM here, which parsePnm spreads over three equal samples; the record must
  // still say three channels. The expected format follows the spelling of the file's extension,
  // jpeg here and jpg above.
  expectReads(grey, parsePnm(pipeline("djpeg -pnm \"$1\"", grey)), "jpeg");
  // Without the installation the converter fails.
  unsetenv("VADADEVIZ");
  EXPECT_EQ(YquImageUtil::readImage(jpg.c_str(), 0, nullptr), nullptr);
  EXPECT_EQ(YquImageUtil::_errorType, 3);
}

// A small fitting of a large JPEG comes from the decoder's reduced picture
// and still gives the file's own size; its colours are the picture's.
TEST_F(ImageImport, AJpegFittedSmallGivesItsOwnSize) {
  Picture picture = makePicture(400, 240);
  std::string ppm = dir.write("big.ppm", toPpm(picture));
  std::string jpg = dir.file("big.jpg");
  pipeline("cjpeg \"$1\" > " + jpg, ppm);
  std::vector<unsigned char> tile(32 * 32 * 3);
  YquImageRec* fitted = YquImageUtil::readFittedImage(jpg.c_str(), 32, 32, 1, 1, tile.data());
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(fitted->origWidth, 400);
  EXPECT_EQ(fitted->origHeight, 240);
  EXPECT_EQ(fitted->width, 32);
  EXPECT_STREQ(fitted->format, "jpg");
  // The pixels lie in the tile vector, so only the record is freed. Held in a Record, its deleter
  // would call free on the vector's memory.
  free(fitted);
  // Without a buffer the reader allocates the pixels itself, so here the Record may own both.
  Record whole(YquImageUtil::readFittedImage(jpg.c_str(), 32, 32, 1, 0, nullptr));
  ASSERT_TRUE(whole);
  // The reduced picture's pixels lie near the whole picture's.
  Record full(YquImageUtil::readImage(jpg.c_str(), 0, nullptr));
  ASSERT_TRUE(full);
  // Counts the pixels whose red differs by more than 60. Reduced and full decodes can't match
  // exactly, least of all at edges, so up to a quarter of the 1024 pixels may be off.
  int far = 0;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      const unsigned char* a = whole->pixels + (size_t(y) * 32 + x) * 3;
      // Takes the pixel at the same relative place in the 400 x 240 picture: x 31 goes to 31 * 400
      // / 32 = 387 and y 31 to 232. Both records are bottom row first, so neither is turned over.
      const unsigned char* b = full->pixels + (size_t(y * 240 / 32) * 400 + size_t(x * 400 / 32)) * 3;
      far += std::abs(a[0] - b[0]) > 60;
    }
  EXPECT_LT(far, 32 * 32 / 4);
}

TEST_F(ImageImport, SgiNativeAndFitted) {
  // Netpbm's SGI files read directly.
  Picture picture = makePicture(30, 20);
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  for (const char* options : {"-rle", "-verbatim"}) {
    std::string sgi = dir.file(std::string("p") + options + ".sgi");
    pipeline(std::string("pnmtosgi ") + options + " \"$1\" > " + sgi, ppm);
    // SGI files keep every sample in both storage forms, so the original picture itself is the
    // reference.
    expectReads(sgi, picture, "sgi");
  }
  // A grey image asked for in colour: three channels, grey repeated.
  std::string grey = dir.file("grey.bw");
  pipeline("ppmtopgm \"$1\" | pnmtosgi > " + grey, ppm);
  // The second argument asks for colour. With 1 the one-channel file comes back with three
  // channels; the same file read with 0 below keeps its one.
  Record record(YquImageUtil::readImage(grey.c_str(), 1, nullptr));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->channels, 3);
  // The grey values come from the same ppmtopgm step that made the file, so both sides use the
  // same weights for red, green and blue.
  Picture expected = parsePnm(pipeline("ppmtopgm \"$1\" | ppmtoppm", ppm));
  EXPECT_TRUE(fromRecord(record.get()) == expected);
  record.reset(YquImageUtil::readImage(grey.c_str(), 0, nullptr));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->channels, 1);

  // 200 x 200 fitted to 100 x 50: every second column, every fourth row.
  Picture big = makePicture(200, 200);
  std::string bigPath = dir.file("big.sgi");
  // The fitting is checked sample by sample, so the source must be known exactly; writeSgi stores
  // it without loss.
  ASSERT_TRUE(writeSgi(bigPath, big));
  record.reset(YquImageUtil::readFittedImage(bigPath.c_str(), 100, 50, 0, 0, nullptr, nullptr));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->width, 100);
  EXPECT_EQ(record->height, 50);
  EXPECT_EQ(record->origWidth, 200);
  EXPECT_EQ(record->origHeight, 200);
  // Record row 49 is SGI row 4 * 49 = 196 from the bottom, which is picture row 199 - 196 = 3;
  // record column 99 is picture column 198.
  for (int y = 0; y < 50; y++)      // record rows bottom first, like the SGI rows
    for (int x = 0; x < 100; x++)
      for (int c = 0; c < 3; c++)
        ASSERT_EQ(record->pixels[(size_t(y) * 100 + x) * 3 + c], big.at(2 * x, 199 - 4 * y, c));

  // Into the caller's buffer, converting a GIF on the way.
  std::string gif = dir.file("fit.gif");
  pipeline("pnmquant 256 \"$1\" 2>/dev/null | ppmtogif > " + gif, ppm);
  std::vector<unsigned char> buffer(8 * 4 * 3);
  YquImageRec* fitted = YquImageUtil::readFittedImage(gif.c_str(), 8, 4, 1, 1, buffer.data(), nullptr);
  ASSERT_TRUE(fitted);
  // The record must point at the very buffer passed in, not at a copy. That is why only the record
  // is freed below.
  EXPECT_EQ(fitted->pixels, buffer.data());
  EXPECT_EQ(fitted->origWidth, 30);
  EXPECT_STREQ(fitted->format, "gif");
  free(fitted);
}

}  // namespace
