// Every real-world drawing converts into a scene that Inventor's own tools
// read. The counts are checked against what assimp 5 ("assimp info" and
// "assimp export" to OBJ) reports for the same drawing; each difference
// comes from a rule of the converter, named beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "QuarnRun.h"

using namespace quarntest;

namespace {

struct Fixture {
  const char* file;
  int triangles;  // polygons fanned into triangles
  int segments;   // line segments
  int texts;
  const char* assimp;  // what assimp reports, and why the counts differ
};

const Fixture fixtures[] = {
    {"AC1003_LINE_Example.dxf", 0, 99, 0, "13 lines: assimp leaves out the 9 ARCs, here 86 segments of at most 12 degrees"},
    {"ASCII_R12_insert.dxf", 0, 2, 1, "2 lines: agrees"},
    {"Leica_Disto_S910_R12.dxf", 0, 10, 11, "10 lines: agrees"},
    {"POLI-ALL210_12.DXF", 1988, 0, 0,
     "58 lines, 2 triangles: its polylines carry widths, so every segment is a band and every bulge an arc band"},
    {"PinkEggFromLW.dxf", 528, 0, 0,
     "576 triangles: 48 of the 288 faces repeat their third corner and are triangles, assimp splits them in two"},
    {"autocad2017_2Dcircles_insert.dxf", 84, 14, 0,
     "14 lines: assimp leaves out the 3 CIRCLEs, here discs of 30 sides; LWPOLYLINE is not a release-12 entity"},
    {"autocad2017_emptyR12.dxf", 32, 14, 0,
     "24 lines: the 14 LINEs agree; its 6 POLYLINEs have widths, so their 10 segments are 16 bands here"},
    {"bin_dxf_r12.dxf", 0, 3, 0, "assimp does not read binary DXF"},
    {"bin_dxf_r13.dxf", 0, 3, 0, "assimp does not read binary DXF"},
    {"bin_dxf_r2000.dxf", 0, 0, 1, "assimp does not read binary DXF"},
    {"bin_screw2012_AC1024.dxf", 0, 45, 0, "assimp does not read binary DXF"},
    {"dime_Bug01_polyline.dxf", 0, 19, 0, "3 lines: the bulged vertices draw arcs"},
    {"dime_Bug04_insert.dxf", 0, 3, 0, "3 lines: agrees"},
    {"dxflib_demo_R12_blocks.dxf", 1680, 1136, 0,
     "758 lines: assimp leaves out CIRCLEs (here 60 discs) and ARCs (here divided at 12 degrees)"},
    {"dxfparser_blocks2.dxf", 0, 31, 0, "1 line: assimp leaves out ARCs and CIRCLEs"},
    {"dxfparser_circlesellipsesarcs.dxf", 28, 24, 0, "assimp finds no 3D data: it leaves out CIRCLEs and ARCs"},
    {"dxfparser_layers.dxf", 28, 8, 0, "8 lines: agrees; the CIRCLE is a disc here"},
    {"heart_R12_polyface.dxf", 5328, 0, 0,
     "5476 triangles: 148 of the 2738 polyface faces have three vertices, assimp splits them in two"},
    {"issue1106_R12_arc_circle.dxf", 85, 21, 0,
     "5 lines: agrees on the LINEs; the 2 ARCs are 16 segments and the 3 CIRCLEs discs here"},
    {"issue_2229_R2000_polyface.dxf", 1520, 0, 0,
     "1362 triangles, 17 lines, 140 points: a negative face index marks an invisible edge and still names a vertex"},
    {"librecad_Complete-Lib-V_blocks.dxf", 224, 391, 26,
     "97 lines: assimp leaves out ARCs and CIRCLEs; LWPOLYLINE is not a release-12 entity"},
    {"lineTest_AC1006.dxf", 3, 1, 0, "3 triangles, 1 line: agrees"},
    {"openjscad_cube_3dface.dxf", 12, 0, 0, "12 triangles: agrees"},
    {"points_entities_only.dxf", 0, 2, 0, "no 3D data: POINTs are zero-length segments while $PDMODE is 0"},
    {"pyramid-base_R14_polymesh.dxf", 720, 0, 0,
     "540 lines: polygon meshes are quadrilaterals here (those that collapse to a point or a line are dropped)"},
    {"small_r13.dxf", 0, 30, 0, "24 lines: the 3 closed POLYLINEs draw their closing segments"},
    {"wuson_polyface_block.dxf", 3732, 0, 0, "3732 triangles: agrees"},
};

// The scene after its comment (which names the command and the time).
std::string afterComment(const std::string& scene) {
  size_t end = scene.find("\n    }\n");
  return end == std::string::npos ? scene : scene.substr(end);
}

// Every drawing converts into a scene that ivcat reads and writes back byte
// for byte (Inventor's writer agrees with ours); the scene is the same when a
// verbose run finds the normals in a pass of their own before writing.
TEST(QuarnFixtures, EveryDrawingConvertsAndInventorReadsIt) {
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(std::string(f.file) + " (assimp: " + f.assimp + ")");
    tvtest::ScratchDir dir;
    const std::string drawing = tvtest::fixturePath(std::string("dxf/") + f.file);
    tvtest::ProgramResult r = tvtest::runStaged("bin/quarn", {"-q", drawing, dir.file("out.iv")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string scene = tvtest::readFile(dir.file("out.iv"));
    tvtest::ProgramResult verbose = tvtest::runStaged("bin/quarn", {"-v", drawing, dir.file("verbose.iv")});
    ASSERT_EQ(verbose.status, 0);
    EXPECT_TRUE(afterComment(tvtest::readFile(dir.file("verbose.iv"))) == afterComment(scene));
    SceneStats stats = sceneStats(scene);
    ASSERT_TRUE(stats.readable);
    EXPECT_EQ(stats.triangles, f.triangles);
    EXPECT_EQ((int)stats.segments.size(), f.segments);
    EXPECT_EQ(stats.texts, f.texts);
    for (const char* tool : {"ivcat", "ivinfo"}) {
      tvtest::ProgramRun check;
      check.program = tool;
      check.args = {dir.file("out.iv")};
      tvtest::ProgramResult c = tvtest::run(check);
      EXPECT_EQ(c.status, 0) << tool << ": " << c.err;
      if (std::string(tool) == "ivcat") {
        EXPECT_TRUE(c.out == scene) << "Inventor writes the scene otherwise";
      }
    }
  }
}

}  // namespace
