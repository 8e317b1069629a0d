// The materials a model holds after reading: the file's own, plus the
// "default" that reading adds only for polygons the file gives no material.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModelTesting.h"
#include "FileTokens.h"

using namespace mftest;

namespace {

// A material without a name is listed as "", since a std::string must not be built from a null
// pointer.
std::vector<std::string> MaterialNames() {
  std::vector<std::string> names;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) names.push_back(m->Name ? m->Name : "");
  return names;
}

// Every polygon's materials are in the model's list, numbered from 0 in order.
void ExpectPolygonsUseListedMaterials() {
  std::vector<MMaterialPtr> listed;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) {
    // The size of the list before the push is the position of this material, so the first must
    // have Id 0, the next 1 and so on.
    EXPECT_EQ(m->Id, int(listed.size()));
    listed.push_back(m);
  }
  // Null passes, as a polygon may have no texture material.
  auto isListed = [&listed](MMaterialPtr m) {
    return !m || std::find(listed.begin(), listed.end(), m) != listed.end();
  };
  // Holds the polygons still to be checked. Each one taken off puts its children on, so nested
  // polygons of any depth are reached without recursion.
  std::vector<MPolygonPtr> pending;
  for (PlexoObjectPtr o = CurrentPlexoFile->FirstObject; o; o = o->Next)
    for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next)
      for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) pending.push_back(p);
  while (!pending.empty()) {
    MPolygonPtr p = pending.back();
    pending.pop_back();
    EXPECT_TRUE(isListed(p->NormalMaterial));
    EXPECT_TRUE(isListed(p->TextureMaterial));
    for (MPolygonPtr c = p->Child; c; c = c->Next) pending.push_back(c);
  }
}

// Adds a triangle to the current sub object, or under `parent` if one is given, so an object and a
// sub object must have been added first. The corners (0, 0, 1), (1, 1, 1) and (2, 4, 1) are not on
// one line because y is the square of x.
MPolygonPtr Triangle(MPolygonPtr parent = nullptr) {
  MPolygonBeadPtr list = nullptr;
  for (int i = 0; i < 3; ++i) {
    real v[3] = {float(i), float(i * i), 1};
    Plexo_AddPolygonBead(&list, v, nullptr);
  }
  return Plexo_AddPolygon(list, parent);
}

TEST(ReaderMaterials, AModelKeepsItsMaterialsOverRoundTrips) {
  tvtest::ScratchDir dir;
  NewPlexoFile();
  MMaterialPtr red = Plexo_AddMaterial("red");
  MMaterialPtr green = Plexo_AddMaterial("green");
  MMaterialPtr blue = Plexo_AddMaterial("blue");
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  Triangle();  // the first material, red
  MPolygonPtr g = Triangle();
  g->NormalMaterial = green;
  // A child with a material of its own, different from its parent's, shows that nested polygons
  // keep theirs too.
  Triangle(g)->NormalMaterial = blue;
  const std::vector<std::string> names = {"red", "green", "blue"};
  // The second round writes what the first one read, so a material added or renumbered by reading
  // would show up here.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    std::string path = dir.file("model" + std::to_string(round) + ".plexo");
    ASSERT_TRUE(WritePlexo(path.c_str()));
    Plexo_FreeFile(CurrentPlexoFile);
    readModel(path);
    EXPECT_EQ(MaterialNames(), names);
    ExpectPolygonsUseListedMaterials();
    // Each reading turns the order of the polygons round.
    MPolygonPtr first = CurrentPlexoFile->FirstObject->FirstSubObject->FirstPolygon;
    ASSERT_TRUE(first && first->Next);
    // As the order changes from round to round, the polygon with a child is taken for the green
    // one and the other for the red one.
    MPolygonPtr parent = first->Child ? first : first->Next, plain = first->Child ? first->Next : first;
    ASSERT_NE(parent->Child, nullptr);
    EXPECT_STREQ(parent->NormalMaterial->Name, "green");
    EXPECT_STREQ(parent->Child->NormalMaterial->Name, "blue");
    EXPECT_STREQ(plain->NormalMaterial->Name, "red");
  }
  Plexo_FreeFile(CurrentPlexoFile);
}

// 64 materials, each on a polygon of its own, read back as 64.
TEST(ReaderMaterials, SixtyFourMaterialsReadBackAsSixtyFour) {
  tvtest::ScratchDir dir;
  NewPlexoFile();
  std::vector<MMaterialPtr> made;
  for (int i = 0; i < 64; ++i) made.push_back(Plexo_AddMaterial(("m" + std::to_string(i)).c_str()));
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  // Overrides the first material, "m0", which a new polygon would otherwise have.
  for (MMaterialPtr m : made) Triangle()->NormalMaterial = m;
  std::string path = dir.file("many.plexo");
  ASSERT_TRUE(WritePlexo(path.c_str()));
  Plexo_FreeFile(CurrentPlexoFile);
  readModel(path);
  std::vector<std::string> names = MaterialNames();
  ASSERT_EQ(names.size(), 64u);
  EXPECT_EQ(names.front(), "m0");
  EXPECT_EQ(names.back(), "m63");
  ExpectPolygonsUseListedMaterials();
  Plexo_FreeFile(CurrentPlexoFile);
}

Bytes Header() { return Bytes().text("Compatibility: 3.05\n").byte(BinaryFile); }

// A table with one material, number 0, that has a name and no colours. The first 0 byte ends the
// material, the second the table.
std::string MaterialTable(const std::string& name) {
  return Bytes().byte(FMaterials).byte(FMat).intBE(0).byte(FMName).string(name).byte(0).byte(0).data();
}

// A triangle, with the polygon items `items` before its corners.
std::string Polygon(const std::string& items = "") {
  // The items are already encoded, so they go in as raw bytes without a terminator. Unlike the
  // modeller's file, this one gives each corner its coordinates directly: (0, 0, 0), (1, 1, 0) and
  // (2, 0, 0).
  Bytes b;
  b.byte(FPolygon).text(items);
  for (int i = 0; i < 3; ++i) b.byte(FVertex).byte(FVCoord).floats({float(i), float(i % 2), 0}).byte(0);
  return b.byte(0).data();
}

// The number takes two bytes, high byte first, and is not checked against any table, so a case can
// name a material that does not exist.
std::string WithMaterial(int number) { return Bytes().byte(FPMaterial).shortBE(number).data(); }

// A file of the material table `materials` and one sub object of `polygons`.
std::string File(const std::string& materials, const std::string& polygons) {
  Bytes b = Header();
  // The two 0 bytes end the sub object and the object; the one on the next line ends the file.
  b.text(materials).byte(FObject).string("o").byte(FSubObject).string("s").text(polygons).byte(0).byte(0);
  return b.byte(0).data();
}

TEST(ReaderMaterials, DefaultIsAddedOnlyForPolygonsWithoutAMaterialOfTheFile) {
  // `readsWhole` is the expected result of ReadPlexo. An unknown material number makes it false,
  // yet the model is still there to be examined: the polygon has "default" and the material table
  // is kept. An added "default" stands first in the list, ahead of the file's own materials.
  struct Case {
    const char* name;
    std::string bytes;
    bool readsWhole;
    std::vector<std::string> materials;
    std::vector<std::string> polygonMaterials;  // newest polygon first
  } cases[] = {
      {"no materials", File("", Polygon()), true, {"default"}, {"default"}},
      {"materials only", File(MaterialTable("m"), ""), true, {"m"}, {}},
      {"every polygon names one", File(MaterialTable("m"), Polygon(WithMaterial(0)) + Polygon(WithMaterial(0))),
       true, {"m"}, {"m", "m"}},
      {"one polygon names none", File(MaterialTable("m"), Polygon(WithMaterial(0)) + Polygon()), true,
       {"default", "m"}, {"default", "m"}},
      {"a material number not in the file", File(MaterialTable("m"), Polygon(WithMaterial(7))), false,
       {"default", "m"}, {"default"}},
      {"a file's own material named default", File(MaterialTable("default"), Polygon(WithMaterial(0))), true,
       {"default"}, {"default"}},
  };
  tvtest::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.write("case.plexo", c.bytes);
    // ReadPlexo is called directly because its result is part of the case; a false one must not
    // end the test before the materials are compared.
    EXPECT_EQ(ReadPlexo(path.c_str()), c.readsWhole) << PlexoErrorList[PlexoErrorType];
    EXPECT_EQ(MaterialNames(), c.materials);
    std::vector<std::string> used;
    for (MPolygonPtr p = CurrentPlexoFile->FirstObject->FirstSubObject->FirstPolygon; p; p = p->Next)
      used.push_back(p->NormalMaterial->Name);
    EXPECT_EQ(used, c.polygonMaterials);
    ExpectPolygonsUseListedMaterials();
    // Every case reads into a model of its own, so no material is carried over to the next one.
    Plexo_FreeFile(CurrentPlexoFile);
  }
}

}  // namespace
