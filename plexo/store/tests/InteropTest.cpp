// Model files of this store and of the model-file library read in each other:
// the library's dump tool reads what WritePlexo writes, and ReadPlexo reads
// what the library's OBJ importer writes.
#include <gtest/gtest.h>

#include <cstring>

#include "StoreTest.h"
#include "toolkit/ProgramState.h"
#include "store/MaterialLists.h"
#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "store/SceneTree.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// The read path runs obj_to_Plexo and then ReadPlexo, the write path WritePlexo and then the dump
// tool, so a failure can lie with either side of the format. Files go into a scratch folder of the
// test's own.
class Interop : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Set after the base SetUp, so that FilePath names the scratch folder whatever the base leaves
    // in it.
    CopyBounded(FilePath, scratch.path().c_str(), PathBufferSize);
  }
  tvtest::ScratchDir scratch;
};

}  // namespace

TEST_F(Interop, TheLibraryReadsWhatTheStoreWrites) {
  (void)*CurrentObject();
  AddObject("Pyramid", 1, 1);
  CurrentLighting = Smooth;
  Vertex *apex = AddVertex(0, 0, 2);
  std::vector<Vertex *> base = {AddVertex(-1, -1, 0), AddVertex(1, -1, 0), AddVertex(1, 1, 0), AddVertex(-1, 1, 0)};
  // The modulo closes the ring: for i = 3 the side runs from base[3] to base[0] and up to the
  // apex.
  for (int i = 0; i < 4; i++) MakePolygonOf({base[i], base[(i + 1) % 4], apex});
  // The base is listed counter-clockwise seen from above, so the reversed order turns the bottom's
  // face downwards, away from the apex.
  Polygon *bottom = MakePolygonOf({base[3], base[2], base[1], base[0]});
  bottom->Lighting = Lit;
  MakePolygon({{0, 0, 0}, {0.5, 0, 0}, {0, -0.5, 0}}, bottom);
  AddSubObject("Extra");
  MakePolygon({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
  Branch *branch = AddBranch(*Scene(), 0);
  branch->Name = CopyOfString("Placed");
  branch->Obj = *CurrentObject();
  branch->Trans[13] = 4.0;

  std::string path = scratch.file("pyramid.plexo");
  ASSERT_EQ(WritePlexo(path.c_str()), 1);
  tvtest::ProgramRun run;
  run.program = MODELFILE_DUMP;
  run.args = {path};
  tvtest::ProgramResult result = tvtest::run(run);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Pyramid"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Extra"), std::string::npos);
  EXPECT_NE(result.out.find("Placed"), std::string::npos);
  // No line here gives the name Grey; it has to come from the store's own default materials.
  EXPECT_NE(result.out.find("Grey"), std::string::npos);
  size_t polygons = 0;
  // Starting again at at + 1 moves past the match just found, without which the loop would not
  // end. The seven are four sides, the bottom, its sub-polygon and the triangle in Extra.
  for (size_t at = result.out.find("polygon beads"); at != std::string::npos;
       at = result.out.find("polygon beads", at + 1))
    polygons++;
  EXPECT_EQ(polygons, 7u) << result.out;
}

TEST_F(Interop, TheStoreReadsWhatTheLibraryWrites) {
  // OBJ indices count from 1, so the faces use 1 to 8 for the eight corners.
  std::string source = scratch.write("cube.obj",
                                     "g cube\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                     "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                                     "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  std::string model = scratch.file("Plexo_import");
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath("plexo/converters/to_Plexo/obj_to_Plexo");
  run.args = {source, model};
  run.env["TMPDIR"] = scratch.path();
  tvtest::ProgramResult result = tvtest::run(run);
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  ASSERT_EQ(ReadPlexo(model.c_str()), 1) << PlexoErrorType;
  EXPECT_EQ(CountPolygons(), 6);
  EXPECT_EQ(CountVertices(), 8);  // the corners are shared after the duplicate merge
  for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) EXPECT_NE(polygon->NormalMaterial, nullptr);
  // The imported model must also survive the store's own writer and reader.
  std::string again = scratch.file("again.plexo");
  EXPECT_EQ(WritePlexo(again.c_str()), 1);
  EXPECT_EQ(ReadPlexo(again.c_str()), 1);
  EXPECT_EQ(CountPolygons(), 6);
}
