// objtokaz end to end: OBJ and MTL files in, world text out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramsSupport.h"

using namespace worldtools_test;

namespace {

// Six quads over eight shared corners, with no normals, texture coordinates or materials. Each
// quad becomes two triangles, which gives the 12 the tests expect.
const char kCube[] =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

struct Converted {
  tvtest::ProgramResult run;
  std::string world;
};

// Writes the OBJ text, runs the program inside the directory and reads back its output. The output
// is out.3d on each call, so conversions sharing a directory share that file, and the input stays
// there for later runs.
Converted convert(tvtest::ScratchDir& dir, const std::string& obj, const std::string& name = "model.obj") {
  dir.write(name, obj);
  Converted c;
  c.run = run_in(dir.path(), "objtokaz", {name, "out.3d"});
  c.world = tvtest::readFile(dir.file("out.3d"));
  return c;
}

TEST(Objtokaz, CubeWithoutMaterialsGoesToTheDefaultNode) {
  tvtest::ScratchDir dir;
  // The name has two dots on purpose: the last extension is dropped and the remaining dot becomes
  // an underscore, so house.old.obj yields house_old in the list and node names.
  Converted c = convert(dir, kCube, "house.old.obj");
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_NE(c.run.out.find("shape 0: Objtokaz \n"), std::string::npos);
  EXPECT_NE(c.run.out.find("Objtokaz: 12 triangles in shape n. 1 \n"), std::string::npos);
  // The first quad, 1 2 3 4, must come out as a fan from its first corner: triangle 1 2 3, then 1
  // 3 4. Comparing from the start of the file also shows that the material comes before the
  // geometry that uses it.
  const std::string expected_head =
      "Material default {\n"
      "        Ambient   0.200000 0.200000 0.200000\n"
      "        Diffuse   0.800000 0.800000 0.800000\n"
      "        Emission  0.0 0.0 0.0\n"
      "        Specular  0.000000 0.000000 0.000000\n"
      "        Shininess 0.000000      \n"
      "        Alpha     1.000000     \n"
      "}                         \n"
      "TriangleList house_old_Objtokaz {\n"
      "\ttriangle p 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 1.000000 0.000000 \n"
      "\ttriangle p 0.000000 0.000000 0.000000 1.000000 1.000000 0.000000 0.000000 1.000000 0.000000 \n";
  EXPECT_EQ(c.world.substr(0, expected_head.size()), expected_head);
  EXPECT_EQ(occurrences(c.world, "\ttriangle p "), 12);
  const std::string expected_tail =
      "}\n\n"
      "Node house_old_Objtokaz {\n"
      "       material    default\n"
      "       geometry    house_old_Objtokaz \n"
      "}                     \n";
  // The sizes are unsigned, so a world shorter than the tail would make the subtraction below wrap
  // around. The assertion stops the test first.
  ASSERT_GE(c.world.size(), expected_tail.size());
  EXPECT_EQ(c.world.substr(c.world.size() - expected_tail.size()), expected_tail);
}

TEST(Objtokaz, CornersTakeTheirNormalsAndTextureCoordinates) {
  tvtest::ScratchDir dir;
  // The normals differ from corner to corner so that a mix-up shows. The first one, 0 0 2, must be
  // written at unit length as 0 0 1, and the two-part texture coordinates gain a third number,
  // zero.
  Converted c = convert(dir,
                        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                        "vt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\nvt 0.7 0.8\n"
                        "vn 0 0 2\nvn 0 1 0\nvn 1 0 0\nvn 0 0 -1\n"
                        "f 1/1/1 2/2/2 3/3/3\nf 1/1/1 2/2/2 3/3/3 4/4/4\nf 1//1 2//2 3//3\n");
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  const std::string first =
      "\ttriangle p 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 1.000000 0.000000 \\\n"
      "\t         n 0.000000 0.000000 1.000000 0.000000 1.000000 0.000000 1.000000 0.000000 0.000000\\\n"
      "\t         t 0.100000 0.200000 0.000000 0.300000 0.400000 0.000000 0.500000 0.600000 0.000000\n";
  EXPECT_EQ(occurrences(c.world, first), 2);  // the triangle, and the first of the quad's fan
  // The quad's second triangle takes corners 1, 3 and 4, and its normals must skip entry 2 in the
  // same way. The search stops after the first texture coordinate.
  EXPECT_NE(c.world.find("\ttriangle p 0.000000 0.000000 0.000000 1.000000 1.000000 0.000000 0.000000 1.000000 "
                         "0.000000 \\\n\t         n 0.000000 0.000000 1.000000 1.000000 0.000000 0.000000 "
                         "0.000000 0.000000 -1.000000\\\n\t         t 0.100000 0.200000"),
            std::string::npos);
  // v//n: normals only, two lines.
  EXPECT_NE(c.world.find("0.000000 \\\n\t         n 0.000000 0.000000 1.000000 0.000000 1.000000 0.000000 "
                         "1.000000 0.000000 0.000000\n"),
            std::string::npos);
}

// The triangles of the file, nine numbers each.
std::vector<std::vector<double>> triangles_of(const std::string& world) {
  // Collects positions only. The search text is 11 characters long, so reading starts at the first
  // number; the 400-character window avoids copying the rest of the file for each triangle and
  // leaves ample room for nine coordinates of ordinary size.
  std::vector<std::vector<double>> result;
  for (size_t at = world.find("triangle p "); at != std::string::npos; at = world.find("triangle p ", at + 1)) {
    std::istringstream in(world.substr(at + 11, 400));
    std::vector<double> t(9);
    for (double& v : t) in >> v;
    result.push_back(t);
  }
  return result;
}

// A fan from the first listed corner would fail here: (2,1), (1,1), (1,2) turns clockwise although
// the outline runs counterclockwise, giving z = -1 in the check below. The face has to be split in
// a way that follows its shape.
TEST(Objtokaz, ConcaveFacesAreTessellatedInsideTheirOutline) {
  tvtest::ScratchDir dir;
  // An L of area 3, its corners listed from the corner beside the notch.
  Converted c = convert(dir, "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nf 3 4 5 6 1 2\n");
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  std::vector<std::vector<double>> triangles = triangles_of(c.world);
  // A simple outline of six corners splits into 6 - 2 = 4 triangles.
  ASSERT_EQ(triangles.size(), 4u);
  double twice_area = 0;
  for (const std::vector<double>& t : triangles) {
    // Twice the signed area in the XY plane, from the edges leaving the first corner. It is
    // positive for a counterclockwise triangle, like the outline, and negative for one turned
    // over.
    double z = (t[3] - t[0]) * (t[7] - t[1]) - (t[4] - t[1]) * (t[6] - t[0]);
    EXPECT_GE(z, 0) << "a triangle turned over or outside the outline";
    twice_area += z;
  }
  // Twice the area of 3. Whole-number coordinates make the sum exact, so no tolerance is needed.
  EXPECT_DOUBLE_EQ(twice_area, 6.0);

  tvtest::ProgramResult real = run_in(dir.path(), "objtokaz",
                                      {tvtest::fixturePath("obj/concave_polygon/concave_polygon.obj"), "c.3d"});
  EXPECT_EQ(real.status, 0) << real.err;
  double sum = 0, sum_of_sizes = 0;
  for (const std::vector<double>& t : triangles_of(tvtest::readFile(dir.file("c.3d")))) {
    // The face lies in the plane x = const.
    double x = (t[4] - t[1]) * (t[8] - t[2]) - (t[5] - t[2]) * (t[7] - t[1]);
    // The signed sum and the sum of sizes agree when no triangle faces the other way. One turned
    // over would lower the first and raise the second.
    sum += x;
    sum_of_sizes += std::fabs(x);
  }
  // Rules out an empty result, for which both sums would be zero and the next check would pass.
  EXPECT_GT(sum, 0.4);
  EXPECT_NEAR(sum, sum_of_sizes, 1e-9);  // no triangle overlaps another
}

// A face whose edges cross is cut where they cross: the corner made there
// carries a blend of the crossing edges' normals and texture coordinates,
// the same text in both triangles that share it, and corners of later faces
// still refer to their own entries.
TEST(Objtokaz, CornersMadeWhereEdgesCrossCarryBlendedValues) {
  tvtest::ScratchDir dir;
  // The first face visits (0,0), (2,2), (2,0), (0,1), so its first edge crosses its third. The
  // second face uses entries 4, 2 and 3 after the extra corner has been made.
  Converted c = convert(dir,
                        "v 0 0 0\nv 2 2 0\nv 2 0 0\nv 0 1 0\n"
                        "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\nvn 0 0 -1\n"
                        "vt 0 0\nvt 1 1\nvt 1 0\nvt 0 1\n"
                        "f 1/1/1 2/2/2 3/3/3 4/4/4\nf 4/4/4 2/2/2 3/3/3\n");
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  // Two triangles from the crossed face, one on either side of the crossing, and one from the
  // plain face after it.
  EXPECT_EQ(occurrences(c.world, "\ttriangle p "), 3);
  // The edges follow y = x and y = 1 - x / 2, which meet at x = y = 2/3.
  const std::string made = "0.666667 0.666667 0.000000";
  const std::string made_normal = "0.408248 0.408248 -0.816497";
  // The crossing lies a third of the way along the first edge, where the texture coordinate is
  // (1/3, 1/3), and two thirds along the other, where it is (1/3, 2/3). Halfway between these is
  // (1/3, 1/2).
  const std::string made_texture = "0.333333 0.500000 0.000000";
  // The three triangles are searched for as one piece, which fixes their order and their corner
  // order. The closing brace at the end shows that nothing follows them in the list.
  EXPECT_NE(c.world.find("\ttriangle p 2.000000 0.000000 0.000000 " + made +
                         " 2.000000 2.000000 0.000000 \\\n"
                         "\t         n 1.000000 0.000000 0.000000 " + made_normal + " 0.000000 1.000000 0.000000\\\n"
                         "\t         t 1.000000 0.000000 0.000000 " + made_texture + " 1.000000 1.000000 0.000000\n"
                         "\ttriangle p " + made + " 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 \\\n"
                         "\t         n " + made_normal + " 0.000000 0.000000 1.000000 0.000000 0.000000 -1.000000\\\n"
                         "\t         t " + made_texture + " 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000\n"
                         "\ttriangle p 0.000000 1.000000 0.000000 2.000000 2.000000 0.000000 2.000000 0.000000 0.000000 "
                         "\\\n\t         n 0.000000 0.000000 -1.000000 0.000000 1.000000 0.000000 1.000000 0.000000 "
                         "0.000000\\\n\t         t 0.000000 1.000000 0.000000 1.000000 1.000000 0.000000 1.000000 "
                         "0.000000 0.000000\n}"),
            std::string::npos)
      << c.world;
}

// Positions are read as "%lf" reads them and written as "%f" writes them,
// whatever form the number takes and wherever its line ends.
TEST(Objtokaz, NumbersReadAsScanfAndWriteAsPrintf) {
  // The list mixes signed zeros, missing digits on either side of the point, values near a
  // rounding boundary at the sixth decimal, integers too long for a double to hold exactly, very
  // large and very small exponents, and infinities and nan.
  const char* const numbers[] = {
      "0", "-0", "+2", "-0.000000", "3.998026", "-0.062791", ".5", "5.", "-.25", "00012.5000",
      "0.0000005", "0.0000015", "-0.0000025", "0.1234565", "123.4567895", "1e-7", "2.5E+3", "1e22", "1.5e300",
      "123456789.123456", "4294967296.5", "9007199254740993", "1234567890123456789", "12345678901234567890",
      "-3.99999999999999999999", "0.00000000000000000000000001", "4.9e-324", "inf", "-inf", "nan"};
  std::string obj, expected;
  const size_t count = sizeof numbers / sizeof numbers[0];
  for (size_t i = 0; i < count; ++i) {
    // Each number in each place, the last one before a carriage return.
    const char* x = numbers[i];
    const char* y = numbers[(i + 1) % count];
    const char* z = numbers[(i + 2) % count];
    // The three numbers are taken in turn around the list, so each appears as x, y and z. Odd
    // lines end in a carriage return and newline, which must not become part of the last number.
    obj += std::string("v ") + x + " \t" + y + " " + z + (i % 2 ? "\r\n" : "\n");
    std::string text;
    for (const char* number : {x, y, z}) {
      // Room for the longest value: 1.5e300 printed with %f has 301 digits before the point and
      // seven characters after them.
      char printed[400];
      // The C library supplies the expected text, so the program must agree with strtod and printf
      // to the last digit.
      snprintf(printed, sizeof printed, "%f", strtod(number, nullptr));
      text += std::string(text.empty() ? "" : " ") + printed;
    }
    // Each position is used for all three corners of its own face. The triangle has no area, yet
    // it must still be written.
    expected += "\ttriangle p " + text + " " + text + " " + text + " \n";
  }
  for (size_t i = 1; i <= count; ++i) {
    std::string index = std::to_string(i);
    obj += "f " + index + " " + index + " " + index + "\n";
  }
  // The file ends inside an index: no newline, and no room to read ahead.
  obj += "v 1.5 -2.25 7\nf -1 -1 -1";
  // Index -1 means the latest position, the one added just before this face.
  expected += "\ttriangle p 1.500000 -2.250000 7.000000 1.500000 -2.250000 7.000000 1.500000 -2.250000 7.000000 \n";

  tvtest::ScratchDir dir;
  Converted c = convert(dir, obj);
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  size_t start = c.world.find("\ttriangle p ");
  ASSERT_NE(start, std::string::npos);
  // One comparison over the whole run of triangles, so a missing, extra or reordered one shows up
  // as well as a wrong digit.
  EXPECT_EQ(c.world.substr(start, expected.size()), expected);
}

// Corner words in their unusual forms name the same entries as the plain
// ones, without a warning.
TEST(Objtokaz, UnusualCornerWordsNameTheirEntries) {
  // Each table has three entries, so -1 and 3 name the same one.
  const std::string tables =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\nvn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";
  // Each pair holds the plain face and its unusual twin: plus signs, leading zeros, negative
  // indices, extra parts, and tabs, vertical tabs and form feeds between words. In 2/2/9/2 the
  // last part counts as the normal, so the 9, which names no entry, must not cause a warning.
  const char* const faces[][2] = {
      {"f 1/1/1 2/2/2 3/3/3", "f +1/+1/+1 0002/02/2 -1/-1/-1"},
      {"f 1//1 2//2 3//3", "f 00000000001//1 2//00000000002 -1//+3"},
      {"f 1/1/1 2/2/2 3/3/3", "f 1/1/1/1 2/2/9/2 3/3/3"},
      {"f 1/1 2/2 3/3", "f\t1/1\v2/2\f3/3\r"},
  };
  tvtest::ScratchDir plain_dir, unusual_dir;
  for (const auto& face : faces) {
    Converted plain = convert(plain_dir, tables + face[0] + "\n");
    Converted unusual = convert(unusual_dir, tables + face[1] + "\n");
    EXPECT_EQ(unusual.run.status, 0) << face[1];
    EXPECT_EQ(unusual.run.err, "") << face[1];
    // Two worlds that both lack the face would compare equal, so the plain one must hold its
    // triangle.
    EXPECT_EQ(occurrences(plain.world, "\ttriangle p "), 1);
    EXPECT_EQ(unusual.world, plain.world) << face[1];
  }
}

// The input is read whole before the output is opened, so a file may be
// converted onto itself.
TEST(Objtokaz, AFileConvertsOntoItself) {
  tvtest::ScratchDir dir;
  // This run gives the reference world and leaves cube.obj unchanged. The second run reads the
  // same text under the same name, so the generated names match too.
  Converted expected = convert(dir, kCube, "cube.obj");
  ASSERT_EQ(expected.run.status, 0) << expected.run.err;
  tvtest::ProgramResult r = run_in(dir.path(), "objtokaz", {"cube.obj", "cube.obj"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tvtest::readFile(dir.file("cube.obj")), expected.world);
}

TEST(Objtokaz, MaterialSelectionsOpenAndReopenNodes) {
  tvtest::ScratchDir dir;
  // Materials b and glass.01 share one image, which must be written as a single texture. The dot
  // in glass.01 has to be replaced in the names built from it.
  dir.write("lib.mtl",
            "newmtl a\nNs 20\nKd 1 0 0\nNi 1.5\nd 0.5\nnewmtl b\nKa 0.1 0.2 0.3\nmap_Kd wood.rgb\n"
            "newmtl glass.01\nmap_Kd wood.rgb\n");
  // The first face comes before any usemtl and goes to the default node. Materials a and b are
  // selected again later, to show that their faces join the shape already opened and don't start
  // another one.
  Converted c = convert(dir,
                        "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"
                        "usemtl a\nf 1 2 3\nusemtl b\nf 1 2 3\nf 1 2 3\nusemtl a\nf 1 2 3\nusemtl b\nf 1 2 3\n"
                        "usemtl glass.01\nf 1 2 3\nusemtl nothing\nf 1 2 3\n");
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_NE(c.run.out.find("Looking for matlib: lib.mtl ...\n"), std::string::npos);
  EXPECT_NE(c.run.err.find("Objtokaz Warning: Material nothing does not exist\n"), std::string::npos);
  EXPECT_NE(c.run.out.find("Objtokaz: 1 triangles in shape n. 1 \n"), std::string::npos);
  EXPECT_NE(c.run.out.find("Objtokaz: 2 triangles in shape n. 2 \n"), std::string::npos);
  // Shape 3 is material b: two faces after its first selection and one after its second.
  EXPECT_NE(c.run.out.find("Objtokaz: 3 triangles in shape n. 3 \n"), std::string::npos);
  // One list each for the default node, a, b, glass.01 and the unknown name; selecting a or b
  // again adds none.
  EXPECT_EQ(occurrences(c.world, "TriangleList model_"), 5);
  // Ns stays 20 whatever follows; Ni is no shininess.
  EXPECT_NE(c.world.find("Material a {\n        Ambient   0.000000 0.000000 0.000000\n"
                         "        Diffuse   1.000000 0.000000 0.000000\n        Emission  0.0 0.0 0.0\n"
                         "        Specular  0.000000 0.000000 0.000000\n        Shininess 20.000000      \n"
                         "        Alpha     0.500000     \n"),
            std::string::npos);
  EXPECT_NE(c.world.find("Material glass_01 {"), std::string::npos);
  EXPECT_EQ(occurrences(c.world, "Texture wood  {\n\tImage \"wood.rgb\"\n}\n\n"), 1);
  EXPECT_NE(c.world.find("Node model_b {\n       material    b\n       texture     wood \n"), std::string::npos);
  // The default node names the default material, which is written beside the library.
  EXPECT_NE(c.world.find("Node model_Objtokaz {\n       material    default\n"), std::string::npos);
  EXPECT_NE(c.world.find("Material default {"), std::string::npos);
  // An unknown material keeps its name in the node but draws with a, the first material of the
  // library, and not with glass.01, which was selected just before.
  EXPECT_NE(c.world.find("Node model_nothing {\n       material    a\n"), std::string::npos);
}

TEST(Objtokaz, BadIndicesWarnAndPlaceTheCornerAtTheOrigin) {
  tvtest::ScratchDir dir;
  // Three positions exist, so 9, 0 and -4 are out of range, as are the two very long numbers. The
  // last of these would wrap around to 1 in 64-bit arithmetic and pass as a good index. The
  // statements at the end must be reported or ignored without stopping the conversion.
  Converted c = convert(dir,
                        "v 1 1 1\nv 2 2 2\nv 3 3 3\n"
                        "f 1 2 9\nf 0 1 2\nf 1 2 99999999999999999999999999\nf -1 -2 -3\nf -4 1 2\n"
                        "f 1 2 18446744073709551617\n"  // 2^64 + 1
                        "f 1/7 2 3\nf 1//5 2//5 3//5\nf 1 2\ng\ng empty\no cube\nvp 0.5\n");
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  // One for each of the five faces with a bad position index. The face -1 -2 -3 is in range and
  // adds none.
  EXPECT_EQ(occurrences(c.run.err, "WARNING: vertex indexing error\n"), 5);
  EXPECT_EQ(occurrences(c.run.err, "WARNING: texture indexing error\n"), 1);
  // Index 5 is reported once for each of the three corners, as the file has no normals at all.
  EXPECT_EQ(occurrences(c.run.err, "WARNING: normal indexing error\n"), 3);
  EXPECT_NE(c.run.err.find("Error: cannot handle: 'o cube'\n"), std::string::npos);
  EXPECT_NE(c.run.err.find("Unsupported vertex type: 'vp 0.5'\n"), std::string::npos);
  EXPECT_NE(c.world.find("\ttriangle p 1.000000 1.000000 1.000000 2.000000 2.000000 2.000000 "
                         "0.000000 0.000000 0.000000 \n"),
            std::string::npos);
  // Negative indices count back from the last position.
  EXPECT_NE(c.world.find("\ttriangle p 3.000000 3.000000 3.000000 2.000000 2.000000 2.000000 "
                         "1.000000 1.000000 1.000000 \n"),
            std::string::npos);
  EXPECT_EQ(occurrences(c.world, "\ttriangle p "), 8);  // the two-corner face stores nothing
}

// A line ends at its newline, at a carriage return before it, or at a nul:
// a file with DOS line ends, or with text after a nul, converts as the
// plain file does, statements and messages alike, up to its last line
// without a newline.
TEST(Objtokaz, LinesEndAtCarriageReturnsAndNuls) {
  // Besides good faces, the text has a blank line, an unsupported vertex type and a face with two
  // corners. The messages of each variant are compared as well as its world.
  const std::string plain =
      "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nvn 0 0 1\nvt 0.5 0.5\n  \t\n"
      "usemtl a\nf 1/1/1 2/1/1 -2/1/1\nvp 1\nf 1 2\nusemtl b\nf 1//1 2//1 1//1\nv 0 1 0";
  std::string dos;
  // Only newlines are changed, so the last line still ends at the end of the file.
  for (char ch : plain) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  // Read past the nul, these would give a texture coordinate of 7, a third
  // corner and a longer message.
  std::string nuls = plain;
  for (const char* line : {"vt 0.5 0.5", "f 1 2", "vp 1"}) {
    size_t at = nuls.find(line) + strlen(line);
    // The length is given because the text starts with a nul; without it the string would be built
    // empty and nothing would be inserted.
    nuls.insert(at, std::string("\0 7 1", 5));
  }
  tvtest::ScratchDir dir;
  dir.write("lib.mtl", "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 1 0\n");
  Converted expected = convert(dir, plain);
  ASSERT_EQ(expected.run.status, 0) << expected.run.err;
  // The two-corner face adds no triangle. If a variant read past its nul, it would gain a third
  // corner there and the worlds would differ.
  ASSERT_EQ(occurrences(expected.world, "\ttriangle p "), 2);
  // Windows programs may start the text with a UTF-8 byte-order mark.
  std::string marked = "\xef\xbb\xbf" + dos;
  for (const std::string& variant : {dos, nuls, marked}) {
    Converted c = convert(dir, variant);
    EXPECT_EQ(c.run.status, 0) << c.run.err;
    EXPECT_EQ(c.world, expected.world);
    EXPECT_EQ(c.run.err, expected.run.err);
  }
}

TEST(Objtokaz, CraftedNamesStayInsideTheirStatements) {
  tvtest::ScratchDir dir;
  // Far longer than an ordinary line, so that a fixed-size name or line buffer would cut it short.
  std::string long_name(20000, 'm');
  // A closing brace in a name would end its statement early, and a quote or backslash would
  // disturb the quoted image name.
  dir.write("lib.mtl", "newmtl " + long_name + "\nnewmtl x}y\nmap_Kd evil\"\\.rgb\nnewmtl plain\n");
  Converted c = convert(dir, "mtllib lib.mtl\nv 0 0 0\nusemtl " + long_name + "\nf 1 1 1\nusemtl x}y\nf 1 1 1\n");
  EXPECT_EQ(c.run.status, 0) << c.run.err;
  EXPECT_NE(c.world.find("Material " + long_name + " {"), std::string::npos);
  EXPECT_NE(c.world.find("Material x_y {"), std::string::npos);
  // Inside quotes the file name must keep its characters, so the quote and the backslash are
  // escaped. As a bare texture name it can't, and the next check expects both to become
  // underscores.
  EXPECT_NE(c.world.find("\tImage \"evil\\\"\\.rgb\"\n"), std::string::npos);
  EXPECT_NE(c.world.find("Node model_x_y {\n       material    x_y\n       texture     evil__ \n"), std::string::npos);
}

TEST(Objtokaz, FailuresEndWithAFailureStatus) {
  // No run in this test writes out.3d successfully, so its absence after a failure can be checked
  // without deleting it in between.
  tvtest::ScratchDir dir;
  Converted missing_library = convert(dir, "mtllib nowhere.mtl\nv 0 0 0\n");
  EXPECT_EQ(missing_library.run.status, 1);
  EXPECT_NE(missing_library.run.err.find("Error: Cannot open nowhere.mtl\n"), std::string::npos);
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));

  tvtest::ProgramResult usage = run_in(dir.path(), "objtokaz", {"only-one"});
  EXPECT_EQ(usage.status, 1);
  // The whole error text is compared, so nothing else may be printed with it.
  EXPECT_EQ(usage.err, "Objtokaz: Objtokaz <input.obj> <output.3d>\nusage: objtokaz INPUT.obj OUTPUT.3d\n");

  tvtest::ProgramResult unreadable = run_in(dir.path(), "objtokaz", {"absent.obj", "out.3d"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("Objtokaz: could not open 'absent.obj' for input: No such file or directory\n"), std::string::npos);
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d"))) << "nothing is written from a failed read";

  // A directory can be opened for reading on Linux, and the error comes with the first read. It
  // therefore has its own message, apart from the one for a missing file.
  std::filesystem::create_directory(dir.file("folder.obj"));
  tvtest::ProgramResult folder = run_in(dir.path(), "objtokaz", {"folder.obj", "out.3d"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("Objtokaz: could not read 'folder.obj': Is a directory\n"), std::string::npos) << folder.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));

  // Bytes that are no OBJ statement: said as text, and no world is written.
  dir.write("garbage.obj", std::string("\x7f" "ELF\x02\x01\x01\0\0\n\x1b[2J\xff\n", 16));
  tvtest::ProgramResult garbage = run_in(dir.path(), "objtokaz", {"garbage.obj", "out.3d"});
  EXPECT_EQ(garbage.status, 1);
  // The message ends at the first nul, and bytes that can't be printed appear as hexadecimal text.
  EXPECT_NE(garbage.err.find("Error: cannot handle: '\\x7fELF\\x02\\x01\\x01'\n"), std::string::npos) << garbage.err;
  EXPECT_NE(garbage.err.find("'garbage.obj' holds no Wavefront OBJ statement"), std::string::npos);
  // The second line starts with an escape sequence that would clear a terminal if it were echoed
  // raw.
  EXPECT_EQ(garbage.err.find('\x1b'), std::string::npos);
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));

  // Vertices, lines and points make no world; nor does an empty file.
  Converted lines = convert(dir, "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\np 1\n", "lines.obj");
  // These statements are recognised, unlike the bytes above, but leave nothing to draw, so they
  // get a message of their own.
  EXPECT_EQ(lines.run.status, 1);
  EXPECT_NE(lines.run.err.find("Objtokaz: 'lines.obj' holds no faces, only vertices, lines or points; nothing written\n"),
            std::string::npos) << lines.run.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));
  Converted empty = convert(dir, "", "empty.obj");
  EXPECT_EQ(empty.run.status, 1);
  EXPECT_EQ(empty.run.err, "Objtokaz: 'empty.obj' is empty; nothing written\n");
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));

  tvtest::ProgramResult help = run_in(dir.path(), "objtokaz", {"-h"});
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this tests that the help
  // text begins with the usage line.
  EXPECT_EQ(help.out.rfind("usage: objtokaz INPUT.obj OUTPUT.3d\n", 0), 0u);

  dir.write("ok.obj", kCube);
  tvtest::ProgramResult unwritable = run_in(dir.path(), "objtokaz", {"ok.obj", "no/such/folder/out.3d"});
  EXPECT_EQ(unwritable.status, 1);
  // Linux's /dev/full opens normally but refuses every write for lack of space. The error may
  // surface only when buffered text is flushed, so the program has to check that too.
  tvtest::ProgramResult full = run_in(dir.path(), "objtokaz", {"ok.obj", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("Objtokaz: could not write '/dev/full'\n"), std::string::npos);
  // Cleaning up after the failed write must not remove a device.
  EXPECT_TRUE(tvtest::fileExists("/dev/full"));
}

TEST(Objtokaz, RealFilesFindTheirLibraryBesideThem) {
  tvtest::ScratchDir dir;
  const std::string spider = tvtest::fixturePath("obj/spider/spider.obj");
  // The program runs in the scratch directory while the model stays in the fixtures, so its
  // library must be looked for beside the model and not in the working directory.
  tvtest::ProgramResult r = run_in(dir.path(), "objtokaz", {spider, "spider.3d"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("inputfile_name: spider.obj\n"), std::string::npos);
  std::string world = tvtest::readFile(dir.file("spider.3d"));
  EXPECT_EQ(occurrences(world, "\ttriangle p "), 1368);
  // The newline in the search text makes it match a node statement only at the start of a line.
  EXPECT_EQ(occurrences(world, "\nNode spider_"), 4);  // four materials selected

  // Loading the result through the filter shows that the written world can be read back, with one
  // shape for each of the four nodes.
  std::string reloaded = load_with_filter(dir.path(), "spider.3d");
  EXPECT_EQ(summary_count(reloaded, "shapes"), 4);
  EXPECT_EQ(summary_count(reloaded, "materials"), 4);  // those the nodes name

  tvtest::ProgramResult cube = run_in(dir.path(), "objtokaz", {tvtest::fixturePath("obj/cube_usemtl/cube_usemtl.obj"), "cube.3d"});
  EXPECT_EQ(cube.status, 0) << cube.err;
  std::string cube_world = load_with_filter(dir.path(), "cube.3d");
  // The cube's 12 triangles must survive being divided among three shapes by the material
  // selections.
  EXPECT_EQ(summary_count(cube_world, "shapes"), 3);
  EXPECT_EQ(summary_count(cube_world, "LOD 0 triangles"), 12);

  tvtest::ProgramResult regr = run_in(dir.path(), "objtokaz", {tvtest::fixturePath("obj/regr01/regr01.obj"), "r.3d"});
  EXPECT_EQ(regr.status, 0) << regr.err;
  std::string r01 = tvtest::readFile(dir.file("r.3d"));
  EXPECT_EQ(occurrences(r01, "\ttriangle p "), 2710);
}

}  // namespace
