// marlin end to end: LightWave objects in, Inventor scenes out, read back
// through ivcat and the Inventor reader.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLabel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <cmath>
#include <limits>

#include "LwoWriter.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

using namespace tvtest;

namespace {

// Runs the staged marlin with `args` as its command line; the result carries the exit status, any
// signal and both output streams.
ProgramResult runMarlin(const std::vector<std::string>& args) {
  return runStaged("bin/marlin", args);
}

// Writes the bytes to a scratch file and converts that. The folder outlives the run because the
// result is made before `dir` goes out of scope. RejectsBadObjectsWithAMessage searches the error
// text for the file name object.lwo, so the two must change together.
ProgramResult convert(const std::string& bytes) {
  ScratchDir dir;
  return runMarlin({dir.write("object.lwo", bytes)});
}

// The scene in `text`, read by the Inventor reader (null when it cannot).
SoSeparator* readScene(const std::string& text) {
  // Inventor has to be started before any of its classes are used in the test process; marlin's
  // own start happens in another process. Repeated calls do no harm.
  SoDB::init();
  SoInput in;
  // The reader works on the caller's buffer without taking a copy, so `text` must live until
  // readAll returns. The cast is there only because setBuffer takes a non-const pointer.
  in.setBuffer(const_cast<char*>(text.data()), text.size());
  SoSeparator* scene = SoDB::readAll(&in);
  // A fresh scene has a reference count of zero, and applying a search to it could free it. The
  // caller owns this reference and gives it back with unref.
  if (scene) scene->ref();
  return scene;
}

// Polygons in all face sets and line sets: one -1 ends each.
int countPolygons(SoNode* scene, SoType type) {
  // `type` has to be the face set's or the line set's type: the cast below treats whatever is not
  // a face set as a line set.
  SoSearchAction search;
  search.setType(type);
  // Without ALL the search stops at the first match, and only one surface's polygons would be
  // counted.
  search.setInterest(SoSearchAction::ALL);
  search.apply(scene);
  int count = 0;
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    SoNode* n = search.getPaths()[i]->getTail();
    const SoMFInt32& index = type == SoIndexedFaceSet::getClassTypeId()
                                 ? static_cast<SoIndexedFaceSet*>(n)->coordIndex
                                 : static_cast<SoIndexedLineSet*>(n)->coordIndex;
    // Each comparison adds 0 or 1, so 0, 1, 2, -1, 0, 2, 3, -1 counts as two polygons. A last
    // polygon without its -1 would be missed.
    for (int k = 0; k < index.getNum(); k++) count += index[k] == -1;
  }
  return count;
}

// Copies the field into a vector, so that a test can compare it whole with a list and a mismatch
// prints both. The end markers of -1 are kept.
std::vector<int32_t> indices(const SoMFInt32& field) {
  return std::vector<int32_t>(field.getValues(0), field.getValues(0) + field.getNum());
}

// The margin covers what is lost when a float goes through the scene's text: 128/255 is
// 0.50196078, but six digits give 0.501961.
void expectColour(const SbColor& actual, float r, float g, float b) {
  EXPECT_NEAR(actual[0], r, 1e-5);
  EXPECT_NEAR(actual[1], g, 1e-5);
  EXPECT_NEAR(actual[2], b, 1e-5);
}

// The scene text as ivcat writes it: Inventor's own writer on what its
// reader made of `text`.
std::string rewrittenByIvcat(const std::string& text) {
  ScratchDir dir;
  ProgramRun ivcat;
  ivcat.program = "ivcat";
  ivcat.args = {dir.write("scene.iv", text)};
  ProgramResult cat = run(ivcat);
  // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
  // void. After a failure the caller still gets whatever ivcat wrote.
  EXPECT_EQ(cat.status, 0) << cat.err;
  return cat.out;
}

}  // namespace

// Converts one real object and checks the scene through ivcat: it reads the
// scene, and writes back the very same bytes (six digits of a number survive
// the float they are read into).
static void ExpectConvertsIntoAReadableScene(const std::string& file, const char* surface, int polygons) {
  SCOPED_TRACE(file);
  ProgramResult r = runMarlin({file});
  // A fatal failure leaves only this function, so the calling loop still goes on to the next
  // object.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("lw->iv conversion done.\n"), std::string::npos);

  std::string cat = rewrittenByIvcat(r.out);
  // Compared inside EXPECT_TRUE so that a failure prints one text, not both scenes and their
  // difference.
  EXPECT_TRUE(cat == r.out) << "Inventor writes this scene otherwise:\n" << cat;

  SoSeparator* scene = readScene(cat);
  ASSERT_NE(scene, nullptr);
  // Each polygon of the object ends up either in a face set or in a line set, so only the sum of
  // both has to match the object's polygon count.
  EXPECT_EQ(countPolygons(scene, SoIndexedFaceSet::getClassTypeId()) +
                countPolygons(scene, SoIndexedLineSet::getClassTypeId()),
            polygons);
  // The lookup goes through Inventor's table of named nodes in this process, not through `scene`.
  // It must come before the unref, which frees the scene's nodes and their names with them.
  EXPECT_NE(SoNode::getByName(surface), nullptr);
  scene->unref();
}

// The counts are the polygons of each object, and the surface is the node name after characters
// not allowed in a name were dropped.
TEST(Marlin, ConvertsRealObjectsIntoScenesThatIvcatReads) {
  struct Case {
    const char* file;
    const char* surface;
    int polygons;
  } cases[] = {
      {"lwo/ConcavePolygon.lwo", "test_Smoothing", 1},
      {"lwo/bluewithcylindrictexz.lwo", "Test", 6},
      {"lwo/sphere_with_mat_gloss_10pc.lwo", "Default", 288},
  };
  for (const Case& c : cases) ExpectConvertsIntoAReadableScene(fixturePath(c.file), c.surface, c.polygons);
}

TEST(Marlin, ConvertsALargeRealObject) {
  TV_EXTRA_FIXTURE_OR_SKIP(file, "lwo/QuickDraw--Laserbeam.lwo");
  ExpectConvertsIntoAReadableScene(file, "LaserBlue", 2402);
}

TEST(Marlin, TakesSurfaceValuesFromTheRealObject) {
  ProgramResult r = runMarlin({fixturePath("lwo/sphere_with_mat_gloss_10pc.lwo")});
  SoSeparator* scene = readScene(r.out);
  ASSERT_NE(scene, nullptr);
  SoSearchAction search;
  search.setType(SoMaterial::getClassTypeId());
  // With no interest set the search stops at the first material, and getPath returns that one
  // path, or null if there is none.
  search.apply(scene);
  ASSERT_NE(search.getPath(), nullptr);
  auto* m = static_cast<SoMaterial*>(search.getPath()->getTail());
  // COLR ff 80 c0, DIFF and SPEC 256 (the whole, on LightWave's scale), GLOS 16
  expectColour(m->diffuseColor[0], 1, 128 / 255.0f, 192 / 255.0f);
  // Both levels are 256/256 = 1, so the specular colour equals the diffuse one, which is the plain
  // COLR: 0x80 is 128 and 0xc0 is 192.
  expectColour(m->specularColor[0], 1, 128 / 255.0f, 192 / 255.0f);
  EXPECT_NEAR(m->shininess[0], 16 / 1025.0f, 1e-6);
  scene->unref();
}

// Three surfaces: "Red Paint-1" with every value set, "Blue" with none and
// "Empty" without polygons; lines from two-point polygons and from polygons
// with two corners in one place; detail polygons behind a negative surface.
TEST(Marlin, SortsPolygonsIntoTheFacesAndLinesOfTheirSurfaces) {
  using namespace lwo;
  // The CRVS chunk and the FLAG sub-chunk have no reader and must be stepped over by their length;
  // CRVS is three bytes long with no padding after it. The COLR string is given its length because
  // it holds NULs, and its fourth byte is not read. The polygon on surface -1 announces one detail
  // polygon, which is the {1, 2, 4} after it.
  std::string object = form(
      srfs({"Red Paint-1", "Blue", "Empty"}) +
      pnts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}, {0, 0, 3}, {0, 0, 0}}) +
      chunk("CRVS", "xyz") +
      pols({{{0, 1, 2}, 1},
            {{0, 1, 2, 3}, 2},
            {{3, 4}, 1},
            {{0, 1, 5}, 2},
            {{0, 2, 3}, -1, 1},
            {{1, 2, 4}, 2}}) +
      surf("Red Paint-1", sub("COLR", std::string("\xff\x00\x00\x00", 4)) + sub("DIFF", be16(255)) +
                              sub("FLAG", be16(4)) + sub("SPEC", be16(128)) +
                              sub("LUMI", be16(51)) + sub("TRAN", be16(102)) +
                              sub("GLOS", be16(1024)) + sub("SMAN", f32(1.5f))) +
      surf("Blue") + surf("Empty"));
  ProgramResult r = convert(object);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rewrittenByIvcat(r.out), r.out);
  // The warnings come in surface order, not polygon order. "Red Paint-1" shows as RedPaint1
  // because the space and the hyphen cannot stand in a node name. Empty has no lines and so no
  // warning.
  EXPECT_EQ(r.err,
            "WARNING: added polyline(s) to \"RedPaint1\" node\n"
            "WARNING: added polyline(s) to \"Blue\" node\n"
            "lw->iv conversion done.\n");

  SoSeparator* scene = readScene(r.out);
  ASSERT_NE(scene, nullptr);
  SoSeparator* root = scene;  // one top-level separator comes back as it is
  // The coordinates come first, then one separator for each of the three surfaces, so surface `s`
  // is child 1 + s.
  ASSERT_EQ(root->getNumChildren(), 4);

  // z mirrored into Inventor's right-handed space, a zero kept as 0.
  auto* coords = dynamic_cast<SoCoordinate3*>(root->getChild(0));
  ASSERT_NE(coords, nullptr);
  ASSERT_EQ(coords->point.getNum(), 6);
  EXPECT_EQ(coords->point[3], SbVec3f(0, 1, -2));
  // An equality check would not notice a negated zero, since -0 == 0; the sign bit does, and a -0
  // would show up in the text as well.
  EXPECT_FALSE(std::signbit(coords->point[0][2]));

  // Polygons keep their file order within a surface. Surface -1 stands for surface 1, so RedPaint1
  // also gets 0 2 3. The triangle 0 1 5 becomes a line of Blue because points 0 and 5 lie in the
  // same place. Its line list is not closed: no first index is repeated before the -1.
  struct Expected {
    const char* name;
    std::vector<int32_t> faces, lines;
  } expected[] = {
      {"RedPaint1", {0, 1, 2, -1, 0, 2, 3, -1}, {3, 4, -1}},
      {"Blue", {0, 1, 2, 3, -1, 1, 2, 4, -1}, {0, 1, 5, -1}},
      {"Empty", {}, {}},
  };
  for (int s = 0; s < 3; s++) {
    SCOPED_TRACE(expected[s].name);
    auto* surface = dynamic_cast<SoSeparator*>(root->getChild(1 + s));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getName(), SbName(expected[s].name));
    // The label and the body; shape hints, material and shapes sit one level deeper, inside the
    // body.
    ASSERT_EQ(surface->getNumChildren(), 2);
    auto* label = dynamic_cast<SoLabel*>(surface->getChild(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->label.getValue(), SbName(expected[s].name));
    auto* body = dynamic_cast<SoSeparator*>(surface->getChild(1));
    ASSERT_NE(body, nullptr);

    auto* hints = dynamic_cast<SoShapeHints*>(body->getChild(0));
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::COUNTERCLOCKWISE);
    EXPECT_EQ(hints->faceType.getValue(), SoShapeHints::UNKNOWN_FACE_TYPE);
    EXPECT_NE(dynamic_cast<SoMaterial*>(body->getChild(1)), nullptr);
    // Shapes start after the hints and the material. Faces come before lines and either may be
    // absent, so `child` moves on only for those expected. At the end it must equal the number of
    // children: 2 for Empty, 3 for Blue's faces alone, 4 with its lines.
    int child = 2;
    if (!expected[s].faces.empty()) {
      auto* faces = dynamic_cast<SoIndexedFaceSet*>(body->getChild(child++));
      ASSERT_NE(faces, nullptr);
      EXPECT_EQ(indices(faces->coordIndex), expected[s].faces);
    }
    if (!expected[s].lines.empty()) {
      auto* lines = dynamic_cast<SoIndexedLineSet*>(body->getChild(child++));
      ASSERT_NE(lines, nullptr);
      EXPECT_EQ(indices(lines->coordIndex), expected[s].lines);
    }
    EXPECT_EQ(body->getNumChildren(), child);
  }

  // The unchecked casts rely on the loop above having tested this layout: child 1 of a surface is
  // its body, and child 1 of the body its material.
  auto materialOf = [&](int s) {
    auto* body = static_cast<SoSeparator*>(static_cast<SoSeparator*>(root->getChild(1 + s))->getChild(1));
    return static_cast<SoMaterial*>(body->getChild(1));
  };
  SoMaterial* red = materialOf(0);
  // A level of 255 is just short of the whole, 255/256 = 0.996; dividing by 255 would give 1 and
  // fail here.
  expectColour(red->diffuseColor[0], 255 / 256.0f, 0, 0);
  expectColour(red->specularColor[0], 0.5f, 0, 0);
  expectColour(red->emissiveColor[0], 51 / 256.0f, 0, 0);
  EXPECT_NEAR(red->transparency[0], 102 / 256.0f, 1e-6);
  // Glossiness has a scale of its own: it is divided by 1025, not 256, so 1024 gives 0.99902 and
  // stays below 1.
  EXPECT_NEAR(red->shininess[0], 1024 / 1025.0f, 1e-6);
  auto* redHints = static_cast<SoShapeHints*>(
      static_cast<SoSeparator*>(static_cast<SoSeparator*>(root->getChild(1))->getChild(1))->getChild(0));
  // The smoothing angle goes into the crease angle as it is, with no conversion of units.
  EXPECT_FLOAT_EQ(redHints->creaseAngle.getValue(), 1.5f);

  SoMaterial* blue = materialOf(1);  // no COLR, no DIFF: 0.4 of grey 200
  // This comes to 0.3137. The chunk holds nothing but a name, so each value is a default of
  // SurfaceValues, and zero specular makes that colour black.
  float grey = 0.4f * 200 / 255;
  expectColour(blue->diffuseColor[0], grey, grey, grey);
  expectColour(blue->specularColor[0], 0, 0, 0);
  EXPECT_NEAR(blue->shininess[0], 0, 1e-6);
  scene->unref();
}

// Whether a polygon is a face or a line goes by its corners' places as
// Inventor compares them: -0 is 0, and a NaN matches nothing, not even the
// same NaN. One polygon per surface: the warnings name the lines' surfaces.
TEST(Marlin, TellsLinesFromFacesByTheirCornersPlaces) {
  using namespace lwo;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 0-3 a unit square, 4 the origin as -0, 5 and 6 the same NaN point, 7 above the origin
  std::vector<std::array<float, 3>> points = {{0, 0, 0},        {1, 0, 0},   {1, 1, 0},   {0, 1, 0},
                                              {-0.0f, 0, -0.0f}, {nan, 0, 0}, {nan, 0, 0}, {0, 0, 1}};
  // Fewer than three corners make a line, and so do any two corners in one place, adjacent or not.
  // In HexagonMiddleAlike the second and fifth corners, points 0 and 4, are both the origin.
  // Points 0 and 7 differ in z alone, so a check of x and y only would wrongly call ApartInZOnly a
  // line.
  struct Case {
    const char* surface;
    std::vector<uint16_t> corners;
    bool line;
  } cases[] = {
      {"NoCorner", {}, true},
      {"OneCorner", {0}, true},
      {"Segment", {0, 1}, true},
      {"Triangle", {0, 1, 2}, false},
      {"Quad", {0, 1, 2, 3}, false},
      {"QuadLastTwoAlike", {0, 1, 2, 2}, true},
      {"QuadFirstAndLastAlike", {0, 1, 2, 0}, true},
      {"NegativeZero", {0, 1, 4}, true},
      {"NaNs", {5, 6, 1}, false},
      {"ApartInZOnly", {0, 7, 1}, false},
      {"Pentagon", {0, 1, 2, 3, 7}, false},
      {"PentagonEndsAlike", {0, 1, 2, 3, 4}, true},
      {"HexagonMiddleAlike", {1, 0, 2, 7, 4, 3}, true},
  };
  std::vector<std::string> names;
  std::vector<Polygon> polygons;
  std::string surfaces, warnings;
  for (const Case& c : cases) {
    names.push_back(c.surface);
    // The name is added first, so the list's size is already this surface's number, counted from
    // 1.
    polygons.push_back({c.corners, int16_t(names.size())});
    // SURF chunks are matched to surfaces by their order, not by their name, so they have to
    // follow the order of `names`.
    surfaces += surf(c.surface);
    if (c.line) warnings += std::string("WARNING: added polyline(s) to \"") + c.surface + "\" node\n";
  }
  ProgramResult r = convert(form(srfs(names) + pnts(points) + pols(polygons) + surfaces));
  ASSERT_EQ(r.status, 0) << r.err;
  // Comparing the whole text checks both ways: each line must be warned of, and no face may be.
  EXPECT_EQ(r.err, warnings + "lw->iv conversion done.\n");
}

// A pipe cannot be mapped: the object is read from it as it comes.
TEST(Marlin, ReadsAnObjectFromAPipe) {
  using namespace lwo;
  // The points alone take 240000 bytes, more than a Linux pipe holds by default (64 KiB), so the
  // object arrives in several pieces.
  std::vector<std::array<float, 3>> points(20000);
  std::vector<Polygon> polygons;
  for (uint16_t i = 0; i < points.size(); i++) {
    // Each point has its own x, so no two corners coincide and the strip is made of faces only.
    points[i] = {float(i), float(i % 3), 0.5f};
    if (i >= 2) polygons.push_back({{uint16_t(i - 2), uint16_t(i - 1), i}, 1});
  }
  std::string object = form(srfs({"Strip"}) + pnts(points) + pols(polygons) + surf("Strip"));
  ProgramResult fromFile = convert(object);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  // The third argument is fed to the program's standard input, which it then opens by path like
  // any other file.
  ProgramResult fromPipe = runStaged("bin/marlin", {"/dev/stdin"}, object);
  ASSERT_EQ(fromPipe.status, 0) << fromPipe.err;
  EXPECT_TRUE(fromPipe.out == fromFile.out);
}

TEST(Marlin, ReachesPointsBeyondSignedSixteenBitIndices) {
  using namespace lwo;
  std::vector<std::array<float, 3>> points(40000);
  for (size_t i = 0; i < points.size(); i++) points[i] = {float(i), float(i % 7), 0};
  // Read as a signed 16-bit number, 39997 would turn into -25539. The three corners lie above
  // 32767 and must come out unchanged.
  ProgramResult r = convert(form(srfs({"Big"}) + pnts(points) + pols({{{39997, 39998, 39999}, 1}})));
  ASSERT_EQ(r.status, 0) << r.err;
  SoSeparator* scene = readScene(r.out);
  ASSERT_NE(scene, nullptr);
  SoSearchAction search;
  search.setType(SoIndexedFaceSet::getClassTypeId());
  search.apply(scene);
  ASSERT_NE(search.getPath(), nullptr);
  auto* faces = static_cast<SoIndexedFaceSet*>(search.getPath()->getTail());
  EXPECT_EQ(indices(faces->coordIndex), (std::vector<int32_t>{39997, 39998, 39999, -1}));
  scene->unref();
}

// Long lists over several lines, numbers of every size and sign, lines and
// detail polygons, a surface without a SURF chunk and two of one name: the
// text is Inventor's to the byte.
TEST(Marlin, WritesALargeObjectAsInventorWould) {
  using namespace lwo;
  std::vector<std::array<float, 3>> points(60000);
  for (size_t i = 0; i < points.size(); i++) {
    float f = float(i);
    // x runs from -9000 to about 13200, y gives endless thirds, and z mixes steps of 100000 with
    // tiny negative parts such as -0.0001. Since y grows with every point, no two corners of a
    // polygon coincide.
    points[i] = {f * 0.37f - 9000, f / 3, (i % 11) * 1e5f + (i % 3) * -1e-4f};
  }
  std::vector<Polygon> polygons;
  for (uint16_t k = 0; k < 50000; k++) {
    // The modulus leaves room for the largest offset: 59989 + 9 is still below 60000. With 50000
    // polygons it never wraps, but it would keep the indices valid if the count were raised.
    uint16_t a = uint16_t(k % 59990);
    int16_t surface = int16_t(1 + k % 4);
    // Of every ten polygons one is a two-point line, one a triangle with a negative surface and no
    // detail polygons, and eight have four corners. Both odd cases fall on odd `k`, so only
    // surfaces 2 and 4 get lines and triangles.
    if (k % 10 == 9) polygons.push_back({{a, uint16_t(a + 3)}, surface});
    else if (k % 10 == 5) polygons.push_back({{a, uint16_t(a + 1), uint16_t(a + 7)}, int16_t(-surface), 0});
    else polygons.push_back({{a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 9)}, surface});
  }
  // Four names but three SURF chunks: node names come from SURF, so the fourth surface stays
  // without one and keeps the untouched hints and material that read_srfs made.
  std::string object =
      form(srfs({"Steel", "Glass", "Steel", "Unset"}) + pnts(points) + pols(polygons) +
           surf("Steel", sub("COLR", std::string("\x10\x80\xf0\x00", 4)) + sub("SMAN", f32(0.7853982f))) +
           surf("Glass", sub("TRAN", be16(200)) + sub("GLOS", be16(77)) + sub("SPEC", be16(3))) + surf("Steel"));
  ProgramResult r = convert(object);
  ASSERT_EQ(r.status, 0) << r.err;
  // Makes sure that the comparison below really covers a large scene and not a nearly empty one.
  ASSERT_GT(r.out.size(), 1000000u);
  std::string cat = rewrittenByIvcat(r.out);
  EXPECT_TRUE(cat == r.out) << "Inventor writes this scene otherwise";
}

TEST(Marlin, RejectsBadObjectsWithAMessage) {
  using namespace lwo;
  std::string points = pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Ten bytes: the corner count, three indices and the surface number, two bytes each. Cutting it
  // to 5 ends inside the second index; the version with surface -1 has 12 bytes, and cutting that
  // to 10 removes just the detail count.
  std::string triangle = polygonBytes({{0, 1, 2}, 1});
  // `message` is what follows the file name. A truncation names the innermost chunk whose bytes
  // ran out: a COLR that claims 4 bytes where 2 are left is a fault of the SURF around it, while
  // one that properly holds 2 bytes is itself too short. With a form length of 400 the chunks end
  // after 58 counted bytes, and the next chunk header is missing.
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty file", "", "Not an IFF file (Missing FORM tag)"},
      {"other IFF tag", "RIFF" + be32(4) + "WAVE", "Not an IFF file (Missing FORM tag)"},
      {"other form type", "FORM" + be32(4) + "ILBM", "Not a lightwave object (Missing LWOB tag)"},
      {"newer LightWave object", "FORM" + be32(4) + "LWO2",
       "LightWave LWO2 object (LightWave 6 and later): only LWOB objects are read"},
      {"form length cut", "FORM" + be32(4), "Not a lightwave object (Missing LWOB tag)"},
      {"POLS before SRFS", form(points + pols({{{0, 1, 2}, 1}})),
       "No SRFS chunk in this Lightwave file"},
      {"POLS before PNTS", form(srfs({"A"}) + pols({{{0, 1, 2}, 1}})),
       "Polygon point index 0 out of range (0 points)"},
      {"point index past the points", form(srfs({"A"}) + points + pols({{{0, 3, 2}, 1}})),
       "Polygon point index 3 out of range (3 points)"},
      {"surface number 0", form(srfs({"A"}) + points + pols({{{0, 1, 2}, 0}})),
       "Polygon surface number 0 out of range (1 surfaces)"},
      {"surface number past the names", form(srfs({"A", "B"}) + points + pols({{{0, 1, 2}, 3}})),
       "Polygon surface number 3 out of range (2 surfaces)"},
      {"detail surface past the names", form(srfs({"A", "B"}) + points + pols({{{0, 1, 2}, -3, 0}})),
       "Polygon surface number -3 out of range (2 surfaces)"},
      {"bad point index before a bad surface number", form(srfs({"A"}) + points + pols({{{0, 9, 2}, 5}})),
       "Polygon point index 9 out of range (3 points)"},
      {"bad polygon after good ones",
       form(srfs({"A"}) + points + pols({{{0, 1, 2}, 1}, {{0, 1}, 1}, {{2, 1, 0}, 2}})),
       "Polygon surface number 2 out of range (1 surfaces)"},
      {"detail count cut off",
       form(srfs({"A"}) + points + chunk("POLS", triangle + polygonBytes({{0, 1, 2}, -1, 0}).substr(0, 10))),
       "Truncated POLS chunk"},
      {"chunk longer than the file", form(srfs({"A"}) + points.substr(0, 20)), "Truncated PNTS chunk"},
      {"polygon cut inside its chunk",
       form(srfs({"A"}) + points + chunk("POLS", triangle + triangle.substr(0, 5))),
       "Truncated POLS chunk"},
      {"form length past the file", form(srfs({"A"}) + points, 400), "Truncated FORM chunk"},
      {"SURF before SRFS", form(surf("A") + srfs({"A"})), "SURF chunk before the SRFS chunk"},
      {"more SURF than names", form(srfs({"A"}) + surf("A") + surf("B")),
       "More SURF chunks than surface names (1)"},
      {"sub-chunk past its SURF", form(srfs({"A"}) + chunk("SURF", paddedName("A") + "COLR" + be16(4) + "ab")),
       "Truncated SURF chunk"},
      {"short COLR", form(srfs({"A"}) + surf("A", sub("COLR", "ab"))), "Truncated COLR chunk"},
      {"name without its NUL", form(srfs({"A"}) + chunk("SURF", "Abc")), "Truncated SURF chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramResult r = convert(c.bytes);
    // Status 1 with no signal means that the program ended itself through its error path and did
    // not crash.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.signal, 0);
    // The scene is written only after the whole object has been read, so a fault leaves no partial
    // scene behind.
    EXPECT_EQ(r.out, "");
    // Each message names the file (in a scratch folder).
    std::string err = r.err;
    // Turns "Error: /some/folder/object.lwo: ..." into "Error: object.lwo: ...", the + 1 skipping
    // the slash. A message of another shape is left as it is, so the comparison below fails and
    // shows it.
    size_t named = err.find("/object.lwo: ");
    if (named != std::string::npos && err.rfind("Error: /", 0) == 0) err = "Error: " + err.substr(named + 1);
    EXPECT_EQ(err, "Error: object.lwo: " + c.message + "\n");
  }
}

TEST(Marlin, AFullOutputIsAFailure) {
  using namespace lwo;
  ScratchDir dir;
  std::string object = dir.write("object.lwo", form(srfs({"A"}) + pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                      pols({{{0, 1, 2}, 1}})));
  // The shell is needed only for the redirection. Both paths are passed as $0 and $1, so they need
  // no quoting of their own, and exec puts marlin in the shell's place so that the status is
  // marlin's. On Linux, writes to /dev/full fail for lack of space.
  ProgramRun request;
  request.program = "/bin/sh";
  request.args = {"-c", "exec \"$0\" \"$1\" >/dev/full", stagePath("bin/marlin"), object};
  ProgramResult r = run(request);
  EXPECT_EQ(r.status, 1);
  // The line that reports success must not appear. Nor is the object named: the fault lies in the
  // output, and reading was over by then.
  EXPECT_EQ(r.err, "Error: Cannot write the scene: No space left on device\n");
}

TEST(Marlin, WantsExactlyOneReadableFile) {
  // One argument too few and one too many; the count is checked before any file is opened, so
  // these files need not exist.
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a.lwo", "b.lwo"}}) {
    ProgramResult r = runMarlin(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Usage: marlin file.lwob [> file.iv]\n");
  }
  ScratchDir dir;
  ProgramResult r = runMarlin({dir.file("missing.lwo")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: Cannot open " + dir.file("missing.lwo") + ": No such file or directory\n");
  // A directory can be opened for reading, and only the read itself fails, hence "Cannot read"
  // here and "Cannot open" above.
  r = runMarlin({dir.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: Cannot read " + dir.path() + ": Is a directory\n");
  for (const char* help : {"-h", "--help"}) {
    r = runMarlin({help});
    EXPECT_EQ(r.status, 0);
    // Help that was asked for goes to standard output with status 0, unlike the usage error above.
    // Searching backwards from position 0 tests only the start of the text, so more may follow the
    // usage line.
    EXPECT_EQ(r.out.rfind("Usage: marlin file.lwob [> file.iv]\n", 0), 0u) << r.out;
  }
}
