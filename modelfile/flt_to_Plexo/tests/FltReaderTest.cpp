/*
 * Drives the flt_to_Plexo converter with small OpenFlight files, nearly all built in memory by
 * FltFile, and checks the model it writes or the error text it leaves. Import takes the
 * converter's name, a file name and the content; tests of valid files look at its error first and
 * go on to the model when that is empty. Tests that need files referring to one another write them
 * to scratch folders and call runConverter themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FltFiles.h"

using namespace mftest;

namespace {

std::vector<std::string> MaterialNames(PlexoFilePtr file) {
  std::vector<std::string> names;
  for (MMaterialPtr m = file->FirstMaterial; m; m = m->Next) names.push_back(m->Name);
  return names;
}

TEST(FltReader, AGroupWithAnObject) {
  FltFile f;
  f.header().push().group("house").push().objectWith("walls", kTriangle).pop().pop();
  Import in("flt_to_Plexo", "one.flt", f.data());
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  PlexoObjectPtr o = file->FirstObject;
  ASSERT_NE(o, nullptr);
  EXPECT_STREQ(o->Name, "house");
  EXPECT_STREQ(o->FirstSubObject->Name, "SubObject");
  EXPECT_STREQ(o->FirstLod->Name, "Lod");
  MPolygonPtr p = o->FirstSubObject->FirstPolygon;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(countBeads(p), 3);
  EXPECT_EQ(p->Lighting, Lit);
  // Re-centred on the middle of its base; the pivot moves into the placement.
  MBranchPtr placed = file->Scene->Across;
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Obj, o);
  // The triangle spans 0 to 10 in x and y, so its middle is 5 and the first corner, at 0, moves to
  // -5.
  EXPECT_EQ(placed->Trans[3][0], 5);
  EXPECT_EQ(placed->Trans[3][1], 5);
  EXPECT_EQ(p->FirstBead->Coordinate[0], -5);
  EXPECT_EQ(MaterialNames(file), (std::vector<std::string>{"Unnamed"}));
}

TEST(FltReader, UnitsMatricesAndPivot) {
  FltFile f;
  // Unit code 4 with a multiplier of 2 gives 0.3048 * 2 = 0.6096 m.
  f.header(11, 4, 2).push().group("g").push();
  f.matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});  // 5 feet times 2 up
  f.objectWith("o", {{20, 0, 10}, {40, 0, 10}, {40, 20, 30}}).pop().pop();
  Import in("flt_to_Plexo", "units.flt", f.data());
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  MBranchPtr placed = file->Scene->Across;
  MPolygonPtr p = file->FirstObject->FirstSubObject->FirstPolygon;
  // A unit of 0.6096 m: x spans 12.192 to 24.384, y 0 to 12.192, z (10 + 5) to (30 + 5) units.
  EXPECT_NEAR(placed->Trans[3][0], 18.288, 1e-3);
  EXPECT_NEAR(placed->Trans[3][1], 6.096, 1e-3);
  // The lowest corner is at (10 + 5) * 0.6096 = 9.144; the same matrix applied twice would give
  // 12.192.
  EXPECT_NEAR(placed->Trans[3][2], 9.144, 1e-3);  // the group's matrix applied once
  EXPECT_NEAR(p->FirstBead->Coordinate[0] + placed->Trans[3][0], 12.192, 1e-3);
  EXPECT_NEAR(p->FirstBead->Coordinate[2] + placed->Trans[3][2], 9.144, 1e-3);
}

TEST(FltReader, LevelsOfDetailBecomeSubObjectsAndLevels) {
  FltFile f;
  // The trunk lies outside both levels and therefore has to appear in each of them beside the
  // level's own part.
  f.header().push().group("tree").push().objectWith("trunk", kTriangle);
  f.lod("near", 100, 0).push().objectWith("leaves", kTriangle).pop();
  f.lod("far", 500, 100).push().objectWith("blob", kTriangle).pop();
  f.pop().pop();
  Import in("flt_to_Plexo", "lod.flt", f.data());
  ASSERT_EQ(in.error, "");
  PlexoObjectPtr o = in.model()->FirstObject;
  auto subs = subObjects(o);
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_STREQ(subs[0]->Name, "SubObject");
  EXPECT_STREQ(subs[1]->Name, "SubObject 1");
  EXPECT_STREQ(subs[2]->Name, "SubObject 2");
  MLodPtr l1 = o->FirstLod;
  ASSERT_NE(l1, nullptr);
  EXPECT_STREQ(l1->Name, "Lod 1");
  // The distance expected here is the first number of the lod record, its switch-in distance.
  EXPECT_EQ(l1->SwitchOut, 100);
  EXPECT_EQ(l1->FirstBead->SubObject, subs[1]);
  EXPECT_EQ(l1->FirstBead->Next->SubObject, subs[0]);
  MLodPtr l2 = l1->Next;
  ASSERT_NE(l2, nullptr);
  EXPECT_STREQ(l2->Name, "Lod 2");
  EXPECT_EQ(l2->SwitchOut, 500);
  EXPECT_EQ(l2->FirstBead->SubObject, subs[2]);
  EXPECT_EQ(l2->FirstBead->Next->SubObject, subs[0]);
  EXPECT_EQ(l2->Next, nullptr);
}

TEST(FltReader, ColoursAndMaterials) {
  FltFile f;
  std::vector<std::vector<int>> table(32, {0, 0, 0});
  table[1] = {255, 0, 0};
  table[2] = {0, 255, 0};
  f.header().colours(table).push().group("g").push();
  f.objectWith("a", kTriangle, 1 * 128 + 127);  // colour 1 at full intensity
  f.objectWith("b", kTriangle, 2 * 128 + 44, 2);  // colour 2 at intensity 44; template 2
  f.pop().pop();
  Import in("flt_to_Plexo", "colours.flt", f.data());
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  // The newest material entry comes first.
  MMaterialPtr green = file->FirstMaterial;
  ASSERT_NE(green, nullptr);
  MMaterialPtr red = green->Next;
  ASSERT_NE(red, nullptr);
  // Full red gives a diffuse of 0.8 and an ambient of half that; intensity 44 scales by 44 / 127,
  // so the green below is about 0.277.
  EXPECT_FLOAT_EQ(red->Ambient[0], 0.4f);
  EXPECT_FLOAT_EQ(red->Diffuse[0], 0.8f);
  EXPECT_EQ(red->Diffuse[1], 0);
  EXPECT_EQ(red->Alpha, 1);
  EXPECT_FLOAT_EQ(green->Diffuse[1], 0.8f * 44 / 127);
  EXPECT_EQ(file->FirstObject->Attributes & 1, 1);
}

TEST(FltReader, ManyColoursMergeToThirtyTwoMaterials) {
  FltFile f;
  std::vector<std::vector<int>> table(32);
  for (int i = 0; i < 32; ++i) table[size_t(i)] = {i * 8, 255 - i * 8, 128};
  f.header().colours(table).push().group("g").push();
  // Colours 0 to 31 come at intensity 127, then 0 to 7 again at 127 - 60 = 67: 40 different
  // shades, more than the 32 materials expected.
  for (int i = 0; i < 40; ++i) f.objectWith("o", kTriangle, (i % 32) * 128 + 127 - (i / 32) * 60);
  f.pop().pop();
  Import in("flt_to_Plexo", "many.flt", f.data());
  ASSERT_EQ(in.error, "");
  EXPECT_EQ(MaterialNames(in.model()).size(), 32u);
}

TEST(FltReader, ExternalFilesAreOneObjectAttachedWherever) {
  tvtest::ScratchDir scratch, work;
  FltFile wheel;
  wheel.header().push().group("w").push().objectWith("rim", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}).pop().pop();
  work.write("wheel.flt", wheel.data());
  FltFile car;
  car.header().push().group("car").push().objectWith("body", kTriangle);
  // Both references carry the same text, so the file is read once and shared.
  car.external(work.file("wheel.flt")).external(work.file("wheel.flt")).pop().pop();
  std::string source = work.write("car.flt", car.data());
  std::string model = scratch.file("Plexo_importCar");
  auto r = runConverter("flt_to_Plexo", {source, model}, scratch.path());
  EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")), "");
  EXPECT_NE(r.err.find("Reading external reference: "), std::string::npos);
  PlexoFilePtr file = readModel(model);
  ASSERT_NE(file->FirstObject, nullptr);
  // The wheel is expected once in the object list, ahead of the car, and twice in the scene.
  EXPECT_STREQ(file->FirstObject->Name, "wheel");
  ASSERT_NE(file->FirstObject->Next, nullptr);
  EXPECT_STREQ(file->FirstObject->Next->Name, "car");
  int wheels = 0;
  for (MBranchPtr b = file->Scene->Across; b; b = b->Down) wheels += b->Obj == file->FirstObject;
  EXPECT_EQ(wheels, 2);
}

TEST(FltReader, Failures) {
  std::string deep;
  {
    FltFile f;
    f.header().push().group("g");
    // Far beyond the reader's 500 levels, so the reading must stop with an error before the
    // matrices are applied recursively.
    for (int i = 0; i < 20000; ++i) f.push().group("g");
    deep = f.data();
  }
  FltFile noPush, shortFile, revision, unknown, instance, empty, thin;
  noPush.header().push().object("o").face();
  shortFile.header().push().group("g").push();
  revision.header(14);
  // Opcode 33 has no handler. The explicit length is needed because the text starts with a zero
  // byte.
  unknown.header().raw(std::string("\x00\x21\x00\x04", 4));
  instance.header().push().group("g").instanceReference(3).pop();
  // This file and the next are read without error; it is the lack of any usable polygon that is
  // reported.
  empty.header().push().group("g").pop();
  thin.header().push().group("g").push().objectWith("o", {{0, 0, 0}, {1, 1, 1}}).pop().pop();
  const std::string code1 = "Unsupported file revision.\n\nTry converting the file to use integer vertices...";
  struct Case {
    const char* name;
    std::string content;
    std::string error;
  } cases[] = {
      {"face without push", noPush.data(), code1},
      {"ends before the last pop", shortFile.data(), "Unexpected end of file"},
      {"revision 14", revision.data(), "Sorry, only revision 11 flight files supported!"},
      {"unknown record", unknown.data(), code1},
      {"instance before its definition", instance.data(), code1},
      {"nested without end", deep, code1},
      {"nothing in it", empty.data(), "File empty\n"},
      {"faces of two vertices", thin.data(), "File empty\n"},
      {"not OpenFlight at all", "hello world\n", code1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("flt_to_Plexo", "bad.flt", c.content);
    // The error file ends with one more newline than the message, hence two after "File empty".
    EXPECT_EQ(in.error, c.error + "\n");
    EXPECT_EQ(in.result.status, 1);
  }
  Import missing("flt_to_Plexo", "x.txt", "");
  tvtest::ScratchDir scratch;
  runConverter("flt_to_Plexo", {scratch.file("none.flt"), scratch.file("Plexo_importN")}, scratch.path());
  EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")), "File not found\n");
}

TEST(FltReader, AFileThatRefersToItselfEndsWithAnError) {
  tvtest::ScratchDir scratch, work;
  FltFile loop;
  // The starting file is not among the references being read, so loop.flt is read a second time
  // through its own reference; there the same name is met again and refused.
  loop.header().push().group("g").push().objectWith("o", kTriangle).external(work.file("loop.flt")).pop().pop();
  std::string source = work.write("loop.flt", loop.data());
  auto r = runConverter("flt_to_Plexo", {source, scratch.file("Plexo_importL")}, scratch.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(tvtest::readFile(scratch.file("Plexo_error")), "");
}

TEST(FltReader, InstancesAndSubfaces) {
  FltFile f;
  f.header().push();
  // The definition stands between the outer push and the group which that push opens. It has a
  // push flag of its own and ends with the pop that reaches its own root, so the outer push still
  // waits for the car.
  f.instanceDefinition(7).push().group("wheel").push().objectWith("rim", kTriangle).pop().pop();
  f.group("car").push().object("body").push().face().push();
  for (const auto& c : kTriangle) f.vertex(c[0], c[1], c[2]);
  // The pop ends the outer face's vertices but leaves that face current, so the face after
  // pushSubface becomes its child.
  f.pop().pushSubface().face().push();
  for (const auto& c : kTriangle) f.vertex(c[0] / 2, c[1] / 2, c[2]);
  f.pop().popSubface().pop();  // the subface, the face
  f.pop();                      // back from the body to the car
  // Both copies are hung under the car, the current node once its body is closed.
  f.instanceReference(7).instanceReference(7);
  f.pop();
  Import in("flt_to_Plexo", "car.flt", f.data());
  ASSERT_EQ(in.error, "");
  PlexoObjectPtr car = in.model()->FirstObject;
  ASSERT_NE(car, nullptr);
  EXPECT_STREQ(car->Name, "car");
  int polygons = 0, children = 0;
  for (MSubObjectPtr s = car->FirstSubObject; s; s = s->Next)
    for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) {
      ++polygons;
      for (MPolygonPtr c = p->Child; c; c = c->Next) ++children;
    }
  EXPECT_EQ(polygons, 3);  // the body and two copies of the instance
  EXPECT_EQ(children, 1);  // the subface
}

TEST(FltReader, DamagedFilesEndWithAnError) {
  FltFile f;
  std::vector<std::vector<int>> table(32, {10, 20, 30});
  f.header().colours(table).push().group("g").push().objectWith("a", kTriangle);
  f.lod("near", 100, 0).push().objectWith("b", kTriangle).pop();
  // The level "near" is still current, so the copy made by the reference below hangs under it.
  f.instanceDefinition(1).push().group("i").push().objectWith("c", kTriangle).pop().pop();
  f.instanceReference(1).texture("t.rgb", 0).pop().pop();
  ExpectDamageHandled("flt_to_Plexo", "damaged.flt", f.data(), 150);
}

TEST(FltReader, FilesOfLaterRevisionsAreRefused) {
  FltFile f;
  // The pushes are never closed, which would give "Unexpected end of file"; the refusal of the
  // revision has to come first.
  f.header(1650).push().group("g").push().objectWith("a", kTriangle);
  Import in("flt_to_Plexo", "later.flt", f.data());
  EXPECT_EQ(in.error, "Sorry, only revision 11 flight files supported!\n");
}

TEST(FltReader, RealWorldFilesOfLaterRevisionsAreRefused) {
  // Expects the same refusal for a file not built by FltFile, whose header was not laid out by
  // these tests.
  TV_EXTRA_FIXTURE_OR_SKIP(path, "flt/switch_v1650.flt");
  Import in("flt_to_Plexo", "switch.flt", tvtest::readFile(path));
  EXPECT_EQ(in.error, "Sorry, only revision 11 flight files supported!\n");
}

}  // namespace
