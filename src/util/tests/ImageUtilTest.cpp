// Identifying, sizing, converting and saving images through the tables.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "Pictures.h"
#include "YquImageUtil.h"
#include "sgiimage.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

class ImageUtil : public ::testing::Test {
 protected:
  // TMPDIR is the test's own directory, so whatever a conversion leaves behind shows up in a
  // listing of it.
  void SetUp() override {
    setenv("VADADEVIZ", tvtest::stageDir().c_str(), 1);
    setenv("TMPDIR", dir.path().c_str(), 1);
    setenv("LOGNAME", "tester", 1);
    YquImageUtil::initClass();
  }
  tvtest::ScratchDir dir;
};

// Checks the order of both tables as well as their entries. The same count variable is filled by
// each call, so it is checked before the next one overwrites it.
TEST_F(ImageUtil, Tables) {
  int count = 0;
  const YquImageConvertor* in = YquImageUtil::listFromConvertors(count);
  ASSERT_EQ(count, 6);
  const char* inNames[] = {"jpg", "jpeg", "gif", "tga", "ppm", "ras"};
  for (int i = 0; i < 6; i++) EXPECT_STREQ(in[i].extension, inNames[i]);
  const YquImageConvertor* out = YquImageUtil::listToConvertors(count);
  ASSERT_EQ(count, 10);
  const char* outNames[] = {"jpg", "jpeg", "gif", "targa", "ppm", "ras", "ps", "bw", "sgi", "rgb"};
  for (int i = 0; i < 10; i++) EXPECT_STREQ(out[i].extension, outNames[i]);
  // The entries for sgi and rgb have no converter program, unlike a missing entry: they are listed
  // and described, but convertTo refuses rgb in ConvertsInAndOut.
  EXPECT_EQ(out[8].converter, nullptr);
  EXPECT_EQ(out[9].converter, nullptr);

  char description[1024];
  struct {
    const char* extension;
    const char* description;
  } cases[] = {{"targa", "Type 2 targa"}, {"tga", "Type 2 targa"}, {"PS", "Adobe PostScript"},
               {"rgb", "SGI rgb"}, {"bw", "SGI black & white"}};
  // "tga" is not in the output table, which says "targa", yet it gets the same description. "PS"
  // shows that case doesn't matter.
  for (auto& c : cases) {
    ASSERT_EQ(YquImageUtil::getImageFormatDescription(c.extension, description), 1) << c.extension;
    EXPECT_STREQ(description, c.description);
  }
  EXPECT_EQ(YquImageUtil::getImageFormatDescription("tiff", description), 0);
}

// The content decides the format: a GIF named .jpg is reported as gif, and a PPM without an
// extension as ppm. When name and content agree, the name's own spelling comes back, so
// PICTURE.PPM gives "PPM". A .ras or .txt ending is not enough for a result of 1.
TEST_F(ImageUtil, IdentifiesByContent) {
  Picture picture = makePicture(16, 8);
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  std::string sgi = dir.file("picture.rgb");
  ASSERT_TRUE(writeSgi(sgi, picture));
  std::string gifNamedJpg = dir.file("really_a_gif.jpg");
  pipeline("pnmquant 256 \"$1\" 2>/dev/null | ppmtogif > " + gifNamedJpg, ppm);
  std::string upper = dir.file("PICTURE.PPM");
  pipeline("cp \"$1\" " + upper, ppm);
  std::string sun8NoMap(32, '\0');
  sun8NoMap[15] = 8;

  struct Case {
    std::string file;
    int result;
    const char* extension;
    const char* description;
  } cases[] = {
      {sgi, 1, "sgi", "SGI rgb format"},
      {gifNamedJpg, 1, "gif", "Compuserve GIF"},
      {upper, 1, "PPM", "ppm format"},
      {dir.write("noext", toPpm(picture)), 1, "ppm", "ppm format"},
      {dir.write("sun.ras", sun8NoMap), 0, "", ""},
      {dir.write("text.txt", "hello"), 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Both buffers start empty for each case, so no text from the case before can satisfy a check.
    // They are compared only when a format was found.
    char extension[1024] = "", description[1024] = "";
    EXPECT_EQ(YquImageUtil::getImageFormat(c.file.c_str(), extension, description), c.result);
    if (c.result) {
      EXPECT_STREQ(extension, c.extension);
      EXPECT_STREQ(description, c.description);
    }
  }
  EXPECT_EQ(YquImageUtil::isInDefaultFormat(sgi.c_str()), 1);
  EXPECT_EQ(YquImageUtil::isInDefaultFormat(ppm.c_str()), 0);
  EXPECT_EQ(YquImageUtil::isInDefaultFormat(dir.file("missing").c_str()), 0);
  EXPECT_EQ(YquImageUtil::_errorType, 0);
}

TEST_F(ImageUtil, SizesAnyFormatAndLeavesNoTemporaryFiles) {
  Picture picture = makePicture(23, 7);
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  int width = 0, height = 0, channels = 0;
  ASSERT_EQ(YquImageUtil::getImageSize(ppm.c_str(), width, height, channels), 1);
  EXPECT_EQ(width, 23);
  EXPECT_EQ(height, 7);
  EXPECT_EQ(channels, 3);
  // An empty name gives 0 and not a size.
  EXPECT_EQ(YquImageUtil::getImageSize("", width, height, channels), 0);
  // The readers' temporary images are gone afterwards.
  free(YquImageUtil::readImage(ppm.c_str(), 0, nullptr));
  // ls -A lists hidden files too, so a leftover under any name would show. Only the input written
  // above may remain.
  auto listing = pipeline("ls -A \"$1\"", dir.path());
  EXPECT_EQ(listing, "in.ppm\n");
}

TEST_F(ImageUtil, RefusedNamesAndMissingFiles) {
  // 3 serves as a marker: a call that returns before looking at a file leaves it alone, while the
  // missing file at the end sets it to 0.
  YquImageUtil::_errorType = 3;
  EXPECT_EQ(YquImageUtil::readImage("core", 0, nullptr), nullptr);
  EXPECT_EQ(YquImageUtil::readImage("README", 0, nullptr), nullptr);
  EXPECT_EQ(YquImageUtil::readImage("", 0, nullptr), nullptr);
  EXPECT_EQ(YquImageUtil::_errorType, 3);   // untouched: no file was looked at
  EXPECT_EQ(YquImageUtil::readImage(dir.file("missing.gif").c_str(), 0, nullptr), nullptr);
  EXPECT_EQ(YquImageUtil::_errorType, 0);
}

TEST_F(ImageUtil, ConvertsInAndOut) {
  Picture picture = makePicture(12, 9);
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  std::string sgi = dir.file("out.sgi");
  // No format is given, so convertFrom has to find it out; it returns the name it found, or null
  // on failure as below.
  EXPECT_STREQ(YquImageUtil::convertFrom(ppm.c_str(), sgi.c_str(), nullptr, 0), "ppm");
  EXPECT_TRUE(readSgi(sgi) == picture);
  // With the remove flag the input goes, whatever the result.
  std::string text = dir.write("text.ppm", "not an image");
  // Naming the format doesn't help a file that isn't one: the call fails with error 3, and the
  // input is removed all the same because the last argument is 1.
  EXPECT_EQ(YquImageUtil::convertFrom(text.c_str(), dir.file("x.sgi").c_str(), "ppm", 1), nullptr);
  EXPECT_EQ(YquImageUtil::_errorType, 3);
  EXPECT_FALSE(tvtest::fileExists(text));

  std::string out = dir.file("out.ras");
  EXPECT_EQ(YquImageUtil::convertTo(sgi.c_str(), dir.file("x.rgb").c_str(), "rgb", 0), 0);
  EXPECT_EQ(YquImageUtil::_errorType, 3);
  EXPECT_EQ(YquImageUtil::convertTo(sgi.c_str(), out.c_str(), "tiff", 0), 0);
  EXPECT_EQ(YquImageUtil::_errorType, 3);
  // A known format whose output can't be created gives error 1, apart from the 3 of the refused
  // formats above.
  EXPECT_EQ(YquImageUtil::convertTo(sgi.c_str(), (dir.path() + "/no/such/out.ras").c_str(), "ras", 0), 0);
  EXPECT_EQ(YquImageUtil::_errorType, 1);
  // This call must be the last to use the SGI file, since its remove flag deletes it. It also
  // shows that the format name may be in capitals.
  EXPECT_EQ(YquImageUtil::convertTo(sgi.c_str(), out.c_str(), "RAS", 1), 1);
  EXPECT_FALSE(tvtest::fileExists(sgi));
  EXPECT_TRUE(parsePnm(pipeline("rasttopnm \"$1\"", out)) == picture);
}

// The sample for row y, channel c, column x lies at (y * 3 + c) * 2 + x. So row 0, blue, column 1
// is index 5, value 60, and row 1, green, column 0 is index 8, value 90.
TEST_F(ImageUtil, SavesRecordsOfPlanes) {
  // Two rows of two pixels, three channels, one plane per channel and row.
  unsigned char planes[] = {10, 20, 30, 40, 50, 60,     // row 0: red, green, blue planes
                            70, 80, 90, 100, 110, 120};  // row 1
  YquImageRec record = {2, 2, 2, 2, 3, "sgi", planes};
  std::string sgi = dir.file("saved.sgi");
  ASSERT_EQ(YquImageUtil::saveImage(&record, sgi.c_str(), "sgi"), 1);
  Picture saved = readSgi(sgi);
  EXPECT_EQ(saved.at(0, 1, 0), 10);   // SGI row 0 is the bottom
  EXPECT_EQ(saved.at(1, 1, 2), 60);
  EXPECT_EQ(saved.at(0, 0, 1), 90);
  std::string ppm = dir.file("saved.ppm");
  ASSERT_EQ(YquImageUtil::saveImage(&record, ppm.c_str(), "ppm"), 1);
  // The PPM has its top row first and the SGI file its bottom row, so equal pictures show that the
  // rows are turned over on the way to PPM.
  EXPECT_TRUE(parsePnm(tvtest::readFile(ppm)) == saved);
  EXPECT_EQ(YquImageUtil::saveImage(&record, (dir.path() + "/no/such.sgi").c_str(), "sgi"), 0);
  // A record of an RGBA file holds three bytes a pixel all the same: three
  // planes are written, nothing past the pixels read.
  std::vector<unsigned char> held(planes, planes + sizeof planes);
  YquImageRec rgba = {2, 2, 2, 2, 4, "sgi", held.data()};
  ASSERT_EQ(YquImageUtil::saveImage(&rgba, sgi.c_str(), "sgi"), 1);
  EXPECT_TRUE(readSgi(sgi) == saved);
  // readSgi takes only the first three channels, so the comparison above would not notice a
  // fourth. The header's zsize shows that none was written.
  IMAGE* image = iopen(sgi.c_str(), "r");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->zsize, 3);
  iclose(image);
}

TEST_F(ImageUtil, ViewRunsTheViewerOnAnSgiImage) {
  // A fake viewer on PATH records what it was given.
  std::string bin = dir.path() + "/bin";
  // The single quotes keep $1 and $0 from the outer shell, so they reach the script as they stand.
  // It copies its argument beside itself, which keeps the image even if the file it was given is
  // removed afterwards.
  pipeline("mkdir -p \"$1\" && printf '#!/bin/sh\\ncp \"$1\" \"$(dirname \"$0\")/viewed\"\\n' > \"$1/ipaste\" && chmod +x \"$1/ipaste\"", bin);
  // The directory goes in front of PATH so that this ipaste is found before an installed one.
  setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);
  Picture picture = makePicture(5, 4);
  std::string ppm = dir.write("in.ppm", toPpm(picture));
  YquImageUtil::view(ppm.c_str(), nullptr);
  // The copy is read as soon as view returns, so view must wait for the viewer. readSgi gives an
  // empty picture for anything but an SGI image, so this also shows that the PPM was converted
  // first.
  EXPECT_TRUE(readSgi(bin + "/viewed") == picture);
}

}  // namespace
