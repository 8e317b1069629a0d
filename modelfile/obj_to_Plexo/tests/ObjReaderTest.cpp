#include <gtest/gtest.h>

#include <algorithm>

#include "ModelTesting.h"

using namespace mftest;

namespace {

std::vector<std::vector<float>> Corners(MPolygonPtr p) {
  std::vector<std::vector<float>> list;
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next)
    list.push_back({b->Coordinate[0], b->Coordinate[1], b->Coordinate[2]});
  return list;
}

TEST(ObjReader, VerticesTurnIntoTheModelsAxes) {
  Import in("obj_to_Plexo", "one.obj", "v 1 2 3\ng g1\nf 1 1 1\n");
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  PlexoObjectPtr o = file->FirstObject;
  EXPECT_STREQ(o->Name, "one");
  ASSERT_NE(o->FirstLod, nullptr);
  EXPECT_STREQ(o->FirstLod->Name, "Lod");
  MPolygonPtr p = o->FirstSubObject->FirstPolygon;
  EXPECT_EQ(Corners(p), (std::vector<std::vector<float>>(3, {1, -3, 2})));
  EXPECT_EQ(p->Lighting, Smooth);
}

TEST(ObjReader, FaceItems) {
  Import in("obj_to_Plexo", "f.obj",
            "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\nvt 0 0\nvn 0 1 0\n"
            "g a\n"
            "f -3 -2 -1\n"                       // counted back from the last vertex
            "f\t1/1/1 2//1   4/1  \n"            // tabs, slashes, trailing blanks
            "fo 1 2 3\n"                         // the old outline keyword
            "f 1 2 \\\n 3 5\n"                   // continued on the next line
            "fa 1 2 3\n");                       // not a face
  ASSERT_EQ(in.error, "");
  // Written newest first, read back reversed: in file order again.
  auto list = polygons(in.model()->FirstObject->FirstSubObject);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(Corners(list[0]), (std::vector<std::vector<float>>{{3, 0, 0}, {4, 0, 0}, {5, 0, 0}}));
  EXPECT_EQ(Corners(list[1]), (std::vector<std::vector<float>>{{1, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(countBeads(list[2]), 3);
  EXPECT_EQ(Corners(list[3]),
            (std::vector<std::vector<float>>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {5, 0, 0}}));
}

// Lines are read where they lie in the file: a number or a name ends with
// its line, whatever follows on the next one.
TEST(ObjReader, EachLineEndsAtItsNewline) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<float> corner;
  } cases[] = {
      {"vertex short of a number", "v 1 2\n3\nv 4 5 6\ng a\nf 1 1 1\n", {4, -6, 5}},
      {"vertex short, blanks at the end", "v 1 2  \n 3\nv 4 5 6\ng a\nf 1 1 1\n", {4, -6, 5}},
      {"carriage returns", "v 1 2 3\r\ng a\r\nf 1 1 1\r\n", {1, -3, 2}},
      {"no newline at the end", "v 1 2 3\ng a\nf 1 1 1", {1, -3, 2}},
      {"group without a name", "v 1 2 3\ng a\ng\n5\nf 1 1 1\n", {1, -3, 2}},
      {"numbers after a tab", "v\t1\t2\t3\ng a\nf\t1 1 1\n", {1, -3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("obj_to_Plexo", "lines.obj", c.content);
    ASSERT_EQ(in.error, "");
    auto subs = subObjects(in.model()->FirstObject);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_STREQ(subs[0]->Name, "a");
    auto list = polygons(subs[0]);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Corners(list[0]), (std::vector<std::vector<float>>(3, c.corner)));
  }
  // A material named at the end of the file.
  Import named("obj_to_Plexo", "m.obj", "v 0 0 0\ng a\nf 1 1 1\nusemtl shiny");
  ASSERT_EQ(named.error, "");
  std::vector<std::string> names;
  for (MMaterialPtr m = named.model()->FirstMaterial; m; m = m->Next) names.push_back(m->Name);
  EXPECT_NE(std::find(names.begin(), names.end(), "shiny"), names.end());
}

TEST(ObjReader, AFaceOfTwoItemsCountsButMakesNoPolygon) {
  Import in("obj_to_Plexo", "two.obj", "v 0 0 0\nv 1 0 0\ng a\nf 1 2\n");
  EXPECT_EQ(in.error, "");
  ASSERT_TRUE(in.wroteModel());
  EXPECT_EQ(in.model()->FirstObject->FirstSubObject->FirstPolygon, nullptr);
}

TEST(ObjReader, GroupsAndMaterials) {
  Import in("obj_to_Plexo", "g.obj",
            "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
            "g first\nusemtl red\nf 1 2 3\n"
            "g second\nusemtl blue\nf 1 2 3\n"
            "g first\nusemtl red\nf 3 2 1\n"
            "usemtl two words \nf 1 2 3\n");
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  std::vector<std::string> names;
  for (MMaterialPtr m = file->FirstMaterial; m; m = m->Next) names.push_back(m->Name);
  // The names are kept whole.
  EXPECT_EQ(names, (std::vector<std::string>{"red", "blue", "two words "}));
  MMaterialPtr red = file->FirstMaterial;
  EXPECT_EQ(red->Specular[0], 0);
  EXPECT_EQ(red->Diffuse[0], 0.5f);
  auto subs = subObjects(file->FirstObject);
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_STREQ(subs[0]->Name, "first");
  auto firstPolygons = polygons(subs[0]);
  ASSERT_EQ(firstPolygons.size(), 3u);
  EXPECT_EQ(firstPolygons[0]->NormalMaterial, red);
  EXPECT_EQ(firstPolygons[0]->LightGroup, 1);
  EXPECT_EQ(firstPolygons[1]->LightGroup, 1);
  EXPECT_EQ(firstPolygons[2]->LightGroup, 3);
  EXPECT_EQ(polygons(subs[1])[0]->LightGroup, 2);
  // The level of detail lists each group once.
  MLodBeadPtr b = file->FirstObject->FirstLod->FirstBead;
  EXPECT_EQ(b->SubObject, subs[0]);
  EXPECT_EQ(b->Next->SubObject, subs[1]);
  EXPECT_EQ(b->Next->Next, nullptr);
}

TEST(ObjReader, LongGroupNamesAreCut) {
  std::string name(5000, 'n');
  Import in("obj_to_Plexo", "long.obj", "v 0 0 0\ng " + name + "\nf 1 1 1\n");
  ASSERT_EQ(in.error, "");
  // The reader of model files keeps up to 127 characters of a sub-object name.
  EXPECT_EQ(std::string(in.model()->FirstObject->FirstSubObject->Name), name.substr(0, 127));
}

// A refused file is named with the line that was refused.
TEST(ObjReader, Failures) {
  struct Case {
    const char* name;
    std::string content;
    int line;  // 0: the message names no line
    std::string error;
  } cases[] = {
      {"nothing but comments", "# nothing\n\n", 0, "File empty"},
      {"vertices only", "v 0 0 0\n# nothing else\n", 0,
       "File holds no faces, only vertices, lines or points: a model holds polygons only"},
      {"line too long", "v 0 0 0\ng a\nf 1 1 1\n# " + std::string(64000, 'x') + "\n", 4, "Line too long"},
      {"nul in a comment", std::string("v 0 0 0\ng a\nf 1 1 1\n# a\0b\nf 1 1 1\n", 34), 4,
       "Illegal character in file"},
      {"stopped before any face", "v 0 0 0\n#" + std::string(64001, 'x') + "\nf 1 1 1\n", 2, "Line too long"},
      {"item not a number", "v 0 0 0\n\n\ng a\nf 1 x 1\n", 5, "Bad file"},
      {"top bit set in a face item", "v 0 0 0\ng a\nf 1 \xb9 1\n", 3, "Bad file"},
      {"top bit set in a vertex number", "v 0 0 0\nv 1 \xc2\xb9 2\ng a\nf 1 1 1\n", 2, "Bad file"},
      {"no such vertex", "v 0 0 0\ng a\nf 1 \\\n 1 2\n", 3, "Bad file"},
      {"counted back too far", "v 0 0 0\ng a\nf -1 -1 -2\n", 3, "Bad file"},
      {"vertex zero", "v 0 0 0\ng a\nf 0 1 1\n", 3, "Bad file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Import in("obj_to_Plexo", "bad.obj", c.content);
    std::string expected = c.line == 0 ? c.error
                                       : "Error during conversion:\n" + in.work.file("bad.obj") + ":" +
                                             std::to_string(c.line) + ": " + c.error + "\n";
    EXPECT_EQ(in.error, expected + "\n");
    EXPECT_EQ(in.result.status, 1);
    EXPECT_FALSE(in.wroteModel());
  }
  Import a64000("obj_to_Plexo", "ok.obj", "v 0 0 0\ng a\n#" + std::string(63999, 'x') + "\nf 1 1 1\n");
  EXPECT_EQ(a64000.error, "");  // 64000 characters are allowed
}

// Most programs export a plain mesh without a "g" line: its faces go into the
// group "default", which a later "g default" goes on filling.
TEST(ObjReader, FacesBeforeAnyGroupGoIntoTheDefaultGroup) {
  Import in("obj_to_Plexo", "nogroup.obj",
            "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\ng a\nf 1 2 3\ng default\nf 3 2 1\n");
  ASSERT_EQ(in.result.status, 0) << in.error;
  ASSERT_EQ(in.error, "");
  std::vector<std::string> names;
  std::vector<size_t> counts;
  for (MSubObjectPtr s = in.model()->FirstObject->FirstSubObject; s; s = s->Next) {
    names.push_back(s->Name);
    counts.push_back(polygons(s).size());
  }
  std::vector<std::string> expectedNames = {"default", "a"};
  std::sort(names.begin(), names.end());
  std::sort(expectedNames.begin(), expectedNames.end());
  EXPECT_EQ(names, expectedNames);
  EXPECT_EQ(counts[0] + counts[1], 3u);
  EXPECT_NE(counts[0], counts[1]);  // two faces in "default", one in "a"
  // A face line too short to make a polygon makes no group.
  Import shortFace("obj_to_Plexo", "short.obj", "v 0 0 0\nf 1 1\ng a\nf 1 1 1\n");
  EXPECT_EQ(shortFace.result.status, 0);
  EXPECT_STREQ(shortFace.model()->FirstObject->FirstSubObject->Name, "a");
  EXPECT_EQ(shortFace.model()->FirstObject->FirstSubObject->Next, nullptr);
}

TEST(ObjReader, MissingSource) {
  tvtest::ScratchDir scratch;
  auto r = runConverter("obj_to_Plexo", {scratch.file("none.obj"), scratch.file("Plexo_import1")},
                        scratch.path());
  EXPECT_EQ(tvtest::readFile(scratch.file("Plexo_error")),
            "Couldn't open input file!\nreason:No such file or directory\n\n");
}

TEST(ObjReader, RealWorldFiles) {
  std::string spider = tvtest::readFile(tvtest::fixturePath("obj/spider/spider.obj"));
  Import in("obj_to_Plexo", "spider.obj", spider);
  ASSERT_EQ(in.error, "");
  PlexoFilePtr file = in.model();
  int groups = 0, faces = 0;
  for (MSubObjectPtr s = file->FirstObject->FirstSubObject; s; s = s->Next) {
    ++groups;
    faces += countPolygons(s);
  }
  EXPECT_EQ(groups, 19);
  EXPECT_EQ(faces, 1368);
}

// What other programs write is read as they read it: CR LF line ends with
// blanks before them, names and comments in Latin-1 or UTF-8, a UTF-8
// byte-order mark.
TEST(ObjReader, FilesOfOtherPrograms) {
  // Windows exporters end face lines with a blank before CR LF.
  Import cube("obj_to_Plexo", "cube.obj", tvtest::readFile(tvtest::fixturePath("obj/cube_mtllib_after_g.obj")));
  ASSERT_EQ(cube.error, "");
  EXPECT_EQ(countPolygons(cube.model()->FirstObject->FirstSubObject), 12);
  EXPECT_STREQ(cube.model()->FirstObject->FirstSubObject->Name, "Object");  // no carriage return
  // A 3ds Max export with a Latin-1 material name ("Terraind\xe6k").
  Import regr("obj_to_Plexo", "regr01.obj", tvtest::readFile(tvtest::fixturePath("obj/regr01/regr01.obj")));
  ASSERT_EQ(regr.error, "");
  int faces = 0;
  for (MSubObjectPtr s = regr.model()->FirstObject->FirstSubObject; s; s = s->Next) faces += countPolygons(s);
  EXPECT_EQ(faces, 2710);
  std::vector<std::string> names;
  for (MMaterialPtr m = regr.model()->FirstMaterial; m; m = m->Next) names.push_back(m->Name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Terraind\xe6k"), names.end());

  Import written("obj_to_Plexo", "names.obj",
                 "\xef\xbb\xbfv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\n"
                 "# Gr\xc3\xb6\xc3\x9fe \x80\xff\r\n"
                 "g K\xc3\xbc" "che\r\nusemtl Terraind\xe6k \r\n"
                 "f 1 2 \\\r\n 3\r\n"           // continued before CR LF
                 "f 1/1/1\t2/1/1 3/1/1 \t\r\n"    // a tab and a blank before CR LF
                 "f 1 2 3\r \r\n");               // a lone carriage return
  ASSERT_EQ(written.error, "");
  MSubObjectPtr sub = written.model()->FirstObject->FirstSubObject;
  EXPECT_STREQ(sub->Name, "K\xc3\xbc" "che");
  auto list = polygons(sub);
  ASSERT_EQ(list.size(), 3u);
  for (MPolygonPtr p : list) {
    EXPECT_EQ(countBeads(p), 3);
    EXPECT_STREQ(p->NormalMaterial->Name, "Terraind\xe6k ");
  }
  EXPECT_EQ(Corners(list[0])[0], (std::vector<float>{0, 0, 0}));  // the first vertex behind the mark
}

// Files the reader cannot take say why.
TEST(ObjReader, FilesWithoutPolygonsSayWhy) {
  Import utf16("obj_to_Plexo", "box16.obj", tvtest::readFile(tvtest::fixturePath("obj/box_UTF16BE.obj")));
  EXPECT_EQ(utf16.error, "File is UTF-16 text: only 8-bit text (ASCII, UTF-8 or Latin-1) is read\n");
  EXPECT_FALSE(utf16.wroteModel());
  Import noMark("obj_to_Plexo", "le.obj", std::string("v\0 \0" "0\0 \0" "0\0 \0" "0\0\n\0", 16));
  EXPECT_EQ(noMark.error, utf16.error);
  Import lines("obj_to_Plexo", "lines.obj",
               tvtest::readFile(tvtest::fixturePath("obj/testline.obj")));
  EXPECT_EQ(lines.error, "File holds no faces, only vertices, lines or points: a model holds polygons only\n");
  EXPECT_FALSE(lines.wroteModel());
}

}  // namespace

namespace {

TEST(ObjReader, DamagedFilesEndWithAnError) {
  ExpectDamageHandled("obj_to_Plexo", "damaged.obj",
                      tvtest::readFile(tvtest::fixturePath("obj/concave_polygon/concave_polygon.obj")), 100);
}

}  // namespace
