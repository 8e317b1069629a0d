// kaz_filter end to end: its command line and exit status, input from
// compressed files and the standard input, the three passes on small worlds,
// VRML input through a stand-in converter, and the reader and writer in a
// round trip.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "PX_Map.h"
#include "Std_URL.h"
#include "WDB_Texture.h"
#include "WDB_Tri_List.h"
#include "WorldTestSupport.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "wdb_save.h"

namespace {

using tvtest::ScratchDir;
namespace fs = std::filesystem;

const char USAGE[] =
    "Usage: kaz_filter split  <in> <out>\n"
    "       kaz_filter smooth <in> <out>\n"
    "       kaz_filter boxlod <in> <out>\n";

// Runs the staged program with the scratch folder as its working directory, so the tests can pass
// bare file names and find the same bare names in its messages. The input text goes to its
// standard input.
tvtest::ProgramResult filter(const ScratchDir& dir, const std::vector<std::string>& args,
                             const std::string& input = {}) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/kaz_filter");
  request.args = args;
  request.input = input;
  request.cwd = dir.path();
  return tvtest::run(request);
}

// One line with positions alone, leaving normals, colours and texture coordinates to the reader's
// defaults. %g keeps six significant digits, so comparing coordinates through this function
// compares them as rounded.
std::string triangle(const Point& a, const Point& b, const Point& c) {
  char text[256];
  snprintf(text, sizeof text, "  Triangle p %g %g %g  %g %g %g  %g %g %g\n", a[0], a[1], a[2], b[0], b[1], b[2],
           c[0], c[1], c[2]);
  return text;
}

std::string list_block(const std::string& name, const std::string& triangles) {
  return "TriangleList " + name + " {\n" + triangles + "}\n";
}

std::string node_block(const std::string& name, const std::string& geometry) {
  return "Node " + name + " {\n  Geometry " + geometry + "\n}\n";
}

// Nodes and geometries share the writer's names: a node is best named
// apart from its list, here by a capital.
std::string named_node(const std::string& name) { return node_block("N" + name, name); }

// The i-th level of detail of a node as a triangle list; level 0 is the node's own geometry, and
// the boxlod pass adds its box as level 1.
const WDB_Tri_List* level(const WDB_Node* n, int i) { return WDB_Tri_List::const_castdown(n->lod_item(i)); }

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes one character after each hit, so overlapping hits count: "aa" occurs twice
  // in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(FilterTool, CommandLineErrorsPrintTheUsageAndFail) {
  ScratchDir dir;
  // The input exists, so the failures below come from the command line and not from a missing
  // file.
  dir.write("in.3d", "");
  // No arguments, one too many, a wrong capital and a shortened name: operations must match
  // exactly.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"smooth", "in.3d", "out.3d", "more.3d"}, {"Split", "in.3d", "out.3d"}, {"spli", "in.3d", "out.3d"}};
  for (const auto& args : cases) {
    tvtest::ProgramResult r = filter(dir, args);
    // Equality, not a search: the program must stop before its "Loading" message.
    EXPECT_EQ(r.err, USAGE);
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));
  }
}

TEST(FilterTool, MissingInputIsALoadError) {
  ScratchDir dir;
  tvtest::ProgramResult r = filter(dir, {"smooth", "missing.3d", "out.3d"});
  EXPECT_EQ(r.status, 1);
  // rfind with start position 0 can match at the very beginning only, so this is a starts-with
  // test.
  EXPECT_EQ(r.err.rfind("INFO   : Loading missing.3d...\n", 0), 0u) << r.err;
  EXPECT_TRUE(contains(r.err, "INFO   : Cannot open URL missing.3d: No such file or directory\nLoad error!\n")) << r.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));
}

TEST(FilterTool, FailedSaveStillSaysDoneButFails) {
  ScratchDir dir;
  dir.write("in.3d", list_block("g", triangle(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0))) +
                         node_block("n", "g"));
  // The output folder does not exist, so the load and the pass succeed and the save alone fails.
  // The program reports "Done." regardless and shows the failure in its exit status.
  tvtest::ProgramResult r = filter(dir, {"split", "in.3d", "no/such/folder/out.3d"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "INFO   : Done.\n")) << r.err;
}

const std::string OneTriangle =
    list_block("g", triangle(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0))) + node_block("n", "g");

TEST(FilterTool, AFolderOrAnInputThatCannotBeReadToItsEndIsALoadError) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.file("folder.3d").c_str(), 0700), 0);
  tvtest::ProgramResult r = filter(dir, {"smooth", "folder.3d", "out.3d"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "folder.3d is a directory")) << r.err;
  EXPECT_TRUE(contains(r.err, "Load error!\n")) << r.err;
  // A decompressor that fails half-way counts.
  dir.write("w.3d", OneTriangle);
  // Keeps the first half of the gzip file: its header is intact, so decompression starts and then
  // meets an early end.
  ASSERT_EQ(std::system(("cd " + dir.path() + " && gzip -c w.3d > w.3d.gz && head -c $(( $(wc -c < w.3d.gz) / 2 ))"
                         " w.3d.gz > cut.3d.gz").c_str()), 0);
  r = filter(dir, {"smooth", "cut.3d.gz", "out.3d"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "Reading cut.3d.gz failed")) << r.err;
  // Checked after both runs, so it covers the folder as well as the cut file.
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));
}

TEST(FilterTool, AFifoIsOpenedOnceAndReadToItsEnd) {
  ScratchDir dir;
  dir.write("w.3d", OneTriangle);
  // Opening a FIFO waits for the other end. A reader that opened it a second time, say to look at
  // the contents first, would find the single writer gone and hang, which timedOut would show. The
  // timeout on the writer keeps it from lingering if the filter does not open the pipe.
  ASSERT_EQ(mkfifo(dir.file("in.3d").c_str(), 0600), 0);
  // The writer waits for the reader, then sends the world once.
  ASSERT_EQ(std::system(("cd " + dir.path() + " && (timeout 120 sh -c 'cat w.3d > in.3d' &)").c_str()), 0);
  tvtest::ProgramResult r = filter(dir, {"smooth", "in.3d", "out.3d"});
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(tvtest::readFile(dir.file("out.3d")), "Node n {"));
}

TEST(FilterTool, AFailedWriteLeavesNoFileOrTheOldOne) {
  ScratchDir dir;
  dir.write("in.3d", OneTriangle);
  tvtest::ProgramRun limited;
  limited.program = "prlimit";
  // prlimit caps the size of files the filter may write at 100 bytes, less than the saved world
  // needs. Going past the cap also raises SIGXFSZ, which ends a process by default, so the message
  // and status 1 expected below require the filter to outlive that signal.
  limited.args = {"--fsize=100", tvtest::stagePath("bin/kaz_filter"), "smooth", "in.3d", "out.3d"};
  limited.cwd = dir.path();
  tvtest::ProgramResult r = tvtest::run(limited);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "Unable to write the world file out.3d: File too large")) << r.err;
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));
  // The same failure over an existing file must leave its old contents in place, so the output may
  // not be truncated before the new text is complete.
  dir.write("out.3d", "old");
  EXPECT_EQ(tvtest::run(limited).status, 1);
  EXPECT_EQ(tvtest::readFile(dir.file("out.3d")), "old");
  // /dev/full can be opened, but writes to it fail with "no space left", so the error shows up
  // only when data is flushed.
  EXPECT_EQ(filter(dir, {"smooth", "in.3d", "/dev/full"}).status, 1);
}

TEST(FilterTool, CompressedFilesAndTheStandardInputGiveTheSameWorld) {
  ScratchDir dir;
  std::string world = "Material m {\n  Diffuse 1 0 0\n}\n" +
                      list_block("g", triangle(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)) +
                                          triangle(Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 0))) +
                      "Node n {\n  Material m\n  Geometry g\n}\n";
  dir.write("w.3d", world);
  // The .z file holds gzip data and the .Z file the older compress format, so the two endings
  // differ in more than their case.
  ASSERT_EQ(std::system(("cd " + dir.path() + " && gzip -c w.3d > w.3d.gz && gzip -c w.3d > w.3d.z"
                         " && compress -c w.3d > w.3d.Z").c_str()), 0);
  ASSERT_EQ(filter(dir, {"smooth", "w.3d", "out.3d"}).status, 0);
  // The result from the plain file is the reference. All runs save under the same name, so the
  // line naming the file does not differ and whole texts can be compared.
  std::string plain = tvtest::readFile(dir.file("out.3d"));
  ASSERT_TRUE(contains(plain, "Node n {")) << plain;
  for (std::string name : {"w.3d.gz", "w.3d.z", "w.3d.Z", "-"}) {
    // Removed so that the output of the run before cannot pass for this one's.
    fs::remove(dir.file("out.3d"));
    tvtest::ProgramResult r = filter(dir, {"smooth", name, "out.3d"}, name == "-" ? world : "");
    EXPECT_EQ(r.status, 0) << name << r.err;
    EXPECT_EQ(tvtest::readFile(dir.file("out.3d")), plain) << name;
  }
}

TEST(FilterTool, SplitMakesOneNodePerConnectedPiece) {
  ScratchDir dir;
  // Two triangles meeting in one vertex; a strip of six listed as its first
  // triangle and then the rest backwards.
  std::vector<Point> top, bottom;
  for (int i = 0; i <= 3; ++i) top.push_back(Point(i, 1, 0)), bottom.push_back(Point(i, 0, 0));
  std::vector<std::string> strip;
  // Square i of the strip gives triangles 2i and 2i + 1, which share its diagonal; triangle 2i + 1
  // shares its right edge with the next square.
  for (int i = 0; i < 3; ++i) {
    strip.push_back(triangle(bottom[i], bottom[i + 1], top[i]));
    strip.push_back(triangle(bottom[i + 1], top[i + 1], top[i]));
  }
  std::string reversed = strip[0];
  // The order becomes 0, 5, 4, 3, 2, 1. A triangle shares edges just with its neighbours in the
  // strip, so the piece begun at 0 can take in the others solely as 1, 2, 3, 4, 5, whatever their
  // place in the list. These five additions match the five "has grown to" messages counted below.
  for (int i = 5; i >= 1; --i) reversed += strip[i];
  // The pair touches at the origin alone, which does not connect it, so it falls into two parts.
  // The strip's list gets a far-off triangle so that it has to be split as well.
  dir.write("in.3d", list_block("pair", triangle(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)) +
                                            triangle(Point(0, 0, 0), Point(-1, 0, 0), Point(0, -1, 0))) +
                         list_block("strip", reversed + triangle(Point(9, 9, 9), Point(10, 9, 9), Point(9, 10, 9))) +
                         named_node("pair") + named_node("strip"));
  tvtest::ProgramResult r = filter(dir, {"split", "in.3d", "out.3d"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.err, "INFO   : Splitting...\n"));
  EXPECT_TRUE(contains(r.err, "TOPOLOGY_SPLITTER: Splitting node Npair into 2 parts"));
  EXPECT_EQ(count_of(r.err, "geometry strip has grown to"), 5) << r.err;
  EXPECT_TRUE(contains(r.err, "Connected component #1 of geometry strip has 6 triangles"));

  Loaded out = load_url(dir.file("out.3d"));
  ASSERT_NE(out.db, nullptr);
  std::vector<WDB_Node*> pair = nodes_named(out.db, "Npair");
  pair.push_back(node_named(out.db, "Npair_2"));
  // Two entries mean that exactly one node kept the name Npair, since Npair_2 adds the other.
  ASSERT_EQ(pair.size(), 2u);
  for (WDB_Node* n : pair) EXPECT_EQ(level(n, 0)->count(), 1);
  const WDB_Tri_List* piece = level(node_named(out.db, "Nstrip"), 0);
  ASSERT_EQ(piece->count(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(contains(strip[i], [&] {
      // The triangle is printed in the input's format and looked up in strip[i], which also checks
      // that its corners kept their order.
      const WDB_Triangle& t = (*piece)[i];
      return triangle(t.p0, t.p1, t.p2);
    }())) << "piece in strip order at " << i;
  // The suffix does not start again for each node: the second part of Npair is _2, that of Nstrip
  // _4.
  EXPECT_EQ(level(node_named(out.db, "Nstrip_4"), 0)->count(), 1);
}

// Two triangles sharing the edge from the origin to (1, 0, 0): one in the
// plane z = 0, the other turned up about the x axis by `degrees`.
std::string hinge(const std::string& name, double degrees) {
  // The flat triangle has the normal (0, 0, 1) and the other (0, -sin a, cos a), so their normals
  // are exactly `degrees` apart.
  double a = degrees * M_PI / 180;
  return list_block(name, triangle(Point(0, 0, 0), Point(0.5f, -1, 0), Point(1, 0, 0)) +
                              triangle(Point(0, 0, 0), Point(1, 0, 0),
                                       Point(0.5f, static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))))) +
         named_node(name);
}

TEST(FilterTool, SmoothBlendsWithinTheCreaseAngleOnly) {
  ScratchDir dir;
  std::string cube;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      // A point of the cube's side at 0 or 1 along `axis`, with u and v along the next two axes in
      // cyclic order. That order makes u, v and the axis right-handed, so a, b, c runs
      // counter-clockwise seen from the positive end.
      auto corner = [&](float u, float v) {
        float c[3];
        c[axis] = static_cast<float>(side);
        c[(axis + 1) % 3] = u;
        c[(axis + 2) % 3] = v;
        return Point(c[0], c[1], c[2]);
      };
      Point a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
      // The side at 0 gets the reverse winding, so that all twelve facet normals point out of the
      // cube.
      cube += side ? triangle(a, b, c) + triangle(a, c, d) : triangle(a, c, b) + triangle(a, d, c);
    }
  // The cube's sides meet at 90 degrees, beyond the crease angle, while the two hinges lie on
  // either side of its limit.
  dir.write("in.3d", list_block("cube", cube) + named_node("cube") + hinge("at60", 60) +
                         hinge("at61", 61));
  tvtest::ProgramResult r = filter(dir, {"smooth", "in.3d", "out.3d"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.err, "SMOOTH_OUTTER: Geometry at60 smoothed out."));
  Loaded out = load_url(dir.file("out.3d"));
  ASSERT_NE(out.db, nullptr);

  const WDB_Tri_List* cube_list = level(node_named(out.db, "Ncube"), 0);
  ASSERT_EQ(cube_list->count(), 12);
  for (int k = 0; k < 12; ++k) {
    const WDB_Triangle& t = (*cube_list)[k];
    // Needs no normalising: the two edges span a parallelogram of area 1 in the unit square, so
    // the product has length 1.
    Vector face = cross(t.p1 - t.p0, t.p2 - t.p0);
    for (const Vector* n : {&t.n0, &t.n1, &t.n2})
      for (int i = 0; i < 3; ++i) EXPECT_NEAR((*n)[i], face[i], 1e-6) << "cube triangle " << k;
    EXPECT_EQ(t.n0, t.n2) << "coplanar triangles of one face share their normal";
  }

  const WDB_Triangle& flat60 = (*level(node_named(out.db, "Nat60"), 0))[0];
  // At 60 degrees the facet normals are (0, 0, 1) and (0, -0.866, 0.5). Their sum (0, -0.866, 1.5)
  // has length 1.732, which gives (0, -0.5, 0.866).
  EXPECT_NEAR(flat60.n0[1], -0.5, 1e-5) << "blended with the neighbour at 60 degrees";
  EXPECT_NEAR(flat60.n0[2], std::sqrt(3.0) / 2, 1e-5);
  // Corner 1 is (0.5, -1, 0), which the other triangle does not touch, so there is nothing to
  // blend with.
  EXPECT_NEAR(flat60.n1[2], 1, 1e-6) << "a corner of its own keeps the facet normal";
  const WDB_Triangle& flat61 = (*level(node_named(out.db, "Nat61"), 0))[0];
  EXPECT_NEAR(flat61.n0[2], 1, 1e-6) << "not blended at 61 degrees";
}

// A brick of 4 x 1 x 1 turned 45 degrees about z, as `count` triangles.
std::string turned_brick(const std::string& name, int count) {
  // Both the cosine and the sine of 45 degrees.
  const float c = static_cast<float>(std::sqrt(0.5));
  Point corner[8];
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the signs of x, y and z: corner 3 is (2, 0.5, -0.5) before the turn and
    // about (1.06, 1.77, -0.5) after it.
    float x = (k & 1) ? 2 : -2, y = (k & 2) ? 0.5f : -0.5f, z = (k & 4) ? 0.5f : -0.5f;
    corner[k] = Point(x * c - y * c, x * c + y * c, z);
  }
  // Two triangles for each side of the brick, wound so that their normals point outwards.
  const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 5, 4}, {0, 1, 5}, {2, 0, 4}, {2, 4, 6},
                            {3, 7, 5}, {3, 5, 1}, {2, 3, 1}, {2, 1, 0}, {6, 4, 5}, {6, 5, 7}};
  std::string triangles;
  // Counts above 12 go round the same faces again: 25 is the whole brick twice and one triangle
  // more. The count thus changes without changing the box around the shape.
  for (int i = 0; i < count; ++i)
    triangles += triangle(corner[faces[i % 12][0]], corner[faces[i % 12][1]], corner[faces[i % 12][2]]);
  return list_block(name, triangles);
}

TEST(FilterTool, BoxlodAddsTheSmallestTurnedBox) {
  ScratchDir dir;
  // The two lists differ only in size and straddle the limit: 25 triangles get a box, 24 do not.
  dir.write("in.3d", turned_brick("brick", 25) + turned_brick("few", 24) + named_node("brick") +
                         "Node Nfew {\n  Frame t 10 0 0\n  Geometry few\n}\n");
  tvtest::ProgramResult r = filter(dir, {"boxlod", "in.3d", "out.3d"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> steps = {"INFO   : Loading in.3d...\n", "INFO   : Adding box LODs...\n",
                                    "INFO   : Best orientation: 0.000000 0.000000 45.000000\n",
                                    "INFO   : Saving out.3d...\n", "INFO   : Done.\n"};
  size_t at = 0;
  for (const std::string& step : steps) {
    // The search starts at the place of the step before, so the messages must also come in this
    // order.
    at = r.err.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << " in order in\n" << r.err;
  }
  EXPECT_FALSE(contains(r.err, "geometry few")) << "24 triangles are too few";

  Loaded out = load_url(dir.file("out.3d"));
  ASSERT_NE(out.db, nullptr);
  WDB_Node* brick = node_named(out.db, "Nbrick");
  ASSERT_EQ(brick->lod_count(), 2);
  EXPECT_EQ(level(brick, 0)->count(), 25);
  const WDB_Tri_List* box = level(brick, 1);
  ASSERT_EQ(box->count(), 12);
  for (int k = 0; k < 12; ++k) {
    const WDB_Triangle& t = (*box)[k];
    // The brick is centred on the origin, so a normal points outwards when its dot product with
    // the triangle's centre is positive.
    Point centre((t.p0[0] + t.p1[0] + t.p2[0]) / 3, (t.p0[1] + t.p1[1] + t.p2[1]) / 3, (t.p0[2] + t.p1[2] + t.p2[2]) / 3);
    EXPECT_GT(dot(t.n0, toVector(centre)), 0) << "normals point outwards, triangle " << k;
    for (const Point* p : {&t.p0, &t.p1, &t.p2}) {
      EXPECT_NEAR(std::fabs((*p)[2]), 0.5, 1e-4);
      // The distance along the brick's turned long axis. Corner 3 has x + y = 4 * 0.7071, which
      // gives 4 * 0.5 = 2. A box along the world's axes would have a corner at (1.77, 1.77), which
      // gives 2.5 and fails.
      float along = ((*p)[0] + (*p)[1]) * static_cast<float>(std::sqrt(0.5));
      EXPECT_NEAR(std::fabs(along), 2, 1e-4) << "a corner of the turned brick";
    }
  }
  EXPECT_EQ(node_named(out.db, "Nfew")->lod_count(), 1);
}

// A stand-in for the VRML converter: records how it was started and what
// it read, then answers with a textured triangle whose image it writes as a
// scratch file, and names a second image that is not its own.
const char FAKE_CONVERTER[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$0\" \"$@\" > \"$FAKE_LOG/args\"\n"
    "cat > \"$FAKE_LOG/input\"\n"
    "image=$(mktemp \"$TMPDIR/KAZTX.XXXXXX\")\n"
    "cp \"$FAKE_IMAGE\" \"$image\"\n"
    "echo \"$image\" > \"$FAKE_LOG/image\"\n"
    "cat <<EOF\n"
    "# converted\n"
    "Texture made {\n  Tmpimage \"$image\"\n}\n"
    "Texture kept {\n  Tmpimage \"$FAKE_IMAGE\"\n}\n"
    "TriangleList tri {\n  Triangle p 0 0 0 1 0 0 0 1 0\n}\n"
    "Node vrml {\n  Texture made\n  Geometry tri\n}\n"
    "Node other {\n  Frame t 2 0 0\n  Texture kept\n  Geometry tri\n}\n"
    "EOF\n";

const char VRML[] = "#VRML V1.0 ascii\nSeparator { Cube {} }\n";

// Sets up folders that decide which converter can be found: "beside" holds the filter with a
// converter next to it, "alone" the filter by itself, and "fakebin" a converter for tests that put
// it on the PATH. "tmp" serves as TMPDIR and must end up empty, and "log" receives what the
// converter records.
class VrmlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"tmp", "log", "beside", "alone", "fakebin"}) fs::create_directory(dir.file(folder));
    PX_Map picture(2, 2, 3);
    // The bytes run from 0 to 220 in steps of 20, so the last component of pixel (1, 1), byte 11,
    // is 220, the value looked for after the round trip.
    for (int i = 0; i < 12; ++i) picture.get_pixels()[i] = static_cast<unsigned char>(20 * i);
    // Bears the same prefix as the converter's scratch images but lies outside the scratch folder,
    // so its survival shows that the prefix alone does not get an image deleted.
    ASSERT_TRUE(picture.save(dir.file("KAZTXpicture").c_str()));
    dir.write("scene.wrl", VRML);
    install_fake(dir.file("beside/kaz_fromvrml"));
    install_fake(dir.file("fakebin/kaz_fromvrml"));
    // The program is copied, not run from the stage, so that the folder it starts from is under
    // the test's control.
    fs::copy_file(tvtest::stagePath("bin/kaz_filter"), dir.file("beside/kaz_filter"));
    fs::copy_file(tvtest::stagePath("bin/kaz_filter"), dir.file("alone/kaz_filter"));
  }

  void install_fake(const std::string& path) {
    // write() takes names relative to the scratch folder, so the full path is cut down first.
    dir.write(fs::path(path).lexically_relative(dir.path()).string(), FAKE_CONVERTER);
    chmod(path.c_str(), 0755);
  }

  // Smooths scene.wrl with the given copy of the filter. The path argument becomes its PATH and so
  // decides whether a converter is found there; TMPDIR leads scratch files into a folder the tests
  // can check.
  tvtest::ProgramResult run(const std::string& program, const std::string& path) {
    tvtest::ProgramRun request;
    request.program = dir.file(program);
    request.args = {"smooth", "scene.wrl", "out.3d"};
    request.cwd = dir.path();
    request.env = {{"TMPDIR", dir.file("tmp")},
                   {"FAKE_LOG", dir.file("log")},
                   {"FAKE_IMAGE", dir.file("KAZTXpicture")},
                   {"PATH", path}};
    return tvtest::run(request);
  }

  // What the fake converter was started with, one entry a line. The first is $0, which tells the
  // converter beside the filter from the one on the PATH.
  std::vector<std::string> logged_args() {
    std::vector<std::string> words;
    std::string text = tvtest::readFile(dir.file("log/args"));
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      words.push_back(text.substr(start, end - start));
    return words;
  }

  ScratchDir dir;
};

TEST_F(VrmlInput, ConverterBesideTheFilterIsPreferredAndItsImagesDeleted) {
  // The PATH offers a converter too, so the logged $0 shows which of the two was preferred.
  tvtest::ProgramResult r = run("beside/kaz_filter", dir.file("fakebin") + ":/usr/bin:/bin");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.err, "INFO   : Converting from VRML\n")) << r.err;
  EXPECT_EQ(logged_args(), (std::vector<std::string>{dir.file("beside/kaz_fromvrml"), "-tmp", "scene_vrml_1"}));
  EXPECT_EQ(tvtest::readFile(dir.file("log/input")), VRML);

  std::string image = tvtest::readFile(dir.file("log/image"));
  ASSERT_FALSE(image.empty());
  // The last character is the newline that echo added to the name.
  EXPECT_FALSE(tvtest::fileExists(image.substr(0, image.size() - 1))) << "the converter's image is deleted";
  EXPECT_TRUE(tvtest::fileExists(dir.file("KAZTXpicture"))) << "an image outside the scratch folder is kept";
  EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << "no copy of the input is left";

  // Loaded after the converter's image has been deleted, so its texture must come from what was
  // saved with the world and not from the scratch file.
  Loaded out = load_url(dir.file("out.3d"));
  ASSERT_NE(out.db, nullptr);
  for (const char* name : {"vrml", "other"}) {
    WDB_Node* n = node_named(out.db, name);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->get_texture(), nullptr);
    EXPECT_EQ(n->get_texture()->get_image()->get_pixel_component(1, 1, 2), 220) << name;
  }
}

TEST_F(VrmlInput, ConverterIsFoundOnThePathOtherwise) {
  tvtest::ProgramResult r = run("alone/kaz_filter", dir.file("fakebin") + ":/usr/bin:/bin");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> args = logged_args();
  // Stops here when the converter did not run, before args[0] is used.
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], dir.file("fakebin/kaz_fromvrml"));
  EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
}

TEST_F(VrmlInput, MissingConverterIsALoadErrorAndLeavesNothing) {
  // Neither the filter's folder nor the PATH has a converter now.
  tvtest::ProgramResult r = run("alone/kaz_filter", "/usr/bin:/bin");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "INFO   : Cannot start the VRML converter kaz_fromvrml: No such file or directory\n"))
      << r.err;
  EXPECT_TRUE(contains(r.err, "INFO   : Cannot open URL scene.wrl\nLoad error!\n")) << r.err;
  EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
  EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));
}

TEST_F(VrmlInput, ConverterThatFailsOrDiesIsALoadError) {
  // $$ is the script's own process number, so the second ending kills the converter by a signal
  // instead of giving an exit status.
  for (const char* ending : {"exit 3", "kill -SEGV $$"}) {
    SCOPED_TRACE(ending);
    // This converter reads its whole input and prints a well-formed triangle list before it fails.
    // The output alone would load, so the error has to come from the way the converter ended.
    dir.write("fakebin/kaz_fromvrml", std::string("#!/bin/sh\ncat >/dev/null\n"
                                                  "printf 'TriangleList tri {\\n  Triangle p 0 0 0 1 0 0 0 1 0\\n}\\n'\n") +
                                          ending + "\n");
    chmod(dir.file("fakebin/kaz_fromvrml").c_str(), 0755);
    // The filter on its own is used, since the working converter in "beside" would be preferred to
    // this one.
    tvtest::ProgramResult r = run("alone/kaz_filter", dir.file("fakebin") + ":/usr/bin:/bin");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "INFO   : VRML conversion failed\n")) << r.err;
    EXPECT_TRUE(contains(r.err, "Load error!\n")) << r.err;
    EXPECT_FALSE(tvtest::fileExists(dir.file("out.3d")));
    EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
  }
}

// The blocks of a saved world, sorted; the first line (naming the file) left out.
std::vector<std::string> blocks_of(const std::string& text) {
  std::vector<std::string> blocks;
  // Blocks are separated by blank lines, so the text after the first blank line is where they
  // begin.
  size_t start = text.find("\n\n") + 2;
  for (size_t end; (end = text.find("\n\n", start)) != std::string::npos; start = end + 2)
    blocks.push_back(text.substr(start, end - start));
  // The last block has no blank line after it, so the loop leaves it over.
  blocks.push_back(text.substr(start));
  std::sort(blocks.begin(), blocks.end());
  return blocks;
}

TEST(WorldText, SavingWhatWasLoadedIsStable) {
  ScratchDir dir;
  // The relative names below, including the texture's "wood.rgb", are looked up in the scratch
  // folder.
  WorkingIn here(dir.path());
  PX_Map picture(2, 2, 3);
  for (int i = 0; i < 12; ++i) picture.get_pixels()[i] = static_cast<unsigned char>(20 * i);
  ASSERT_TRUE(picture.save(dir.file("wood.rgb").c_str()));
  // The world mixes the forms the reader takes: normals given and left out, one colour for a
  // triangle and one for each corner, a node with two geometries, and the list "coloured" shared
  // by two nodes.
  dir.write("in.3d",
            "Material m {\n  Ambient 0.1 0.2 0.3\n  Diffuse 1 0 0\n  Shininess 0.5\n  Alpha 0.25\n}\n"
            "Material m2 {\n  Diffuse 0 1 0\n}\n"
            "Texture wood {\n  Image \"wood.rgb\"\n}\n"
            "TriangleList plain {\n  Triangle p 0 0 0 1 0 0 0 1 0 t 0 0 0 1 0 0 0 1 0\n}\n"
            "TriangleList coloured {\n  Triangle p 0 0 0 1 0 0 0 1 0 n 0 0 1 0 0 1 0 0 1 c 1 0 0 0 1 0 0 0 1\n"
            "  Triangle p 0 0 1 1 0 1 0 1 1 c 0.5 0.25 1\n}\n"
            "Node a {\n  Frame r 10 20 30 t 1 2 3\n  Material m\n  Texture wood\n  Geometry plain coloured\n"
            "  URL \"http://example.com/a.wrl\"\n}\n"
            "Node b {\n  Frame s 2 2 2\n  Material m2\n  Geometry coloured\n}\n"
            "Camera eye {\n  Frame t 0 0 10\n  Perspective 60 1.0 0.5 500 0.07\n}\n"
            "Light sun {\n  Frame r 45 0 0\n  Angle 30\n}\n");
  Loaded first = load_url("in.3d");
  ASSERT_NE(first.db, nullptr);
  ASSERT_TRUE(wdb_save(*first.db, "once.3d"));
  Loaded second = load_url("once.3d");
  ASSERT_NE(second.db, nullptr);
  // The second save is compared with the first, not with the input: the first save brings the
  // handwritten text into the writer's own form, for example 60 into 60.0, and from then on
  // nothing may change.
  ASSERT_TRUE(wdb_save(*second.db, "twice.3d"));
  std::string once = tvtest::readFile(dir.file("once.3d")), twice = tvtest::readFile(dir.file("twice.3d"));
  ASSERT_TRUE(contains(once, "Perspective 60.0")) << once;
  // The nodes come in the order of the database's tables, which follow the
  // objects' numbers, so the blocks are compared apart from their order.
  EXPECT_EQ(blocks_of(once), blocks_of(twice));
  // The shared list must not bring extra nodes with it.
  EXPECT_EQ(count_of(once, "Node "), 2);
}

}  // namespace
