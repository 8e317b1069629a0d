// Damaged and hostile files end with the reader's error, never a crash, a
// hang or a huge allocation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ModelTesting.h"
#include "FileTokens.h"

using namespace mftest;

namespace {

// The version line is 20 bytes long and the format tag is one more, so the items start at offset
// 21. The truncation and random damage tests rely on these offsets.
Bytes Header() { return Bytes().text("Compatibility: 3.05\n").byte(BinaryFile); }

// An object with one sub object; `polygonItems` go inside its one polygon.
std::string WithPolygon(const std::string& polygonItems, const std::string& after = "") {
  // Vertex i lies at (i, 0, 0), so a bead's x coordinate tells which index it was read from.
  Bytes b = Header();
  b.byte(FObject).string("o").byte(FVList).intBE(5);
  for (int i = 0; i < 5; ++i) b.floats({float(i), 0, 0});
  // The three zeros close the polygon, the sub object and the object in turn. `after` thus stands
  // at the top level, before the zero that ends the file.
  b.byte(FSubObject).string("s").byte(FPolygon).text(polygonItems).byte(0).byte(0).byte(0);
  return b.text(after).byte(0).data();
}

// A corner that refers to the vertex list by index; the final 0 closes the corner.
std::string Corner(int index) { return Bytes().byte(FVertex).byte(FVIndex).intBE(index).byte(0).data(); }

// Read writes the bytes to one scratch file, replacing the previous one, and returns the reader's
// verdict. Tests then look at the globals it leaves behind: PlexoErrorType after a failure,
// CurrentPlexoFile after a success.
class DamagedFile : public testing::Test {
 protected:
  tvtest::ScratchDir dir;
  bool Read(const std::string& bytes) {
    std::string path = dir.write("damaged.plexo", bytes);
    return ReadPlexo(path.c_str());
  }
};

TEST_F(DamagedFile, ItemsThatNameWhatIsMissing) {
  std::string deep;
  // Each tag opens a polygon inside the one before. The reader has to give up at some depth with
  // BAD_POLYGON instead of following the nesting until the stack is used up.
  for (int i = 0; i < 5000; ++i) deep += char(FPolygon);
  std::string deepTree = Header().byte(FScenePush).data();
  // A push is followed by the branch's name, so each round names the branch just opened and opens
  // another inside it.
  for (int i = 0; i < 5000; ++i) deepTree += Bytes().string("b").byte(FScenePush).data();
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  } cases[] = {
      {"vertex index past the list", WithPolygon(Corner(0) + Corner(7) + Corner(1)), BAD_VERTEX_INDEX},
      {"negative vertex index", WithPolygon(Corner(-1)), BAD_VERTEX_INDEX},
      {"index and coordinate in one corner",
       WithPolygon(Bytes().byte(FVertex).byte(FVIndex).intBE(1).byte(FVCoord).floats({1, 1, 1}).byte(0).data()),
       BAD_VERTEX},
      {"texture coordinate before a corner",
       WithPolygon(Bytes().byte(FVertex).byte(FVTexture).floats({1, 1}).byte(0).data()), BAD_VERTEX},
      {"unknown lighting", WithPolygon(Bytes().byte(FPLighting).byte(5).data()), BAD_LIGHTING},
      {"material that is not in the file", WithPolygon(Bytes().byte(FPMaterial).shortBE(40).data()),
       BAD_MATERIAL_IN_POLY},
      {"negative material number",
       Header().byte(FMaterials).byte(FMat).intBE(-4).byte(0).byte(0).byte(0).data(), BAD_MATERIAL_INDEX},
      {"vertex count larger than the file",
       Header().byte(FObject).string("o").byte(FVList).intBE(0x7FFFFFFF).byte(0).byte(0).data(), BAD_FILE},
      {"negative vertex count", Header().byte(FObject).string("o").byte(FVList).intBE(-3).data(), BAD_FILE},
      {"polygons nested without end", WithPolygon(deep), BAD_POLYGON},
      {"scene nested without end", deepTree, BAD_TREE},
      {"scene places an unknown object",
       Header().byte(FScenePush).string("b").byte(FSceneObject).intBE(9).byte(FScenePop).byte(0).data(),
       BAD_OBJECT},
      {"level of detail names an unknown sub object",
       Header().byte(FObject).string("o").byte(FLod).string("l").byte(FSubObjectId).intBE(3).byte(0).byte(0).byte(0).data(),
       SUB_OBJECT_NOT_FOUND},
      {"unknown top-level tag cut short", Header().byte(99).byte(200).data(), BAD_THING},
      {"material colour that is not a number",
       Header().byte(FMaterials).byte(FMat).intBE(0).byte(FMDiffuse).floats({NAN, 0, 0}).byte(0).byte(0).byte(0).data(),
       BAD_FILE},
      {"infinite material alpha",
       Header().byte(FMaterials).byte(FMat).intBE(0).byte(FMAlpha).floats({-INFINITY}).byte(0).byte(0).byte(0).data(),
       BAD_FILE},
      {"file ends before the final 0", Header().byte(FMaterials).byte(0).data(), REACHED_END},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Read(c.bytes));
    // The code is compared as well as the failure, so a file rejected for some other reason than
    // the one its case is about does not pass.
    EXPECT_EQ(PlexoErrorType, c.error) << PlexoErrorList[PlexoErrorType];
  }
}

TEST_F(DamagedFile, ItemsOfNewerVersionsAreSkipped) {
  // Tag 99 with a size of 3 inside a polygon, and a long-form size at the top.
  std::string bytes = WithPolygon(Corner(0) + Bytes().byte(99).byte(3).bytes({1, 2, 3}).data() +
                                      Corner(1) + Corner(2),
                                  Bytes().byte(98).byte(0).intBE(300).text(std::string(300, 'x')).data());
  // A size byte of 0 announces a 32-bit size, needed here because 300 does not fit in a byte.
  // Three beads, the last with x = 2, show that reading resumed exactly behind the skipped item in
  // the polygon.
  ASSERT_TRUE(Read(bytes)) << PlexoErrorList[PlexoErrorType];
  MPolygonPtr p = CurrentPlexoFile->FirstObject->FirstSubObject->FirstPolygon;
  EXPECT_EQ(countBeads(p), 3);
  EXPECT_EQ(p->FirstBead->Next->Next->Coordinate[0], 2);
}

TEST_F(DamagedFile, ColoursBeyondTheRangeAreClamped) {
  ASSERT_TRUE(Read(Header().byte(FMaterials).byte(FMat).intBE(0).byte(FMDiffuse).floats({2, -3, 1e30f})
                       .byte(FMAlpha).floats({0.5f}).byte(0).byte(0).byte(0).data()));
  // From the top byte down this is alpha, blue, green, red: 0.5 gives 7F, 1e30 is cut to 1 and
  // gives FF, -3 is raised to 0, and 2 is cut to 1 and gives FF.
  EXPECT_EQ(CurrentPlexoFile->FirstMaterial->Pack, 0x7FFF00FFu);
}

// A number given twice in one table, and a second table after polygons that
// use the first: every material a polygon uses belongs to the model, once.
TEST_F(DamagedFile, RepeatedMaterialsStayOwnedByTheModel) {
  // Every material made here has number 0, so only the red value tells the records apart.
  auto table = [](std::initializer_list<float> red) {
    Bytes b;
    b.byte(FMaterials);
    for (float r : red) b.byte(FMat).intBE(0).byte(FMDiffuse).floats({r, 0, 0}).byte(0);
    return b.byte(0).data();
  };
  Bytes b = Header();
  b.text(table({0.1f, 0.2f}));
  b.byte(FObject).string("o").byte(FVList).intBE(3);
  for (int i = 0; i < 3; ++i) b.floats({float(i), float(i * i), 0});
  // The polygon asks for number 0 while the first table is in force, where the second entry, with
  // red 0.2, has taken the place of the first.
  b.byte(FSubObject).string("s").byte(FPolygon).byte(FPMaterial).shortBE(0);
  b.text(Corner(0) + Corner(1) + Corner(2)).byte(0).byte(0).byte(0);
  b.text(table({0.3f})).byte(0);
  ASSERT_TRUE(Read(b.data())) << PlexoErrorList[PlexoErrorType];
  std::vector<MMaterialPtr> owned;  // the file's own (a "default" has green)
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next)
    if (m->Diffuse[1] == 0) owned.push_back(m);
  // Red 0.1 is gone, replaced before any polygon used it. Red 0.2 stays because the polygon points
  // to it, and 0.3 is added beside it without redirecting that polygon.
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_FLOAT_EQ(owned[0]->Diffuse[0], 0.2f);
  EXPECT_FLOAT_EQ(owned[1]->Diffuse[0], 0.3f);
  EXPECT_EQ(CurrentPlexoFile->FirstObject->FirstSubObject->FirstPolygon->NormalMaterial, owned[0]);
}

TEST_F(DamagedFile, AHugeTextureNumberGivesNoTexture) {
  // Unlike an unknown material, which fails with BAD_MATERIAL_IN_POLY, an unknown texture number
  // does not fail the read.
  ASSERT_TRUE(Read(WithPolygon(Bytes().byte(FPTexture).intBE(0x7FFFFFF0).data() + Corner(0) +
                               Corner(1) + Corner(2))));
  EXPECT_EQ(CurrentPlexoFile->FirstObject->FirstSubObject->FirstPolygon->Texture, nullptr);
}

// The library reads a few items its own way, not the modeller's: a vertex
// list stays in force for later objects, the x clamp sets both clamps, and
// a material number beyond what polygons can name is kept.
TEST_F(DamagedFile, TheLibrarysOwnReadingRules) {
  // The image has to exist, because FindImageFile accepts a path only if it holds an image file.
  writeImageFile(dir.file("img.rgb"));
  Bytes b = Header();
  // Polygons name their material in 16 bits, so 70000 lies beyond the 65535 they can reach.
  b.byte(FMaterials).byte(FMat).intBE(70000).byte(FMName).string("far").byte(0).byte(0);
  b.byte(FTextureRef).intBE(0).string("./img.rgb").byte(FClampTexX).intBE(1).byte(0);
  b.byte(FObject).string("a").byte(FVList).intBE(3);
  for (int i = 0; i < 3; ++i) b.floats({float(i + 1), 0, 0});
  b.byte(0);
  // Object "b" has no vertex list of its own. Its corners use the list of "a", where index 2 is
  // the point with x = 3.
  b.byte(FObject).string("b").byte(FSubObject).string("s").byte(FPolygon);
  b.text(Corner(0) + Corner(1) + Corner(2)).byte(0).byte(0).byte(0).byte(0);
  ASSERT_TRUE(Read(b.data())) << PlexoErrorList[PlexoErrorType];
  MPolygonPtr p = CurrentPlexoFile->FirstObject->Next->FirstSubObject->FirstPolygon;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->FirstBead->Next->Next->Coordinate[0], 3);
  ASSERT_NE(CurrentPlexoFile->FirstTexture, nullptr);
  EXPECT_EQ(CurrentPlexoFile->FirstTexture->ClampX, 1);
  EXPECT_EQ(CurrentPlexoFile->FirstTexture->ClampY, 1);
  bool far = false;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) far = far || std::string(m->Name) == "far";
  EXPECT_TRUE(far);
}

// A well-formed file with every kind of item, as the writer makes it.
std::string ValidFile(const tvtest::ScratchDir& dir) {
  // Replaces the current file with a small model and returns the bytes that WritePlexo makes of
  // it, so the tests below follow the writer's format without a stored sample.
  NewPlexoFile();
  Plexo_AddMaterial("m");
  PlexoObjectPtr o = Plexo_AddObject("o");
  MSubObjectPtr s = Plexo_AddSubObject("s");
  for (int k = 0; k < 3; ++k) {
    MPolygonBeadPtr list = nullptr;
    for (int i = 0; i < 4; ++i) {
      real v[3] = {float(i), float(k), 1};
      Plexo_AddPolygonBead(&list, v, nullptr);
    }
    Plexo_AddPolygon(list, nullptr);
  }
  Plexo_AddLod("l");
  Plexo_AddLodBead(s);
  Plexo_AttachObject(*Scene(), o, nullptr);
  std::string path = dir.file("valid.plexo");
  EXPECT_TRUE(WritePlexo(path.c_str()));
  return tvtest::readFile(path);
}

TEST_F(DamagedFile, EveryTruncationFails) {
  std::string valid = ValidFile(dir);
  // The shortest prefix is the version line alone. Every longer one must fail too, even when just
  // the final 0 is missing.
  for (size_t n = 20; n < valid.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(Read(valid.substr(0, n)));
  }
  // The whole file must still load; otherwise the failures above would prove nothing about the
  // truncation.
  EXPECT_TRUE(Read(valid));
}

TEST_F(DamagedFile, RandomDamageNeverCrashes) {
  std::string valid = ValidFile(dir);
  // The fixed seed gives the same damage on each run, so a crash can be reproduced.
  std::mt19937 random(1234);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = valid;
    int changes = 1 + random() % 4;
    // Between one and four bytes change per round, in a new copy of the valid file. Offsets start
    // at 21 to keep the version line and format tag intact, so that the damage reaches the code
    // that reads items.
    for (int i = 0; i < changes; ++i) bytes[21 + random() % (bytes.size() - 21)] = char(random());
    Read(bytes);  // any result, but no crash
  }
}

}  // namespace
