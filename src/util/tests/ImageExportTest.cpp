// Every export format decodes back with netpbm's own decoders to the
// pixels we wrote.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "Pictures.h"
#include "YquImageConverters.h"
#include "YquImageUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Tests write a known picture as SGI, export it through convertTo and decode the result with
// outside programs, so a mistake shared by this library's reader and writer can't hide.
class ImageExport : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VADADEVIZ", tvtest::stageDir().c_str(), 1);
    setenv("TMPDIR", dir.path().c_str(), 1);
    YquImageUtil::initClass();
  }
  std::string sgi(const Picture& picture, int channels = 3) {
    // The counter gives each input a new name, so several can exist side by side within a test.
    std::string path = dir.file("in" + std::to_string(count++) + ".sgi");
    EXPECT_TRUE(writeSgi(path, picture, channels));
    return path;
  }
  std::string exported(const std::string& input, const char* format) {
    // The name depends on the format alone: a second export to the same format replaces the first,
    // so its file has to be used before that.
    std::string output = dir.file(std::string("out.") + format);
    EXPECT_EQ(YquImageUtil::convertTo(input.c_str(), output.c_str(), format, 0), 1) << format;
    return output;
  }
  // Repeats the red channel in green and blue, the picture expected back from an SGI file with one
  // channel.
  Picture grey(const Picture& picture) {
    Picture p = picture;
    for (size_t i = 0; i < p.rgb.size(); i += 3) p.rgb[i + 1] = p.rgb[i + 2] = p.rgb[i];
    return p;
  }
  tvtest::ScratchDir dir;
  int count = 0;
};

TEST_F(ImageExport, PpmSunTargaAreExact) {
  // The odd width tests the row padding: 33 pixels take 99 bytes, which a Sun raster fills up to
  // 100.
  Picture picture = makePicture(33, 21);
  std::string input = sgi(picture);
  EXPECT_TRUE(parsePnm(pipeline("ppmtoppm < \"$1\"", exported(input, "ppm"))) == picture);
  EXPECT_TRUE(parsePnm(pipeline("rasttopnm \"$1\"", exported(input, "ras"))) == picture);
  EXPECT_TRUE(parsePnm(pipeline("tgatoppm \"$1\"", exported(input, "targa"))) == picture);
  // A grey image comes out grey.
  std::string greyInput = sgi(picture, 1);
  EXPECT_TRUE(parsePnm(pipeline("ppmtoppm < \"$1\"", exported(greyInput, "ppm"))) == grey(picture));
}

TEST_F(ImageExport, PpmSunTargaLayout) {
  Picture picture = makePicture(3, 2);
  std::string input = sgi(picture);
  std::string ppm = tvtest::readFile(exported(input, "ppm"));
  const std::string header = "P6\n# IRIS image file 24 bit rgb\n3 2\n255\n";
  EXPECT_EQ(ppm.substr(0, header.size()), header);
  EXPECT_EQ(ppm.size(), header.size() + 18);
  std::string ras = tvtest::readFile(exported(input, "ras"));
  // Sun rows are padded to an even length: 3 pixels take 9 bytes, stored as 10, and two rows
  // follow the 32 header bytes.
  ASSERT_EQ(ras.size(), 32u + 2 * 10);
  EXPECT_EQ((unsigned char)ras[19], 20);   // length: 10 bytes a row
  std::string tga = tvtest::readFile(exported(input, "targa"));
  ASSERT_EQ(tga.size(), 18u + 3 * 2 * 4);
  EXPECT_EQ(tga[2], 2);
  EXPECT_EQ(tga[16], 32);
  // A descriptor of 0 puts the origin at the lower left, which is why row 1, the last of the two,
  // is stored first.
  EXPECT_EQ(tga[17], 0);
  // Bottom row first, blue, green, red, zero.
  EXPECT_EQ((unsigned char)tga[18], picture.at(0, 1, 2));
  EXPECT_EQ((unsigned char)tga[20], picture.at(0, 1, 0));
  EXPECT_EQ(tga[21], 0);
}

TEST_F(ImageExport, GifOfPureColoursIsExact) {
  // Pure colours survive the gamma and the dithering; noise makes the LZW
  // table fill up and clear.
  Picture picture = makePureColours(300, 200);
  std::string gif = exported(sgi(picture), "gif");
  std::string data = tvtest::readFile(gif);
  EXPECT_EQ(data.substr(0, 6), "GIF87a");
  // 0xF7 is 1 111 0 111 in binary: a global table is present, and its size is 2^(7+1) = 256
  // entries.
  EXPECT_EQ((unsigned char)data[10], 0xF7);
  EXPECT_TRUE(parsePnm(pipeline("giftopnm \"$1\"", gif)) == picture);

  Picture greyPicture = makePureColours(50, 40, true);
  gif = exported(sgi(greyPicture, 1), "gif");
  data = tvtest::readFile(gif);
  EXPECT_EQ((unsigned char)data[10], 0xB3);   // 16 entries, 4 bits
  // 13 header bytes and 16 entries of 3 bytes come before the image, so a longer file holds more
  // than its palette.
  EXPECT_EQ(data.size() > 13 + 48, true);
  // giftopnm can write a grey picture as PGM; ppmtoppm brings it back to PPM for the comparison.
  EXPECT_TRUE(parsePnm(pipeline("giftopnm \"$1\" | ppmtoppm", gif)) == greyPicture);
}

TEST_F(ImageExport, GifPaletteIndexOfWhiteAndBlack) {
  Picture picture = makePureColours(2, 1);
  // Replaces the generated colours with one black and one white pixel; the six values match the
  // size of 2 by 1.
  picture.rgb = {0, 0, 0, 255, 255, 255};
  std::string gif = exported(sgi(picture), "gif");
  // giftopnm -verbose is not needed: the palette entries give the colours.
  Picture decoded = parsePnm(pipeline("giftopnm \"$1\"", gif));
  EXPECT_TRUE(decoded == picture);
  std::string data = tvtest::readFile(gif);
  // Entry 255 of the global table is white, entry 0 black.
  EXPECT_EQ(data.substr(13, 3), std::string(3, '\0'));
  EXPECT_EQ(data.substr(13 + 255 * 3, 3), std::string(3, '\xff'));
}

TEST_F(ImageExport, BlackAndWhiteSgi) {
  Picture picture = makePicture(25, 15);
  std::string bw = exported(sgi(picture), "bw");
  Picture decoded = parsePnm(pipeline("sgitopnm \"$1\" | ppmtoppm", bw));
  ASSERT_EQ(decoded.width, 25);
  for (int y = 0; y < 15; y++)
    for (int x = 0; x < 25; x++) {
      // The weights add up to 256, so the shift by 8 keeps the range: white gives 255 again. The
      // fraction is cut off, not rounded: pure red gives 255 * 77 = 19635, and >> 8 makes it 76.
      int luminance = (77 * picture.at(x, y, 0) + 150 * picture.at(x, y, 1) + 29 * picture.at(x, y, 2)) >> 8;
      ASSERT_EQ(decoded.at(x, y, 0), luminance);
    }
}

TEST_F(ImageExport, JpegThroughCjpeg) {
  Picture picture = makePicture(48, 32);
  std::string jpg = exported(sgi(picture), "jpg");
  Picture decoded = parsePnm(pipeline("djpeg -pnm \"$1\"", jpg));
  ASSERT_EQ(decoded.width, 48);
  ASSERT_EQ(decoded.height, 32);
  // The same as cjpeg gives for the picture itself.
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  // JPEG loses detail, so the picture itself can't be the measure. Equal pixels show that the
  // export passes cjpeg the same picture and settings that have the same effect as its defaults.
  EXPECT_TRUE(decoded == parsePnm(pipeline("cjpeg \"$1\" | djpeg -pnm", ppm)));
  // Comes last because the variable stays unset until SetUp of the next test. Without it the JPEG
  // export has to fail with error type 3.
  unsetenv("VADADEVIZ");
  std::string output = dir.file("none.jpg");
  EXPECT_EQ(YquImageUtil::convertTo(sgi(picture).c_str(), output.c_str(), "jpeg", 0), 0);
  EXPECT_EQ(YquImageUtil::_errorType, 3);
}

// The hexadecimal image data of a PostScript export, row by row.
std::vector<std::string> hexRows(const std::string& ps) {
  std::vector<std::string> rows;
  // The leading blank keeps "colorimage" from matching. The 7 added below is the length of this
  // search text, which leads to the first data line.
  size_t at = ps.find(" image\n");
  if (at == std::string::npos) return rows;
  at += 7;
  while (at < ps.size()) {
    size_t end = ps.find('\n', at);
    std::string line = ps.substr(at, end - at);
    // The first line that is empty or has another character than a lowercase hexadecimal digit
    // ends the data; "showpage" does so.
    if (line.empty() || line.find_first_not_of("0123456789abcdef") != std::string::npos) break;
    rows.push_back(line);
    at = end + 1;
  }
  return rows;
}

TEST_F(ImageExport, PostScriptGreyByDefault) {
  Picture picture = makePicture(20, 10);
  std::string ps = tvtest::readFile(exported(sgi(picture), "ps"));
  EXPECT_EQ(ps.substr(0, 3), "%!\n");
  EXPECT_NE(ps.find("40.000000 45.000000 {dup mul exch dup mul add 1 exch sub} setscreen"), std::string::npos);
  EXPECT_NE(ps.find("18.000000 18.000000 translate"), std::string::npos);
  // Wider than the page area: fills its width.
  EXPECT_NE(ps.find("576.000000 288.000000 scale"), std::string::npos);
  // The positive 10 in the matrix means that rows run upwards, so the data must start with the
  // bottom row.
  EXPECT_NE(ps.find("20 10 8 [20 0 0 10 0 0]"), std::string::npos);
  EXPECT_EQ(ps.substr(ps.size() - 10), "\nshowpage\n");
  std::vector<std::string> rows = hexRows(ps);
  ASSERT_EQ(rows.size(), 10u);
  for (int y = 0; y < 10; y++) {   // bottom row first
    const Picture& p = picture;
    for (int x = 0; x < 20; x++) {
      int row = 9 - y;
      int luminance = (77 * p.at(x, row, 0) + 150 * p.at(x, row, 1) + 29 * p.at(x, row, 2)) >> 8;
      // Each sample is two digits, so pixel x starts at 2 * x; line y of the data holds picture
      // row 9 - y.
      ASSERT_EQ(std::stoi(rows[size_t(y)].substr(size_t(x) * 2, 2), nullptr, 16), luminance);
    }
  }
}

TEST_F(ImageExport, PostScriptSettings) {
  Picture picture = makePicture(300, 100);
  std::string input = sgi(picture);
  std::string output = dir.file("out.eps");
  YquPsSettings settings;
  settings.encapsulated = 1;
  settings.preview = 1;
  settings.colourMode = 2;
  settings.components = 3;
  settings.bitsPerSample = 4;
  ASSERT_EQ(topsWith(input.c_str(), output.c_str(), settings), 1);
  std::string eps = tvtest::readFile(output);
  EXPECT_EQ(eps.substr(0, 24), "%!PS-Adobe-2.0 EPSF-1.2\n");
  // The picture starts at 18, 18 and is 576 wide and 576 * 100 / 300 = 192 high, which gives 594
  // and 210 as the far corner.
  EXPECT_NE(eps.find("%%BoundingBox: 18 18 594 210"), std::string::npos);
  // The preview is reduced to a width of 250, and the height of 100 * 250 / 300 = 83.3 is cut to
  // 83. One bit per pixel and one line per row make the last two numbers.
  EXPECT_NE(eps.find("%%BeginPreview: 250 83 1 83"), std::string::npos);
  EXPECT_NE(eps.find("true 3 colorimage"), std::string::npos);
  // An encapsulated picture leaves the output of the page to the document that includes it.
  EXPECT_EQ(eps.find("showpage"), std::string::npos);

  // Starting again from the defaults keeps the options of the export before from carrying over.
  settings = YquPsSettings();
  settings.include = 1;
  ASSERT_EQ(topsWith(input.c_str(), output.c_str(), settings), 1);
  std::string include = tvtest::readFile(output);
  EXPECT_NE(include.find("( SGIImageIncludeBegin " + output + " ) pop"), std::string::npos);
  // The included picture is reduced to a width of 50; the height of 100 * 50 / 300 = 16.7 is cut
  // to 16.
  EXPECT_NE(include.find("50 16 8 [50 0 0 16 0 0]"), std::string::npos);

  // Binary data: the samples themselves, read with readstring.
  Picture small = makePicture(4, 2);
  settings = YquPsSettings();
  settings.binary = 1;
  ASSERT_EQ(topsWith(sgi(small).c_str(), output.c_str(), settings), 1);
  std::string binary = tvtest::readFile(output);
  // The samples begin directly after this newline. One more byte in between would shift them all,
  // since readstring takes the data as it comes.
  const std::string reader = "{currentfile picstr readstring pop} image\n";
  size_t data = binary.find(reader);
  ASSERT_NE(data, std::string::npos);
  data += reader.size();
  for (int x = 0; x < 4; x++) {   // the bottom row comes first
    int luminance = (77 * small.at(x, 1, 0) + 150 * small.at(x, 1, 1) + 29 * small.at(x, 1, 2)) >> 8;
    EXPECT_EQ((unsigned char)binary[data + size_t(x)], luminance);
  }

  settings = YquPsSettings();
  settings.bitsPerSample = 3;
  testing::internal::CaptureStderr();
  // A depth that is not in the list is refused with 0 and a message, instead of being rounded to
  // the nearest one.
  EXPECT_EQ(topsWith(input.c_str(), output.c_str(), settings), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tops: bits per pixel must be 1, 2, 4, or 8\n");
}

}  // namespace
