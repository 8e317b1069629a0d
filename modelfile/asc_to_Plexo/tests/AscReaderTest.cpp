/*
 * Feeds short ascii exports, and three from fixture files, to the asc_to_Plexo program, then looks
 * at the model it writes or the error it reports. The short sources are put together from a common
 * triangle or header plus the lines under test. Tests that expect a model check in.error before
 * they use in.model(), because a failed conversion writes none.
 */
#include <gtest/gtest.h>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// The corners are listed as 2, 1, 0, so taking the vertices in file order would show. There is no
// smoothing line; a test can append one.
const char* const kTriangle =
    "Named object: \"tri\"\n"
    "Tri-mesh, Vertices: 3     Faces: 1\n"
    "Vertex list:\n"
    "Vertex 0:  X: 1     Y: 2     Z: 3\n"
    "Vertex 1:  X: 4     Y: 5     Z: 6\n"
    "Vertex 2:  X: 7     Y: 8     Z: 9\n"
    "Face list:\n"
    "Face 0:    A:2 B:1 C:0 AB:1 BC:1 CA:1\n";

// The square lists its vertices and faces out of order, so their numbers must decide the slot.
// Face 1 completes the counts and its smoothing 9 comes only after that; face 0 has none and keeps
// 0.
TEST(AscReader, NamedMeshesBecomeSubObjects) {
  Import in("asc_to_Plexo", "scene.asc",
            std::string("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\n\n") + kTriangle +
                "Smoothing:  5\n\nDirect light\nNamed object: \"square\"\n"
                "Tri-mesh, Vertices: 4     Faces: 3\n"
                "Vertex 3:  X: 1 Y: 1 Z: 0\nVertex 0:  X: 0 Y: 0 Z: 0\n"
                "Face 2:    A:0 B:1 C:2\nSmoothing:  4\n"
                "Page 1\n"
                "Vertex 1:  X: 1 Y: 0 Z: 0\nVertex 2:  X: 0 Y: 1 Z: 0\n"
                "Face 0:    A:0 B:1 C:3\nMaterial:\"RED\"\nFace 1:    A:0 B:3 C:2\n"
                "Material:\"RED\"\nSmoothing:  9\n");
  ASSERT_EQ(in.error, "");
  PlexoObjectPtr o = in.model()->FirstObject;
  EXPECT_STREQ(o->Name, "scene");
  EXPECT_STREQ(o->FirstLod->Name, "Lod 1");
  auto subs = subObjects(o);
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_STREQ(subs[0]->Name, "\"tri\"");  // taken as it stands
  MPolygonPtr tri = subs[0]->FirstPolygon;
  EXPECT_EQ(tri->FirstBead->Coordinate[0], 7);  // corners A, B, C; coordinates unchanged
  EXPECT_EQ(tri->FirstBead->Coordinate[2], 9);
  EXPECT_EQ(tri->FirstBead->Next->Next->Coordinate[1], 2);
  EXPECT_EQ(tri->LightGroup, 5);  // the smoothing line after the last face applies
  auto square = polygons(subs[1]);  // read back in slot order
  ASSERT_EQ(square.size(), 3u);
  EXPECT_EQ(square[0]->LightGroup, 0);
  EXPECT_EQ(square[2]->LightGroup, 4);
  EXPECT_EQ(square[1]->LightGroup, 9);
  EXPECT_STREQ(square[0]->NormalMaterial->Name, "default");
}

TEST(AscReader, Failures) {
  // Vertex slots run from 0 to 7 and the only face slot is 0, so 8 and 1 are the first bad
  // numbers.
  std::string header = "Named object: \"m\"\nTri-mesh, Vertices: 8 Faces: 1\n";
  struct Case {
    const char* name;
    std::string content;
    std::string error;
  } cases[] = {
      {"nothing", "Ambient light color: Red=0.3\n", "Nothing found in file....\n"},
      {"vertex slot", header + "Vertex 8: X: 0 Y: 0 Z: 0\n", "Error in file:\n\nBad vertex definition"},
      {"face slot", header + "Face 1: A: 0 B: 1 C: 2\n", "Error in file:\n\nBad face definition"},
      {"face corner", header + "Face 0: A: 0 B: 8 C: 2\n", "Error in file:\n\nBad face definition"},
      {"smoothing first", header + "Smoothing: 3\n", "Error in file:\n\nError in file"},
      {"end inside", header + "Vertex 0: X: 0 Y: 0 Z: 0\n", "Error in file:\n\nUnexpected end of file"},
      {"huge counts", "Named object: \"m\"\nTri-mesh, Vertices: 2000000000 Faces: 2000000000\n",
       "Error in file:\n\nUnexpected end of file"},
      {"first error wins",
       header + "Vertex 9: X: 0 Y: 0 Z: 0\n" + kTriangle, "Error in file:\n\nBad vertex definition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("asc_to_Plexo", "bad.asc", c.content);
    // Reporting adds a newline, even to a text that already ends with one.
    EXPECT_EQ(in.error, c.error + "\n");
    EXPECT_FALSE(in.wroteModel());
  }
}

// The line after the name is no tri-mesh header, so Read3DS returns before it adds a sub object,
// and no error is set.
TEST(AscReader, ANamedObjectThatIsNoMeshAddsNothing) {
  Import in("asc_to_Plexo", "light.asc",
            std::string("Named object: \"Light01\"\nDirect light\n") + kTriangle);
  ASSERT_EQ(in.error, "");
  auto subs = subObjects(in.model()->FirstObject);
  ASSERT_EQ(subs.size(), 1u);
  EXPECT_STREQ(subs[0]->Name, "\"tri\"");
}

TEST(AscReader, RealWorldFiles) {
  struct Case {
    const char* file;
    size_t meshes;
    int faces;
  } cases[] = {{"asc/TESTI.ASC", 3, 9}, {"asc/CITY.ASC", 25, 796}, {"asc/UUSALKU.ASC", 2, 324}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Import in("asc_to_Plexo", "real.asc", tvtest::readFile(tvtest::fixturePath(c.file)));
    ASSERT_EQ(in.error, "");
    auto subs = subObjects(in.model()->FirstObject);
    EXPECT_EQ(subs.size(), c.meshes);
    int faces = 0;
    for (MSubObjectPtr s : subs) faces += countPolygons(s);
    EXPECT_EQ(faces, c.faces);
    // Three meshes pick out the first file.
    if (c.meshes == 3) {
      EXPECT_EQ(subs.back()->FirstPolygon->LightGroup, 17);
    }
  }
}

}  // namespace

namespace {

// Damage can strike the counts and numbers, which the reader checks before it allocates the tables
// or fills a slot.
TEST(AscReader, DamagedFilesEndWithAnError) {
  ExpectDamageHandled("asc_to_Plexo", "damaged.asc", tvtest::readFile(tvtest::fixturePath("asc/TESTI.ASC")), 100);
}

}  // namespace
