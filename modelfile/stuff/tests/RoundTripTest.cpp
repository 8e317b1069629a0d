// Writing a model and reading it back.
#include <gtest/gtest.h>

#include <cstring>

#include "ModelTesting.h"
#include "FileTokens.h"

using namespace mftest;

namespace {

// All corners share `x`, which serves as a mark to recognise the polygon by after reading. Corner
// i is (x, i, -i) with texture coordinates (0.5 * i, 0.25), so corner 2 of Triangle(1) is (1, 2,
// -2).
MPolygonPtr Triangle(float x, MPolygonPtr parent = nullptr) {
  MPolygonBeadPtr list = nullptr;
  for (int i = 0; i < 3; ++i) {
    real v[3] = {x, float(i), -float(i)}, t[2] = {0.5f * i, 0.25f};
    Plexo_AddPolygonBead(&list, v, t);
  }
  return Plexo_AddPolygon(list, parent);
}

// `dir` has to be declared before `model`: members are initialised in that order, and the path is
// made from the folder.
class RoundTrip : public testing::Test {
 protected:
  tvtest::ScratchDir dir;
  std::string model = dir.file("model.plexo");
};

TEST_F(RoundTrip, KeepsTheModel) {
  // Reading looks for the image again, so it must be on disk for the texture to come back.
  writeImageFile(dir.file("brick.rgb"));
  NewPlexoFile();
  MMaterialPtr red = Plexo_AddMaterial("red");
  red->Diffuse[0] = 1;
  red->Diffuse[1] = 0;
  red->Diffuse[2] = 0;
  red->Alpha = 0.5f;
  red->Shine = 12;
  // No polygon names this material; it must be written all the same.
  MMaterialPtr unused = Plexo_AddMaterial("unused");
  unused->Emissive[2] = 0.75f;
  MTexturePtr brick = Plexo_AddTexture(dir.file("brick.rgb").c_str());
  brick->ClampX = 1;
  brick->MinFilter = 272;
  brick->Fast = 1;

  PlexoObjectPtr house = Plexo_AddObject("house");
  house->Attributes = 1;
  MSubObjectPtr walls = Plexo_AddSubObject("walls");
  MPolygonPtr first = Triangle(1);
  first->NormalMaterial = red;
  first->Lighting = Lit;
  first->LightGroup = 7;
  // NormalMaterial is left alone here to see which material a new polygon gets by itself.
  MPolygonPtr textured = Triangle(2);
  textured->Texture = brick;
  textured->TextureMaterial = red;
  textured->Flags = 1;
  Triangle(3, first);  // a child polygon
  MSubObjectPtr roof = Plexo_AddSubObject("roof");
  Triangle(4);
  // Beads go to the level added last: "near" gets both sub objects, "far" only the roof. "far"
  // keeps the distance it was created with, which the test expects to be 100000.
  Plexo_AddLod("near")->SwitchOut = 50;
  Plexo_AddLodBead(walls);
  Plexo_AddLodBead(roof);
  Plexo_AddLod("far");
  Plexo_AddLodBead(roof);
  PlexoObjectPtr tree = Plexo_AddObject("tree");
  Plexo_AddSubObject("trunk");
  Triangle(5);

  // The last argument picks the link: 0 puts the new branch below the given one, at Across, and 1
  // beside it, at Down.
  MBranchPtr street = Plexo_AddBranch(CurrentPlexoFile->Scene, 0);
  street->Name = strdup("street");
  MMatrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}};
  // The house is attached after the tree but is expected ahead of it when read back. Its null
  // matrix stands for the identity; the tree's has the translation (5, 6, 7) in its last row.
  Plexo_AttachObject(street, tree, m);
  Plexo_AttachObject(street, house, nullptr);
  Plexo_AddBranch(street, 1);  // unnamed sibling

  ASSERT_TRUE(WritePlexo(model.c_str()));
  // The version line is 20 characters with its newline; the 21st byte marks the binary form.
  EXPECT_EQ(tvtest::readFile(model).substr(0, 21), "Compatibility: 3.05\n\x01");
  // After writing, objects are numbered from 0 in list order and sub objects from 0 within their
  // object, so the roof, second in the house, has 1. These are the numbers by which the file
  // refers to them.
  EXPECT_EQ(house->Id, 0);
  EXPECT_EQ(tree->Id, 1);
  EXPECT_EQ(roof->Id, 1);

  PlexoFilePtr file = readModel(model);
  // The file's materials in number order, renumbered from 0; every polygon
  // has one of them, so reading adds no "default".
  std::vector<std::string> names;
  for (MMaterialPtr mm = file->FirstMaterial; mm; mm = mm->Next) names.push_back(mm->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"red", "unused"}));
  MMaterialPtr red2 = file->FirstMaterial;
  EXPECT_EQ(red2->Id, 0);
  EXPECT_EQ(red2->Next->Id, 1);
  EXPECT_EQ(red2->Alpha, 0.5f);
  EXPECT_EQ(red2->Shine, 12);
  // Alpha is in the top byte: 0.5 * 255 = 127.5, cut to 127 or 0x7F. Red follows as 255 or 0xFF,
  // and green and blue are 0.
  EXPECT_EQ(red2->Pack, 0x7FFF0000u);
  EXPECT_EQ(red2->Next->Emissive[2], 0.75f);

  MTexturePtr t = file->FirstTexture;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ClampX, 1);
  EXPECT_EQ(t->ClampY, 0);
  EXPECT_EQ(t->MinFilter, 272);
  EXPECT_EQ(t->Fast, 1);

  PlexoObjectPtr h = file->FirstObject;
  ASSERT_STREQ(h->Name, "house");
  EXPECT_EQ(h->Attributes, 1);
  auto subs = subObjects(h);
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_STREQ(subs[0]->Name, "walls");
  // Polygons come back in reverse order.
  auto wallPolygons = polygons(subs[0]);
  ASSERT_EQ(wallPolygons.size(), 2u);
  MPolygonPtr litBack = wallPolygons[0], texturedBack = wallPolygons[1];
  EXPECT_EQ(litBack->Lighting, Lit);
  EXPECT_EQ(litBack->LightGroup, 7);
  EXPECT_EQ(litBack->NormalMaterial, red2);
  // The polygon's colour is the packed colour of its normal material.
  EXPECT_EQ(litBack->Colour, red2->Pack);
  EXPECT_EQ(litBack->FirstBead->Coordinate[0], 1);
  EXPECT_EQ(litBack->FirstBead->Next->Next->Coordinate[2], -2);
  ASSERT_NE(litBack->Child, nullptr);
  EXPECT_EQ(litBack->Child->FirstBead->Coordinate[0], 3);
  EXPECT_EQ(texturedBack->Texture, t);
  EXPECT_EQ(texturedBack->TextureMaterial, red2);
  EXPECT_EQ(texturedBack->NormalMaterial, red2);  // the first material when it was made
  EXPECT_EQ(texturedBack->Flags, 1);
  EXPECT_EQ(texturedBack->FirstBead->Next->TextureCoord[0], 0.5f);
  EXPECT_EQ(texturedBack->FirstBead->Next->TextureCoord[1], 0.25f);
  EXPECT_EQ(litBack->Texture, nullptr);

  ASSERT_NE(h->FirstLod, nullptr);
  EXPECT_STREQ(h->FirstLod->Name, "near");
  EXPECT_EQ(h->FirstLod->SwitchOut, 50);
  EXPECT_EQ(h->FirstLod->FirstBead->SubObject, subs[0]);
  EXPECT_EQ(h->FirstLod->FirstBead->Next->SubObject, subs[1]);
  EXPECT_EQ(h->FirstLod->Next->SwitchOut, 100000);
  EXPECT_EQ(h->FirstLod->Next->FirstBead->SubObject, subs[1]);

  MBranchPtr s = file->Scene->Across;
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->Name, "street");
  ASSERT_NE(s->Across, nullptr);
  EXPECT_EQ(s->Across->Obj, h);
  EXPECT_EQ(s->Across->Down->Obj, h->Next);
  EXPECT_EQ(s->Across->Down->Trans[3][1], 6);
  ASSERT_NE(s->Down, nullptr);
  // A branch without a name comes back with this one instead of a null pointer.
  EXPECT_STREQ(s->Down->Name, "Unnamed");
  EXPECT_EQ(s->Down->Down, nullptr);
  // No normals were written, so the file counts as one without them.
  EXPECT_EQ(PlexoFileHadNormals, 0);
}

TEST_F(RoundTrip, SceneWithoutBranchesWritesNoTree) {
  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  ASSERT_TRUE(WritePlexo(model.c_str()));
  std::string bytes = tvtest::readFile(model);
  // The file must end with data item 9, of length 4 and value 1, followed by the closing 0.
  std::string end = Bytes().byte(FData).byte(9).byte(4).intBE(1).byte(0).data();
  EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
  // This looks for the byte anywhere in the file, not just where a tag may stand, so it works only
  // while the model is too small to hold that value by chance. Adding to the model could break the
  // check.
  EXPECT_EQ(bytes.find(char(FScenePush)), std::string::npos);
  readModel(model);
  EXPECT_EQ(CurrentPlexoFile->Scene->Across, nullptr);
}

TEST_F(RoundTrip, ACreatedFileThatCannotBeWrittenIsReported) {
  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  // The message goes to stderr, so capturing has to start before the write. It names the file
  // without its folders.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WritePlexo(dir.file("missing/folder/x.plexo").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Couldn't write file:  x.plexo\n\nreason: No such file or directory\n");
}

// A polygon stores its material number in two bytes, 0 to 65535, so 65536 materials are the most
// that can be told apart. Exactly that many must still be written, and one more must fail.
TEST_F(RoundTrip, MoreMaterialsThanPolygonsCanNameAreRefused) {
  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  for (int i = 0; i < 65536; i++) Plexo_AddMaterial("m");
  ASSERT_TRUE(WritePlexo(model.c_str()));
  Plexo_AddMaterial("one too many");
  // Removes the file of the successful write, so that its absence at the end shows the refused
  // write created none.
  std::remove(model.c_str());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WritePlexo(model.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Couldn't write file:  " + model.substr(model.rfind('/') + 1) +
                "\n\nreason: 65537 materials, a model file holds at most 65536\n");
  EXPECT_FALSE(tvtest::fileExists(model));
}

// Packed polygons are written as the same polygons made of linked records
// are: the newest first in each sub object, with material, lighting and
// light group; a file without materials gets "default" either way. The
// sub objects take turns, every third polygon numbers its corners in a
// vertex table, so the polygons lie in many runs, and one polygon is larger
// than a block of the packed store.
TEST_F(RoundTrip, PackedPolygonsAreWrittenAsListedOnes) {
  // `material` is a position in the model's material list, or -1 for a polygon that is given none.
  struct Face {
    int subObject, corners, material, lighting, lightGroup;
  };
  std::vector<Face> faces;
  // Seven faces in a row go to one sub object before the next takes over. Face 11, for example,
  // has sub object 11 / 7 % 3 = 1, 3 + 1 = 4 corners, material 3 - 1 = 2, lighting 2 and light
  // group 11; faces with an even number have light group 0.
  for (int i = 0; i < 3000; ++i) faces.push_back({i / 7 % 3, 3 + i % 5, i % 4 - 1, i % 3, i % 2 * i});
  // This face has index 3000, a multiple of 3, so it passes its 30000 corners as coordinates and
  // not through the vertex table.
  faces.push_back({1, 30000, 1, Lit, 0});
  // A grid of 50 by 20 points, three reals each, with heights of 0, 0.25 and 0.5, which floats
  // hold exactly.
  std::vector<real> table;
  for (int v = 0; v < 1000; ++v) table.insert(table.end(), {float(v % 50), float(v / 50), float(v % 3) / 4});
  // Builds the model from `faces`, packed or as linked records, and returns the bytes of its file.
  // Materials, sub objects and coordinates are made the same way for both, so a difference in the
  // bytes comes from how the polygons are stored.
  auto build = [&](bool packed) {
    NewPlexoFile();
    Plexo_AddObject("o");
    Plexo_AddLod("l");
    MSubObjectPtr subs[3];
    for (MSubObjectPtr& s : subs) Plexo_AddLodBead(s = Plexo_AddSubObject("s"));
    for (size_t i = 0; i < faces.size(); ++i) {
      const Face& f = faces[i];
      // The first face makes "default", the first material; two more follow.
      if (i == 1) Plexo_AddMaterial("a"), Plexo_AddMaterial("b");
      // Walks to the material at that position. Face 0 has -1 and so comes before any material is
      // needed; from face 1 on all three exist.
      MMaterialPtr m = f.material < 0 ? nullptr : CurrentPlexoFile->FirstMaterial;
      for (int n = 0; m && n < f.material; ++n) m = m->Next;
      Plexo_SetObject(nullptr, subs[f.subObject]);
      bool numbered = i % 3 == 1;
      std::vector<uint32_t> numbers;
      std::vector<real> xyz;
      for (int c = 0; c < f.corners; ++c) {
        // Corner 2 of face 1 gets (7 + 26) % 1000 = 33. The remainder keeps every number inside
        // the table of 1000 vertices.
        numbers.push_back(uint32_t(i * 7 + c * 13) % 1000);
        // The coordinates are looked up here for the linked polygons, which must match what the
        // packed ones get through their numbers.
        if (numbered)
          xyz.insert(xyz.end(), &table[numbers.back() * 3], &table[numbers.back() * 3] + 3);
        else
          xyz.insert(xyz.end(), {float(i), float(c), float(i % 9) / 8});
      }
      if (packed && numbered) {
        Plexo_AddPackedPolygonOfVertices(table.data(), numbers.data(), f.corners, m, PolygonLighting(f.lighting),
                                         f.lightGroup);
        continue;
      }
      if (packed) {
        Plexo_AddPackedPolygon(xyz.data(), f.corners, m, PolygonLighting(f.lighting), f.lightGroup);
        continue;
      }
      MPolygonBeadPtr beads = nullptr;
      for (int c = 0; c < f.corners; ++c) Plexo_AddPolygonBead(&beads, &xyz[3 * c], nullptr);
      MPolygonPtr p = Plexo_AddPolygon(beads, nullptr);
      // With no material given, the polygon keeps the one Plexo_AddPolygon chose; storing the null
      // pointer would take it away.
      if (m) p->NormalMaterial = m;
      p->Lighting = f.lighting;
      p->LightGroup = f.lightGroup;
    }
    EXPECT_TRUE(WritePlexo(model.c_str()));
    Plexo_FreeFile(CurrentPlexoFile);
    return tvtest::readFile(model);
  };
  // Comparing whole files covers order, corners, materials, lighting and light groups at once.
  std::string listed = build(false);
  EXPECT_EQ(build(true), listed);
  // Again, after the packed store gave its memory back.
  EXPECT_EQ(build(true), listed);

  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  // Two corners make no polygon, so the call must leave the model alone, down to not making the
  // "default" material.
  real two[6] = {};
  Plexo_AddPackedPolygon(two, 2, nullptr, Smooth, 0);
  EXPECT_EQ(CurrentPlexoFile->FirstMaterial, nullptr);  // nothing added
  Plexo_FreeFile(CurrentPlexoFile);
}

}  // namespace

namespace {

// The dump is compared as one string, so a change in its wording, order or number format breaks
// this test. It also fixes what a new polygon and an attached object have by default: a polygon
// without a texture shows -1, and a null matrix shows as the identity.
TEST(DumpProgram, ListsWhatAModelFileHolds) {
  tvtest::ScratchDir dir;
  NewPlexoFile();
  PlexoObjectPtr o = Plexo_AddObject("cube");
  Plexo_AddLod("near")->SwitchOut = 20;
  MSubObjectPtr s = Plexo_AddSubObject("top");
  Plexo_AddLodBead(s);
  mftest::addPolygon({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}})->LightGroup = 4;
  Plexo_AttachObject(*Scene(), o, nullptr);
  std::string path = dir.file("cube.plexo");
  ASSERT_TRUE(WritePlexo(path.c_str()));
  // The "default" the first polygon made is the file's own material and
  // reads back once.
  EXPECT_EQ(mftest::dumpModel(path),
            "material 0 \"default\" ambient 0.3 0.3 0.3 diffuse 0.5 0.5 0.5 specular 1 1 1 emissive 0 0 0 shine 64 alpha 1\n"
            "object 0 \"cube\" attributes 0\n"
            "  subobject 0 \"top\"\n"
            "    polygon beads 3 material 0 texturematerial -1 texture -1 lighting 2 lightgroup 4 flags 0\n"
            "      bead at 0 0 1 normal 0 0 0\n"
            "      bead at 1 0 1 normal 0 0 0\n"
            "      bead at 1 1 1 normal 0 0 0\n"
            "  lod \"near\" switchout 20 subobjects \"top\"\n"
            "scene\n"
            "  branch \"Scene\"\n"
            "    branch \"Object\" object 0 matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
            "normals 0\n");
  // Replaces the model with a version line above 3.05 and nothing else. The version alone must be
  // enough to refuse the file, and the dump is then the error text.
  tvtest::writeFile(path, "Compatibility: 3.06\n");
  EXPECT_EQ(mftest::dumpModel(path), "error: Bad file version, you need a newer version of libPlexo!\n");
}

}  // namespace
