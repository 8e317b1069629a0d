// What quarn makes of the entities of a drawing: layers, colours, inserts,
// polylines, meshes, arcs, circles and the scene passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "DxfText.h"
#include "QuarnRun.h"

using namespace quarntest;
using ::testing::Contains;
using ::testing::Not;

namespace {

const SbColor red(1, 0, 0), blue(0, 0, 1), white(1, 1, 1);

bool near(const SbVec3f& a, const SbVec3f& b) { return (a - b).length() < 1e-4f; }

// The index of the segment with these ends, in either direction, or -1.
int segmentBetween(const SceneStats& s, const SbVec3f& a, const SbVec3f& b) {
  for (size_t i = 0; i < s.segments.size(); i++)
    if ((near(s.segments[i].first, a) && near(s.segments[i].second, b)) ||
        (near(s.segments[i].first, b) && near(s.segments[i].second, a)))
      return (int)i;
  return -1;
}

Groups polyline(int flags, const std::vector<Groups>& vertices, const Groups& extra = {}) {
  Groups g = join({{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}}, extra});
  for (const Groups& v : vertices) g = join({g, {{0, "VERTEX"}, {8, "0"}}, v});
  return join({g, {{0, "SEQEND"}}});
}

Groups vertex(double x, double y, double z, int flags = 0, const Groups& extra = {}) {
  return join({{{10, std::to_string(x)}, {20, std::to_string(y)}, {30, std::to_string(z)},
                {70, std::to_string(flags)}},
               extra});
}

Groups block(const std::string& name, const Groups& body, double bx = 0, double by = 0) {
  return join({{{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, std::to_string(bx)}, {20, std::to_string(by)},
                {30, "0"}},
               body, {{0, "ENDBLK"}}});
}

Groups insert(const std::string& name, const Groups& extra = {}) {
  return join({{{0, "INSERT"}, {8, "0"}, {2, name}}, extra});
}

TEST(QuarnDrawing, FrozenAndOffLayersAreNotDrawnAndUndefinedLayersAreWhite) {
  Conversion c = convert(drawing(join({line(0, 0, 0, 1, 0, 0, "FROZEN"), line(0, 1, 0, 1, 1, 0, "OFF"),
                                       line(0, 2, 0, 1, 2, 0, "NEW"), line(0, 3, 0, 1, 3, 0, "BLUE")}),
                                 {},
                                 join({layerEntry("FROZEN", 5, 1), layerEntry("OFF", -3), layerEntry("BLUE", 5)})));
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  ASSERT_EQ(c.stats.segments.size(), 2u);
  EXPECT_EQ(c.stats.segmentColours[segmentBetween(c.stats, {0, 2, 0}, {1, 2, 0})], white);
  EXPECT_EQ(c.stats.segmentColours[segmentBetween(c.stats, {0, 3, 0}, {1, 3, 0})], blue);
}

TEST(QuarnDrawing, ColourByBlockTakesTheInsertsColour) {
  Groups blocks = block("B", line(0, 0, 0, 1, 0, 0, "0", 0));
  Groups entities = join({line(5, 0, 0, 6, 0, 0), insert("B", {{62, "1"}, {10, "0"}, {20, "10"}, {30, "0"}}),
                          line(5, 5, 0, 6, 5, 0, "0", 0), line(7, 7, 0, 8, 7, 0, "0", 256)});
  Conversion c = convert(drawing(entities, blocks, layerEntry("0", 5)));
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_EQ(c.stats.segmentColours.at(segmentBetween(c.stats, {0, 10, 0}, {1, 10, 0})), red);
  // At the top level colour 0 keeps the colour last set on the layer; 256 is the layer's colour.
  EXPECT_EQ(c.stats.segmentColours.at(segmentBetween(c.stats, {5, 5, 0}, {6, 5, 0})), blue);
  EXPECT_EQ(c.stats.segmentColours.at(segmentBetween(c.stats, {7, 7, 0}, {8, 7, 0})), blue);
}

TEST(QuarnDrawing, InsertsScaleRotateAndMoveTheirBlocksAndNest) {
  Groups blocks = join({block("B", line(1, 0, 0, 2, 0, 0), 1, 0),
                        block("A", insert("B", {{10, "5"}, {20, "0"}, {30, "0"}}))});
  Groups entities = join({insert("B", {{10, "10"}, {20, "0"}, {30, "0"}, {41, "2"}, {42, "2"}, {43, "2"}}),
                          insert("B", {{10, "0"}, {20, "20"}, {30, "0"}, {50, "90"}}),
                          insert("A", {{10, "0"}, {20, "30"}, {30, "0"}})});
  Conversion c = convert(drawing(entities, blocks));
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_GE(segmentBetween(c.stats, {10, 0, 0}, {12, 0, 0}), 0);
  EXPECT_GE(segmentBetween(c.stats, {0, 20, 0}, {0, 21, 0}), 0);
  EXPECT_GE(segmentBetween(c.stats, {5, 30, 0}, {6, 30, 0}), 0);
  EXPECT_EQ(c.stats.segments.size(), 3u);
}

TEST(QuarnDrawing, PolygonMeshesBecomeQuadrilateralsWithTheirClosingRows) {
  std::vector<Groups> grid;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 2; j++) grid.push_back(vertex(j, i, i * j, 64));
  struct {
    int flags;
    size_t quads;
  } cases[] = {{16, 2}, {16 | 1, 3}, {16 | 1 | 32, 6}};
  for (const auto& k : cases) {
    Conversion c = convert(drawing(polyline(k.flags, grid, {{71, "3"}, {72, "2"}})));
    ASSERT_EQ(c.run.status, 0) << c.run.err;
    EXPECT_EQ(c.stats.polygons.size(), k.quads) << "flags " << k.flags;
    for (const auto& p : c.stats.polygons) EXPECT_EQ(p.size(), 4u);
  }
  Conversion tooSmall = convert(drawing(polyline(16, grid, {{71, "1"}, {72, "6"}})));
  EXPECT_EQ(tooSmall.stats.polygons.size(), 0u);
}

TEST(QuarnDrawing, PolyfaceFacesUseAbsoluteIndices) {
  Groups faces = polyline(64, {vertex(0, 0, 0, 192), vertex(1, 0, 0, 192), vertex(0, 1, 0, 192),
                               vertex(0, 0, 0, 128, {{71, "1"}, {72, "2"}, {73, "-3"}, {74, "0"}}),
                               vertex(0, 0, 0, 128, {{71, "1"}, {72, "2"}, {73, "0"}, {74, "0"}})});
  Conversion c = convert(drawing(faces));
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  ASSERT_EQ(c.stats.polygons.size(), 1u);
  std::vector<SbVec3f> p = c.stats.polygons[0];
  ASSERT_EQ(p.size(), 3u);
  for (const SbVec3f& corner : {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0)})
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [&](const SbVec3f& q) { return near(q, corner); }));
}

// Windows programs may start the text with a UTF-8 byte-order mark.
TEST(QuarnDrawing, AByteOrderMarkIsPassedOver) {
  Groups faces = polyline(64, {vertex(0, 0, 0, 192), vertex(1, 0, 0, 192), vertex(0, 1, 0, 192),
                               vertex(0, 0, 0, 128, {{71, "1"}, {72, "2"}, {73, "3"}})});
  Conversion c = convert("\xef\xbb\xbf" + drawing(faces));
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_EQ(c.stats.polygons.size(), 1u);
}

TEST(QuarnDrawing, PolylinesDrawLinesArcsForBulgesAndBandsForWidths) {
  Conversion bulged = convert(drawing(polyline(0, {vertex(0, 0, 0, 0, {{42, "1"}}), vertex(2, 0, 0)})));
  ASSERT_EQ(bulged.run.status, 0) << bulged.run.err;
  // Half a circle; the angles worked out from the bulge come just short of
  // 180 degrees apart, so the sweep gives 15 segments of 12 degrees.
  EXPECT_EQ(bulged.stats.segments.size(), 15u);
  float lowest = 0;
  for (const auto& s : bulged.stats.segments) {
    EXPECT_LE(s.first[1], 1e-5f);
    lowest = std::min(lowest, s.first[1]);
  }
  EXPECT_NEAR(lowest, -1, 0.02);

  Conversion closed = convert(drawing(polyline(1, {vertex(0, 0, 0), vertex(1, 0, 0), vertex(1, 1, 0)})));
  EXPECT_EQ(closed.stats.segments.size(), 3u);

  Conversion wide = convert(drawing(polyline(0, {vertex(0, 0, 0, 0, {{40, "1"}, {41, "3"}}), vertex(10, 0, 0)})));
  ASSERT_EQ(wide.stats.polygons.size(), 1u);
  const std::vector<SbVec3f> band = {{0, 0.5f, 0}, {0, -0.5f, 0}, {10, -1.5f, 0}, {10, 1.5f, 0}};
  ASSERT_EQ(wide.stats.polygons[0].size(), 4u);
  for (int i = 0; i < 4; i++) EXPECT_TRUE(near(wide.stats.polygons[0][i], band[i])) << i;
}

TEST(QuarnDrawing, ArcsAndCirclesAreDividedIntoAtMostTwelveDegrees) {
  auto arc = [](double start, double end) {
    return Groups{{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"},
                  {50, std::to_string(start)}, {51, std::to_string(end)}};
  };
  EXPECT_EQ(convert(drawing(arc(0, 90))).stats.segments.size(), 8u);
  EXPECT_EQ(convert(drawing(arc(45, 45))).stats.segments.size(), 1u);
  Conversion wrapped = convert(drawing(arc(350, 10)));
  ASSERT_EQ(wrapped.stats.segments.size(), 2u);
  EXPECT_TRUE(near(wrapped.stats.segments[0].second, {1, 0, 0}) || near(wrapped.stats.segments[1].first, {1, 0, 0}));
  // A sweep of many turns is drawn once round; an end more than a turn
  // before the start, however far, draws nothing.
  EXPECT_EQ(convert(drawing(arc(0, 1e9))).stats.segments.size(), 30u);
  for (double start : {400.0, 1e20}) {
    Conversion backward = convert(drawing(arc(start, 10)));
    EXPECT_EQ(backward.run.status, 0) << start << backward.run.err;
    EXPECT_EQ(backward.stats.segments.size(), 0u) << start;
  }

  Groups circle = {{0, "CIRCLE"}, {8, "0"}, {10, "5"}, {20, "5"}, {30, "0"}, {40, "2"}};
  Conversion disc = convert(drawing(circle));
  ASSERT_EQ(disc.stats.polygons.size(), 1u);
  EXPECT_EQ(disc.stats.polygons[0].size(), 30u);
  Conversion cylinder = convert(drawing(join({circle, {{39, "1"}}})));
  EXPECT_EQ(cylinder.stats.polygons.size(), 32u);
  EXPECT_EQ(cylinder.stats.hints, 1);
}

TEST(QuarnDrawing, FacesSolidsAndPointsFollowTheirRules) {
  Conversion triangle = convert(drawing(face3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}})));
  ASSERT_EQ(triangle.stats.polygons.size(), 1u);
  EXPECT_EQ(triangle.stats.polygons[0].size(), 3u);

  Groups solid = {{0, "SOLID"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                  {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}};
  Conversion s = convert(drawing(solid));
  ASSERT_EQ(s.stats.polygons.size(), 1u);
  const std::vector<SbVec3f> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; i++) EXPECT_TRUE(near(s.stats.polygons[0].at(i), square[i])) << i;

  Groups point = {{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "3"}};
  EXPECT_EQ(convert(drawing(point)).stats.segments.size(), 1u);
  EXPECT_EQ(convert(drawing(point, {}, {}, {{9, "$PDMODE"}, {70, "3"}})).stats.segments.size(), 0u);
}

TEST(QuarnDrawing, LayersBecomeNamedSeparatorsAndBodiesAreSplit) {
  auto tetrahedron = [](double x) {
    std::vector<double> a = {x, 0, 0}, b = {x + 1, 0, 0}, c = {x, 1, 0}, d = {x, 0, 1};
    return join({face3d({a, c, b}, "WALLS"), face3d({a, b, d}, "WALLS"), face3d({a, d, c}, "WALLS"),
                 face3d({b, c, d}, "WALLS")});
  };
  Conversion c = convert(drawing(join({tetrahedron(0), tetrahedron(5), line(0, 0, 0, 1, 1, 0, "1ST")})));
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_THAT(c.stats.names, Contains("WALLS"));
  EXPECT_THAT(c.stats.names, Contains("group1ST"));
  EXPECT_THAT(c.stats.names, Contains("WALLS_0"));
  EXPECT_THAT(c.stats.names, Contains("WALLS_1"));
  EXPECT_EQ(c.stats.faceSets, 2);
  // Each body gets exactly one set of hints, normals and binding.
  EXPECT_EQ(c.stats.hints, 2);
  EXPECT_EQ(c.stats.normals, 2);
  EXPECT_EQ(c.stats.bindings, 2);
}

TEST(QuarnDrawing, TallDrawingsAreStoodUpright) {
  EXPECT_TRUE(convert(drawing(line(0, 0, 0, 0, 0, 10))).stats.rotated);
  EXPECT_FALSE(convert(drawing(line(0, 0, 0, 10, 10, 0))).stats.rotated);
}

TEST(QuarnDrawing, TextsBecomeText3Nodes) {
  Groups text = {{0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "2"}, {1, "Hello"}};
  Conversion c = convert(drawing(text));
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_EQ(c.stats.texts, 1);
  EXPECT_THAT(c.scene, ::testing::HasSubstr("\"Hello\""));
}

// A slanted text's shear matrix is written by Inventor's writer: the file
// holds one whole scene, not the start of another before it. The faces
// before the text, whose normals the text writer had found before it gave
// up, have the normals the pass gives them.
TEST(QuarnDrawing, SlantedTextsKeepTheirShearInOneWholeFile) {
  Groups text = {{0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "2"}, {51, "15"}, {1, "Slant"}};
  std::vector<double> a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {0, 0, 1};
  Groups faces = join({face3d({a, c, b}), face3d({a, b, d}), face3d({a, d, c}), face3d({b, c, d}),
                       join({face3d({b, c, d}), {{62, "1"}}})});
  std::string dxf = drawing(join({line(0, 0, 0, 5, 5, 0), faces, text}));
  Conversion quiet = convert(dxf);
  ASSERT_EQ(quiet.run.status, 0) << quiet.run.err;
  EXPECT_EQ(quiet.stats.texts, 1);
  EXPECT_EQ(quiet.stats.normals, 2);
  EXPECT_EQ(quiet.scene.rfind("#Inventor V2.1 ascii", std::string::npos), 0u);
  EXPECT_THAT(quiet.scene, ::testing::HasSubstr("MatrixTransform {"));
  EXPECT_THAT(quiet.scene, ::testing::HasSubstr("\"Slant\""));
  auto afterComment = [](const std::string& scene) { return scene.substr(scene.find("\n    }\n")); };
  EXPECT_EQ(afterComment(convert(dxf, {"-v"}).scene), afterComment(quiet.scene));
}

// A drawing whose colour changes from face to face on two layers, with lines,
// an inserted block between its faces, faces that fall into two bodies, a
// closed solid of triangles, and a colour taken back after a face that
// draws nothing: written as it is kept while reading, it is the scene that
// the verbose run writes from whole nodes after its passes, and Inventor
// reads it and writes it back alike. No face is lost.
TEST(QuarnDrawing, ColouredLayersAreWrittenAsTheWholeScene) {
  auto coloured = [](const Groups& entity, int colour) { return join({entity, {{62, std::to_string(colour)}}}); };
  auto square = [&](double x, double y, const std::string& layer, int colour) {
    return coloured(face3d({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0.5}, {x, y + 1, 0}}, layer), colour);
  };
  std::vector<double> a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {0, 0, 1};
  Groups tetrahedron = join({coloured(face3d({a, c, b}, "A"), 1), coloured(face3d({a, b, d}, "A"), 1),
                             coloured(face3d({a, d, c}, "A"), 1), coloured(face3d({b, c, d}, "A"), 1)});
  Groups blocks = block("K", square(0, 0, "0", 3));
  Groups entities = join({tetrahedron, square(2, 0, "A", 5), square(4, 0, "A", 5), square(0, 3, "1B", 5),
                          line(0, 0, 0, 3, 3, 0, "A", 3), line(3, 3, 0, 4, 3, 0, "A", 3),
                          square(6, 0, "A", 1), Groups{{0, "INSERT"}, {8, "A"}, {2, "K"}, {10, "8"}, {20, "0"}, {30, "0"}},
                          square(9, 0, "A", 2), square(2, 3, "1B", 6), square(4, 3, "1B", 1),
                          coloured(face3d({{5, 5, 5}}, "1B"), 4), square(6, 3, "1B", 1)});
  tvtest::ScratchDir dir;
  const std::string in = dir.write("in.dxf", drawing(entities, blocks, layerEntry("1B", 7)));
  Conversion quiet = convertFile(in);
  ASSERT_EQ(quiet.run.status, 0) << quiet.run.err;
  EXPECT_EQ(quiet.stats.triangles, 4 + 2 * 9);
  EXPECT_THAT(quiet.stats.names, Contains("A_1"));
  EXPECT_THAT(quiet.scene, ::testing::HasSubstr("shapeType\tSOLID"));
  auto afterComment = [](const std::string& scene) { return scene.substr(scene.find("\n    }\n")); };
  EXPECT_TRUE(afterComment(convertFile(in, {"-v"}).scene) == afterComment(quiet.scene));
  const std::string out = dir.write("out.iv", quiet.scene);
  tvtest::ProgramRun ivcat;
  ivcat.program = "ivcat";
  ivcat.args = {out};
  tvtest::ProgramResult again = tvtest::run(ivcat);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(again.out == quiet.scene) << "Inventor writes the scene otherwise";
}

// Later inserts of a block place what its first insert of the same layer
// and colour prepared. Inserting one block again and again writes what
// inserting a fresh copy of it each time writes (but the blocks' labels):
// each insert's own scale, mirror, rotation, extrusion, move and colour, the
// block's base point, colours of its own and by block, a closed polyline, a
// line of no layer, an entity not converted, and blocks inside blocks.
// Checks the fixtures cannot make: they hold few inserts of one block.
TEST(QuarnDrawing, RepeatedInsertsOfABlockWriteWhatInsertsOfFreshCopiesWrite) {
  std::vector<double> a = {0, 0, 0}, b = {1, 0, 0}, c = {1, 1, 0.5}, d = {0, 1, 0}, e = {2, 0, 0}, f = {2, 1, 0};
  auto body = [&] {
    return join({join({face3d({a, b, c, d}), {{62, "0"}}}), join({face3d({b, e, f, c}), {{62, "0"}}}),
                 join({face3d({{4, 0, 0}, {5, 0, 1}, {5, 1, 1}}), {{62, "5"}}}),
                 polyline(1, {vertex(0, 0, 1), vertex(2, 0, 1), vertex(2, 2, 1)}), {{0, "WIDGET"}, {8, "0"}},
                 {{0, "LINE"}, {62, "2"}, {10, "0"}, {20, "3"}, {30, "0"}, {11, "1"}, {21, "4"}, {31, "0"}},
                 line(0, 5, 0, 3, 5, 0, "B")});
  };
  const std::vector<Groups> places = {
      {{10, "0"}, {20, "0"}, {30, "0"}},
      {{62, "6"}, {10, "10"}, {20, "0"}, {30, "0"}, {41, "2"}, {42, "1"}, {43, "1"}, {50, "45"}},
      {{10, "0"}, {20, "10"}, {30, "0"}, {41, "-1"}},
      {{62, "6"}, {10, "5"}, {20, "5"}, {30, "5"}, {210, "0"}, {220, "0"}, {230, "-1"}},
      {{10, "100"}, {20, "0"}, {30, "0"}, {41, "0.5"}, {42, "0.25"}, {50, "200"}},
      {{62, "3"}, {10, "0"}, {20, "20"}, {30, "0"}}};
  auto scene = [&](bool copies) {
    Groups blocks, entities;
    for (size_t k = 0; k < places.size(); k++) {
      std::string name = copies ? "P" + std::to_string(k) : "P";
      if (copies || k == 0) blocks = join({blocks, block(name, body(), 1, 2)});
      entities = join({entities, join({{{0, "INSERT"}, {8, k % 2 ? "A" : "B"}, {2, name}}, places[k]}),
                       {{0, "LINE"}, {62, "256"}, {10, "9"}, {20, "9"}, {30, "0"}, {11, std::to_string(k)},
                        {21, "8"}, {31, "0"}}});
    }
    // A block holding inserts of another, itself inserted twice.
    for (int k = 0; k < 2; k++) {
      std::string inner = copies ? "I" + std::to_string(k) : "I", outer = copies ? "N" + std::to_string(k) : "N";
      if (copies || k == 0)
        blocks = join({blocks, block(inner, face3d({a, b, c})),
                       block(outer, join({insert(inner, {{10, "3"}, {20, "0"}, {30, "0"}}),
                                          insert(inner, {{10, "0"}, {20, "3"}, {30, "0"}, {50, "30"}})}))});
      entities = join({entities, insert(outer, {{10, std::to_string(50 * k)}, {20, "50"}, {30, "0"}})});
    }
    tvtest::ScratchDir dir;
    const std::string in = dir.write("in.dxf", drawing(entities, blocks, join({layerEntry("A", 1), layerEntry("B", 5)})));
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath("bin/quarn");
    request.args = {in, dir.file("out.iv")};
    tvtest::ProgramResult run = tvtest::run(request);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr("quarn: warning: 6 WIDGET entities are not converted\n"));
    std::string text = tvtest::readFile(dir.file("out.iv"));
    EXPECT_EQ(sceneStats(text).polygons.size(), 6 * 3 + 4u);
    text = text.substr(text.find("\n    }\n"));  // after the comment naming the files
    return std::regex_replace(text, std::regex("label\t\"([PIN])[0-9]\""), "label\t\"$1\"");
  };
  const std::string repeated = scene(false), fresh = scene(true);
  EXPECT_TRUE(repeated == fresh) << repeated;
  // A block's bodies are named after the layer it is inserted on.
  EXPECT_THAT(repeated, ::testing::HasSubstr("DEF B_1 Separator {"));
}

// A drawing of many face groups (inserted blocks on several layers, each a
// group of two bodies, and meshes) has them found on threads as the text is
// written; the verbose run finds them on nodes after its passes, alone.
// Both write the same scene.
TEST(QuarnDrawing, FaceGroupsFoundAheadOfTheWritingAreWrittenAsTheVerboseRunWritesThem) {
  // A block's group: a wavy grid of 4 x 4 quadrilaterals (a group large
  // enough to be found ahead) and a triangle apart.
  Groups blocks, entities;
  for (int k = 0; k < 3; k++) {
    auto at = [&](int i, int j) { return std::vector<double>{1.0 * j, 1.0 * i, 0.1 * ((i * j + k) % 3)}; };
    Groups faces = face3d({{6, 0, 0}, {7, 0, 1.0 * k}, {7, 1, 1}});
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) faces = join({faces, face3d({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)})});
    blocks = join({blocks, block("B" + std::to_string(k), faces)});
  }
  for (int n = 0; n < 40; n++)
    entities = join({entities, join({{{0, "INSERT"}, {8, "L" + std::to_string(n % 4)}, {2, "B" + std::to_string(n % 3)}},
                                     {{62, std::to_string(1 + n % 5)}, {10, std::to_string(3 * n)}, {20, "0"}, {30, "0"},
                                      {50, std::to_string(7 * n)}}})});
  for (int m = 0; m < 4; m++) {
    std::vector<Groups> rows;
    for (int i = 0; i < 6; i++)
      for (int j = 0; j < 6; j++) rows.push_back(vertex(j, 10 + i + 10 * m, 0.1 * ((i * j) % 3), 64));
    Groups mesh = polyline(16, rows, {{71, "6"}, {72, "6"}});
    mesh[1].second = "L" + std::to_string(m);
    entities = join({entities, mesh});
  }
  tvtest::ScratchDir dir;
  const std::string in = dir.write("in.dxf", drawing(entities, blocks));
  Conversion quiet = convertFile(in);
  ASSERT_EQ(quiet.run.status, 0) << quiet.run.err;
  EXPECT_EQ(quiet.stats.polygons.size(), 40 * 17 + 4 * 25u);
  auto afterComment = [](const std::string& scene) { return scene.substr(scene.find("\n    }\n")); };
  EXPECT_TRUE(afterComment(convertFile(in, {"-v"}).scene) == afterComment(quiet.scene));
}

}  // namespace
