// The editor's and palette's arithmetic: slider scales, joined sliders, the
// spectrum and mixer, generating from a colour and the palette cells.
#include <gtest/gtest.h>

#include <vector>

#include "materials/MaterialEditing.h"
#include "store/Records.h"

namespace {

TEST(MaterialEditing, SliderScalesOfShineAndColours) {
  EXPECT_FLOAT_EQ(SliderToShine(100), 128.0f);
  EXPECT_EQ(ShineToSlider(64.0f), 50);
  EXPECT_EQ(ShineToSlider(128.0f), 100);
  EXPECT_EQ(ColourToSlider(0.5f), 50);
  EXPECT_EQ(ColourToSlider(0.999f), 99);  // truncated, not rounded
}

TEST(MaterialEditing, JoinedSlidersScaleOrShiftAndClamp) {
  struct Case {
    float base[3];
    int channel;
    float value;
    float expected[3];
  } cases[] = {
      {{0.5f, 0.25f, 0.0f}, 1, 0.5f, {1.0f, 0.5f, 0.0f}},   // scaled by 2
      {{0.2f, 0.0f, 0.3f}, 1, 0.4f, {0.6f, 0.4f, 0.7f}},    // pressed at 0: shifted
      {{0.8f, 0.4f, 0.02f}, 1, 0.1f, {0.2f, 0.1f, 0.0f}},   // 0.005 becomes 0
      {{0.9f, 0.5f, 0.1f}, 2, 0.3f, {1.0f, 1.0f, 0.3f}},    // 2.7 and 1.5 become 1
  };
  for (const Case &c : cases) {
    float colour[3] = {c.base[0], c.base[1], c.base[2]};
    MoveJoinedChannels(c.base, c.channel, c.value, colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], c.expected[i], 1e-6) << c.channel << " " << i;
  }
}

TEST(MaterialEditing, SpectrumStartsNearGreenAndClampsTheHeight) {
  int height = -1;
  unsigned colour = SpectrumColourAt(&height);
  EXPECT_EQ(height, 219);
  // The third band runs from cyan to green: near its top, green with a
  // little blue.
  EXPECT_EQ(colour & 0xff, 0u);
  EXPECT_EQ((colour >> 8) & 0xff, 255u);
  EXPECT_LT((colour >> 16) & 0xff, 30u);
  height = 0;
  EXPECT_EQ(SpectrumColourAt(&height), 0xFF00FFu);  // magenta at the bottom
  EXPECT_EQ(height, 12);
  height = 900;
  SpectrumColourAt(&height);
  EXPECT_EQ(height, 437);
}

TEST(MaterialEditing, MixerClampsIntoTheTriangle) {
  const unsigned red = 0x0000ff;
  int x = 0, y = 0;  // no stored point: the apex, the spectrum colour itself
  EXPECT_EQ(MixerColourAt(red, &x, &y), red);
  EXPECT_EQ(x, 466);
  EXPECT_EQ(y, 322);
  // At the right edge the lower corner is white and the upper one black.
  auto bytes = [](unsigned c) { return std::vector<unsigned>{c & 255, (c >> 8) & 255, (c >> 16) & 255}; };
  x = 573, y = 500;
  for (unsigned b : bytes(MixerColourAt(red, &x, &y))) EXPECT_LT(b, 5u);
  EXPECT_EQ(y, 322 + (573 - 466) * 120 / 216);
  x = 600, y = 0;
  for (unsigned b : bytes(MixerColourAt(red, &x, &y))) EXPECT_GT(b, 250u);
  EXPECT_EQ(x, 573);
  EXPECT_EQ(y, 322 - (573 - 466) * 120 / 216);
  // Next to the apex the triangle is not a pixel high: a colour all the same.
  x = 467, y = 330;
  std::vector<unsigned> nearApex = bytes(MixerColourAt(red, &x, &y));
  EXPECT_GE(nearApex[0], 250u);
  EXPECT_LE(nearApex[1], 2u);
  EXPECT_LE(nearApex[2], 2u);
  EXPECT_EQ(y, 322);
  EXPECT_TRUE(InsideMixer(500, 322));
  EXPECT_FALSE(InsideMixer(470, 380));  // in the box, outside the triangle
}

TEST(MaterialEditing, GenerateButtonsFromPureRed) {
  Material m{};
  for (int i = 0; i < 3; ++i) m.Ambient[i] = m.Diffuse[i] = m.Specular[i] = m.Emissive[i] = 0.3f;
  GenerateFromColour(&m, 0x0000ff, 0);
  const float a[3] = {0.5f, 0, 0}, d[3] = {0.75f, 0, 0}, s[3] = {1, 0, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(m.Ambient[i], a[i]);
    EXPECT_FLOAT_EQ(m.Diffuse[i], d[i]);
    EXPECT_FLOAT_EQ(m.Specular[i], s[i]);
    EXPECT_FLOAT_EQ(m.Emissive[i], 0);
  }
  GenerateFromColour(&m, 0x00ff00, 1);  // Emissive: only that group
  EXPECT_FLOAT_EQ(m.Emissive[1], 1.0f);
  EXPECT_FLOAT_EQ(m.Diffuse[0], 0.75f);
}

TEST(MaterialEditing, PaletteCellsFillRowsFromTheTopLeft) {
  PaletteGrid grid = {74, 91, 8, 0, 4, 10, 20, 3 * 74, 2 * 91, 0, 0, nullptr};
  int x = 0, y = 0;
  ASSERT_TRUE(PaletteXYCalc(&grid, &x, &y));
  EXPECT_EQ(grid.Columns, 3);
  EXPECT_EQ(x, 10 + 74);           // second column
  EXPECT_EQ(y, 20 + 182 - 2 * 91);  // second row
  grid.Current = 6;                 // third row: below the area
  EXPECT_FALSE(PaletteXYCalc(&grid, &x, &y));
  grid.ScrollOffset = 91;           // scrolled by a row it shows
  EXPECT_TRUE(PaletteXYCalc(&grid, &x, &y));
  grid.Width = 50;                  // narrower than a cell: nothing shows
  EXPECT_FALSE(PaletteXYCalc(&grid, &x, &y));
}

}  // namespace
