// The model file: writer, reader, versions, read errors and bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ModelBytes.h"
#include "StoreTest.h"
#include <functional>

#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "shell/standins/StandIns.h"
#include "store/FileFormat.h"
#include "store/FileInformation.h"
#include "store/MaterialServices.h"
#include "store/MaterialLists.h"
#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "store/SceneTree.h"
#include "store/Storage.h"
#include "store/CleanUp.h"
#include "tvtest/ScratchDir.h"
#include "store/DisplaySettings.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// An SGI image file of one grey pixel.
void MakeImage(const std::string &path) {
  // An SGI image has a header of 512 bytes with its numbers high byte first; 600 bytes leave room
  // for the pixel after it. The zero left in byte 2 means uncompressed storage.
  std::string bytes(600, '\0');
  bytes[0] = 0x01;
  bytes[1] = static_cast<char>(0xDA);
  bytes[3] = bytes[5] = bytes[7] = bytes[9] = bytes[11] = 1;  // 1 byte, dimension 1, 1 x 1 x 1
  tvtest::writeFile(path, bytes);
}

// Gives each test a scratch folder that stands for the model's folder. Tests that loop over cases
// call SetUp() again to start each case afresh; the scratch folder and the files in it stay the
// same across those calls.
class ModelFile : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CopyBounded(FilePath, scratch.path().c_str(), PathBufferSize);
    TextureDir[0] = '\0';
    // The settings are globals of the process, and some tests change them, so they are put back
    // before each test.
    FileErrorOk = 0;
  }

  // Returns the bytes written, for comparing or for damaging. It uses EXPECT because the ASSERT
  // macros return without a value and so cannot stand in a function that returns a string.
  std::string Write(const std::string &name) {
    std::string path = scratch.file(name);
    EXPECT_EQ(WritePlexo(path.c_str()), 1);
    return tvtest::readFile(path);
  }

  // Hands back the reader's result unchecked, since many tests expect 0. Each call overwrites the
  // same in.plexo, which lies in the scratch folder, so textures placed there are beside the
  // model.
  int Read(const std::string &bytes) {
    std::string path = scratch.write("in.plexo", bytes);
    return ReadPlexo(path.c_str());
  }

  // The newest message, or an empty string when none was given; front() or back() of an empty list
  // would be undefined.
  std::string LastMessage() { return StandInMessages.empty() ? "" : StandInMessages.back(); }

  tvtest::ScratchDir scratch;
};

// A model with two objects, sub-polygons, smooth and textured polygons, two
// levels of detail, a scene tree, views and file information.
void BuildSampleModel(const std::string &folder) {
  (void)*CurrentObject();  // the default materials
  MakeImage(folder + "/tex.rgb");
  Texture *texture = AddTexture((folder + "/tex.rgb").c_str());
  // A failed ASSERT leaves only this function, not the test that called it.
  ASSERT_NE(texture, nullptr);
  texture->ClampY = 1;
  texture->MinFilter = 2.5f;

  Object *box = AddObject("Box", 1, 1);
  CurrentLighting = Lit;
  Polygon *quad = MakePolygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  quad->LightGroup = 3;
  // Passing the quad makes this triangle its sub-polygon. Box ends up with four polygons: the
  // quad, this one, the textured triangle and the one in Detail.
  MakePolygon({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, quad);
  CurrentLighting = Smooth;
  Polygon *textured = MakePolygon({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  textured->Texture = texture;
  textured->TextureMaterial = *FirstMaterial();
  textured->FirstBead->TextureCoord[0] = 0.5f;
  textured->Flags = 1;
  AddSubObject("Detail");
  MakePolygon({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}});
  (void)*FirstLod();
  Lod *far = AddLod("Far");
  far->SwitchOut = 500.0;
  AddLodBead(*FirstSubObject())->Visible = 0;
  box->Default3D.defined = 1;
  box->Default3D.threeDee = 1;
  box->Default3D.magnification = 2.0;
  box->Default3D.hasCOG = 1;
  box->Default3D.cog[2] = 3.0;
  box->Views[1].defined = 1;
  box->Views[1].axis = 4;

  Object *arrow = AddObject("arrow", 1, 0);
  CurrentLighting = Unlit;
  MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});

  // The second argument of AddBranch picks the link: 0 puts the new branch at Across, 1 at Down.
  // The tree is therefore Group across from the root, the placed Box across from Group, and Other
  // down from that.
  Branch *group = AddBranch(*Scene(), 0);
  group->Name = CopyOfString("Group");
  group->Folded = 1;
  // Left without a name on purpose of the round trip: it is read back as "Unnamed".
  Branch *placed = AddBranch(group, 0);
  placed->Obj = box;
  placed->Trans[12] = 10.0;
  Branch *other = AddBranch(placed, 1);
  other->Name = CopyOfString("Other");
  other->Obj = arrow;
  other->Visible = 0;

  // One slot of the views is set, so that a reader that mixed up the slots would show.
  DefaultScene2D[3].defined = 1;
  DefaultScene2D[3].axis = 3;
  strcpy(FileTitle, "Test model");
  strcpy(FileComment4, "last");
  FileCreateId = 1234;
  ObjectIsolated = 0;
  *CurrentObject() = box;
}

}  // namespace

TEST_F(ModelFile, WrittenAndReadBackKeepsTheModel) {
  BuildSampleModel(scratch.path());
  std::string first = Write("a.plexo");
  // The header line is 20 bytes with its newline, and the byte after it is the type, 1 for binary,
  // which makes 21.
  ASSERT_EQ(first.substr(0, 21), std::string("Compatibility: 3.05\n\x01", 21));
  ASSERT_EQ(Read(first), 1);

  Object *arrow = *FirstObject();
  ASSERT_STREQ(arrow->Name, "arrow");  // sorted ignoring case
  Object *box = arrow->Next;
  ASSERT_STREQ(box->Name, "Box");
  // The sample ends with Box as the current object although arrow was added later, so the choice
  // must have come through the file.
  EXPECT_EQ(*CurrentObject(), box);
  EXPECT_EQ(CountPolygons(), 4);
  SubObject *detail = *FirstSubObject();
  EXPECT_STREQ(detail->Name, "Detail");
  EXPECT_STREQ(detail->Next->Name, "SubObject1");
  Lod *near = *FirstLod();
  // The sample switches Far at 500, while the level made on demand has 1000000, so Far comes
  // first.
  EXPECT_STREQ(near->Name, "Far");  // ascending switch distance
  EXPECT_EQ(near->SwitchOut, 500.0);
  EXPECT_EQ(near->FirstBead->Visible, 0);
  EXPECT_EQ(box->Default3D.defined, 1);
  EXPECT_EQ(box->Default3D.cog[2], 3.0);
  EXPECT_EQ(box->Views[1].axis, 4);
  EXPECT_EQ(box->Views[0].defined, 0);
  EXPECT_EQ(DefaultScene2D[3].defined, 1);
  EXPECT_STREQ(FileTitle, "Test model");
  EXPECT_STREQ(FileComment4, "last");
  EXPECT_EQ(FileCreateId, 1234);
  EXPECT_EQ(WorkSaved, 1);
  EXPECT_EQ(ObjectIsolated, 0);

  Texture *texture = *FirstTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->ClampY, 1);
  EXPECT_FLOAT_EQ(texture->MinFilter, 2.5f);
  int textured = 0, sub = 0;
  for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) {
    if (polygon->Texture) {
      textured++;
      // The link must lead to the very record in the texture list, not to an equal copy.
      EXPECT_EQ(polygon->Texture, texture);
      EXPECT_EQ(polygon->Flags, 1);
    }
    if (polygon->Parent) {
      sub++;
      // No line of the sample sets flags on the sub-polygon; the 2 comes from the store.
      EXPECT_EQ(polygon->Flags, 2);
      // Only the quad was given light group 3, so this shows that the parent is the right one.
      EXPECT_EQ(polygon->Parent->LightGroup, 3);
    }
  }
  EXPECT_EQ(textured, 1);
  EXPECT_EQ(sub, 1);

  // The root itself holds no placed object; the branches of the sample start across from it.
  Branch *group = (*Scene())->Across;
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->Name, "Group");
  EXPECT_EQ(group->Folded, 1);
  Branch *placed = group->Across;
  EXPECT_STREQ(placed->Name, "Unnamed");
  EXPECT_EQ(placed->Obj, box);
  EXPECT_EQ(placed->Trans[12], 10.0);
  EXPECT_EQ(placed->Down->Obj, arrow);
  EXPECT_EQ(placed->Down->Visible, 0);

  // Reading adds records at the heads of their lists, so each read reverses
  // the vertex and polygon order: two rounds give the same bytes again.
  std::string second = Write("b.plexo");
  ASSERT_EQ(Read(second), 1);
  EXPECT_EQ(Write("c.plexo"), first);
  EXPECT_EQ(Write("d.plexo"), first);  // writing twice gives identical files
}

TEST_F(ModelFile, EmptyModelWritesTheOnDemandStructure) {
  (void)*CurrentObject();
  std::string bytes = Write("empty.plexo");
  // The empty header turns the builder into a fragment to search for inside the whole file.
  ModelBytes object("");
  // Item 40 opens the object, 41 a sub-object and 42 a level of detail, each followed by its name
  // and closed by a 0 byte. Item 26 carries the vertex count, here 0.
  object.byte(40).text("Unnamed").byte(44).int32(0).byte(48).int32(0);
  object.byte(46).int32(1).byte(47).int32(1).byte(26).int32(0);
  object.byte(41).text("SubObject1").byte(45).int32(0).byte(0);
  object.byte(42).text("Lod1").byte(43).real(1000000.0f).byte(45).int32(0).byte(49).int32(1).byte(0);
  object.byte(0);
  EXPECT_NE(bytes.find(object.str()), std::string::npos);
  // 0x32 is 50, the item that opens a branch. A model with nothing placed must not write a branch
  // called Scene.
  EXPECT_EQ(bytes.find(std::string("\x32", 1) + "Scene"), std::string::npos);
  EXPECT_EQ(bytes.back(), '\0');
}

TEST_F(ModelFile, SizesAndStringsAreEncodedAsTheFormatSays) {
  std::string path = scratch.file("raw");
  FILE *f = fopen(path.c_str(), "wb");
  // The Put functions are called here without WritePlexo, so the error flag is cleared by hand.
  PlexoError = 0;
  // A small size takes one byte, 4 giving 04. 300 does not fit in a byte, so a 0 comes first and
  // the size follows as four bytes, 00 00 01 2C.
  PutSize(f, 300);
  PutSize(f, 4);
  PutString(f, "abc");
  PutShort(f, 0x1234);
  fclose(f);
  // The length 12 is given because the text holds zero bytes. The literal is split before abc
  // because those letters are hex digits and would join the \x04 escape.
  EXPECT_EQ(tvtest::readFile(path), std::string("\0\0\0\x01\x2C\x04" "abc\n\x12\x34", 12));
}

TEST_F(ModelFile, Version200ConvertsAxesAndUsesByteIndices) {
  ModelBytes file("Compatibility: 2.00\n");
  file.byte(1).byte(10);
  // In this version the index of a list entry is one byte, and so is the polygon's material index
  // after item 31 below.
  file.byte(11).byte(0).byte(18).text("Used").byte(0);
  file.byte(11).byte(1).byte(18).text("Unused").byte(0);
  file.byte(0);
  // Item 26 gives a count and then x, y, z for each vertex: (1,2,3), (4,5,6) and (7,8,9).
  file.byte(40).text("Old").byte(26).int32(3).reals({1, 2, 3, 4, 5, 6, 7, 8, 9});
  file.byte(41).text("S").byte(30).byte(31).byte(0).byte(32).byte(1).byte(33).reals({0, 0, 1});
  for (int i = 0; i < 3; i++) file.byte(20).byte(27).int32(i).byte(0);
  // The four zeros close the polygon, the sub-object, the object and the file.
  file.byte(0).byte(0).byte(0).byte(0);
  ASSERT_EQ(Read(file.str()), 1) << LastMessage();
  Material *material = *FirstMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_STREQ(material->Name, "Used");
  EXPECT_EQ(material->Next, nullptr);  // unused materials of 2.xx files are dropped
  // The vertex is looked up by its x, which the conversion leaves alone, so the order of the list
  // does not matter. The flag keeps the loop from passing when no vertex matches.
  bool found = false;
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next)
    if (vertex->Coordinate[0] == 1.0) {
      found = true;
      // The old y and z change places with a sign: (1, 2, 3) becomes (1, -3, 2).
      EXPECT_EQ(vertex->Coordinate[1], -3.0);
      EXPECT_EQ(vertex->Coordinate[2], 2.0);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ((*FirstPolygon())->NormalMaterial, material);
}

TEST_F(ModelFile, Version301UsesShortIndicesAndByteListIndices) {
  ModelBytes file("Compatibility: 3.01\n");
  file.byte(1).byte(10).byte(11).byte(0).byte(18).text("Kept").byte(0).byte(11).byte(1).byte(0).byte(0);
  file.byte(40).text("New").byte(26).int32(3).reals({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The material index after item 31 is now two bytes, while the list indices above are still one.
  // Index 1 picks the second material.
  file.byte(41).text("S").byte(30).byte(31).shortValue(1).byte(32).byte(0);
  for (int i = 0; i < 3; i++) file.byte(20).byte(27).int32(i).byte(0);
  file.byte(0).byte(0).byte(0).byte(0);
  ASSERT_EQ(Read(file.str()), 1) << LastMessage();
  Material *kept = *FirstMaterial();
  ASSERT_NE(kept->Next, nullptr);  // 3.00 and later keep unused materials
  // Materials stay in file order, so index 1 is the one after the first.
  EXPECT_EQ((*FirstPolygon())->NormalMaterial, kept->Next);
  // Becomes true only if the vertex with x = 1 is still (1, 2, 3), that is, if the axes were not
  // converted.
  bool found = false;
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next)
    if (vertex->Coordinate[0] == 1.0) found = vertex->Coordinate[1] == 2.0 && vertex->Coordinate[2] == 3.0;
  EXPECT_TRUE(found);
}

TEST_F(ModelFile, LevelMembersAreTheFirstSubObjectsOfTheirIdOrName) {
  ModelBytes file;
  file.byte(1).byte(40).text("O");
  // Read into the list newest first: b (6), b (5), a (5).
  for (auto sub : {std::make_pair("a", 5), std::make_pair("b", 5), std::make_pair("b", 6)})
    file.byte(41).text(sub.first).byte(45).int32(sub.second).byte(0);
  // Within a level, 45 and 41 pick existing sub-objects by id and by name. Id 5 finds b (5) before
  // a (5), the name b finds b (6) before b (5), and the second 45 finds b (5) again.
  file.byte(42).text("L").byte(45).int32(5).byte(41).text("b").byte(45).int32(5).byte(0);
  file.byte(0).byte(0);
  ASSERT_EQ(Read(file.str()), 1) << LastMessage();
  LodBead *bead = (*FirstLod())->FirstBead;
  ASSERT_NE(bead, nullptr);
  EXPECT_STREQ(bead->SubObject->Name, "b");
  EXPECT_EQ(bead->SubObject->Id, 5);
  ASSERT_NE(bead->Next, nullptr);
  EXPECT_EQ(bead->Next->SubObject->Id, 6);
  ASSERT_NE(bead->Next->Next, nullptr);
  // A sub-object named twice gets two beads; the repeat is not dropped.
  EXPECT_EQ(bead->Next->Next->SubObject, bead->SubObject);
  EXPECT_EQ(bead->Next->Next->Next, nullptr);
}

TEST_F(ModelFile, ABranchTakesTheFirstObjectOfItsId) {
  ModelBytes file;
  file.byte(1);
  // A and B share id 3 and C has 4, so the id of the first branch is ambiguous and the list order
  // decides.
  for (const char *name : {"A", "B", "C"}) file.byte(40).text(name).byte(44).int32(name[0] == 'C' ? 4 : 3).byte(0);
  // The objects are listed newest first (C, B, A) while the tree is read.
  file.byte(50).text("one").byte(53).int32(3).byte(52).text("two").byte(53).int32(4).byte(51);
  file.byte(0);
  ASSERT_EQ(Read(file.str()), 1) << LastMessage();
  Branch *branch = (*Scene())->Across;
  ASSERT_NE(branch, nullptr);
  ASSERT_NE(branch->Obj, nullptr);
  // Going through C, B, A, the first object with id 3 is B, although A comes first in the file.
  EXPECT_STREQ(branch->Obj->Name, "B");
  // Items 50 and 52 link differently: the branch opened by 52 hangs at Down of the one before it.
  ASSERT_NE(branch->Down, nullptr);
  ASSERT_NE(branch->Down->Obj, nullptr);
  EXPECT_STREQ(branch->Down->Obj->Name, "C");
}

TEST_F(ModelFile, VersionBoundaries) {
  struct Case {
    const char *header;
    bool byteListIndex, bytePolygonIndex, converted;
  };
  // The three changes come at different versions. The polygon's material index widens to two bytes
  // at 3.00, the list index to four bytes at 3.02, and the axes are converted up to 3.00 but not
  // in a 3.01 file, as the test above shows.
  const Case cases[] = {
      {"Compatibility: 2.99\n", true, true, true},
      {"Compatibility: 3.00\n", true, false, true},
      {"Compatibility: 3.02\n", false, false, false},
      {"Compatibility: 3.05\n", false, false, false},
  };
  for (const Case &c : cases) {
    // Starts each case with a fresh store, so that vertices and materials of the last version
    // cannot satisfy the checks.
    SetUp();
    ModelBytes file(c.header);
    file.byte(1).byte(10).byte(11);
    // The index width must match the header: one byte too many or too few would shift the items
    // that follow.
    if (c.byteListIndex)
      file.byte(0);
    else
      file.int32(0);
    file.byte(18).text("M").byte(0).byte(0);
    file.byte(40).text("O").byte(26).int32(3).reals({1, 2, 3, 4, 5, 6, 7, 8, 9});
    file.byte(41).text("S").byte(30).byte(31);
    if (c.bytePolygonIndex)
      file.byte(0);
    else
      file.shortValue(0);
    for (int i = 0; i < 3; i++) file.byte(20).byte(27).int32(i).byte(0);
    file.byte(0).byte(0).byte(0).byte(0);
    ASSERT_EQ(Read(file.str()), 1) << c.header << LastMessage();
    Vertex *first = nullptr;
    for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next)
      if (vertex->Coordinate[0] == 1.0) first = vertex;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Coordinate[1], c.converted ? -3.0 : 2.0) << c.header;
    // The name is found only if both indices were read at their right width.
    EXPECT_STREQ((*FirstPolygon())->NormalMaterial->Name, "M");
  }
}

TEST_F(ModelFile, RefusedFilesAndTheirTexts) {
  struct Case {
    std::string bytes;
    int code;
    // Whether the model that was open survives. A wrong first line or type byte is refused before
    // the old model is given up; a wrong version, or an end after the version line, costs the old
    // model.
    bool keepsModel;
  };
  const Case cases[] = {
      {"Compatibility: 3.06\n\x01", 6, false},
      {"Compatibility: 1.99\n\x01", 6, false},
      {"Hello\n", 1, true},
      {"", 1, true},                            // empty file: no longer a silent success
      {"Compatibility: 3.05\n\x02", 1, true},   // not the binary type
      {"Compatibility: 3.05\n", 0, false},
      {"Compatibility: 3.05\n\x01\x0a\x0b", 2, false},
  };
  for (const Case &c : cases) {
    SetUp();
    // A named object with a vertex marks the old model, so that the last check can tell whether it
    // is still there.
    AddObject("Previous", 0, 0);
    AddVertex(1, 1, 1);
    EXPECT_EQ(Read(c.bytes), 0);
    EXPECT_EQ(PlexoErrorType, c.code) << c.bytes;
    EXPECT_EQ(LastMessage(), std::string("Error while reading file:\n\n") + Ferr[c.code] + "\n");
    // The null check comes first because a refused file can leave no object whose name could be
    // compared.
    EXPECT_EQ(MainFile.FirstObject != nullptr && !strcmp(MainFile.FirstObject->Name, "Previous"), c.keepsModel);
  }
}

TEST_F(ModelFile, MissingFileAndStartUpQuietness) {
  // With FileErrorOk set, a missing file still makes the read fail with code 3, but gives no
  // message.
  FileErrorOk = 1;
  EXPECT_EQ(ReadPlexo(scratch.file("nothing.plexo").c_str()), 0);
  EXPECT_EQ(PlexoErrorType, 3);
  EXPECT_TRUE(StandInMessages.empty());
  EXPECT_EQ(Read("Compatibility: 3.06\n"), 0);  // a newer file is always reported
  EXPECT_EQ(LastMessage(), std::string("Error while reading file:\n\n") + Ferr[6] + "\n");
  // With the flag back at 0, the same missing file is reported.
  FileErrorOk = 0;
  EXPECT_EQ(ReadPlexo(scratch.file("nothing.plexo").c_str()), 0);
  EXPECT_EQ(LastMessage(), "Error while reading file:\n\nFile not found\n");
}

TEST_F(ModelFile, UnknownItemsAreSkippedWithAWarning) {
  ModelBytes file;
  file.byte(1).byte(40).text("O").byte(26).int32(3).reals({0, 0, 0, 1, 0, 0, 0, 1, 0});
  // An unknown item is skipped by its size: 99 says 3 and three bytes follow. The lighting item
  // right after it is read properly only if the skip ends at the right byte.
  file.byte(41).text("S").byte(30).byte(99).bytes({3, 7, 7, 7}).byte(32).byte(2);
  for (int i = 0; i < 3; i++) file.byte(20).byte(27).int32(i).byte(0);
  // Here the size of item 98 has the long form, a 0 and then four bytes giving 2, with two bytes
  // of content. Data item 77 under 60 is unknown as well, with a size of 1.
  file.byte(0).byte(0).byte(0).byte(98).bytes({0, 0, 0, 0, 2, 1, 1}).byte(60).byte(77).byte(1).byte(5).byte(0);
  CaptureStderr();
  ASSERT_EQ(Read(file.str()), 1);
  // Three unknown items give one warning, not three.
  EXPECT_EQ(GetCapturedStderr(),
            "Plexo warning: Information lost!\a\n"
            "This file was created with a more recent version\n"
            "of the Plexo modelling software, information\n"
            "was discarded when the file was loaded...\n");
  EXPECT_EQ((*FirstPolygon())->Lighting, Smooth);
}

TEST_F(ModelFile, ItemsNamingMissingThingsAreErrors) {
  // Builds a file with three vertices and one open polygon that the callback fills. The sub-object
  // has id 0, so with lod set the level's first member is found and its second, id 7, is not.
  auto withPolygon = [](const std::function<void(ModelBytes &)> &corner, bool lod) {
    ModelBytes file;
    file.byte(1).byte(40).text("O").byte(26).int32(3).reals({0, 0, 0, 1, 0, 0, 0, 1, 0});
    file.byte(41).text("S").byte(45).int32(0).byte(30);
    corner(file);
    file.byte(0).byte(0);
    if (lod) file.byte(42).text("L").byte(45).int32(0).byte(45).int32(7).byte(0);
    return file.byte(0).byte(0).str();
  };
  struct Case {
    std::function<void(ModelBytes &)> corner;
    bool lod;
    int code;
  };
  // Code 9 is a corner with both an index and a coordinate, or with neither; 10 an index outside 0
  // to 2, here 3 and -1; 12 an unknown lighting, 3; 13 material 40 in a file without materials; 16
  // a level member whose id no sub-object has.
  const Case cases[] = {
      {[](ModelBytes &f) { f.byte(20).byte(27).int32(0).byte(22).reals({1, 1, 1}).byte(0); }, false, 9},
      {[](ModelBytes &f) { f.byte(20).byte(27).int32(3).byte(0); }, false, 10},
      {[](ModelBytes &f) { f.byte(20).byte(27).int32(-1).byte(0); }, false, 10},
      {[](ModelBytes &f) { f.byte(20).byte(23).reals({0, 0}).byte(0); }, false, 9},
      {[](ModelBytes &f) { f.byte(32).byte(3); }, false, 12},
      {[](ModelBytes &f) { f.byte(31).shortValue(40); }, false, 13},
      {[](ModelBytes &f) { f.byte(20).byte(27).int32(0).byte(0); }, true, 16},
  };
  for (const Case &c : cases) {
    SetUp();
    EXPECT_EQ(Read(withPolygon(c.corner, c.lod)), 0);
    EXPECT_EQ(PlexoErrorType, c.code);
    // Counting works on the current object, so it is done only when there is an object at all.
    EXPECT_EQ(*FirstObject() ? CountVertices() : 0, 0);  // the half-read model is discarded
  }
}

TEST_F(ModelFile, CornerIndicesNeverReachAnotherObjectsVertices) {
  ModelBytes file;
  file.byte(1).byte(40).text("A").byte(26).int32(3).reals({0, 0, 0, 1, 0, 0, 0, 1, 0}).byte(0);
  // B has no vertices of its own. Its corners 0 to 2 would fit A's list, so a reader that kept the
  // list of the previous object would accept them.
  file.byte(40).text("B").byte(41).text("S").byte(30);
  for (int i = 0; i < 3; i++) file.byte(20).byte(27).int32(i).byte(0);
  file.byte(0).byte(0).byte(0).byte(0);
  EXPECT_EQ(Read(file.str()), 0);
  EXPECT_EQ(PlexoErrorType, 9);
}

// The read merges vertices at one position and drops repeated corners,
// whether the file shares its vertices through one list or not.
TEST_F(ModelFile, ReadMergesRepeatedPositionsAndCorners) {
  using Points = std::vector<float>;  // x, y, z of each vertex of a list
  using Ring = std::vector<int>;      // corner indices into the list before
  struct List {
    Points points;
    std::vector<Ring> rings;
  };
  struct Case {
    const char *what;
    // Ring indices start at 0 in each list, so the same number means different vertices in
    // different sub-objects.
    std::vector<List> lists;           // one sub-object each
    std::vector<Points> looseRings;    // polygons whose corners carry their own coordinate
    int vertices;
    // Corners left after the read, so a ring given as 0, 1, 1, 2 counts 3.
    std::vector<int> corners;          // of each polygon, last read first
  };
  const Points triangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The vertex counts follow from the positions. Two lists of three that share (1,0,0) and (0,1,0)
  // leave 6 - 2 = 4, and so do the two loose rings. In the unused case the fourth vertex repeats
  // (1,0,0), but no corner uses it, so it stays and the count is 4.
  const Case cases[] = {
      {"every position once", {{triangle, {{0, 1, 2}}}}, {}, 3, {3}},
      {"-0 and +0 are one position",
       {{{0, 0, 0, 1, 0, 0, 0, 1, 0, -0.0f, 0, 0}, {{0, 1, 2}, {3, 2, 1}}}}, {}, 3, {3, 3}},
      {"an unused vertex stays apart from a used one", {{{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0}, {{0, 1, 2}}}},
       {}, 4, {3}},
      {"a corner repeated on its neighbour", {{triangle, {{0, 1, 1, 2}}}}, {}, 3, {3}},
      {"a ring closing on its first corner", {{triangle, {{0, 1, 2, 0}}}}, {}, 3, {3}},
      {"positions shared by two lists", {{triangle, {{0, 1, 2}}}, {{1, 0, 0, 0, 1, 0, 1, 1, 0}, {{0, 2, 1}}}},
       {}, 4, {3, 3}},
      {"positions of loose corners", {}, {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 0, 1, 0}}, 4, {3, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ModelBytes file;
    file.byte(1).byte(40).text("O");
    for (const List &list : c.lists) {
      // Three floats make one vertex, so the count written is a third of the list's length.
      file.byte(41).text("S").byte(26).int32(static_cast<int>(list.points.size() / 3));
      for (float value : list.points) file.real(value);
      for (const Ring &ring : list.rings) {
        file.byte(30);
        for (int index : ring) file.byte(20).byte(27).int32(index).byte(0);
        file.byte(0);
      }
      file.byte(0);
    }
    // The loose rings share one sub-object without a vertex list; their corners bring coordinates
    // in item 22 instead of an index in item 27.
    if (!c.looseRings.empty()) file.byte(41).text("L");
    for (const Points &ring : c.looseRings) {
      file.byte(30);
      for (size_t i = 0; i < ring.size(); i += 3) file.byte(20).byte(22).reals({ring[i], ring[i + 1], ring[i + 2]}).byte(0);
      file.byte(0);
    }
    if (!c.looseRings.empty()) file.byte(0);
    file.byte(0).byte(0);
    ASSERT_EQ(Read(file.str()), 1) << LastMessage();
    EXPECT_EQ(CountVertices(), c.vertices);
    std::vector<int> corners;
    for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) {
      int count = 0;
      // Dropping a corner must leave the remaining beads linked and still owned by their polygon.
      for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next, count++) EXPECT_EQ(bead->Owner, polygon);
      corners.push_back(count);
    }
    EXPECT_EQ(corners, c.corners);
    // Every corner is on a vertex of the object: none on a merged-away one.
    std::set<Vertex *> kept;
    for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next) kept.insert(vertex);
    for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next)
      for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) EXPECT_EQ(kept.count(bead->Vertex), 1u);
  }
}

// A long vertex list is searched for a repeated position while the rest of
// the object is read: the merge still follows from what it finds.
TEST_F(ModelFile, LongListsAreSearchedForRepeatsToo) {
  // The vertices form a grid at z = 1, with x = i % 300 and y = i / 300, so no position repeats
  // unless the last one is moved.
  const int side = 300;  // 90,000 vertices
  for (bool repeat : {false, true}) {
    SCOPED_TRACE(repeat);
    ModelBytes file;
    file.byte(1).byte(40).text("O").byte(41).text("S").byte(26).int32(side * side);
    for (int i = 0; i < side * side; i++) {
      bool copy = repeat && i == side * side - 1;  // the last vertex stands on the first
      file.reals({copy ? 0.0f : float(i % side), copy ? 0.0f : float(i / side), 1});
    }
    file.byte(30);
    // Corners 0, 1 and 300 are the grid points (0,0), (1,0) and (0,1).
    for (int index : {0, 1, side}) file.byte(20).byte(27).int32(index).byte(0);
    file.byte(0);
    file.byte(30);
    // Corners 89999, 89998 and 89699 are the last vertex, its neighbour in x and the one a row
    // before. Both ends of the repeat are thus used by a polygon, which matters because an unused
    // vertex is not merged with a used one.
    for (int index : {side * side - 1, side * side - 2, side * side - 1 - side}) file.byte(20).byte(27).int32(index).byte(0);
    file.byte(0);
    file.byte(0).byte(0).byte(0);
    ASSERT_EQ(Read(file.str()), 1) << LastMessage();
    // Both polygons use the repeated position: its two vertices become one.
    EXPECT_EQ(CountVertices(), repeat ? side * side - 1 : side * side);
  }
}

TEST_F(ModelFile, TextureAttributesAndSearch) {
  MakeImage(scratch.file("wood.rgb"));
  ModelBytes file;
  // The folder in the stored name does not hold the image, so the texture can be found only by its
  // file name elsewhere.
  file.byte(1).byte(80).int32(4).text("/nowhere/wood.rgb").byte(86).int32(1).byte(0);
  file.byte(80).int32(5).text("./missing.rgb").byte(0);
  file.byte(0);
  StandInOkAnswer = 0;
  ASSERT_EQ(Read(file.str()), 1);
  Texture *texture = *FirstTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(std::string(texture->File), scratch.file("wood.rgb"));  // found in the model's folder
  EXPECT_EQ(texture->Id, 4);
  EXPECT_EQ(texture->ClampX, 0);
  EXPECT_EQ(texture->ClampY, 1);
  // The texture that was not found leaves no record behind.
  EXPECT_EQ(texture->Next, nullptr);
  EXPECT_EQ(LastMessage(),
            "Some textures could not be found.\n\nClick on Ok to read the manual on how to correct this problem.");

  // The model folder's textures folder comes before the model folder itself.
  ASSERT_EQ(mkdir(scratch.file("textures").c_str(), 0700), 0);
  MakeImage(scratch.file("textures/wood.rgb"));
  // The same bytes are read again with wood.rgb now in both folders, so the result shows which is
  // searched first.
  ASSERT_EQ(Read(file.str()), 1);
  EXPECT_EQ(std::string((*FirstTexture())->File), scratch.file("textures/wood.rgb"));

  // In this 2.50 file the attributes carry a size byte, 4, before the value, and item 84 sets both
  // clamps, where item 86 above set only ClampY.
  ModelBytes old("Compatibility: 2.50\n");
  old.byte(1).byte(80).int32(0).text("wood.rgb").byte(84).byte(4).int32(1).byte(81).byte(4).real(3.0f).byte(0).byte(0);
  ASSERT_EQ(Read(old.str()), 1);
  EXPECT_EQ((*FirstTexture())->ClampX, 1);
  EXPECT_EQ((*FirstTexture())->ClampY, 1);
  EXPECT_FLOAT_EQ((*FirstTexture())->MinFilter, 3.0f);
}

// A texture kept by a name relative to the working folder (the program was
// started beside it), saved into another folder and opened from a third: the
// stored name is whole, or relative to the model's folder when the texture
// lies under it, and the texture is found either way.
TEST_F(ModelFile, ATextureNamedFromTheWorkingFolderIsFoundWhereverTheModelIsOpened) {
  // The program starts in the first folder, saves into the second and opens from the third, so a
  // name that depends on the working folder would fail in the last step.
  tvtest::ScratchDir start, saved, third;
  MakeImage(start.file("checker.rgb"));
  ASSERT_EQ(mkdir(saved.file("maps").c_str(), 0700), 0);
  MakeImage(saved.file("maps/wood.rgb"));
  // The working folder belongs to the whole process, so it is remembered here and put back for the
  // tests that follow.
  char old[PathBufferSize];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(start.path().c_str()), 0);
  (void)*CurrentObject();
  ASSERT_NE(AddTexture("checker.rgb"), nullptr);
  ASSERT_NE(AddTexture(saved.file("maps/wood.rgb").c_str()), nullptr);
  char stored[PathBufferSize];
  // StoredTextureName works relative to FilePath, which therefore has to name the folder the model
  // is saved into.
  CopyBounded(FilePath, saved.path().c_str(), PathBufferSize);
  StoredTextureName("checker.rgb", stored, sizeof stored);
  // checker.rgb lies outside the model's folder, so its name is completed with the working folder.
  EXPECT_EQ(std::string(stored), start.file("checker.rgb"));
  StoredTextureName(saved.file("maps/wood.rgb").c_str(), stored, sizeof stored);
  EXPECT_STREQ(stored, "./maps/wood.rgb");
  // A folder whose name only begins like the model's is not the model's.
  StoredTextureName((saved.path() + "x/a.rgb").c_str(), stored, sizeof stored);
  EXPECT_EQ(std::string(stored), saved.path() + "x/a.rgb");
  ASSERT_EQ(WritePlexo(saved.file("m.plexo").c_str()), 1);

  ASSERT_EQ(chdir(third.path().c_str()), 0);
  // Empties the store, so that the textures found below come from the file and not from the calls
  // above.
  InitialiseStorage();
  CaptureStderr();
  int read = ReadPlexo(saved.file("m.plexo").c_str());
  std::string warnings = GetCapturedStderr();
  // Goes back before the result is checked; a failed ASSERT would otherwise leave the process in a
  // scratch folder that is about to go away.
  ASSERT_EQ(chdir(old), 0);
  ASSERT_EQ(read, 1);
  EXPECT_EQ(warnings.find("not found"), std::string::npos) << warnings;
  std::vector<std::string> files;
  for (Texture *t = *FirstTexture(); t; t = t->Next) files.push_back(t->File);
  EXPECT_EQ(files, (std::vector<std::string>{start.file("checker.rgb"), saved.file("maps/wood.rgb")}));
}

TEST_F(ModelFile, DataItemThreeNamesTheCurrentObject) {
  ModelBytes file;
  file.byte(1);
  for (int id = 0; id < 3; id++) file.byte(40).text(std::string(1, static_cast<char>('a' + id))).byte(44).int32(id).byte(0);
  // Copied before the file is closed, so both files share their objects and differ only in the
  // data item.
  ModelBytes named = file;
  // Data item 3 has a size of 4 and holds an object's id. Id 0 is a, the object read first, which
  // would not be current by default.
  named.byte(60).byte(3).byte(4).int32(0).byte(0);
  ASSERT_EQ(Read(named.str()), 1);
  EXPECT_STREQ((*CurrentObject())->Name, "a");
  file.byte(0);
  ASSERT_EQ(Read(file.str()), 1);
  EXPECT_STREQ((*CurrentObject())->Name, "c");  // the object read last
}

TEST_F(ModelFile, MergingLeavesTheOpenFilesSettingsAlone) {
  BuildSampleModel(scratch.path());
  std::string bytes = Write("m.plexo");
  // Changed after the write, so the open settings differ from those in the file and an overwrite
  // would show.
  SceneGridIndex = 7;
  DefaultScene2D[3].defined = 0;
  strcpy(FileTitle, "Open file");
  // While the merge is pointed to, the record accessors give what is read from the merged file;
  // the settings checked below are shared with the open file.
  PointToMerge(1);
  ASSERT_EQ(Read(bytes), 1);
  EXPECT_STREQ((*FirstObject())->Name, "arrow");
  PointToMerge(0);
  EXPECT_EQ(SceneGridIndex, 7);
  EXPECT_EQ(DefaultScene2D[3].defined, 0);
  EXPECT_STREQ(FileTitle, "Open file");
}

TEST_F(ModelFile, TruncatedAndCorruptFilesNeverCrash) {
  BuildSampleModel(scratch.path());
  std::string bytes = Write("whole.plexo");
  // Each prefix is missing at least the final 0 that closes the file, so even the one that is a
  // single byte short has to be refused.
  for (size_t length = 0; length < bytes.size(); length++) {
    SetUp();
    EXPECT_EQ(Read(bytes.substr(0, length)), 0) << "prefix of " << length << " bytes";
  }
  // A fixed seed gives the same damage in each run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 300; round++) {
    SetUp();
    std::string damaged = bytes;
    // The damage starts at byte 21, after the version line and the type byte, so the reader gets
    // as far as the items. Two hits may fall on one byte, so at most four bytes change.
    for (int flips = 0; flips < 4; flips++)
      damaged[21 + random() % (damaged.size() - 21)] = static_cast<char>(random());
    Read(damaged);  // any result, but no crash and a sound store
    if (*FirstObject()) CleanUpObject();
  }
}

TEST_F(ModelFile, HugeCountsAreRefused) {
  ModelBytes vertices;
  // The file ends right after the count, so the count must be refused rather than trusted for an
  // allocation or a loop.
  vertices.byte(1).byte(40).text("O").byte(26).int32(0x7fffffff).byte(0).byte(0);
  EXPECT_EQ(Read(vertices.str()), 0);
  EXPECT_EQ(PlexoErrorType, 9);
  ModelBytes materials;
  // The list index is an int32 in the current version, so an index this far beyond the list can be
  // written.
  materials.byte(1).byte(10).byte(11).int32(2000000000).byte(0).byte(0).byte(0);
  EXPECT_EQ(Read(materials.str()), 0);
  EXPECT_EQ(PlexoErrorType, 7);
  ModelBytes text;
  // The 0 before the number announces a four-byte size. It promises far more text than the file
  // holds, and the read fails with code 0, the code of a file that ends early.
  text.byte(1).byte(60).byte(12).byte(0).int32(0x7fffffff).text("Title").byte(0);
  EXPECT_EQ(Read(text.str()), 0);
  EXPECT_EQ(PlexoErrorType, 0);
  ModelBytes longText;
  // The size 301 is 300 letters and the newline. The text is whole but longer than its field, so
  // it is cut to 79 characters and the read still succeeds.
  longText.byte(1).byte(60).byte(13).byte(0).int32(301).text(std::string(300, 'x')).byte(0);
  EXPECT_EQ(Read(longText.str()), 1);
  EXPECT_EQ(std::string(FileAuthor), std::string(79, 'x'));
  ModelBytes view;
  // The value 9 after item 72 is refused with a code of its own, 22.
  view.byte(1).byte(70).int32(0).byte(71).byte(0).byte(72).byte(9).byte(0).byte(0);
  EXPECT_EQ(Read(view.str()), 0);
  EXPECT_EQ(PlexoErrorType, 22);
}

TEST_F(ModelFile, PolygonsWithoutMaterialStayReadable) {
  // With these arguments AddObject makes no default materials, as the ASSERT below confirms, so
  // the polygon is written without one.
  AddObject("Bare", 0, 0);
  MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_EQ(*FirstMaterial(), nullptr);
  ASSERT_EQ(Read(Write("bare.plexo")), 1) << LastMessage();
  // The read supplies a material where the file has none, and the polygon is linked to it.
  ASSERT_NE(*FirstMaterial(), nullptr);
  EXPECT_EQ((*FirstPolygon())->NormalMaterial, *FirstMaterial());
}

TEST_F(ModelFile, UnwritableFileIsReported) {
  (void)*CurrentObject();
  // The parent folders do not exist, so the file cannot be opened for writing.
  std::string path = scratch.file("no/such/folder/x.plexo");
  EXPECT_EQ(WritePlexo(path.c_str()), 0);
  // The message gives the file name without its folders, and the system's text for the error as
  // the reason.
  EXPECT_EQ(LastMessage(), "Couldn't write file:  x.plexo\n\nreason: No such file or directory");
}
