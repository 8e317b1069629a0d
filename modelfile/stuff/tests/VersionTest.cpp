// Which versions are read, and how the older ones differ.
#include <gtest/gtest.h>

#include "ModelTesting.h"
#include "FileTokens.h"

using namespace mftest;

namespace {

// Each call overwrites the same file. The model read is left in CurrentPlexoFile, where the tests
// look at it.
bool ReadBytes(const tvtest::ScratchDir& dir, const std::string& bytes) {
  std::string path = dir.write("file.plexo", bytes);
  return ReadPlexo(path.c_str());
}

TEST(Version, AcceptedAndRefusedHeaders) {
  tvtest::ScratchDir dir;
  struct Case {
    std::string header;
    bool ok;
    int error;
  } cases[] = {
      {"Compatibility: 3.05\n", true, 0},
      {"Compatibility: 2.00\n", true, 0},
      {"Compatibility: 3.055\n", true, 0},  // 305.5 is truncated to 305
      {"Compatibility: 3.06\n", false, BAD_REVISION},
      {"Compatibility: 1.99\n", false, BAD_REVISION},
      {"Compatibility: 1.00\n", false, BAD_REVISION},
      {"Compatibility: -3\n", false, BAD_REVISION},
      {"Compatibility: nonsense\n", false, UNKNOWN_FILE},
      {"Plexo model\n", false, UNKNOWN_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    // The zero byte is added as a counted string, because a zero inside a plain literal would end
    // the text there.
    EXPECT_EQ(ReadBytes(dir, c.header + "\x01" + std::string(1, '\0')), c.ok);
    if (!c.ok) {
      EXPECT_EQ(PlexoErrorType, c.error);
      EXPECT_NE(CurrentPlexoFile, nullptr);  // a new, empty model all the same
    }
  }
  // An empty file and a file of another kind read as empty models.
  EXPECT_TRUE(ReadBytes(dir, ""));
  // The escape ends after 02 because g is not a hexadecimal digit; a letter from a to f would have
  // been taken into the number.
  EXPECT_TRUE(ReadBytes(dir, "Compatibility: 3.05\n\x02garbage"));
  EXPECT_EQ(CurrentPlexoFile->FirstObject, nullptr);
  EXPECT_FALSE(ReadPlexo(dir.file("missing.plexo").c_str()));
  EXPECT_EQ(PlexoErrorType, FILE_NOT_FOUND);
  EXPECT_STREQ(PlexoErrorList[BAD_REVISION],
               "Bad file version, you need a newer version of libPlexo!");
}

// A file as a writer of `version` (times 100) lays it out.
std::string OldFile(int version, const char* header) {
  Bytes b;
  // Material numbers grow from one byte to four at 3.02, so 3 is written as 03 in a 3.01 file and
  // as 00 00 00 03 in a 3.02 file.
  auto materialNumber = [&](int n) { version < 302 ? b.byte(n) : b.intBE(n); };
  // The same numbers inside a polygon change at another version: one byte before 3.00, two from
  // then on. A 3.00 file therefore mixes one-byte numbers in the material list with two-byte ones
  // in the polygons.
  auto polygonMaterial = [&](int n) { version < 300 ? b.byte(n) : b.shortBE(n); };
  // Before 3.00 the filter value is preceded by a byte with its length, four.
  auto sized = [&]() {
    if (version < 300) b.byte(4);
  };
  b.text(header).byte(BinaryFile);
  b.byte(FMaterials).byte(FMat);
  // The numbers 3 and 5 differ from the positions in the list, so the polygon finds its material
  // only when the reader looks it up by number.
  materialNumber(3);
  b.byte(FMName).string("used").byte(FMDiffuse).floats({1, 0.5f, 0}).byte(0);
  b.byte(FMat);
  materialNumber(5);
  b.byte(FMName).string("spare").byte(0).byte(0);
  b.byte(FTextureRef).intBE(0).string("./img.rgb").byte(FMinFilter);
  sized();
  b.floatBE(544).byte(FOldClamp).byte(4).intBE(1).byte(0);
  b.byte(FObject).string("obj").byte(FObjectId).intBE(0);
  b.byte(FSubObject).string("sub").byte(FSubObjectId).intBE(0);
  b.byte(FPolygon).byte(FPMaterial);
  polygonMaterial(3);
  b.byte(FPLighting).byte(Lit).byte(FPNormal).floats({0, 1, 0});
  b.byte(FPTexture).intBE(0).byte(FPTextureMat);
  polygonMaterial(3);
  for (int i = 0; i < 3; ++i) b.byte(FVertex).byte(FVCoord).floats({1, 2, 3}).byte(0);
  b.byte(0).byte(0);
  // Inside an LOD the sub object is only named, which refers to the one defined above. The
  // distance is written negative and is expected back as 250.
  b.byte(FLod).string("lod").byte(FSwitchOut).floatBE(-250).byte(FSubObject).string("sub").byte(0);
  b.byte(0);
  b.byte(FScenePush).string("group").byte(FScenePush).string("placed");
  // The last row of the matrix holds the translation 1, 2, 3, the same numbers as the vertices, so
  // both show the change of axes alike.
  b.byte(FSceneObject).intBE(0).byte(FSceneMatrix).floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
  b.byte(FScenePop).byte(FScenePop);
  b.byte(0);
  return b.data();
}

TEST(Version, OlderFilesUseNarrowNumbersAndTheOldAxes) {
  tvtest::ScratchDir dir;
  // The model names its texture as ./img.rgb, so the image has to lie beside the model file before
  // the first read.
  writeImageFile(dir.file("img.rgb"));
  struct Case {
    int version;
    const char* header;
  } cases[] = {{200, "Compatibility: 2.00\n"}, {250, "Compatibility: 2.50\n"},
               {300, "Compatibility: 3.00\n"}, {301, "Compatibility: 3.01\n"},
               {302, "Compatibility: 3.02\n"}, {305, "Compatibility: 3.05\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    // A failed read must stop the test, since the lines below follow pointers into the model.
    ASSERT_TRUE(ReadBytes(dir, OldFile(c.version, c.header)))
        << PlexoErrorList[PlexoErrorType];
    PlexoFilePtr file = CurrentPlexoFile;
    // Unused materials are dropped from files before 3.00.
    std::vector<std::string> names;
    for (MMaterialPtr m = file->FirstMaterial; m; m = m->Next) names.push_back(m->Name);
    if (c.version < 300)
      EXPECT_EQ(names, (std::vector<std::string>{"used"}));
    else
      EXPECT_EQ(names, (std::vector<std::string>{"used", "spare"}));
    MPolygonPtr p = file->FirstObject->FirstSubObject->FirstPolygon;
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->NormalMaterial->Name, "used");
    EXPECT_STREQ(p->TextureMaterial->Name, "used");
    // The diffuse colour 1, 0.5, 0 gives the bytes FF, 7F and 00 below a top byte of FF: 0.5 times
    // 255 is 127.5, cut down to 127.
    EXPECT_EQ(p->Colour, 0xFFFF7F00u);
    ASSERT_NE(p->Texture, nullptr);
    EXPECT_EQ(p->Texture->MinFilter, 544);
    // The file holds a single old clamp value of 1, which must reach both directions.
    EXPECT_EQ(p->Texture->ClampX, 1);
    EXPECT_EQ(p->Texture->ClampY, 1);
    // The axes change after 3.00, not at it, so a 3.00 file keeps its unused materials but still
    // has its axes turned. A point (x, y, z) becomes (x, -z, y): the vertex 1, 2, 3 turns into 1,
    // -3, 2 and the normal 0, 1, 0 into 0, 0, 1.
    bool old = c.version <= 300;
    const real* v = p->FirstBead->Coordinate;
    EXPECT_EQ(v[1], old ? -3 : 2);
    EXPECT_EQ(v[2], old ? 2 : 3);
    EXPECT_EQ(p->Normal[1], old ? 0 : 1);
    EXPECT_EQ(p->Normal[2], old ? 1 : 0);
    MLodPtr l = file->FirstObject->FirstLod;
    EXPECT_EQ(l->SwitchOut, 250);
    EXPECT_EQ(l->FirstBead->SubObject, file->FirstObject->FirstSubObject);
    // The first step across from the root reaches "group", the second reaches the branch pushed
    // inside it.
    MBranchPtr placed = file->Scene->Across->Across;
    EXPECT_STREQ(placed->Name, "placed");
    EXPECT_EQ(placed->Obj, file->FirstObject);
    EXPECT_EQ(placed->Trans[3][1], old ? -3 : 2);
    EXPECT_EQ(placed->Trans[3][2], old ? 2 : 3);
    EXPECT_EQ(placed->Trans[1][1], 1);  // the rotation part stays the identity
    EXPECT_EQ(placed->Trans[1][2], 0);
  }
}

}  // namespace
