// The old text model format and the line helpers.
#include <cstring>

#include "StoreTest.h"
#include "toolkit/ProgramState.h"
#include "store/LineHelpers.h"
#include "store/MaterialLists.h"
#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/CleanUp.h"
#include "tvtest/ScratchDir.h"

namespace {

// Feeds hand-written texts through scratch files to the model reader and the line helpers. Read
// returns the reader's result, and the tests then look at what was left in the shared store and in
// PlexoErrorType. The model tests share one small sample, read whole, cut short and with
// characters overwritten. The helper test instead moves through a single open stream, so its calls
// must follow the order of the lines.
class OldText : public StoreTest {
 protected:
  int Read(const std::string &text) {
    std::string path = scratch.write("old.plexo", text);
    strcpy(FileName, "old.plexo");
    return ReadPlexo(path.c_str());
  }
  FILE *Open(const std::string &text) { return fopen(scratch.write("lines.txt", text).c_str(), "r"); }
  tvtest::ScratchDir scratch;
};

const char *const OldFile =
    "Compatibility: 1.00\n"
    "Materials (v1.0)\n"
    "Count: 1\n"
    "Material 0: Early\n"
    "RA:0.1 GA:0.2 BA:0.3\nRD:0.4 GD:0.5 BD:0.6\nRS:1 GS:1 BS:1\nShine: 20\n"
    "Vertices (v1.0)\n"
    "Count: 4\n"
    "1 2 3\n0 0 0\n1 0 0\n0 0 1\n"
    "Polygons (v1.0)\n"
    "Count: 1\n"
    " Material:0 Shading:1 Sides:3 - Vertices 1 2 3 \n"
    "Materials (v1.0)\n"
    "Count: 1\n"
    "Material 0: Late one\n"
    "RA:0 GA:0 BA:0\nRD:0.4 GD:0.5 BD:0.6\nRS:1 GS:1 BS:1\nShine: 20\n";

}  // namespace

TEST_F(OldText, Version100FileBecomesOneObject) {
  ASSERT_EQ(Read(OldFile), 1);
  Object *object = *CurrentObject();
  EXPECT_STREQ(object->Name, "old");
  // The one triangle uses three of these, so a vertex without a polygon is kept too.
  EXPECT_EQ(CountVertices(), 4);
  ASSERT_EQ(CountPolygons(), 1);
  Polygon *polygon = *FirstPolygon();
  EXPECT_EQ(polygon->Lighting, 1);
  ASSERT_NE(polygon->NormalMaterial, nullptr);
  EXPECT_STREQ(polygon->NormalMaterial->Name, "Late one");  // the earlier section came before the polygons
  bool converted = false;
  // The file's 1 2 3 must arrive as 1 -3 2: the third number negated becomes the second, and the
  // second becomes the third. Scanning the list avoids relying on its order.
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next)
    if (vertex->Coordinate[0] == 1.0 && vertex->Coordinate[1] == -3.0 && vertex->Coordinate[2] == 2.0) converted = true;
  EXPECT_TRUE(converted);
}

TEST_F(OldText, BadSectionsAreBadFiles) {
  EXPECT_EQ(Read("Compatibility: 1.00\nVertices (v2.0)\nCount: 1\n1 2 3\n"), 0);
  EXPECT_EQ(PlexoErrorType, 2);
  // The second vertex line has two numbers instead of three.
  EXPECT_EQ(Read("Compatibility: 1.00\nVertices (v1.0)\nCount: 2\n1 2 3\n4 5\n"), 0);
  EXPECT_EQ(PlexoErrorType, 2);
  // Corner 7 lies beyond the single vertex listed; this expects its own error number, not the 2 of
  // a malformed section.
  EXPECT_EQ(Read("Compatibility: 1.00\nVertices (v1.0)\nCount: 1\n1 2 3\nPolygons (v1.0)\nCount: 1\n"
                 " Material:0 Shading:1 Sides:3 - Vertices 0 1 7 \n"),
            0);
  EXPECT_EQ(PlexoErrorType, 10);
  EXPECT_EQ(Read("Compatibility: 1.00\nVertices (v1.0)\nCount: 99999999\n1 2 3\n"), 0);
  EXPECT_EQ(PlexoErrorType, 2);
}

TEST_F(OldText, LineHelpers) {
  FILE *f = Open("Colour   0.5 , 1,2\nColour 1\nSize\nKIND  fast\nnoise\nkey: rest\n");
  float values[3];
  EXPECT_EQ(ReadAsciiFloats(f, "colour", values, 3), 1);
  EXPECT_FLOAT_EQ(values[0], 0.5f);
  EXPECT_FLOAT_EQ(values[2], 2.0f);
  EXPECT_EQ(ReadAsciiFloats(f, "Colour", values, 2), 0);  // only one value
  EXPECT_EQ(MatchAsciiLine(f, "Size"), nullptr);         // nothing after the key
  const char *const tokens[] = {"slow", "FAST"};
  // The result is the token's index, and case is ignored in both key and token.
  EXPECT_EQ(ReadAsciiToken(f, "kind", tokens, 2), 1);
  EXPECT_EQ(FindLineInFile(f, "key:"), 1);
  EXPECT_STREQ(RestOfLine, " rest");
  EXPECT_EQ(ReadLineFromFile(f), 0);
  EXPECT_EQ(AsciiFileError(f), 0);
}

TEST_F(OldText, DamagedFilesNeverCrash) {
  std::string whole = OldFile;
  // The first 20 characters are the whole compatibility line with its newline, so each cut falls
  // after it.
  for (size_t length = 20; length < whole.size(); length += 3) {
    SetUp();
    Read(whole.substr(0, length));
  }
  unsigned seed = 5;
  for (int round = 0; round < 200; round++) {
    SetUp();
    std::string damaged = whole;
    for (int flips = 0; flips < 3; flips++) {
      seed = seed * 1103515245u + 12345u;
      // The fixed seed repeats the same damage on every run. Positions run from 20 to the last
      // character, and the 16 replacements match the modulus.
      damaged[20 + (seed >> 8) % (damaged.size() - 20)] = "0123456789 -:\nxV"[(seed >> 4) % 16];
    }
    Read(damaged);
    if (*FirstObject()) CleanUpObject();
  }
}
