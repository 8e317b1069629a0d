/*
 * Writes small ASCII DXF drawings as text, imports them, and compares the polygons, layers,
 * materials or error message that result. The builders nest: groups make entities, entities make a
 * section body, and a block section goes in front of the entities section that inserts from it.
 * Models are read back through their sub objects, one for each layer. Later tests turn to the
 * limits of line reading, declared counts, fixture drawings and damaged input. Many expected
 * values depend on the order in which polygons are added, so entities in a body can't be reordered
 * freely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// DXF text from (code, value) groups.
std::string Dxf(std::initializer_list<std::pair<int, std::string>> groups) {
  std::string text;
  // Each group takes exactly two lines, which the line numbers expected in the Failures test count
  // on.
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

std::string Entities(const std::string& body) {
  return Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + body + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
}

// A layer of "" leaves group 8 out and a colour of -1 leaves group 62 out, so the reader falls
// back on the layer in use and on no colour. Group codes combine axis and corner: the y of the
// third corner is 10 * 2 + 2 = 22.
std::string Face(const std::string& layer, std::vector<std::vector<float>> corners, int colour = -1,
                 const std::string& type = "3DFACE") {
  std::string text = Dxf({{0, type}});
  if (!layer.empty()) text += Dxf({{8, layer}});
  if (colour >= -100) text += colour == -1 ? "" : Dxf({{62, std::to_string(colour)}});
  for (size_t i = 0; i < corners.size(); ++i)
    for (int k = 0; k < 3; ++k) text += Dxf({{10 * (k + 1) + int(i), std::to_string(corners[i][k])}});
  return text;
}

// Flags of 192 (128 + 64) make a polyface vertex and 128 alone a face record, whose corner numbers
// count from 1 and go to groups 71 onward. Without flags the record suits a plain polyline or
// mesh, where the reader uses just the position.
std::string Vertex(std::vector<float> p, int flags = -1, std::vector<int> face = {}) {
  std::string text = Dxf({{0, "VERTEX"}, {8, "0"}, {10, std::to_string(p[0])}, {20, std::to_string(p[1])},
                          {30, std::to_string(p[2])}});
  if (flags >= 0) text += Dxf({{70, std::to_string(flags)}});
  for (size_t i = 0; i < face.size(); ++i) text += Dxf({{71 + int(i), std::to_string(face[i])}});
  return text;
}

std::vector<std::vector<float>> Corners(MPolygonPtr p) {
  std::vector<std::vector<float>> list;
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
    std::vector<float> c(b->Coordinate, b->Coordinate + 3);
    // Rounding to thousandths hides the small error a rotation leaves, and adding 0.0f turns a
    // minus zero into plain zero.
    for (float& v : c) v = std::round(v * 1000) / 1000 + 0.0f;
    list.push_back(c);
  }
  return list;
}

// All polygons of the model's sub objects, by sub-object name.
std::map<std::string, std::vector<MPolygonPtr>> ByLayer(PlexoFilePtr file) {
  // Callers index this map by name, so a layer that was never made reads as an empty list.
  std::map<std::string, std::vector<MPolygonPtr>> layers;
  for (MSubObjectPtr s = file->FirstObject->FirstSubObject; s; s = s->Next) layers[s->Name] = polygons(s);
  return layers;
}

const std::vector<std::vector<float>> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(DxfReader, FacesLayersAndColours) {
  // The last face has blanks and a carriage return around its type, which the reader finds by
  // searching inside the value. WALLS and ROOF alternate, so going back to a layer must add to its
  // sub object and not start another.
  Import in("dxf_to_Plexo", "faces.dxf",
            Entities(Face("", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}) +  // before any layer
                     Face("WALLS", kSquare, 1) +
                     Face("WALLS", kSquare) +  // the colour of the face before does not carry over
                     Face("ROOF", kSquare, 8) + Face("WALLS", kSquare, 9) + Face("ROOF", kSquare, 256) +
                     Dxf({{0, "  3DFACE\r"}, {8, "ROOF"}, {62, "5"}, {10, "0"}, {20, "0"}, {30, "0"},
                          {11, "1"}, {21, "0"}, {31, "0"}, {12, "1"}, {22, "1"}, {32, "0"},
                          {13, "1"}, {23, "1"}, {33, "0"}})));
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  PlexoObjectPtr o = file->FirstObject;
  EXPECT_STREQ(o->FirstLod->Name, "Lod");
  auto layers = ByLayer(file);
  ASSERT_EQ(layers.size(), 3u);
  ASSERT_EQ(layers["Default"].size(), 1u);
  EXPECT_EQ(countBeads(layers["Default"][0]), 3);  // the fourth corner repeated the third
  auto walls = layers["WALLS"];
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_EQ(Corners(walls[0]), kSquare);
  EXPECT_STREQ(walls[0]->NormalMaterial->Name, "Red");
  EXPECT_EQ(walls[0]->Lighting, Lit);
  // Neither -1 nor the 256 used on ROOF is a colour from 0 to 9, so the reader passes no material
  // and the polygon ends up with the first one, Black.
  EXPECT_STREQ(walls[1]->NormalMaterial->Name, "Black");
  EXPECT_STREQ(walls[2]->NormalMaterial->Name, "Light grey");
  auto roof = layers["ROOF"];
  ASSERT_EQ(roof.size(), 3u);
  EXPECT_STREQ(roof[0]->NormalMaterial->Name, "Dark grey");
  EXPECT_STREQ(roof[1]->NormalMaterial->Name, "Black");
  EXPECT_STREQ(roof[2]->NormalMaterial->Name, "Blue");
  EXPECT_EQ(countBeads(roof[2]), 3);
  // The ten colour materials, and nothing else.
  int materials = 0;
  for (MMaterialPtr m = file->FirstMaterial; m; m = m->Next) ++materials;
  EXPECT_EQ(materials, 10);
  // Yellow is the third material, with mask 3: red and green on, blue off. A channel that is on
  // gets ambient 0.3; one that is off gets ambient 0 and diffuse 0.1.
  MMaterialPtr yellow = file->FirstMaterial->Next->Next;
  EXPECT_STREQ(yellow->Name, "Yellow");
  EXPECT_EQ(yellow->Ambient[1], 0.3f);
  EXPECT_EQ(yellow->Ambient[2], 0);
  EXPECT_EQ(yellow->Diffuse[2], 0.1f);
}

TEST(DxfReader, SolidsFollowTheirOutline) {
  // The corners come in a zigzag, (0, 0), (1, 0), (0, 1), (1, 1); the reader takes the fourth
  // before the third and so gets the square's outline.
  Import in("dxf_to_Plexo", "solid.dxf",
            Entities(Face("0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, -1, "SOLID")));
  ASSERT_EQ(in.error, "");
  EXPECT_EQ(Corners(ByLayer(in.model())["0"][0]), kSquare);
}

// Coordinates keep the float strtof reads, whichever way the reader takes
// their text: plain decimals, other forms, and decimals whose nearest double
// lies on a point halfway between two floats.
TEST(DxfReader, CoordinatesAsStrtofReadsThem) {
  // 1.000000059604644776 lies just above 1 + 2^-24, the halfway point between 1 and the next
  // float, so strtof rounds up. Going through a double would land on the halfway point and then
  // round to even, giving 1.
  const char* const values[] = {"1.5", "-0.25", "12345.678901", " 3", "+4", "5e-1", "0x10", "16777217",
                                "26.37165927886963", "-26.37165927886963", "1.000000059604644776",
                                "0.1000000000000000055511151231257827", "7.\r", ".5", "-0"};
  std::string body;
  // The fourth corner is left out and reads as (0, 0, 0). For the value -0 it equals the first
  // corner, and the reader then drops the last one, so the minus sign survives in the first bead.
  for (const char* v : values) body += Dxf({{0, "3DFACE"}, {8, "N"}, {10, v}, {20, "0"}, {30, "0"}, {11, "1"},
                                            {21, "0"}, {31, "0"}, {12, "1"}, {22, "1"}, {32, "0"}});
  Import in("dxf_to_Plexo", "numbers.dxf", Entities(body));
  ASSERT_EQ(in.error, "");
  auto faces = ByLayer(in.model())["N"];
  ASSERT_EQ(faces.size(), std::size(values));
  for (size_t i = 0; i < faces.size(); ++i) {
    const char* v = values[i];
    float expected = strtof(v, nullptr), got = faces[i]->FirstBead->Coordinate[0];
    // Comparing bytes tells -0 from 0, which == would treat as equal.
    EXPECT_EQ(memcmp(&expected, &got, sizeof got), 0) << v << ": " << got;
  }
}

TEST(DxfReader, PolylinesAndMeshes) {
  auto polyline = [](int flags, int m, int n, int count) {
    std::string text = Dxf({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, std::to_string(flags)}});
    if (m) text += Dxf({{71, std::to_string(m)}, {72, std::to_string(n)}});
    // Vertices fill rows of two, so six of them form the 3 by 2 grid and give (3 - 1) * (2 - 1) =
    // 2 quadrilaterals.
    for (int i = 0; i < count; ++i) text += Vertex({float(i % 2), float(i / 2), 0});
    return text + Dxf({{0, "SEQEND"}});
  };
  // With five vertices the count no longer matches 3 * 2 and no mesh is made. In the polyface case
  // the faces naming vertex 9 are dropped whole, since the table holds four; {4, 1, -2} stays a
  // triangle because groups 71 to 74 are cleared before each vertex record. That leaves bead
  // counts of 4, 3 and 3.
  struct Case {
    const char* name;
    std::string body;
    std::vector<int> beads;  // bead counts of the polygons made
  } cases[] = {
      {"mesh 3 by 2", polyline(16, 3, 2, 6), {4, 4}},
      {"mesh with a vertex short", polyline(16, 3, 2, 5), {}},
      {"3D polyline of three", polyline(8, 0, 0, 3), {}},
      {"3D polyline of five", polyline(8, 0, 0, 5), {5}},
      {"polyline without flags", polyline(0, 0, 0, 5), {}},
      {"polyface",
       Dxf({{0, "POLYLINE"}, {8, "P"}, {70, "64"}, {71, "4"}, {72, "1"}}) + Vertex({0, 0, 0}, 192) +
           Vertex({1, 0, 0}, 192) + Vertex({1, 1, 0}, 192) + Vertex({0, 1, 0}, 192) +
           Vertex({0, 0, 0}, 128, {1, -2, 3, 4}) + Vertex({0, 0, 0}, 128, {1, 9, 3}) +  // 9: no such vertex
           Vertex({0, 0, 0}, 128, {4, 1, -2}) +  // a triangle after a quadrilateral
           Vertex({0, 0, 0}, 128, {1, 2, 3, 9}) +
           Vertex({0, 0, 0}, 128, {1, 3, 4, -4}) +  // the fourth corner repeats the third
           Dxf({{0, "SEQEND"}}),
       {4, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The extra face on layer F keeps the model from being empty: a drawing that yields no polygon
    // is reported as an error, and the cases that expect none on P could not be checked.
    Import in("dxf_to_Plexo", "p.dxf", Entities(c.body + Face("F", kSquare)));
    ASSERT_EQ(in.error, "");
    std::vector<int> beads;
    auto layers = ByLayer(in.model());
    for (MPolygonPtr p : layers["P"]) beads.push_back(countBeads(p));
    EXPECT_EQ(beads, c.beads);
  }
  Import face("dxf_to_Plexo", "pf.dxf",
              Entities(Dxf({{0, "POLYLINE"}, {8, "P"}, {70, "64"}, {71, "3"}}) + Vertex({0, 0, 0}, 192) +
                       Vertex({1, 0, 0}, 192) + Vertex({1, 1, 0}, 192) + Vertex({0, 0, 0}, 128, {1, -2, 3}) +
                       Dxf({{0, "SEQEND"}})));
  // The -2 still names the second vertex, (1, 0, 0), as the reader drops the sign before looking
  // it up.
  EXPECT_EQ(Corners(ByLayer(face.model())["P"][0]),
            (std::vector<std::vector<float>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  // Hidden edges (negative numbers) keep the corners of a quadrilateral.
  Import quad("dxf_to_Plexo", "pq.dxf",
              Entities(Dxf({{0, "POLYLINE"}, {8, "P"}, {70, "64"}, {71, "4"}, {72, "1"}}) +
                       Vertex({0, 0, 0}, 192) + Vertex({1, 0, 0}, 192) + Vertex({1, 1, 0}, 192) +
                       Vertex({0, 1, 0}, 192) + Vertex({0, 0, 0}, 128, {-1, 2, -3, -4}) + Dxf({{0, "SEQEND"}})));
  EXPECT_EQ(Corners(ByLayer(quad.model())["P"][0]),
            (std::vector<std::vector<float>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
}

// Goes in front of Entities: the reader looks a block up when an insertion in the entities section
// is expanded, and does nothing for a name it has not met by then.
std::string Blocks(const std::string& body) {
  return Dxf({{0, "SECTION"}, {2, "BLOCKS"}}) + body + Dxf({{0, "ENDSEC"}});
}

// Scales all three axes alike. In the entities section the placed polygons go to layer B, named
// here; inside a block the layer is ignored.
std::string Insert(const std::string& name, std::vector<float> at, float rotation = 0, float scale = 1) {
  return Dxf({{0, "INSERT"}, {8, "B"}, {2, name}, {10, std::to_string(at[0])}, {20, std::to_string(at[1])},
              {30, std::to_string(at[2])}, {41, std::to_string(scale)}, {42, std::to_string(scale)},
              {43, std::to_string(scale)}, {50, std::to_string(rotation)}});
}

TEST(DxfReader, BlockInsertions) {
  // The face's layer 0 makes no sub object, since layers are not followed while blocks are read.
  // OUTER holds no face itself, just an insertion of TRI at (0, 5, 0).
  std::string blocks =
      Blocks(Dxf({{0, "BLOCK"}, {8, "0"}, {2, "TRI"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
             Face("0", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}}, 3) + Dxf({{0, "ENDBLK"}}) +
             Dxf({{0, "BLOCK"}, {2, "OUTER"}}) + Insert("TRI", {0, 5, 0}) + Dxf({{0, "ENDBLK"}}));
  Import in("dxf_to_Plexo", "b.dxf",
            blocks + Entities(Insert("TRI", {10, 0, 0}, 90, 2) + Insert("OUTER", {1, 0, 0}) +
                              Insert("MISSING", {0, 0, 0})));
  ASSERT_EQ(in.error, "");
  auto placed = ByLayer(in.model())["B"];
  // One polygon each comes from TRI and OUTER; the insertion of MISSING adds nothing and is no
  // error.
  ASSERT_EQ(placed.size(), 2u);
  // Scaled by 2, turned a quarter, moved to (10, 0, 0): (1, 0, 0) lands on (10, 2, 0).
  EXPECT_EQ(Corners(placed[0])[0], (std::vector<float>{10, 2, 0}));
  EXPECT_STREQ(placed[0]->NormalMaterial->Name, "Green");
  // The inner block's origin at (1, 5, 0).
  EXPECT_EQ(Corners(placed[1])[0], (std::vector<float>{2, 5, 0}));
}

TEST(DxfReader, SelfInsertingBlocksEndWithAnError) {
  // A's face is placed before its insertions are followed, so a polygon already exists when B
  // leads back to A; the import must still be refused, and not as an empty file. A can name B
  // ahead of its definition because names are looked up on expansion.
  std::string blocks = Blocks(Dxf({{0, "BLOCK"}, {2, "A"}}) + Face("0", kSquare) + Insert("B", {1, 0, 0}) +
                              Dxf({{0, "ENDBLK"}, {0, "BLOCK"}, {2, "B"}}) + Insert("A", {0, 1, 0}) +
                              Dxf({{0, "ENDBLK"}}));
  Import in("dxf_to_Plexo", "loop.dxf", blocks + Entities(Insert("A", {0, 0, 0})));
  EXPECT_EQ(in.error, "Bad file\n");
  EXPECT_FALSE(in.wroteModel());
}

TEST(DxfReader, Failures) {
  struct Case {
    const char* name;
    std::string content;
    std::string error;
  } cases[] = {
      {"lines and circles only",
       Entities(Dxf({{0, "LINE"}, {10, "0"}, {11, "1"}, {0, "CIRCLE"}, {10, "0"}, {40, "1"}})),
       "Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), and a model holds "
       "polygons only"},
      {"no entities section", Dxf({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}), "Empty file"},
      {"not a number", Entities(Face("0", kSquare) + Dxf({{0, "3DFACE"}, {10, "abc"}}) + Face("0", kSquare)),
       "Bad file: @:36: group 10 holds no number"},
      {"not a number before any face", Entities(Dxf({{0, "3DFACE"}, {8, "0"}, {70, "x"}})),
       "Bad file: @:10: group 70 holds no number"},
      {"binary drawing", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "garbage",
       "Empty file: binary DXF is not read, only ASCII DXF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("dxf_to_Plexo", "bad.dxf", c.content);
    std::string error = c.error;
    // The @ stands for the path of the input, which is known only once Import has been made.
    if (size_t at = error.find('@'); at != std::string::npos) error.replace(at, 1, in.work.file("bad.dxf"));
    EXPECT_EQ(in.error, error + "\n");
    EXPECT_FALSE(in.wroteModel());
  }
}

// Group lines are read as a stream reads them into a 2048-byte buffer: a
// longer line comes in pieces, and a code line without a number ends the
// drawing.
TEST(DxfReader, GroupLinesAsAStreamReadsThem) {
  // Completes a face whose first x is already given: the y and z of that corner, then the second
  // and third corners.
  const std::string rest = "20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n";
  // In the first case 2045 blanks and "10" fill the 2047-byte piece, so the code is 10 and the
  // left-over "5" becomes its value. In the last, 7 and 2046 blanks fill the value's piece, so the
  // 20 that follows without a newline is read as the next code. The blank code line ends the
  // drawing, but the face read before it is kept.
  struct Case {
    const char* name;
    std::string body;
    size_t polygons;
    std::vector<float> firstCorner;
  } cases[] = {
      {"a code line cut after 2047 bytes",
       Dxf({{0, "3DFACE"}, {8, "L"}}) + std::string(2045, ' ') + "105\n" + rest, 1, {5, 0, 0}},
      {"a blank code line", Face("L", kSquare) + "   \n" + Face("L", kSquare), 1, {0, 0, 0}},
      {"codes with blanks and carriage returns", Dxf({{0, "3DFACE"}, {8, "L"}}) + "  10\r\n7\r\n" + rest, 1,
       {7, 0, 0}},
      {"a code of more than nine digits", Dxf({{0, "3DFACE"}, {8, "L"}}) + "00000000010\n7\n" + rest, 1,
       {7, 0, 0}},
      {"a tab and a plus sign before a code", Dxf({{0, "3DFACE"}, {8, "L"}}) + "\t+10\n7\n" + rest, 1, {7, 0, 0}},
      {"a long value, and one ended by a tab",
       Dxf({{0, "3DFACE"}, {8, "L"}}) + "10\n7.00000000000000000000001\n20\n0\t9\n" + rest.substr(5), 1,
       {7, 0, 0}},
      {"a value line cut after 2047 bytes",
       Dxf({{0, "3DFACE"}, {8, "L"}}) + "10\n7" + std::string(2046, ' ') + rest, 1, {7, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("dxf_to_Plexo", "lines.dxf", Entities(c.body));
    ASSERT_EQ(in.error, "");
    auto layers = ByLayer(in.model());
    ASSERT_EQ(layers["L"].size(), c.polygons);
    EXPECT_EQ(Corners(layers["L"].back())[0], c.firstCorner);
  }
}

// Windows programs may start the text with a UTF-8 byte-order mark.
TEST(DxfReader, AByteOrderMarkIsPassedOver) {
  // Left in place, the three bytes would stand before the first 0, so that code line would hold no
  // number and the drawing would end at once.
  Import in("dxf_to_Plexo", "bom.dxf", "\xef\xbb\xbf" + Entities(Face("F", kSquare)));
  ASSERT_EQ(in.error, "");
  EXPECT_EQ(ByLayer(in.model())["F"].size(), 1u);
}

TEST(DxfReader, ADeclaredVertexCountSizesNothing) {
  // The declared count is just a ceiling on the vertex records kept; room for two billion would
  // take 24 GB at three floats each. No SEQEND follows and none is needed, since a polyface face
  // is added as soon as its record is read.
  Import in("dxf_to_Plexo", "count.dxf",
            Entities(Dxf({{0, "POLYLINE"}, {8, "P"}, {70, "64"}, {71, "2000000000"}}) +
                     Vertex({0, 0, 0}, 192) + Vertex({1, 0, 0}, 192) + Vertex({1, 1, 0}, 192) +
                     Vertex({0, 0, 0}, 128, {1, 2, 3})));
  ASSERT_EQ(in.error, "");
  EXPECT_EQ(countPolygons(in.model()->FirstObject->FirstSubObject), 1);
}

TEST(DxfReader, RealWorldDrawings) {
  // Triangles as quarn and assimp count them: the polyface meshes hold
  // quadrilaterals (heart's 148 with a repeated corner are triangles).
  struct Case {
    const char* file;
    int polygons, triangles;
  } cases[] = {{"dxf/heart_R12_polyface.dxf", 2738, 5328},
               {"dxf/issue_2229_R2000_polyface.dxf", 1290, 1520},
               {"dxf/wuson_polyface_block.dxf", 3732, 3732},
               {"dxf/PinkEggFromLW.dxf", 288, 528},
               {"dxf/openjscad_cube_3dface.dxf", 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Import in("dxf_to_Plexo", "real.dxf", tvtest::readFile(tvtest::fixturePath(c.file)));
    ASSERT_EQ(in.error, "");
    int polygons = 0, triangles = 0;
    for (auto& [name, list] : ByLayer(in.model()))
      for (MPolygonPtr p : list) {
        ++polygons;
        // A polygon of n corners splits into n - 2 triangles: heart's 2590 quadrilaterals and 148
        // triangles give 5180 + 148 = 5328.
        triangles += countBeads(p) - 2;
      }
    EXPECT_EQ(polygons, c.polygons);
    EXPECT_EQ(triangles, c.triangles);
  }
}

}  // namespace

namespace {

TEST(DxfReader, DamagedDrawingsEndWithAnError) {
  // The reader goes on looking for sections past an EOF, so the drawing joined on behind can be
  // read in the same run as the first.
  std::string drawing = tvtest::readFile(tvtest::fixturePath("dxf/dime_Bug04_insert.dxf")) +
                        tvtest::readFile(tvtest::fixturePath("dxf/openjscad_cube_3dface.dxf"));
  ExpectDamageHandled("dxf_to_Plexo", "damaged.dxf", drawing, 100);
}

}  // namespace
