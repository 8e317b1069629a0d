// A file laid out item for item as the polygon modeller writes it: vertex
// lists with indexed corners, normals, views, folded branches and all its data
// items. The library must read it.
#include <gtest/gtest.h>

#include "ModelTesting.h"
#include "FileTokens.h"

using namespace mftest;

namespace {

// Appends one view record, ended by a 0 byte. It is used both inside the object and after the
// scene tree, so the reader has to take the same record in either place.
void View(Bytes& b, int id) {
  b.byte(FView).intBE(id).byte(FViewThreeDee).byte(1).byte(FViewAxis).byte(4);
  for (int tag : {FViewViewMatrix, FViewProjectMatrix, FViewGridMatrix}) {
    b.byte(tag);
    // The 1 falls on i = 0, 5, 10 and 15, the diagonal, so each matrix is the identity.
    for (int i = 0; i < 16; ++i) b.floatBE(i % 5 == 0 ? 1 : 0);
  }
  b.byte(FViewMagnification).floatBE(2).byte(FViewCOG).floats({1, 2, 3}).byte(0);
}

// A data item is its kind, the payload's length in bytes and the payload; the length is 4 here for
// one integer.
void IntData(Bytes& b, int kind, int value) { b.byte(FData).byte(kind).byte(4).intBE(value); }

// The length counts the terminator after the text too: "text 12" has 7 characters and gets length
// 8. As the length is one byte, the text, the folder path included, must stay within 254
// characters.
void StringData(Bytes& b, int kind, const std::string& text) {
  b.byte(FData).byte(kind).byte(int(text.size()) + 1).string(text);
}

std::string ModellerFile(const std::string& folder) {
  Bytes b;
  b.text("Compatibility: 3.05\n").byte(BinaryFile);
  b.byte(FMaterials);
  // Number 0 is the opaque "steel" and 1 the half transparent "glass"; the polygons below name
  // them by these numbers. Each material ends with its own 0, and one more 0 ends the table.
  for (int i = 0; i < 2; ++i) {
    b.byte(FMat).intBE(i).byte(FMName).string(i ? "glass" : "steel");
    b.byte(FMAmbient).floats({0.1f, 0.1f, 0.1f}).byte(FMDiffuse).floats({0.2f, 0.4f, 0.6f});
    b.byte(FMSpecular).floats({1, 1, 1}).byte(FMEmissive).floats({0, 0, 0});
    b.byte(FMShine).floatBE(32).byte(FMAlpha).floatBE(i ? 0.5f : 1).byte(0);
  }
  b.byte(0);
  // The image is not in this folder. The test expects "./tile.rgb" to be found beside the model
  // instead.
  b.byte(FTextureDir).string("/nowhere/textures");
  StringData(b, DOriginalFilePath, folder);
  b.byte(FTextureRef).intBE(0).string("./tile.rgb").byte(FMinFilter).floatBE(272);
  b.byte(FMagFilter).floatBE(544).byte(FFastTex).intBE(1).byte(FClampTexX).intBE(0);
  b.byte(FClampTexY).intBE(1).byte(0);

  b.byte(FObject).string("crate").byte(FObjectId).intBE(0).byte(FObjectAttributes).intBE(1);
  View(b, 61);
  View(b, 256);
  b.byte(FGridIndex).intBE(2).byte(FGridSteps).intBE(10);
  // The corners further down give an index into these four vertices instead of coordinates: index
  // 2 is (1, 1, 0), index 3 is (0, 1, 0).
  b.byte(FVList).intBE(4).floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
  b.byte(FSubObject).string("lid").byte(FSubObjectId).intBE(0);
  // A lit, textured quadrilateral with a light group and a sub-polygon.
  b.byte(FPolygon).byte(FPMaterial).shortBE(1).byte(FPLighting).byte(Lit);
  // The two material items differ on purpose: 1 (glass) for the normal material, 0 (steel) for the
  // texture material, so mixing them up shows in the test.
  b.byte(FPNormal).floats({0, 0, 1}).byte(FPTexture).intBE(0).byte(FPTextureMat).shortBE(0);
  b.byte(FPLightGroup).intBE(3).byte(FPFlags).byte(1);
  for (int i = 0; i < 4; ++i)
    b.byte(FVertex).byte(FVIndex).intBE(i).byte(FVTexture).floats({float(i), 0.5f}).byte(0);
  // This polygon starts before the quadrilateral is closed, which makes it the child. Of the two 0
  // bytes after its corners, the first ends the child and the second the quadrilateral.
  b.byte(FPolygon).byte(FPMaterial).shortBE(0).byte(FPLighting).byte(Unlit).byte(FPFlags).byte(2);
  for (int i : {0, 1, 2}) b.byte(FVertex).byte(FVIndex).intBE(i).byte(0);
  b.byte(0).byte(0);
  // A smooth triangle with corner normals.
  b.byte(FPolygon).byte(FPMaterial).shortBE(0).byte(FPLighting).byte(Smooth);
  // The corners run backwards, so the first one read must be vertex 3, (0, 1, 0).
  for (int i : {3, 2, 1}) b.byte(FVertex).byte(FVIndex).intBE(i).byte(FVNormal).floats({0, 0, -1}).byte(0);
  b.byte(0);
  b.byte(0);
  b.byte(FSubObject).string("box").byte(FSubObjectId).intBE(1).byte(0);
  b.byte(FLod).string("Lod1").byte(FSwitchOut).floatBE(1000000);
  // The level of detail lists "box" (1) before "lid" (0), against their order in the object, so
  // the test can tell a lookup by id from one by position.
  b.byte(FSubObjectId).intBE(1).byte(FBeadVisible).intBE(1);
  b.byte(FSubObjectId).intBE(0).byte(FBeadVisible).intBE(0).byte(0);
  b.byte(0);

  // A push goes one level deeper and a pop comes back. "crate here" is pushed inside "Yard" and
  // popped again, so "Shed" follows at the level of "Yard": the reader links the first through
  // Across and the second through Down.
  b.byte(FScenePush).string("Yard").byte(FSceneVisible).intBE(1).byte(FSceneFolded).intBE(0);
  b.byte(FScenePush).string("crate here").byte(FSceneVisible).intBE(1).byte(FSceneFolded).intBE(1);
  b.byte(FSceneObject).intBE(0).byte(FSceneMatrix);
  // Element 12 is row 3, column 0, so the identity gets a translation of 4 in x.
  for (int i = 0; i < 16; ++i) b.floatBE(i == 12 ? 4 : i % 5 == 0 ? 1 : 0);
  b.byte(FScenePop);
  b.byte(FSceneBranch).string("Shed").byte(FSceneVisible).intBE(0).byte(FSceneFolded).intBE(0);
  b.byte(FScenePop);
  View(b, 573);
  View(b, 768);
  for (int kind : {3, 6, 7, 8, 21, 22, 10, 11}) IntData(b, kind, 0);
  for (int kind = 12; kind <= 19; ++kind) StringData(b, kind, "text " + std::to_string(kind));
  IntData(b, DObjectIsolated, 0);
  b.byte(0);
  return b.data();
}

TEST(ModellerFile, IsReadItemForItem) {
  tvtest::ScratchDir dir;
  // The image has to exist before the model is read, as a texture whose image is missing is
  // dropped with a warning.
  writeImageFile(dir.file("tile.rgb"));
  std::string path = dir.write("yard.plexo", ModellerFile(dir.path()));
  PlexoFilePtr file = readModel(path);
  // Stops here on a read error, since the checks below follow pointers that a failed read may not
  // have set.
  ASSERT_FALSE(PlexoError) << PlexoErrorList[PlexoErrorType];

  std::vector<std::string> names;
  for (MMaterialPtr m = file->FirstMaterial; m; m = m->Next) names.push_back(m->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"steel", "glass"}));
  MMaterialPtr steel = file->FirstMaterial, glass = steel->Next;
  EXPECT_EQ(glass->Alpha, 0.5f);
  EXPECT_EQ(steel->Diffuse[2], 0.6f);

  MTexturePtr t = file->FirstTexture;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->File, dir.path() + "/tile.rgb");
  EXPECT_EQ(t->MagFilter, 544);
  EXPECT_EQ(t->Fast, 1);
  EXPECT_EQ(t->ClampX, 0);
  EXPECT_EQ(t->ClampY, 1);

  PlexoObjectPtr crate = file->FirstObject;
  EXPECT_STREQ(crate->Name, "crate");
  EXPECT_EQ(crate->Attributes, 1);
  auto subs = subObjects(crate);
  ASSERT_EQ(subs.size(), 2u);
  auto lid = polygons(subs[0]);
  ASSERT_EQ(lid.size(), 2u);
  MPolygonPtr smooth = lid[0], quad = lid[1];  // read back in reverse
  EXPECT_EQ(quad->Lighting, Lit);
  EXPECT_EQ(quad->Normal[2], 1);
  EXPECT_EQ(quad->NormalMaterial, glass);
  EXPECT_EQ(quad->TextureMaterial, steel);
  EXPECT_EQ(quad->Texture, t);
  EXPECT_EQ(quad->LightGroup, 3);
  EXPECT_EQ(quad->Flags, 1);
  EXPECT_EQ(countBeads(quad), 4);
  // The third corner has index 2, and y = 1 comes from the vertex list.
  EXPECT_EQ(quad->FirstBead->Next->Next->Coordinate[1], 1);
  EXPECT_EQ(quad->FirstBead->Next->Next->Next->TextureCoord[0], 3);
  ASSERT_NE(quad->Child, nullptr);
  EXPECT_EQ(quad->Child->Flags, 2);
  EXPECT_EQ(countBeads(quad->Child), 3);
  EXPECT_EQ(smooth->FirstBead->Coordinate[0], 0);
  EXPECT_EQ(smooth->FirstBead->Coordinate[1], 1);
  EXPECT_EQ(smooth->FirstBead->Normal[2], -1);
  EXPECT_EQ(PlexoFileHadNormals, 1);

  MLodPtr lod = crate->FirstLod;
  EXPECT_EQ(lod->SwitchOut, 1000000);
  EXPECT_EQ(lod->FirstBead->SubObject, subs[1]);
  EXPECT_EQ(lod->FirstBead->Next->SubObject, subs[0]);

  MBranchPtr yard = file->Scene->Across;
  ASSERT_NE(yard, nullptr);
  EXPECT_STREQ(yard->Name, "Yard");
  ASSERT_NE(yard->Across, nullptr);
  EXPECT_STREQ(yard->Across->Name, "crate here");
  EXPECT_EQ(yard->Across->Obj, crate);
  EXPECT_EQ(yard->Across->Trans[3][0], 4);
  ASSERT_NE(yard->Down, nullptr);
  EXPECT_STREQ(yard->Down->Name, "Shed");
  EXPECT_STREQ(Plexo_FilePath, dir.path().c_str());
}

}  // namespace
