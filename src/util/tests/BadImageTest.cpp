// Truncated, oversized and corrupt files of every format: a failure result
// and a message, never a crash, and nothing huge allocated.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>

#include "Pictures.h"
#include "YquImageConverters.h"
#include "YquImageUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Shared by the tests below: the environment is prepared first, then the image classes are
// initialised, and the scratch folder serves both as the place for input files and as the TMPDIR
// of the code under test.
class BadImage : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VADADEVIZ", tvtest::stageDir().c_str(), 1);
    setenv("TMPDIR", dir.path().c_str(), 1);
    YquImageUtil::initClass();
  }
  // The file must not read; something must be said about it.
  void expectRefused(const std::string& name, const std::string& data) {
    SCOPED_TRACE(name);
    std::string path = dir.write(name, data);
    testing::internal::CaptureStderr();
    YquImageRec* record = YquImageUtil::readImage(path.c_str(), 0, nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(record, nullptr);
    // The record and its pixels are two separate heap blocks owned by the caller. They are freed
    // here so that a file that is read against expectation fails the test without leaking as well.
    if (record) free(record->pixels);
    free(record);
    EXPECT_FALSE(err.empty());
  }
  // Writes a 64 by 48 picture as PPM and returns what the shell command prints, with the path of
  // that PPM as its $1. Repeated calls reuse the same source.ppm.
  std::string make(const char* command) {
    std::string ppm = dir.write("source.ppm", toPpm(makePicture(64, 48)));
    return pipeline(command, ppm);
  }
  tvtest::ScratchDir dir;
};

TEST_F(BadImage, Truncated) {
  struct Case {
    const char* name;
    const char* command;
  } cases[] = {
      {"t.gif", "pnmquant 256 \"$1\" 2>/dev/null | ppmtogif"},
      {"t.ppm", "cat \"$1\""},
      {"t.ras", "pnmtorast \"$1\""},
      {"t.ras", "pnmtorast -rle \"$1\""},
      {"t.tga", "pamtotga \"$1\""},
      {"t.sgi", "pnmtosgi -rle \"$1\""},
      {"t.jpg", "cjpeg \"$1\""},
  };
  for (const Case& c : cases) {
    std::string whole = make(c.command);
    // More than 100 bytes keep the three cuts apart and in range: for 101 bytes they are 5, 33 and
    // 98. The check also catches a converter program that is not installed and so prints nothing.
    ASSERT_GT(whole.size(), 100u) << c.command;
    for (size_t keep : {size_t(5), whole.size() / 3, whole.size() - 3}) {
      SCOPED_TRACE(std::string(c.command) + " cut to " + std::to_string(keep));
      expectRefused(c.name, whole.substr(0, keep));
    }
  }
}

TEST_F(BadImage, OversizedHeadersAllocateNothingBig) {
  // With 1 GB of address space less than these headers claim, an early
  // allocation from the header would fail or crash the test.
#if !defined(__SANITIZE_ADDRESS__)
  struct rlimit limit = {size_t(1) << 31, size_t(1) << 31};
  // The limit is 2 GB for the whole process, and since the hard limit is lowered too, an
  // unprivileged process can't raise it again: later tests in the same process run under it. The
  // address sanitizer reserves far more address space than this for itself, hence the condition
  // around it.
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
#endif
  // The explicit lengths keep the zero bytes, at which a plain literal would end. The last piece
  // counts 14 because it takes in the literal's own terminating zero as a data byte.
  std::string gif = std::string("GIF87a\xff\xff\xff\xff\x80\x00\x00", 13) + std::string(6, '\0') +
                    std::string(",\0\0\0\0\xff\xff\xff\xff\x00\x08\x02\x00", 14);
  expectRefused("huge.gif", gif);
  // The header claims 65535 * 65535 * 3 bytes, about 12.9 GB, while 100 bytes follow.
  expectRefused("huge.ppm", "P6\n65535 65535\n255\n" + std::string(100, 'x'));
  // This width does not fit in 32 bits, so it tests the reading of the number itself and not just
  // the size check after it.
  expectRefused("huge2.ppm", "P6\n99999999999 1\n255\nxxx");
  std::string ras(32, '\0');
  ras[0] = char(0x59), ras[1] = char(0xa6), ras[2] = char(0x6a), ras[3] = char(0x95);
  // Sun raster fields are 32-bit words with the high byte first. Bytes 6 and 7 are the low half of
  // the width, 10 and 11 that of the height, so both become 65535.
  ras[6] = ras[7] = ras[10] = ras[11] = char(0xff);
  ras[15] = 24;
  ras[19] = 1;
  ras[23] = 1;
  ras[16] = char(0x7f);   // length of 2 GB
  expectRefused("huge.ras", ras + std::string(100, 'x'));
  std::string tga(18, '\0');
  tga[2] = 2;
  // Targa keeps width and height as 16-bit numbers, so setting both bytes of each gives 65535
  // without regard to byte order.
  tga[12] = tga[13] = tga[14] = tga[15] = char(0xff);
  tga[16] = 24;
  expectRefused("huge.tga", tga + std::string(100, 'x'));
  std::string sgi(512, '\0');
  // The header announces run-length storage with three channels. Its two tables of 65535 * 3
  // four-byte entries would need about 1.5 MB after the 512 header bytes, but just 1000 bytes
  // follow.
  sgi[0] = 1, sgi[1] = char(0xda), sgi[2] = 1, sgi[3] = 1, sgi[5] = 3;
  sgi[6] = sgi[7] = sgi[8] = sgi[9] = char(0xff);
  sgi[11] = 3;
  expectRefused("huge.sgi", sgi + std::string(1000, 'x'));
}

TEST_F(BadImage, Corrupt) {
  std::string gif = make("pnmquant 256 \"$1\" 2>/dev/null | ppmtogif");
  std::string badBlock = gif;
  // 13 header bytes and 256 entries of 3 bytes put the next block at offset 781. This holds as
  // long as the quantized picture has more than 128 colours, since GIF tables grow in powers of
  // two.
  badBlock[13 + 3 * 256] = 'X';   // the block after the colour table
  expectRefused("block.gif", badBlock);
  std::string badCode = gif;
  // Ten bytes of image descriptor, the code size and the first block length come after the table,
  // hence the 12. From there the codes are all ones: the first 9-bit code reads 511, far beyond
  // what the code table can hold at the start. The last two bytes stay, so the file still ends
  // properly.
  for (size_t i = 13 + 3 * 256 + 12; i < badCode.size() - 2; i++) badCode[i] = char(0xff);
  expectRefused("code.gif", badCode);
  expectRefused("nopalette.gif", tvtest::readFile(tvtest::fixturePath("gif/no_palette_87a.gif")));
  expectRefused("magic.ppm", "P7\n1 1\n255\nabc");
  expectRefused("junk.ppm", "P6\nabc 1\n255\nabc");
  std::string ras8(32, '\0');
  ras8[15] = 8;
  expectRefused("nomap.ras", ras8 + "xxxx");
  std::string rasDepth(32, '\0');
  rasDepth[15] = 32;
  expectRefused("depth.ras", rasDepth + "xxxx");
  expectRefused("type3.ras", tvtest::readFile(tvtest::fixturePath("ras/hopper.ras")));
  expectRefused("mapped.tga", tvtest::readFile(tvtest::fixturePath("tga/kimg_colormapped.tga")));
  expectRefused("p.tga", tvtest::readFile(tvtest::fixturePath("tga/200x32_p_tl_raw.tga")));
  expectRefused("overrun.sgi", tvtest::readFile(tvtest::fixturePath("sgi/malformed_sgi_overrun_expandrow.sgi")));
  std::string jpg = make("cjpeg \"$1\"");
  // Overwrites up to 200 bytes with a fixed pattern, the low byte of i * 7: at i = 200 that is
  // 1400, so 120. The second condition keeps a short file from being written past its end.
  for (size_t i = 200; i < 400 && i < jpg.size(); i++) jpg[i] = char(i * 7);
  std::string path = dir.write("corrupt.jpg", jpg);
  // A damaged JPEG may still decode with djpeg's warnings; it never crashes.
  testing::internal::CaptureStderr();
  YquImageRec* record = YquImageUtil::readImage(path.c_str(), 0, nullptr);
  // The text is dropped, but the call is needed: googletest allows one capture of stderr at a
  // time, and the next CaptureStderr would abort if this one were still open.
  testing::internal::GetCapturedStderr();
  if (record) free(record->pixels);
  free(record);
}

TEST_F(BadImage, RandomDamageNeverCrashes) {
  struct Sample {
    const char* name;
    std::string data;
  } samples[] = {
      {"m.gif", make("pnmquant 16 \"$1\" 2>/dev/null | ppmtogif -interlace")},
      {"m.ppm", make("cat \"$1\"")},
      {"m.ras", make("pnmtorast -rle \"$1\"")},
      {"m.ras", tvtest::readFile(tvtest::fixturePath("ras/kimg_rgb-gimp-2.10-pal16.ras"))},
      {"m.tga", tvtest::readFile(tvtest::fixturePath("tga/200x32_rgb_bl_rle.tga"))},
      {"m.sgi", make("pnmtosgi -rle \"$1\"")},
      {"m.sgi", tvtest::readFile(tvtest::fixturePath("sgi/kimg_rgb-gimp-2.8.10-aggressive-rle.rgb"))},
  };
  unsigned seed = 7;
  // A linear congruential generator with a fixed seed, so a failing round can be repeated.
  // Unsigned overflow wraps by definition. The low eight bits are shifted out because they repeat
  // after short periods; the first call gives 3429651764 >> 8 = 13397077.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (const Sample& sample : samples) {
    // Besides reporting a missing tool or fixture, this protects the remainder below, which would
    // divide by zero for empty data.
    ASSERT_FALSE(sample.data.empty()) << "no sample data for " << sample.name;
    for (int round = 0; round < 40; round++) {
      std::string data = sample.data;
      // Damages one to six bytes, growing with the round; the same position may be hit twice. The
      // value is drawn before the position, as C++17 evaluates the right side of an assignment
      // first, so splitting this statement can change the whole sequence of damage.
      for (int k = 0; k < 1 + round % 6; k++) data[next() % data.size()] = char(next());
      std::string path = dir.write(sample.name, data);
      testing::internal::CaptureStderr();
      YquImageRec* record = YquImageUtil::readImage(path.c_str(), round % 2, nullptr);
      testing::internal::GetCapturedStderr();
      if (record) free(record->pixels);
      free(record);
    }
  }
}

// A size beyond the import limit is refused before anything is written, and
// a conversion that fails part way leaves neither a partial picture nor a
// temporary file, and keeps an older file of the output name.
TEST_F(BadImage, FailedImportsLeaveNoOutput) {
  // Builds a small GIF with a two-colour table, black and white, and no pixel codes. Sizes are
  // split low byte first: 16385 becomes 1 and 64. Appending a list of chars keeps the zero bytes.
  auto gif = [](int width, int height) {
    std::string g = "GIF89a";
    g += {char(width), char(width >> 8), char(height), char(height >> 8), char(0x80), 0, 0};
    g += std::string("\0\0\0\xff\xff\xff", 6);
    g += {',', 0, 0, 0, 0, char(width), char(width >> 8), char(height), char(height >> 8), 0};
    // Codes start 3 bits wide and are taken from the low end: 0x2c is 00 101 100 in binary, which
    // reads as 4 and then 5.
    return g + std::string("\x02\x01\x2c\x00;", 5);  // clear, end of data
  };
  std::string tga(18, '\0');
  // Both sides are 2000, as 7 * 256 + 208. Targa stores the low byte first and the Sun header
  // below the high byte first, so the two bytes change places.
  tga[2] = 2, tga[12] = char(0xd0), tga[13] = 7, tga[14] = char(0xd0), tga[15] = 7, tga[16] = 24;
  std::string ras(32, '\0');
  ras[0] = char(0x59), ras[1] = char(0xa6), ras[2] = char(0x6a), ras[3] = char(0x95);
  ras[6] = ras[10] = 7, ras[7] = ras[11] = char(0xd0), ras[15] = 24, ras[23] = 1;
  using Converter = int (*)(const char*, const char*, YquImageRec*);
  struct Case {
    const char* name;
    Converter converter;
    std::string data;
  } cases[] = {
      {"huge.gif", fromgif, gif(65535, 65535)},
      {"wide.gif", fromgif, gif(16385, 1)},
      {"many.gif", fromgif, gif(4097, 4097)},
      {"cut.ppm", fromppm, "P6\n2000 2000\n255\n" + std::string(64, 'x')},
      {"cut.tga", fromtarga, tga + std::string(64, 'x')},
      {"cut.ras", fromsun, ras + std::string(64, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own for each case makes the count below exact: the input and the older
    // output, and nothing else beside them.
    tvtest::ScratchDir work;
    std::string input = work.write(c.name, c.data);
    std::string output = work.write("out.rgb", "older");
    testing::internal::CaptureStderr();
    int converted = c.converter(input.c_str(), output.c_str(), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(converted, 0);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(tvtest::readFile(output), "older");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(work.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u) << "no temporary file is left";
  }
  // The same GIF without pixel codes converts at 3 by 2, so the refusals above are due to the size
  // and not to the missing pixels.
  std::string good = dir.write("good.gif", gif(3, 2));
  std::string output = dir.file("good.rgb");
  testing::internal::CaptureStderr();
  EXPECT_EQ(fromgif(good.c_str(), output.c_str(), nullptr), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(tvtest::fileExists(output));
}

TEST_F(BadImage, ConvertersReportMissingFiles) {
  std::string missing = dir.file("missing");
  std::string out = dir.file("out");
  using Converter = int (*)(const char*, const char*, YquImageRec*);
  // The converters share one signature, so import and export can run through the same loop. The
  // path was never created, and each of them has to return 0 for it.
  for (Converter converter : {fromgif, fromppm, fromsun, fromtarga, fromjpeg, togif, toppm, tosun,
                              totarga, tobw, tojpeg, tops}) {
    EXPECT_EQ(converter(missing.c_str(), out.c_str(), nullptr), 0);
  }
}

}  // namespace
