// Outline fonts: the reader and its damage rules, choosing the font file,
// generating flat and solid text, and the fonts the installation ships.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "FontBytes.h"
#include "SolidsTesting.h"
#include "ModelBuilders.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "shell/Defaults.h"
#include "solids/OutlineFonts.h"
#include "solids/TextGenerator.h"
#include "store/Structure.h"
#include "tvtest/ScratchDir.h"
#include "store/DisplaySettings.h"
#include "toolkit/Maths.h"

namespace {

int Count(const GlyphTriangle *t) {
  int n = 0;
  for (; t; t = t->Next) ++n;
  return n;
}

TEST(FontReader, ReadsCharactersWithTheirRecordsAndRefusesDamage) {
  // An unknown code is skipped as a single byte: the record after it must still be read from its
  // own first byte. Any damage refuses the whole font, even when good records follow. The last two
  // cases stop inside a record: a triangle needs 24 bytes after its code and gets one, an advance
  // needs four and gets one.
  struct Case {
    const char *what;
    FontBytes bytes;
    bool loads;
  } cases[] = {
      {"one character, one triangle, the end",
       FontBytes().Character(65, 1).Triangle({0, 0, 1, 0, 0, 1}).End(), true},
      {"unknown record codes are skipped",
       FontBytes().Raw(9).Character(65, 1).Raw(200).Triangle({0, 0, 1, 0, 0, 1}).End(), true},
      {"no end record", FontBytes().Character(65, 1).Triangle({0, 0, 1, 0, 0, 1}), false},
      {"a character code of 128", FontBytes().Character(128, 1).End(), false},
      {"a triangle before any character", FontBytes().Triangle({0, 0, 1, 0, 0, 1}).Character(65, 1).End(),
       false},
      {"an edge before any character", FontBytes().Edge({0, 0, 1, 0}, 0).End(), false},
      {"a record that runs past the end", FontBytes().Character(65, 1).Raw(1).Raw(0x3f), false},
      {"an advance cut short", FontBytes().Raw(0).Raw(65).Raw(0x3f), false},
  };
  for (const Case &c : cases) {
    // The captured text is fetched before the branch below, so each capture is closed before the
    // next round starts another.
    testing::internal::CaptureStderr();
    OutlineFont *font = ReadOutlineFontData(c.bytes.data(), c.bytes.size(), "Sample");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(font != nullptr, c.loads) << c.what;
    if (!c.loads) {
      EXPECT_EQ(err, "Error in font: Sample\a\n") << c.what;
      continue;
    }
    int defined = 0;
    for (const Glyph &g : font->Glyphs) defined += g.Defined;
    EXPECT_EQ(defined, 1) << c.what;
    EXPECT_EQ(font->Glyphs[65].Advance, 1.0f);
    EXPECT_EQ(Count(font->Glyphs[65].Triangles), 1);
    // y3 is the last of the six numbers, so a value of 1 shows that the record was read to its end
    // and in the order x1, y1 to x3, y3.
    EXPECT_FLOAT_EQ(font->Glyphs[65].Triangles->y3, 1);
    FreeFontTable(font);
  }
}

TEST(FontReader, ACharacterReadTwiceTakesTheNewAdvanceAndKeepsBothRecords) {
  FontBytes bytes;
  // The second record for 65 comes after another character, so the reader has to go back to a
  // glyph it had left. Its triangle joins the two of the square, which makes three.
  bytes.Square(65, 1).Character(66, 0.5f).Character(65, 2).Triangle({0, 0, 2, 0, 2, 2}).End();
  OutlineFont *font = ReadOutlineFontData(bytes.data(), bytes.size(), "Twice");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Glyphs[65].Advance, 2.0f);
  EXPECT_EQ(Count(font->Glyphs[65].Triangles), 3);
  EXPECT_FLOAT_EQ(font->Glyphs[65].Triangles->Next->Next->x2, 2) << "appended in file order";
  EXPECT_EQ(font->Glyphs[65].Edges->SmoothEdge, 1);
  FreeFontTable(font);
}

TEST(FontReader, AMissingFileSaysWhy) {
  testing::internal::CaptureStderr();
  // The message names only the last part of the path and gives the system's own reason.
  EXPECT_EQ(ReadOutlineFont("/nonexistent/fonts/Courier"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Couldn't load font: Courier\nreason: No such file or directory\n");
}

// Supplies a font with two glyphs: 'A', a unit square of advance 1, and 'z', which has no shape
// and no advance. ObjectIsolated is set because GenerateText refuses to work without it.
class TextGeneration : public SolidsTest {
 protected:
  void SetUp() override {
    SolidsTest::SetUp();
    FirstLod();
    ObjectIsolated = 1;
    FontBytes bytes;
    bytes.Square('A', 1).Character('z', 0).End();
    font = ReadOutlineFontData(bytes.data(), bytes.size(), "Squares");
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override {
    FreeFontTable(font);
    // Some tests make CurrentFont point at this font, which has just been freed; later code must
    // not find it there.
    if (CurrentFont == font) CurrentFont = nullptr;
  }
  OutlineFont *font = nullptr;
};

TEST_F(TextGeneration, FlatTextIsOnePolygonPerTriangleAndSolidTextAddsBacksAndWalls) {
  double grid[16];
  CopyMatrix(grid, IdentityMatrix);
  // Flat, each letter is its two triangles, all lit. Solid, each has 2 front triangles, 2 back
  // ones and 4 walls, so "AA" gives 16 polygons. The wall on the smooth edge is Smooth, which
  // leaves 7 lit ones per letter.
  struct Case {
    int solid, polygons, lit, smooth;
  } cases[] = {{0, 2 * 2, 4, 0}, {1, 2 * (2 + 2 + 4), 2 * 7, 2 * 1}};
  for (const Case &c : cases) {
    // The counts below are totals of the whole model, so each case starts from empty storage, and
    // FirstLod has to follow as it does in SetUp.
    InitialiseStorage();
    FirstLod();
    ASSERT_EQ(GenerateTextWith(font, "AA", c.solid, grid, 3.0), 1);
    EXPECT_EQ(CountPolygons(), c.polygons);
    int lit = 0, smooth = 0;
    double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
    for (Polygon *p = *FirstPolygon(); p; p = p->Next) {
      lit += p->Lighting == Lit;
      smooth += p->Lighting == Smooth;
    }
    for (Vertex *v = *FirstVertex(); v; v = v->Next)
      for (int i = 0; i < 3; ++i) {
        low[i] = std::fmin(low[i], v->Coordinate[i]);
        high[i] = std::fmax(high[i], v->Coordinate[i]);
      }
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(smooth, c.smooth);
    // Twice the square wide, centred on the grid's origin, standing up on
    // the grid plane; solid letters are 0.2 units deep (0.2 x the scale 3).
    EXPECT_NEAR(low[0], -3, 1e-9);
    EXPECT_NEAR(high[0], 3, 1e-9);
    EXPECT_NEAR(low[2], 0, 1e-9);
    EXPECT_NEAR(high[2], 3, 1e-9);
    EXPECT_NEAR(high[1] - low[1], c.solid ? 0.6 : 0, 1e-9);
  }
  // One solid letter is a closed box.
  InitialiseStorage();
  FirstLod();
  // In "AA" the two squares touch at x = 0; a single letter has no neighbour, so its own edges
  // alone decide whether the box is closed.
  GenerateTextWith(font, "A", 1, grid, 3.0);
  EXPECT_EQ(CountPolygons(), 8);
  EXPECT_TRUE(EdgeManifold());
}

TEST_F(TextGeneration, TextOfNoWidthGeneratesNothing) {
  double grid[16];
  CopyMatrix(grid, IdentityMatrix);
  EXPECT_EQ(GenerateTextWith(font, "zzz", 1, grid, 1.0), 0);
  EXPECT_EQ(GenerateTextWith(font, "???", 1, grid, 1.0), 0) << "characters the font lacks";
  EXPECT_EQ(CountPolygons(), 0);
  CurrentFont = font;
  CopyBounded(GeneratorText, "zz", sizeof GeneratorText);
  // "zz" is not empty, so it passes the check for missing text and is refused only because its
  // width comes to 0.
  GenerateText();
  EXPECT_NE(TakeMessage().find("nothing to generate"), std::string::npos);
  EXPECT_EQ(CountPolygons(), 0);
}

TEST_F(TextGeneration, EmptyTextAndSceneModeAreRefused) {
  CurrentFont = font;
  GeneratorText[0] = '\0';
  GenerateText();
  EXPECT_EQ(TakeMessage(), "Please enter some text before you click \"Generate\"");
  CopyBounded(GeneratorText, "A", sizeof GeneratorText);
  // Font and text are both valid now, so the mode is the only reason left to refuse.
  ObjectIsolated = 0;
  GenerateText();
  EXPECT_EQ(TakeMessage(), "You can't create things in scene mode...");
  ObjectIsolated = 1;
  EXPECT_EQ(CountPolygons(), 0);
}

TEST(FontChoice, StylesNameTheFileExceptForSymbol) {
  struct Case {
    int family, bold, italic;
    const char *name;
  } cases[] = {{0, 0, 0, "Times"},
               {1, 1, 1, "HelveticaBoldItalic"},
               {2, 0, 1, "CourierItalic"},
               {4, 1, 0, "UtopiaBold"},
               {3, 1, 1, "Symbol"}};
  // Bold comes before Italic in a name. Family 3 ignores both flags, so they can stay set while
  // Symbol is chosen.
  for (const Case &c : cases) {
    FontFamily = c.family, Bold = c.bold, Italic = c.italic;
    EXPECT_STREQ(CurrentFontName(), c.name);
  }
  Bold = Italic = 0;
  FontFamily = 0;
}

TEST(FontChoice, TheLoadedFamilyIsNotReadAgainUntilAStyleChanges) {
  tvtest::ScratchDir home;
  mkdir(home.file("fonts").c_str(), 0700);
  FontBytes bytes;
  bytes.Square('A', 1).End();
  home.write("fonts/Courier", bytes.bytes());
  CopyBounded(PlexoDir, home.path().c_str(), PathBufferSize);
  // -1 matches no family, so the first call has to read the file.
  FontFamily = 2, Bold = Italic = 0, LoadedFamily = -1;
  LoadCurrentFont();
  ASSERT_NE(CurrentFont, nullptr);
  // With the file gone, a second read would fail and leave CurrentFont null, as the failed load
  // further down does.
  unlink(home.file("fonts/Courier").c_str());
  LoadCurrentFont();
  EXPECT_NE(CurrentFont, nullptr) << "the same family: nothing read";
  Bold = 1;
  // FontFamily is still 2, so the new style alone would not cause a read; resetting LoadedFamily
  // does.
  LoadedFamily = -1;  // as ticking "Bold" does
  testing::internal::CaptureStderr();
  LoadCurrentFont();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("CourierBold"), std::string::npos);
  EXPECT_EQ(CurrentFont, nullptr);
  Bold = 0;
  FontFamily = 0;
  LoadedFamily = -1;
}

// Every font file the installation ships loads, and each letter and digit
// has closed outlines whose triangles fill exactly the area they enclose.
TEST(ShippedFonts, EveryFontLoadsWithClosedOutlinesFilledByItsTriangles) {
  const char *names[] = {"Times",     "TimesBold",     "TimesItalic",     "TimesBoldItalic",
                         "Helvetica", "HelveticaBold", "HelveticaItalic", "HelveticaBoldItalic",
                         "Courier",   "CourierBold",   "CourierItalic",   "CourierBoldItalic",
                         "Utopia",    "UtopiaBold",    "UtopiaItalic",    "UtopiaBoldItalic",
                         "Symbol"};
  for (const char *name : names) {
    std::string path = std::string(PLEXO_FONTS_DIR) + "/" + name;
    OutlineFont *font = ReadOutlineFont(path.c_str());
    ASSERT_NE(font, nullptr) << name;
    for (int c = 0; c < 128; ++c) {
      bool wanted = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      const Glyph &g = font->Glyphs[c];
      if (!wanted) continue;
      ASSERT_TRUE(g.Defined) << name << " " << char(c);
      EXPECT_GT(g.Advance, 0.2f) << name << " " << char(c);
      // Each edge adds 1 at its start and takes 1 off at its end, so in closed outlines every
      // point comes to 0. The points are compared exactly: ends that differ by a rounding error
      // count as open.
      std::map<std::pair<float, float>, int> ends;
      double outline = 0, filled = 0;
      for (GlyphEdge *e = g.Edges; e; e = e->Next) {
        ends[{e->x1, e->y1}]++;
        ends[{e->x2, e->y2}]--;
        // Half the cross product of the edge's ends; summed round an outline it gives the signed
        // area. For the unit square the edges give 0, 0.5, 0.5 and 0, so 1. A hole running
        // clockwise counts as negative and is subtracted.
        outline += (double(e->x1) * e->y2 - double(e->x2) * e->y1) / 2;
      }
      for (auto &[point, balance] : ends) EXPECT_EQ(balance, 0) << name << " " << char(c) << " open outline";
      for (GlyphTriangle *t = g.Triangles; t; t = t->Next) {
        double a = ((double(t->x2) - t->x1) * (double(t->y3) - t->y1) -
                    (double(t->x3) - t->x1) * (double(t->y2) - t->y1)) /
                   2;
        // As no triangle may be negative, areas can't cancel in the sum below. The small allowance
        // lets through triangles without area.
        EXPECT_GE(a, -1e-9) << name << " " << char(c) << " a triangle turned clockwise";
        filled += a;
      }
      EXPECT_GT(outline, 0.005) << name << " " << char(c) << " outer outlines run counter-clockwise";
      EXPECT_NEAR(filled, outline, 0.01 * outline + 1e-6) << name << " " << char(c);
    }
    FreeFontTable(font);
  }
}

}  // namespace
