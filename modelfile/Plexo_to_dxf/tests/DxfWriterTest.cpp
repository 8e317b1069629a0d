/*
 * Runs the Plexo_to_dxf converter on small models built in memory and checks the drawing it
 * writes. A test fills the current model with Plexo_Add calls, lets an Export object run the
 * converter, then looks at its error text before its output. Short drawings are compared as text;
 * longer ones are split into code and value pairs, so that face and vertex records can be picked
 * out by their flags. One test has assimp count the faces, as a reading independent of the writer.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "ModelTesting.h"

using namespace mftest;

namespace {

struct Group {
  int code;
  std::string value;
  bool operator==(const Group& o) const { return code == o.code && value == o.value; }
};

std::ostream& operator<<(std::ostream& os, const Group& g) { return os << g.code << ":" << g.value; }

// DXF alternates a line with a group code and a line with its value, so lines are taken two at a
// time; a last line without a partner is dropped.
std::vector<Group> Groups(const std::string& text) {
  std::vector<Group> groups;
  std::istringstream in(text);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) groups.push_back({std::stoi(code), value});
  return groups;
}

// The face records (71, 72, 73) of a polyface, in order.
std::vector<std::vector<int>> FaceRecords(const std::vector<Group>& g) {
  std::vector<std::vector<int>> faces;
  // The writer gives flag 128 to face records, 192 to polyface corners and 64 to the POLYLINE
  // itself, so this value alone finds the faces, and the next three groups are their corner
  // numbers.
  for (size_t i = 0; i + 1 < g.size(); ++i)
    if (g[i].code == 70 && g[i].value == "128")
      faces.push_back({std::stoi(g[i + 1].value), std::stoi(g[i + 2].value), std::stoi(g[i + 3].value)});
  return faces;
}

// The corners lie on the parabola y = x * x at height 1, so they form a convex polygon in which no
// three corners are in line, whatever n is.
std::vector<std::vector<float>> Ring(int n) {
  std::vector<std::vector<float>> corners;
  for (int i = 0; i < n; ++i) corners.push_back({float(i), float(i * i), 1});
  return corners;
}

// A 3DFACE has four corners, so for a triangle groups 13, 23 and 33 repeat the third one.
TEST(DxfWriter, TrianglesAndQuadrilateralsAre3DFaces) {
  NewPlexoFile();
  Plexo_AddObject("roof");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("s"));
  addPolygon({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  Export out("Plexo_to_dxf", "roof.dxf");
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.text(),
            "0\nSECTION\n2\nENTITIES\n"
            "0\n3DFACE\n8\nroof\n"
            "10\n1.000000\n20\n2.000000\n30\n3.000000\n"
            "11\n4.000000\n21\n5.000000\n31\n6.000000\n"
            "12\n7.000000\n22\n8.000000\n32\n9.000000\n"
            "13\n7.000000\n23\n8.000000\n33\n9.000000\n"
            "0\nENDSEC\n0\nEOF\n");
}

TEST(DxfWriter, LargerPolygonsArePolyfaceMeshes) {
  // The writer cuts triangles from both ends towards the middle. With 5 corners the first round
  // gives 1 2 3 and 3 5 1, the second meets at corner 4 and gives the single 3 4 5; with 6 the
  // second round is again a pair. Minus signs mark the inner edges.
  struct Case {
    int corners;
    std::vector<std::vector<int>> faces;
  } cases[] = {{5, {{1, 2, -3}, {-3, 5, -1}, {3, 4, -5}}},
               {6, {{1, 2, -3}, {-3, 6, -1}, {-6, 3, -4}, {-4, 5, -6}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corners);
    NewPlexoFile();
    Plexo_AddObject("pane");
    Plexo_AddLod("l");
    Plexo_AddLodBead(Plexo_AddSubObject("s"));
    addPolygon(Ring(c.corners));
    Export out("Plexo_to_dxf", "pane.dxf");
    ASSERT_EQ(out.error, "");
    auto g = Groups(out.text());
    ASSERT_GE(g.size(), 8u);
    // Groups 0 and 1 open the ENTITIES section, so the POLYLINE header starts at group 2.
    EXPECT_EQ(std::vector<Group>(g.begin() + 2, g.begin() + 8),
              (std::vector<Group>{{0, "POLYLINE"}, {8, "pane"}, {66, "1"}, {70, "64"},
                                  {71, std::to_string(c.corners)}, {72, std::to_string(c.corners - 2)}}));
    EXPECT_EQ(FaceRecords(g), c.faces);
    int vertices = 0;
    for (size_t i = 0; i + 1 < g.size(); ++i) vertices += g[i].code == 70 && g[i].value == "192";
    EXPECT_EQ(vertices, c.corners);
    // ENDSEC and EOF are the last two groups, which puts SEQEND and its layer just before them.
    EXPECT_EQ(g[g.size() - 4], (Group{0, "SEQEND"}));
    EXPECT_EQ(g[g.size() - 3], (Group{8, "pane"}));
  }
}

TEST(DxfWriter, PlacementsMoveTheCornersAndNameTheLayers) {
  NewPlexoFile();
  PlexoObjectPtr post = Plexo_AddObject("post");
  Plexo_AddLod("l");
  Plexo_AddLodBead(Plexo_AddSubObject("s"));
  addPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  MMatrix moved = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
  MBranchPtr group = Plexo_AddBranch(*Scene(), 0);
  Plexo_AttachObject(group, post, moved);
  // The same object is placed twice, and without a matrix its corners must stay where they were
  // modelled.
  Plexo_AttachObject(group, post, nullptr);
  Export out("Plexo_to_dxf", "posts.dxf");
  ASSERT_EQ(out.error, "");
  std::string text = out.text();
  EXPECT_NE(text.find("0\n3DFACE\n8\npost\n10\n0.000000\n20\n0.000000\n30\n0.000000\n"),
            std::string::npos);
  EXPECT_NE(text.find("0\n3DFACE\n8\npost\n10\n10.000000\n20\n20.000000\n30\n30.000000\n"
                      "11\n11.000000\n21\n20.000000\n31\n30.000000\n"),
            std::string::npos);
}

// What assimp makes of our drawing: faces counted after its triangulation.
int AssimpFaces(const std::string& path) {
  tvtest::ProgramRun run;
  run.program = "assimp";
  run.args = {"info", path};
  auto r = tvtest::run(run);
  std::smatch m;
  std::regex faces("\nFaces: +([0-9]+)");
  // Without a face count in the output the result is -1, which no expected count equals.
  return std::regex_search(r.out, m, faces) ? std::stoi(m[1]) : -1;
}

TEST(DxfWriter, AssimpReadsTheDrawing) {
  NewPlexoFile();
  Plexo_AddObject("shapes");
  Plexo_AddLod("l");
  MSubObjectPtr shown = Plexo_AddSubObject("shown");
  Plexo_AddLodBead(shown);
  for (int n = 3; n <= 8; ++n) addPolygon(Ring(n));
  // This sub object is in no level of detail, so it must not be drawn; its triangle would make the
  // count 22.
  Plexo_AddSubObject("hidden");
  addPolygon(Ring(3));
  Export out("Plexo_to_dxf", "shapes.dxf");
  ASSERT_EQ(out.error, "");
  // n corners make n - 2 triangles: 1 + 2 + 3 + 4 + 5 + 6.
  EXPECT_EQ(AssimpFaces(out.targetPath), 21);
}

TEST(DxfWriter, Failures) {
  tvtest::ScratchDir scratch;
  std::string bad = scratch.write("Plexo_exportBad", "not a model\n");
  runConverter("Plexo_to_dxf", {bad, scratch.file("x.dxf")}, scratch.path());
  // Searching backwards from position 0 tests that the text starts this way; the reason after it
  // is left open.
  EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")).rfind("Couldn't open input file!\nreason:", 0),
            0u);

  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  Export out("Plexo_to_dxf", "no/such/folder/x.dxf");
  EXPECT_EQ(out.error, "Failed to write file!\nreason:No such file or directory\n\n");
}

}  // namespace
