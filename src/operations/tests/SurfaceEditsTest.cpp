// The part switches that the Potter and the Spline Surfer share: each tool's
// part number reaches its own field of the surface and no other.
#include <gtest/gtest.h>

#include "KitInit.h"
#include "YqnSplineSurfSetKit.h"
#include "YqsPotter.h"
#include "YqsSplineSurfer.h"
#include "YqsSurfaceEdits.h"

namespace {

// Runs the part numbers of both tools through YqsSetSurfacePart and YqsGetSurfacePart, with a
// fresh kit for each case. A case pairs a part number with the index in fields of the switch it
// may change, so a number wired to the wrong field fails twice: its own field stays 1 and another
// one drops to 0.
TEST(SurfaceEdits, EachToolsPartNumberSwitchesItsOwnFieldOnly) {
  initKitClasses();
  using Field = SoSFShort YqnSplineSurfSetKit::*;
  const Field fields[3] = {&YqnSplineSurfSetKit::partSides, &YqnSplineSurfSetKit::partTopCap,
                           &YqnSplineSurfSetKit::partBotCap};
  struct Case {
    int part;
    int field;
  };
  for (Case c : {Case{YqsPotter::SIDES, 0}, Case{YqsPotter::TOP_CAP, 1}, Case{YqsPotter::BOT_CAP, 2},
                 Case{YqsSplineSurfer::SIDES, 0}, Case{YqsSplineSurfer::TOP_CAP, 1},
                 Case{YqsSplineSurfer::BOT_CAP, 2}}) {
    YqnSplineSurfSetKit* kit = new YqnSplineSurfSetKit;
    // The reference keeps the kit alive through the calls; the unref at the end of the pass frees
    // it.
    kit->ref();
    // The parts start shown, so a 0 found later comes from the call under test.
    for (Field f : fields) kit->*f = 1;
    EXPECT_EQ(YqsSetSurfacePart(kit, c.part, 0), 1);
    for (int i = 0; i < 3; i++) EXPECT_EQ((kit->*fields[i]).getValue(), i == c.field ? 0 : 1) << c.part << " " << i;
    EXPECT_EQ(YqsGetSurfacePart(kit, c.part), 0);
    YqsSetSurfacePart(kit, c.part, 5);
    EXPECT_EQ((kit->*fields[c.field]).getValue(), 1) << "any other value shows the part";
    EXPECT_EQ(YqsGetSurfacePart(kit, c.part), 1);
    kit->unref();
  }
  EXPECT_EQ(YqsGetSurfacePart(nullptr, YqsPotter::SIDES), 0);
  EXPECT_EQ(YqsSetSurfacePart(nullptr, YqsPotter::SIDES, 1), 0) << "nothing to tessellate without a kit";
}

}  // namespace
