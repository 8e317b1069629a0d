// Every block of the store comes from the tracked allocator and goes back to
// it: after the quitting reset nothing is left in use.
#include <gtest/gtest.h>

#include "StoreTest.h"
#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "store/MaterialLists.h"
#include "store/ModelWriter.h"
#include "store/SceneTree.h"
#include "store/CleanUp.h"
#include "tvtest/ScratchDir.h"

// The program tracks from its start; in a test process the blocks that
// earlier tests made untracked would be reported as bad frees (and kept)
// once tracking is on, so they go first, and tracking ends with the test.
TEST(Memory, QuittingResetLeavesNothingInUse) {
  struct TrackedHere {
    TrackedHere() {
      Quitting = 1;
      ResetStorage();
      Quitting = 0;
      DeveloperMachine = 1;
      MemoryTracking(1);
    }
    ~TrackedHere() { MemoryTracking(0); }
  } tracked;
  testing::internal::CaptureStderr();
  InitialiseStorage();
  Polygon *outer = MakePolygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  MakePolygon({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, outer);
  AddSubObject("Second");
  (void)*FirstLod();
  AddLod("Far");
  CopyCurrentObject();
  MakePolygon({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
  AddVertex(5, 5, 5);
  DeleteDuplicateVertices();
  Branch *branch = AddBranch(*Scene(), 0);
  branch->Name = CopyOfString("Placed");
  branch->Obj = *CurrentObject();
  CopySceneForUndo();
  ScenePaste = CopyOfBranch(branch);
  AddObject("Other", 1, 0);
  MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  tvtest::ScratchDir scratch;
  ASSERT_EQ(WritePlexo(scratch.file("m.plexo").c_str()), 1);
  EXPECT_GT(MemoryInUse(), 0u);

  Quitting = 1;
  ResetStorage();
  Quitting = 0;
  EXPECT_EQ(MemoryInUse(), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Memory:"), std::string::npos);
}
