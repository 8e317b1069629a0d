// The world text reader: statement layouts, frames, units, blocks and their
// errors, line counting, imports, duplicates, bounded buffers and the
// Tmpimage rule, each through wdb_load on a file written by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "PX_Map.h"
#include "Std_URL.h"
#include "WDB_Camera.h"
#include "WDB_Light.h"
#include "WDB_Line_List.h"
#include "WDB_Material.h"
#include "WDB_Texture.h"
#include "WDB_Tri_List.h"
#include "tvtest/ScratchDir.h"

namespace {

using tvtest::ScratchDir;

// Uses EXPECT rather than ASSERT, so one call reports all the components that differ.
void expect_near(const Affine& a, const Affine& b, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << what << " component " << i;
}
void expect_near(const Color& a, const Color& b, const std::string& what) {
  expect_near(Affine(a[0], a[1], a[2]), Affine(b[0], b[1], b[2]), what);
}

// Lists are reached through a node of the same name, which the test text has to define. Null
// stands for a missing node as well as for one without geometry, so callers assert on the result
// before using it.
const WDB_Tri_List* tri_list_of(const WDB_Database* db, const std::string& node) {
  WDB_Node* n = node_named(db, node);
  if (n == nullptr || n->lod_count() == 0) return nullptr;
  return WDB_Tri_List::const_castdown(n->lod_item(0));
}

// One triangle statement per layout; each list is placed by its own node.
struct Triangle_Case {
  // Serves three purposes: the name of the list, the name of its node and the label in failure
  // messages.
  const char* parts;
  // The expected values belong to the second corner. Its colour and texture point differ from
  // those of the first and third, so values put at the wrong corner are noticed.
  Vector n1;
  Color c1;
  Point t1;
  bool coloured;
};

// The corners run counter-clockwise in the plane z = 0, so the computed normal is (1,0,0) x
// (0,1,0) = (0,0,1).
const char* P = "p 0 0 0  1 0 0  0 1 0 ";
// The given normal points the opposite way to the computed one, so a test can tell which of the
// two was used.
const Vector FACE(0, 0, 1), GIVEN_N(0, 0, -1);
// GREY is expected where a statement has no colour, ONE where a single colour serves all corners,
// and SECOND is the second of the colours listed per corner.
const Color GREY(0.5f, 0.5f, 0.5f), ONE(0.2f, 0.3f, 0.4f), SECOND(0, 1, 0);
const Point GIVEN_T(0.4f, 0.5f, 0.6f);

TEST(Reader, EveryTriangleLayoutFillsWhatIsMissing) {
  const std::string N = "n 0 0 -1  0 0 -1  0 0 -1 ", C9 = "c 1 0 0  0 1 0  0 0 1 ", C3 = "c 0.2 0.3 0.4 ",
                    T = "t 0.1 0.2 0.3  0.4 0.5 0.6  0.7 0.8 0.9";
  // Without texture points, a corner takes the numbers of its normal, whether that normal was
  // given or computed.
  const Point N_T(0, 0, -1), F_T(0, 0, 1);
  // The twelve cases are all the combinations of normals or none, three colours, one colour or
  // none, and texture points or none.
  const std::vector<std::pair<std::string, Triangle_Case>> cases = {
      {N + C9 + T, {"pnc9t", GIVEN_N, SECOND, GIVEN_T, true}},
      {N + C3 + T, {"pnc3t", GIVEN_N, ONE, GIVEN_T, true}},
      {N + T, {"pnt", GIVEN_N, GREY, GIVEN_T, false}},
      {N + C9, {"pnc9", GIVEN_N, SECOND, N_T, true}},
      {N + C3, {"pnc3", GIVEN_N, ONE, N_T, true}},
      {C9 + T, {"pc9t", FACE, SECOND, GIVEN_T, true}},
      {C3 + T, {"pc3t", FACE, ONE, GIVEN_T, true}},
      {T, {"pt", FACE, GREY, GIVEN_T, false}},
      {C9, {"pc9", FACE, SECOND, F_T, true}},
      {C3, {"pc3", FACE, ONE, F_T, true}},
      {N, {"pn", GIVEN_N, GREY, N_T, false}},
      {"", {"p", FACE, GREY, F_T, false}},
  };
  std::string text;
  for (const auto& c : cases) {
    // A list and a node may share a name, because geometry and nodes are looked up separately.
    text += std::string("TriangleList ") + c.second.parts + " {\n  Triangle " + P + c.first + "\n}\n";
    text += std::string("Node ") + c.second.parts + " {\n  Geometry " + c.second.parts + "\n}\n";
  }
  ScratchDir dir;
  Loaded loaded = load_text(dir, text);
  ASSERT_NE(loaded.db, nullptr);
  // Filling in missing parts is normal reading and must not be reported as an error.
  EXPECT_FALSE(contains(loaded.messages, "Error")) << loaded.messages;
  for (const auto& c : cases) {
    const WDB_Tri_List* list = tri_list_of(loaded.db, c.second.parts);
    ASSERT_NE(list, nullptr) << c.second.parts;
    ASSERT_EQ(list->count(), 1);
    const WDB_Triangle& t = (*list)[0];
    expect_near(t.p1, Point(1, 0, 0), c.second.parts);
    expect_near(t.n1, c.second.n1, c.second.parts);
    expect_near(t.c1, c.second.c1, c.second.parts);
    expect_near(t.t1, c.second.t1, c.second.parts);
    // The mark follows what the statement gave: a list filled with the default grey does not count
    // as coloured.
    EXPECT_EQ(list->get_with_colors(), c.second.coloured) << c.second.parts;
  }
}

TEST(Reader, EveryLineLayoutSetsItsMarks) {
  // Expected values for the second end of the line, and the three marks of the list that holds it.
  struct Line_Case {
    std::string parts;
    Vector n1;
    Color c1;
    Point t1;
    bool coloured, lighted, textured;
  };
  const std::string N = "n 1 0 0  0 1 0 ", C6 = "c 1 0 0  0 1 0 ", C3 = "c 0.2 0.3 0.4 ", T = "t 0.1 0.2 0.3  0.4 0.5 0.6";
  // A line has no face to compute a normal from, so a missing one becomes (0, 0, -1).
  const Vector DOWN(0, 0, -1), GIVEN(0, 1, 0);
  // As with triangles, missing texture points are copied from the normal, given or default. The
  // textured mark stays false then, although t1 holds usable numbers.
  const Point AS_N(0, 1, 0), AS_DOWN(0, 0, -1);
  const std::vector<Line_Case> cases = {
      {N + C6 + T, GIVEN, SECOND, GIVEN_T, true, true, true}, {N + C3 + T, GIVEN, ONE, GIVEN_T, true, true, true},
      {N + T, GIVEN, GREY, GIVEN_T, false, true, true},       {N + C6, GIVEN, SECOND, AS_N, true, true, false},
      {N + C3, GIVEN, ONE, AS_N, true, true, false},          {C6 + T, DOWN, SECOND, GIVEN_T, true, false, true},
      {C3 + T, DOWN, ONE, GIVEN_T, true, false, true},        {T, DOWN, GREY, GIVEN_T, false, false, true},
      {C6, DOWN, SECOND, AS_DOWN, true, false, false},        {C3, DOWN, ONE, AS_DOWN, true, false, false},
      {N, GIVEN, GREY, AS_N, false, true, false},             {"", DOWN, GREY, AS_DOWN, false, false, false},
  };
  std::string text;
  for (size_t i = 0; i < cases.size(); ++i) {
    // The index joins the list, its node and the table entry, so the checks below have to go
    // through the cases in the same order.
    text += "LineList l" + std::to_string(i) + " {\n  Line p 0 0 0  2 0 0 " + cases[i].parts + "\n}\n";
    text += "Node l" + std::to_string(i) + " {\n  Geometry l" + std::to_string(i) + "\n}\n";
  }
  ScratchDir dir;
  Loaded loaded = load_text(dir, text);
  ASSERT_NE(loaded.db, nullptr);
  EXPECT_FALSE(contains(loaded.messages, "Error")) << loaded.messages;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Line_Case& c = cases[i];
    WDB_Node* n = node_named(loaded.db, "l" + std::to_string(i));
    ASSERT_NE(n, nullptr);
    const WDB_Line_List* list = WDB_Line_List::const_castdown(n->lod_item(0));
    ASSERT_NE(list, nullptr);
    const WDB_Line& l = (*list)[0];
    expect_near(l.p1, Point(2, 0, 0), c.parts);
    expect_near(l.n1, c.n1, c.parts);
    expect_near(l.c1, c.c1, c.parts);
    expect_near(l.t1, c.t1, c.parts);
    EXPECT_EQ(list->get_with_colors(), c.coloured) << c.parts;
    EXPECT_EQ(list->get_with_normals(), c.lighted) << c.parts;
    EXPECT_EQ(list->get_with_textures(), c.textured) << c.parts;
  }
}

TEST(Reader, TheTenFrameFormsComposeScaleShearRotationTranslation) {
  // Each result is the point (1, 1, 1) after the frame. In the second case the scale gives (2, 2,
  // 2), the shear adds x to y for (2, 4, 2), the quarter turn about z gives (-4, 2, 2) and the
  // translation ends at (-3, 2, 2). Any other order of the steps is an error: translating before
  // scaling in the fifth case would give x = 4 instead of 3.
  const std::vector<std::pair<std::string, Point>> cases = {
      {"m 1 0 0  0 1 0  0 0 1  5 6 7", Point(6, 7, 8)},
      {"s 2 2 2 sh 1 0 0 r 0 0 90 t 1 0 0", Point(-3, 2, 2)},
      {"s 2 2 2 r 0 0 90 t 1 0 0", Point(-1, 2, 2)},
      {"r 90 0 0 t 0 0 1", Point(1, -1, 2)},
      {"s 2 2 2 t 1 0 0", Point(3, 2, 2)},
      {"s 2 2 2 r 0 90 0", Point(2, 2, -2)},
      {"t 1 2 3", Point(2, 3, 4)},
      {"r 0 0 90", Point(-1, 1, 1)},
      {"s 1 2 3", Point(1, 2, 3)},
      {"sh 1 0 0", Point(1, 2, 1)},
  };
  std::string text;
  for (size_t i = 0; i < cases.size(); ++i)
    text += "Node f" + std::to_string(i) + " {\n  Frame " + cases[i].first + "\n}\n";
  text += "Node bad {\n  Frame t 1 2\n}\n";
  ScratchDir dir;
  Loaded loaded = load_text(dir, text);
  ASSERT_NE(loaded.db, nullptr);
  for (size_t i = 0; i < cases.size(); ++i) {
    WDB_Node* n = node_named(loaded.db, "f" + std::to_string(i));
    ASSERT_NE(n, nullptr);
    // The point stands on the left as a row vector, which is why the translation sits in the last
    // row of the matrix.
    Homogeneous moved = Homogeneous(Point(1, 1, 1)) * n->get_transform();
    expect_near(toPoint(moved), cases[i].second, cases[i].first);
  }
  EXPECT_TRUE(contains(loaded.messages, "[" + dir.file("world.3d") + "-31]: Error - frame m ... or frame s ... sh "
                                        "... r ... t ...  expected\n"))
      << loaded.messages;
  // A frame that cannot be read costs only itself: the node is still made and keeps the identity.
  EXPECT_TRUE(node_named(loaded.db, "bad")->get_transform().is_identity());
}

TEST(Reader, UnitFactorScalesLengthsOnly) {
  ScratchDir dir;
  // With the unit 0.01, the translation, the positions, the near and far distances and the last
  // camera number shrink a hundredfold. The angle and the normals stay as written.
  Loaded loaded = load_text(dir,
                            "World w {\n  Bbox -5 -5 -5 5 5 5\n  Unit 0.01\n}\n"
                            "TriangleList g {\n  Triangle p 0 0 0 100 0 0 0 100 0 n 0 0 2 0 0 2 0 0 2\n}\n"
                            "Node n {\n  Frame t 100 200 300\n  Geometry g\n}\n"
                            "Camera c {\n  Perspective 60 1.33 0.1 1000 6.5\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  EXPECT_STREQ(loaded.db->get_name(), "w");
  WDB_Node* n = node_named(loaded.db, "n");
  const HFrame& f = n->get_transform();
  expect_near(Point(f[3][0], f[3][1], f[3][2]), Point(1, 2, 3), "translation");
  const WDB_Triangle& t = (*WDB_Tri_List::const_castdown(n->lod_item(0)))[0];
  expect_near(t.p1, Point(1, 0, 0), "position");
  // A normal of length 2 stays so: it is neither scaled by the unit nor brought to length 1.
  expect_near(t.n0, Vector(0, 0, 2), "normals longer than unit are kept");
  WDB_Camera* c = WDB_Camera::castdown(node_named(loaded.db, "c"));
  // 60 degrees is pi / 3, near is 0.1 * 0.01 = 0.001 and far is 1000 * 0.01 = 10. The second
  // number of the statement, 1.33, has no part in the expected matrix.
  Matrix4 expected = Matrix4::perspective(static_cast<float>(M_PI / 3), 0.001f, 10);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(c->get_projection()[i][j], expected[i][j], 1e-4);
  // 6.5 * 0.01 = 0.065.
  EXPECT_NEAR(c->get_ipd(), 0.065, 1e-6);
}

TEST(Reader, ErrorsNameTheFileAndLineAndTheRestIsRead) {
  ScratchDir dir;
  // The positions in the expected messages count from 0, so adding or removing a line of this text
  // shifts all the later ones.
  Loaded loaded = load_text(dir,
                            "# first line is line 0\n"
                            "Material m {\n"
                            "  Ambient 1 1\n"
                            "  Diffuse 0 1 0\n"
                            "}\n"
                            "Material late {\n"
                            "  Diffuse 0 0 1\n"
                            "  Ambient 1 0 0\n"
                            "  Alpha 0.5\n"
                            "}\n"
                            "stray line\n"
                            "Node lost {\n"
                            "}\n"
                            "Node kept {\n"
                            "  Material m\n"
                            "  Geometry nothing\n"
                            "}\n");
  ASSERT_NE(loaded.db, nullptr);
  const std::string url = dir.file("world.3d");
  const std::string& m = loaded.messages;
  // The second line of the message quotes the statement without its leading blanks.
  EXPECT_TRUE(contains(m, "INFO   : [" + url + "-2]: Error - color r,g,b expected\n"
                          "INFO   : [" + url + "-2]:         |Ambient 1 1|\n")) << m;
  // Ambient is a valid field, but here it follows Diffuse. Fields have a fixed order, and one that
  // comes too late counts as unknown.
  EXPECT_TRUE(contains(m, "[" + url + "-7]: Error - unknown material field\n")) << m;
  // The stray line starts a skip that ends only at the next closing brace. That brace belongs to
  // the node "lost", which is why the node is missing below, while "kept" after it is read
  // normally.
  EXPECT_TRUE(contains(m, "[" + url + "-10]: Error - confused by earlier errors, skipping until brace\n")) << m;
  EXPECT_TRUE(contains(m, "[" + url + "-16]: Error near `nothing' - unknown geometry\n")) << m;
  EXPECT_TRUE(nodes_named(loaded.db, "lost").empty());
  WDB_Node* kept = node_named(loaded.db, "kept");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->get_material(), nullptr);
  // The faulty Ambient line leaves the field untouched, and the Diffuse line after it in the same
  // block still counts.
  expect_near(kept->get_material()->get_ambient(), Color(0, 0, 0), "ambient left at its default");
  expect_near(kept->get_material()->get_diffuse(), Color(0, 1, 0), "diffuse read after the error");
}

TEST(Reader, ContinuationsJoinLinesAndCommentsSwallowTheNext) {
  ScratchDir dir;
  // A comment between the parts of a continued statement is dropped and the statement goes on
  // after it. A comment that itself ends in a backslash takes the next line with it, so "Node
  // hidden {" vanishes and leaves a lone closing brace, which must not keep "second" from being
  // read.
  Loaded loaded = load_text(dir,
                            "Node \\\n"
                            "# skipped between the parts of the first line\n"
                            "   first {\n"
                            "}\n"
                            "TriangleList g {\n"
                            "  Triangle p 0 0 0 1 0 0 0 1 0\\\n"
                            "  n 0 0 1 0 0 1 0 0 1\n"
                            "}\n"
                            "# a comment that goes on \\\n"
                            "Node hidden {\n"
                            "}\n"
                            "Node second {\n"
                            "  Geometry \\\n"
                            "g\n"
                            "}\n");
  ASSERT_NE(loaded.db, nullptr);
  EXPECT_NE(node_named(loaded.db, "first"), nullptr);
  EXPECT_TRUE(nodes_named(loaded.db, "hidden").empty());
  WDB_Node* second = node_named(loaded.db, "second");
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->lod_count(), 1);
  EXPECT_EQ(WDB_Tri_List::const_castdown(second->lod_item(0))->count(), 1);
}

TEST(Reader, DuplicateNamesKeepTheFirstBlock) {
  ScratchDir dir;
  // A camera shares its names with the nodes, so "Camera a" is a duplicate of "Node a". Materials
  // have names of their own.
  Loaded loaded = load_text(dir,
                            "Material m {\n  Diffuse 1 0 0\n}\n"
                            "Material m {\n  Diffuse 0 0 1\n}\n"
                            "Node a {\n  Material m\n}\n"
                            "Camera a {\n}\n"
                            "World w1 {\n}\nWorld w2 {\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  EXPECT_TRUE(contains(loaded.messages, "INFO   : Ignoring duplicate material: m\n"));
  EXPECT_TRUE(contains(loaded.messages, "INFO   : Ignoring duplicate node: a\n"));
  EXPECT_TRUE(contains(loaded.messages, "INFO   : Duplicate database: ignoring new one\n"));
  EXPECT_STREQ(loaded.db->get_name(), "w1");
  WDB_Node* a = node_named(loaded.db, "a");
  ASSERT_NE(a, nullptr);
  // The node read first must survive as a plain node and not be replaced by the camera of the same
  // name.
  EXPECT_FALSE(WDB_Camera::is_instance(a));
  expect_near(a->get_material()->get_diffuse(), Color(1, 0, 0), "first material");
}

TEST(Reader, ImportsPlaceNestedFilesAndRestoreTheirState) {
  ScratchDir dir;
  // This file is two levels down. Its World block clashes with no other here, and its unit must
  // apply to it alone.
  dir.write("inner.3d",
            "World inner {\n  Unit 10\n}\n"
            "Node deep {\n  Frame t 1 0 0\n}\n");
  // The last block imports the very file that holds it, which has to be refused or reading would
  // never end.
  dir.write("middle.3d",
            "Import file {\n  File \"inner.3d\"\n}\n"
            "Node middle {\n  Frame t 1 0 0\n}\n"
            "Import file {\n  File \"middle.3d\"\n}\n");
  // Frame and URL stand before the File lines they apply to. The missing file costs one error and
  // does not undo the import before it.
  Loaded loaded = load_text(dir,
                            "Import file {\n"
                            "  Frame t 0 5 0\n"
                            "  URL \"http://example.com/x.wrl\"\n"
                            "  File \"middle.3d\"\n"
                            "  File \"missing.3d\"\n"
                            "}\n"
                            "Import other {\n  Frame t 0 0 9\n}\n"
                            "Node outside {\n  Frame t 1 0 0\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  const std::string& m = loaded.messages;
  // The message shows the full path, so a relative name is looked up in the folder of the
  // importing file.
  EXPECT_TRUE(contains(m, "INFO   : Importing file: " + dir.file("middle.3d") + "\n")) << m;
  EXPECT_TRUE(contains(m, "Error near `missing.3d' - cannot open file")) << m;
  EXPECT_TRUE(contains(m, "Error near `middle.3d' - file already being read")) << m;
  EXPECT_TRUE(contains(m, "Error - `file' expected")) << m;
  auto translation = [&](const char* name) {
    const HFrame& f = node_named(loaded.db, name)->get_transform();
    // The translation is the last row of the frame.
    return Point(f[3][0], f[3][1], f[3][2]);
  };
  // The inner unit turns 1 into 10, and the block in the outermost file adds 5 in y.
  expect_near(translation("deep"), Point(10, 5, 0), "unit of the inner file, frame of the block");
  expect_near(translation("middle"), Point(1, 5, 0), "the inner unit ends with its Import block");
  // Neither the frame (0, 5, 0) of the first block nor the (0, 0, 9) of the rejected one may reach
  // this node.
  expect_near(translation("outside"), Point(1, 0, 0), "state restored after the block");
  // The URL of the block passes down through both levels of import to nodes that name none
  // themselves.
  EXPECT_STREQ(node_named(loaded.db, "deep")->get_url()->get_url_string(), "http://example.com/x.wrl");
  EXPECT_EQ(node_named(loaded.db, "outside")->get_url(), nullptr);
}

// A NUL byte ends only the text of its own line, never the next line.
TEST(Reader, ANulByteInACommentLeavesTheNextLine) {
  ScratchDir dir;
  // The length is spelled out because a string built from the literal alone would end at the NUL.
  // The 30 characters include the NUL and the newline.
  Loaded loaded = load_text(dir, std::string("# a comment \0 with a NUL byte\n", 30) +
                                     "TriangleList g {\n  Triangle p 0 0 0 1 0 0 0 1 0\n}\n"
                                     "Node n {\n  Geometry g\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  // The end of the line has to be found behind the NUL; otherwise the text would run on into the
  // next line.
  EXPECT_FALSE(contains(loaded.messages, "longer than")) << loaded.messages;
  WDB_Node* n = node_named(loaded.db, "n");
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->lod_count(), 1);
  EXPECT_EQ(WDB_Tri_List::const_castdown(n->lod_item(0))->count(), 1);
}

TEST(Reader, OverlongInputIsReportedNeverOverflows) {
  ScratchDir dir;
  // Names and strings are one character over their limit of 127, and the line is well over 1023.
  const std::string long_name(128, 'n'), long_string(128, 's'), long_line(1100, 'x');
  std::string names;
  // One name more than the twelve a Geometry statement takes. All thirteen name the same list, so
  // each would be valid by itself.
  for (int i = 0; i < 13; ++i) names += " g";
  // In node c no single line is too long, but the joined statement passes 1200 characters, so the
  // limit has to hold for the joined text too. Node d comes last to show that reading goes on
  // after all these errors.
  Loaded loaded = load_text(dir,
                            "Node " + long_name + " {\n}\n"
                            "TriangleList g {\n  Triangle p 0 0 0 1 0 0 0 1 0\n}\n"
                            "Node a {\n  " + long_line + "\n}\n"
                            "Node b {\n  Geometry" + names + "\n  URL \"" + long_string + "\"\n}\n" +
                            "Node c {\n  Frame t 1 2 3 \\\n" + std::string(600, '0') + "\\\n" +
                            std::string(600, '0') + "\n}\n"
                            "Node d {\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  const std::string& m = loaded.messages;
  EXPECT_TRUE(contains(m, "Error - name longer than 127 characters")) << m;
  EXPECT_TRUE(contains(m, "Error - line longer than 1023 characters, skipped")) << m;
  EXPECT_TRUE(contains(m, "more than 12 names, the rest ignored")) << m;
  EXPECT_TRUE(contains(m, "Error - string longer than 127 characters")) << m;
  EXPECT_NE(node_named(loaded.db, "a"), nullptr);
  WDB_Node* b = node_named(loaded.db, "b");
  ASSERT_NE(b, nullptr);
  // The first twelve names are kept, and the same list may appear more than once in a node.
  EXPECT_EQ(b->lod_count(), 12);
  // A string that is too long is dropped whole, not cut to 127 characters.
  EXPECT_EQ(b->get_url(), nullptr);
  ASSERT_NE(node_named(loaded.db, "c"), nullptr);
  // The whole overlong statement is skipped, so not even its readable start, t 1 2 3, takes
  // effect.
  EXPECT_TRUE(node_named(loaded.db, "c")->get_transform().is_identity());
  EXPECT_NE(node_named(loaded.db, "d"), nullptr);
}

// A list of several megabytes, so that lines fall across the reader's
// blocks at many places: leading blanks, continuations, comments, blank
// lines and carriage returns vary from line to line, and every triangle's
// numbers give its place in the list.
TEST(Reader, LongFilesReadTheSameAcrossBlocks) {
  const int COUNT = 60000;
  std::string text = "TriangleList big {\n";
  for (int i = 0; i < COUNT; ++i) {
    // The indent runs from 0 to 8 characters, tabs for even i and spaces for odd i.
    std::string indent(static_cast<size_t>(i % 9), i % 2 ? ' ' : '\t');
    // y always ends in .25 and so is never 7, the y of the third corner. The corners therefore
    // never fall on one line, and no triangle is dropped as degenerate, which would make the count
    // below wrong.
    std::string x = std::to_string(i) + (i % 3 ? ".5" : ""), y = std::to_string(i % 1000) + ".25";
    std::string points = "p " + x + " " + y + " 1  " + x + " " + y + " 2  " + x + " 7 3";
    // Five forms take turns: continued before the normals, with a plain or carriage-return ending,
    // after a comment and a blank line and continued right after the keyword, and two plain ones.
    if (i % 5 == 0) text += indent + "Triangle " + points + " \\\n" + indent + "\tn 1 0 0 1 0 0 1 0 0\n";
    else if (i % 5 == 1) text += indent + "Triangle " + points + (i % 2 ? "\r\n" : "\n");
    else if (i % 5 == 2) text += "# a comment\n\n" + indent + "Triangle \\\n" + points + "\n";
    else text += indent + "Triangle " + points + "\n";
  }
  text += "}\nNode big {\n  Geometry big\n}\n";
  // Guards the purpose of the test: a text that became much shorter would cross far fewer block
  // boundaries. 3u << 20 is 3 MiB.
  ASSERT_GT(text.size(), 3u << 20);
  ScratchDir dir;
  Loaded loaded = load_text(dir, text);
  ASSERT_NE(loaded.db, nullptr);
  // Prints only the first 2000 characters, since a broken reader could report an error for each of
  // the 60000 triangles.
  EXPECT_FALSE(contains(loaded.messages, "Error")) << loaded.messages.substr(0, 2000);
  const WDB_Tri_List* list = tri_list_of(loaded.db, "big");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), COUNT);
  for (int i = 0; i < COUNT; ++i) {
    const WDB_Triangle& t = (*list)[i];
    // Halves and quarters of this size are exact in a float, so the checks below can ask for
    // equality instead of a tolerance.
    float x = static_cast<float>(i) + (i % 3 ? 0.5f : 0.0f), y = static_cast<float>(i % 1000) + 0.25f;
    // Each check reads a different corner and a different coordinate, so a number lost or split at
    // a block boundary shifts at least one of them.
    ASSERT_EQ(t.p0[0], x) << i;
    ASSERT_EQ(t.p1[1], y) << i;
    ASSERT_EQ(t.p2[2], 3.0f) << i;
    // Only this form gives normals, on the continued line, so the check shows that the second part
    // was joined to the right triangle.
    if (i % 5 == 0) {
      ASSERT_EQ(t.n2[0], 1.0f) << i;
    }
  }
}

// A line holds at most 1023 characters, its leading blanks included.
TEST(Reader, LinesUpToTheLimitAreReadLongerOnesSkipped) {
  const std::string statement = "    Triangle p 0 0 0 1 0 0 0 1 0";
  std::string text = "TriangleList g {\n";
  for (size_t length : {1021, 1022, 1023, 1024, 1025})
    text += statement + std::string(length - statement.size(), ' ') + "\n";
  text += "}\nNode g {\n  Geometry g\n}\n";
  ScratchDir dir;
  Loaded loaded = load_text(dir, text);
  ASSERT_NE(loaded.db, nullptr);
  const std::string url = dir.file("world.3d");
  EXPECT_TRUE(contains(loaded.messages, "[" + url + "-4]: Error - line longer than 1023 characters")) << loaded.messages;
  EXPECT_TRUE(contains(loaded.messages, "[" + url + "-5]: Error - line longer than 1023 characters")) << loaded.messages;
  const WDB_Tri_List* list = tri_list_of(loaded.db, "g");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 3);
}

TEST(Reader, EmptyAndMissingInputs) {
  ScratchDir dir;
  // A file without any statement still gives a database, just one without nodes; only a file that
  // cannot be opened gives null.
  Loaded empty = load_text(dir, "# only a comment\n\n");
  ASSERT_NE(empty.db, nullptr);
  EXPECT_EQ(empty.db->node_count(), 0);
  EXPECT_TRUE(contains(empty.messages, "INFO   : End of parsing\n"
                                       "INFO   : Loaded scene with 0 nodes, 0 materials, 0 textures\n"));
  Loaded missing = load_url(dir.file("missing.3d"));
  EXPECT_EQ(missing.db, nullptr);
  EXPECT_TRUE(contains(missing.messages, "INFO   : Cannot open URL " + dir.file("missing.3d") + ": No such file or directory\n"));
}

TEST(Reader, DegenerateTrianglesWithoutNormalsAreDropped) {
  ScratchDir dir;
  // In the second triangle of g the corners lie on one line, so no normal can be computed and it
  // alone is dropped. In "flat" nothing is left, so the list is never made and the node's
  // reference to it is an unknown name.
  Loaded loaded = load_text(dir,
                            "TriangleList g {\n  Triangle p 0 0 0 5 0 0 0 5 5\n"
                            "  Triangle p 0 0 0 1 0 0 2 0 0\n}\n"
                            "TriangleList flat {\n  Triangle p 0 0 0 1 0 0 2 0 0\n}\n"
                            "Node n {\n  Geometry g flat\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  EXPECT_TRUE(contains(loaded.messages, "Error - empty triangle list or all triangles skipped"));
  EXPECT_TRUE(contains(loaded.messages, "Error near `flat' - unknown geometry"));
  WDB_Node* n = node_named(loaded.db, "n");
  // The unknown name takes no place among the node's items, so g is the only one.
  ASSERT_EQ(n->lod_count(), 1);
  EXPECT_EQ(WDB_Tri_List::const_castdown(n->lod_item(0))->count(), 1);
}

TEST(Reader, TmpimageOutsideConverterOutputIsReadAndKept) {
  ScratchDir dir;
  PX_Map picture(2, 2, 3);
  for (int i = 0; i < 12; ++i) picture.get_pixels()[i] = static_cast<unsigned char>(20 * i);
  ASSERT_TRUE(picture.save(dir.file("KAZTXmine").c_str()));
  Loaded loaded = load_text(dir, "Texture t {\n  Tmpimage \"KAZTXmine\"\n}\nNode n {\n  Texture t\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  // Reading the statement must leave the picture on disk.
  EXPECT_TRUE(tvtest::fileExists(dir.file("KAZTXmine")));
  WDB_Texture* t = node_named(loaded.db, "n")->get_texture();
  ASSERT_NE(t, nullptr);
  // Pixel (1, 1), channel 2 is byte (1 * 2 + 1) * 3 + 2 = 11, the last one, and 20 * 11 = 220.
  EXPECT_EQ(t->get_image()->get_pixel_component(1, 1, 2), 220);
}

TEST(Reader, AQuoteInAFileNameIsWrittenWithABackslash) {
  ScratchDir dir;
  PX_Map picture(2, 2, 3);
  for (int i = 0; i < 12; ++i) picture.get_pixels()[i] = static_cast<unsigned char>(20 * i);
  // The name on disk holds plain quotes and no backslash; the backslashes exist only in the world
  // text.
  ASSERT_TRUE(picture.save(dir.file("say \"cheese\"").c_str()));
  Loaded loaded =
      load_text(dir, "Texture t {\n  Image \"say \\\"cheese\\\"\"\n}\nNode n {\n  Texture t\n}\n");
  ASSERT_NE(loaded.db, nullptr);
  WDB_Texture* t = node_named(loaded.db, "n")->get_texture();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->get_image()->get_pixel_component(1, 1, 2), 220);
}

}  // namespace
