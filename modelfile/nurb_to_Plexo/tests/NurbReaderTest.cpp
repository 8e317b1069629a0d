/*
 * Runs the nurb converter on small generated files and checks the model read back, or the error
 * output when the input is refused. Patch turns a function of row and column into the text of one
 * patch, and At and ExpectNear compare polygon corners with the expected points.
 */
#include <gtest/gtest.h>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// A patch whose control point (row r, column c) is point(r, c).
template <typename Fn>
std::string Patch(Fn point) {
  // The reader skips white space before the keyword, so the indent must not matter.
  std::string text = "  points\n";
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      auto p = point(r, c);
      char line[100];
      snprintf(line, sizeof line, "\t( %g %g %g )\n", p[0], p[1], p[2]);
      text += line;
    }
  return text;
}

std::vector<float> At(MPolygonBeadPtr b) { return {b->Coordinate[0], b->Coordinate[1], b->Coordinate[2]}; }

// Both vectors need at least three elements; the tolerance absorbs rounding in the patch
// evaluation.
void ExpectNear(const std::vector<float>& a, const std::vector<float>& b) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-5) << k;
}

TEST(NurbReader, AFlatPatchGivesAGridOfQuadrilaterals) {
  Import in("nurb_to_Plexo", "flat.nurb",
            "# a flat patch\n" +
                Patch([](int r, int c) { return std::vector<float>{float(c), float(r), 0}; }));
  ASSERT_EQ(in.error, "");
  PlexoObjectPtr o = in.model()->FirstObject;
  EXPECT_STREQ(o->FirstSubObject->Name, "flat");
  EXPECT_EQ(o->FirstLod->FirstBead->SubObject, o->FirstSubObject);
  auto quads = polygons(o->FirstSubObject);  // read back in the order made
  ASSERT_EQ(quads.size(), 16u);
  MPolygonBeadPtr b = quads[0]->FirstBead;
  // Evenly spaced control points 0 to 3 make the patch linear, so a step of 0.25 moves a corner by
  // 3 * 0.25 = 0.75.
  ExpectNear(At(b), {0, 0, 0});
  ExpectNear(At(b->Next), {0.75f, 0, 0});
  ExpectNear(At(b->Next->Next), {0.75f, 0.75f, 0});
  ExpectNear(At(b->Next->Next->Next), {0, 0.75f, 0});
  ExpectNear(At(quads[15]->FirstBead->Next->Next), {3, 3, 0});
  EXPECT_EQ(quads[15]->Lighting, Smooth);
}

TEST(NurbReader, EveryPatchIsEvaluatedOnItsOwn) {
  auto same = Patch([](int, int) { return std::vector<float>{1, 2, 3}; });
  Import in("nurb_to_Plexo", "two.nurb", same + "between patches\n" + same);
  ASSERT_EQ(in.error, "");
  auto quads = polygons(in.model()->FirstObject->FirstSubObject);
  ASSERT_EQ(quads.size(), 32u);
  // The Bezier weights sum to 1, so 16 equal control points put each corner on that point.
  for (MPolygonPtr p : quads)
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) ExpectNear(At(b), {1, 2, 3});
}

TEST(NurbReader, Failures) {
  Import none("nurb_to_Plexo", "none.nurb", "no patches here\n");
  EXPECT_EQ(none.error, "Not a nurb file!\n");
  EXPECT_FALSE(none.wroteModel());

  std::string good = Patch([](int r, int c) { return std::vector<float>{float(c), float(r), 0}; });
  std::string badLine = good;
  badLine.replace(badLine.find("\t( 2 1 0 )"), 10, "\t2 1 0");
  // Half of 185 characters is 92: seven whole points, then "( 3 1", which yields two numbers
  // instead of three.
  std::string cutShort = good.substr(0, good.size() / 2);
  for (const std::string& content : {badLine, cutShort}) {
    Import in("nurb_to_Plexo", "bad.nurb", content);
    EXPECT_EQ(in.result.err, "Error in input file!\a\n");
    // An exit status keeps only the low 8 bits, here 154.
    EXPECT_EQ(in.result.status, 666 & 0xFF);
    EXPECT_EQ(in.error, "");
    EXPECT_FALSE(in.wroteModel());
  }
}

}  // namespace
