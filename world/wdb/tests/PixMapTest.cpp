// Pixel maps: loading SGI image files of every layout with channel
// conversion, the dummy image, saving, resampling and power-of-two alignment.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "PX_Map.h"
#include "sgiimage.h"
#include "tvtest/ScratchDir.h"

namespace {

// Writes an SGI image file whose sample (x, y, z) is value(x, y, z).
template <class Value>
void write_image(const std::string& path, unsigned type, unsigned dim, unsigned xs, unsigned ys,
                 unsigned zs, Value value) {
  // ASSERT_* leaves only the function it stands in, so this helper has to return void, and after a
  // failure here the calling test still goes on.
  IMAGE* image = iopen(path.c_str(), "w", type, dim, xs, ys, zs);
  ASSERT_NE(image, nullptr);
  std::vector<unsigned short> row(xs);
  // The samples go out one channel plane at a time, each as rows from y = 0 up, and one row buffer
  // is refilled for every putrow call.
  for (unsigned z = 0; z < zs; ++z)
    for (unsigned y = 0; y < ys; ++y) {
      for (unsigned x = 0; x < xs; ++x) row[x] = static_cast<unsigned short>(value(x, y, z));
      ASSERT_EQ(putrow(image, row.data(), y, z), static_cast<int>(xs));
    }
  ASSERT_EQ(iclose(image), 0);
}

// Fills w * h * c bytes, one per channel of each pixel, so every channel of the map holds the same
// value v.
PX_Map* uniform(int w, int h, int c, unsigned char v) {
  PX_Map* map = new PX_Map(w, h, c);
  for (int i = 0; i < w * h * c; ++i) map->get_pixels()[i] = v;
  return map;
}

// Copies the pixels into a vector, so that two maps compare by content and gtest can print the
// bytes when they differ.
std::vector<unsigned char> bytes_of(const PX_Map* map) {
  const unsigned char* p = map->get_pixels();
  return std::vector<unsigned char>(p, p + map->get_width() * map->get_height() * map->get_component());
}

class PixMap : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("TMPDIR");
    // The old value is copied into a string because the setenv below may make the pointer from
    // getenv invalid.
    saved_tmpdir = old ? old : "";
    had_tmpdir = old != nullptr;
    setenv("TMPDIR", scratch.path().c_str(), 1);
  }
  void TearDown() override {
    // had_tmpdir tells a variable that was unset from one set to an empty string; saved_tmpdir is
    // empty in both cases.
    if (had_tmpdir) setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  // The temporary copies of loads land in the scratch folder.
  int scratch_files() const {
    // Skipping names that start with a dot leaves out the entries "." and "..", so an empty folder
    // counts as 0.
    int n = 0;
    DIR* d = opendir(scratch.path().c_str());
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n;
  }

  // Test images go to dir and TMPDIR points at scratch. Keeping the two apart lets scratch_files()
  // expect exactly 0 while the test's own files still exist.
  tvtest::ScratchDir dir, scratch;
  std::string saved_tmpdir;
  bool had_tmpdir = false;
};

TEST_F(PixMap, LoadsEveryLayoutOfTheFileFormat) {
  // The argument of RLE and VERBATIM is the number of bytes per sample. dim 1 is a single row, dim
  // 2 a single channel and dim 3 an image with a channel count.
  struct Layout {
    unsigned type, dim, zsize;
  } layouts[] = {{RLE(1), 3, 1}, {VERBATIM(1), 3, 2}, {RLE(1), 3, 3}, {VERBATIM(1), 3, 4},
                 {RLE(2), 3, 1}, {VERBATIM(2), 3, 2}, {RLE(2), 3, 3}, {RLE(2), 3, 4},
                 {VERBATIM(1), 2, 1}, {RLE(1), 1, 1}};
  // Over the largest image here, 5 x 4 x 4, no two samples are equal, so a swapped row, column or
  // channel shows up. The highest is 4 * 7 + 3 * 13 + 3 * 29 = 154, which fits one byte, so the
  // two-byte layouts must give the same values as well.
  auto sample = [](unsigned x, unsigned y, unsigned z) { return (x * 7 + y * 13 + z * 29) % 256; };
  for (const Layout& l : layouts) {
    SCOPED_TRACE("type " + std::to_string(l.type) + " dim " + std::to_string(l.dim) + " channels " +
                 std::to_string(l.zsize));
    unsigned ys = l.dim == 1 ? 1 : 4;
    // Each pass overwrites the same file, so every load has to read the layout just written.
    std::string path = dir.file("layout.rgb");
    write_image(path, l.type, l.dim, 5, ys, l.zsize, sample);
    // A count of 0 keeps the number of channels found in the file.
    PX_Map* map = new PX_Map(path.c_str(), 0);
    ASSERT_EQ(map->get_width(), 5);
    ASSERT_EQ(map->get_height(), static_cast<int>(ys));
    ASSERT_EQ(map->get_component(), static_cast<int>(l.zsize));
    // Row y of the map must be row y of the file; a vertical flip would fail here.
    for (unsigned y = 0; y < ys; ++y)
      for (unsigned x = 0; x < 5; ++x)
        for (unsigned z = 0; z < l.zsize; ++z)
          ASSERT_EQ(map->get_pixel_component(x, y, z), sample(x, y, z)) << x << "," << y << "," << z;
  }
  EXPECT_EQ(scratch_files(), 0);
}

TEST_F(PixMap, ConvertsChannelsToTheCountAsked) {
  std::string rgb = dir.file("red.rgb");
  write_image(rgb, RLE(1), 3, 1, 1, 3, [](unsigned, unsigned, unsigned z) { return z == 0 ? 255 : 0; });
  // Grey is a weighted sum, not a mean: pure red 255 gives 78 where the mean would be 85, and (90,
  // 200, 30) gives 152 where the mean would be 106. Alpha is kept when the target has room for it
  // (7 in la.rgb and rgba.rgb), filled with 255 when the file has none, and dropped for 1 or 3
  // channels.
  struct Case {
    const char* file;
    int count;
    std::vector<unsigned char> pixel;
  } cases[] = {
      {"red.rgb", 0, {255, 0, 0}},   {"red.rgb", 1, {78}},          {"red.rgb", 2, {78, 255}},
      {"red.rgb", 4, {255, 0, 0, 255}}, {"grey.bw", 3, {90, 90, 90}}, {"grey.bw", 2, {90, 255}},
      {"la.rgb", 4, {90, 90, 90, 7}}, {"la.rgb", 1, {90}},             {"rgba.rgb", 2, {152, 7}},
      {"rgba.rgb", 3, {90, 200, 30}},
  };
  // The table above holds only file names, so the files have to be written before the loop opens
  // them.
  write_image(dir.file("grey.bw"), RLE(1), 2, 1, 1, 1, [](unsigned, unsigned, unsigned) { return 90; });
  write_image(dir.file("la.rgb"), RLE(1), 3, 1, 1, 2,
              [](unsigned, unsigned, unsigned z) { return z == 0 ? 90 : 7; });
  const unsigned rgba[4] = {90, 200, 30, 7};
  write_image(dir.file("rgba.rgb"), VERBATIM(1), 3, 1, 1, 4,
              [&](unsigned, unsigned, unsigned z) { return rgba[z]; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as " + std::to_string(c.count));
    PX_Map* map = new PX_Map(dir.file(c.file).c_str(), c.count);
    EXPECT_EQ(bytes_of(map), c.pixel);
  }
}

TEST_F(PixMap, WideRowsLoadWhole) {
  std::string path = dir.file("wide.rgb");
  // The modulus 251 keeps samples within a byte and does not divide 4096. A row that started over
  // after 4096 samples would give 4 at column 4100 instead of 84.
  write_image(path, RLE(1), 3, 5000, 2, 3, [](unsigned x, unsigned y, unsigned z) { return (x + y + z) % 251; });
  PX_Map* map = new PX_Map(path.c_str(), 0);
  ASSERT_EQ(map->get_width(), 5000);
  EXPECT_EQ(map->get_pixel_component(4999, 1, 2), (4999 + 1 + 2) % 251);
  EXPECT_EQ(map->get_pixel_component(4100, 0, 0), 4100 % 251);
}

TEST_F(PixMap, MissingOrBrokenImagesGiveTheDummy) {
  // The reason tells the two failures apart: a file that cannot be fetched, and one that is there
  // but is no image. The dummy takes the channel count asked for, and 1 channel when the count is
  // 0.
  struct Case {
    std::string url;
    int count, channels;
    const char* reason;
  } cases[] = {
      {dir.file("missing.rgb"), 0, 1, "Unable to get url"},
      {dir.file("missing.rgb"), 4, 4, "Unable to get url"},
      {dir.write("text.rgb", "not an image at all\n"), 0, 1, "Image not found"},
      {dir.write("empty.rgb", ""), 3, 3, "Image not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " as " + std::to_string(c.count));
    testing::internal::CaptureStderr();
    PX_Map* map = new PX_Map(c.url.c_str(), c.count);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(map->get_width(), 4);
    EXPECT_EQ(map->get_height(), 4);
    EXPECT_EQ(map->get_component(), c.channels);
    std::string lines = std::string("PX_Map: LOAD ERROR - ") + c.reason + "\nPX_Map: CREATING DUMMY IMAGE\n";
    // Other messages may come first, so only the end of the output is compared. Without this size
    // check the unsigned subtraction below would wrap around on shorter output.
    ASSERT_GE(err.size(), lines.size()) << err;
    EXPECT_EQ(err.substr(err.size() - lines.size()), lines);
    EXPECT_EQ(scratch_files(), 0);
  }
}

TEST_F(PixMap, SavesAndLoadsTheSameBytes) {
  PX_Map* map = new PX_Map(3, 2, 3);
  // The largest value is 17 * 14 = 238, so no byte wraps and all 18 differ.
  for (int i = 0; i < 18; ++i) map->get_pixels()[i] = static_cast<unsigned char>(i * 14);
  std::string path = dir.file("saved.rgb");
  ASSERT_TRUE(map->save(path.c_str()));
  PX_Map* again = new PX_Map(path.c_str(), 0);
  EXPECT_EQ(again->get_width(), 3);
  EXPECT_EQ(again->get_height(), 2);
  EXPECT_EQ(bytes_of(again), bytes_of(map));

  PX_Map* two = new PX_Map(2, 3, 2);
  for (int i = 0; i < 12; ++i) two->get_pixels()[i] = static_cast<unsigned char>(i);
  // A column needs height * channels bytes, here 3 * 2. Pixels are stored row by row with their
  // channels side by side, so column 1 starts at byte 2 and moves on by 4 bytes per row.
  unsigned char column[6];
  two->get_column_in(column, 1);
  EXPECT_EQ(std::vector<unsigned char>(column, column + 6), (std::vector<unsigned char>{2, 3, 6, 7, 10, 11}));
  unsigned char row[4];
  // Row 2 starts at byte 2 * 2 * 2 = 8.
  two->get_row_in(row, 2);
  EXPECT_EQ(std::vector<unsigned char>(row, row + 4), (std::vector<unsigned char>{8, 9, 10, 11}));
  ASSERT_TRUE(two->save(dir.file("two.rgb").c_str()));
  EXPECT_EQ(bytes_of(new PX_Map(dir.file("two.rgb").c_str(), 0)), bytes_of(two));
}

TEST_F(PixMap, TextureAlignRoundsEachSideToAPowerOfTwo) {
  // Growing keeps grey (the bell filter's weights at a fixed step sum to 1);
  // shrinking sums unnormalised weights.
  struct Case {
    // The sizes go to the nearer power: 90 is 26 away from 64 but 38 from 128, while 100 is nearer
    // to 128. 48 and 3 lie halfway and go up. The flag grows is also true where a size stays as it
    // is.
    int w, h, aligned_w, aligned_h;
    bool grows;
  } cases[] = {{64, 64, 64, 64, true}, {64, 48, 64, 64, true}, {100, 100, 128, 128, true},
               {90, 90, 64, 64, false}, {3, 3, 4, 4, true},    {1, 1, 1, 1, true},
               {2, 3, 2, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    PX_Map* map = uniform(c.w, c.h, 3, 128);
    map->texture_align();
    EXPECT_EQ(map->get_width(), c.aligned_w);
    EXPECT_EQ(map->get_height(), c.aligned_h);
    // 127 is accepted because a float sum just below 128 loses its fraction when it becomes a
    // byte.
    if (c.grows)
      for (unsigned char v : bytes_of(map)) ASSERT_TRUE(v == 128 || v == 127) << int(v);
  }
}

// Both filters are zero except at distance 0, so at an unchanged size a pixel is weighted only by
// itself: 200 * 2 = 400 lies above the byte range and 200 * -1 = -200 below it.
float doubling(float x) { return x == 0 ? 2.0f : 0.0f; }
float negative(float x) { return x == 0 ? -1.0f : 0.0f; }

TEST_F(PixMap, ResamplingKeepsUniformGreyAndClampsTheSums) {
  for (PX_Filter filter : {PX_Map::get_triangle_filter(), PX_Map::get_bell_filter()}) {
    PX_Map* map = uniform(7, 5, 2, 77);
    map->resize(7, 5, filter, 3);
    for (unsigned char v : bytes_of(map)) ASSERT_EQ(v, 77);
  }
  PX_Map* bright = uniform(4, 4, 1, 200);
  bright->resize(4, 4, doubling, 1);
  for (unsigned char v : bytes_of(bright)) ASSERT_EQ(v, 255);
  PX_Map* dark = uniform(4, 4, 1, 200);
  dark->resize(4, 4, negative, 1);
  for (unsigned char v : bytes_of(dark)) ASSERT_EQ(v, 0);

  // Tiny maps shrunk and grown with wide filters stay inside their pixels.
  PX_Map* tiny = uniform(2, 1, 4, 50);
  // One call shrinks the width from 2 to 1 and grows the height from 1 to 8, with a filter far
  // wider than the map. Only the resulting size is checked, not the pixel values.
  tiny->resize(1, 8, PX_Map::get_bspline_filter(), 9);
  EXPECT_EQ(tiny->get_width(), 1);
  EXPECT_EQ(tiny->get_height(), 8);
  PX_Map* shrunk = uniform(3, 3, 1, 60);
  shrunk->resize(1, 1, PX_Map::get_box_filter(), 3);
  EXPECT_EQ(shrunk->get_width(), 1);

  // The box includes its right edge but not its left one, so a sample exactly between two pixels
  // is counted once, not twice.
  EXPECT_FLOAT_EQ(PX_Map::get_box_filter()(0.5f), 1);
  EXPECT_FLOAT_EQ(PX_Map::get_box_filter()(-0.5f), 0);
  // At distance 1 the bell is (1.5 - 1)^2 / 2 = 0.125.
  EXPECT_FLOAT_EQ(PX_Map::get_bell_filter()(1), 0.125f);
  EXPECT_FLOAT_EQ(PX_Map::get_bspline_filter()(0), 2.0f / 3);
  EXPECT_FLOAT_EQ(PX_Map::get_default_filter()(0.25f), 0.75f);
}

}  // namespace
