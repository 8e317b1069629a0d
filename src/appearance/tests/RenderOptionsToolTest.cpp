// The render options tool's settings that other tools and windows reach:
// the atmosphere and contrast kept in the project's kit, the remote setup
// read back, and the walk over the installed render programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "YqlRenderOptions.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnPhotorealInfoKit.h"

namespace {

// Checks the render options tool through the calls other parts of the program make on it, with a
// project open from the fixture. Values set on the tool are looked up in the photoreal kit of that
// project, and the remote setup is written and read back through caller's buffers. The walk over
// the render programs reads a small installation that the test makes and names in VADADEVIZ.
class RenderOptionsTool : public ProjectFixture {
 protected:
  YqlRenderOptions* tool() {
    return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
  }
};

TEST_F(RenderOptionsTool, AtmosphereAndContrastLiveInTheProjectsKit) {
  YqnPhotorealInfoKit* kit = manager->getPhotorealKit();
  tool()->setAtmosphereFog(1);
  tool()->setAtmosphereMist(1);
  tool()->setAtmosphereDensity(75.0f);
  tool()->setAtmosphereRefraction(1.33f);
  tool()->setAtmosphereColor(0.1f, 0.2f, 0.3f);
  tool()->setRedContrast(0.5f);
  tool()->setGreenContrast(0.6f);
  tool()->setBlueContrast(0.7f);
  tool()->setJitter(1);
  // Some values are read from the kit's fields and some through the tool's getters, so both ways
  // have to lead to the same store.
  EXPECT_EQ(kit->fog.getValue(), 1);
  EXPECT_EQ(tool()->getAtmosphereMist(), 1);
  EXPECT_FLOAT_EQ(kit->fogDensity.getValue(), 75.0f);
  EXPECT_FLOAT_EQ(tool()->getAtmosphereRefraction(), 1.33f);
  EXPECT_EQ(kit->fogColor.getValue(), SbColor(0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(kit->greenContrast.getValue(), 0.6f);
  EXPECT_EQ(kit->jitter.getValue(), 1);
}

TEST_F(RenderOptionsTool, RemoteSetupIsReadBackAndProgramsAreWalked) {
  ASSERT_TRUE(tool()->setRemoteRendering(1, "farm", "/opt/rayshade", "rsh farm /opt/rayshade", "/scratch"));
  int nfs = 0;
  // The call takes no sizes, so the buffers must be large enough for what was stored.
  char host[1024], location[1024], command[1024], scratch[1024];
  tool()->getRemoteRendering(nfs, host, location, command, scratch);
  EXPECT_EQ(nfs, 1);
  EXPECT_STREQ(host, "farm");
  EXPECT_STREQ(location, "/opt/rayshade");
  EXPECT_STREQ(command, "rsh farm /opt/rayshade");
  EXPECT_STREQ(scratch, "/scratch");

  std::string root = dir.path() + "/installation";
  for (const char* folder : {"", "/subsystems", "/subsystems/render", "/subsystems/render/rayshade",
                             "/subsystems/render/OpenGL"})
    mkdir((root + folder).c_str(), 0755);
  setenv("VADADEVIZ", root.c_str(), 1);
  // traverseRenderProgram takes no argument and keeps its place between calls. Null ends a walk
  // and the next call starts over, which the second round shows; a loop left early would leave the
  // next caller in the middle.
  for (int round = 0; round < 2; round++) {
    std::vector<std::string> names;
    while (const char* name = tool()->traverseRenderProgram()) names.push_back(name);
    // The names come sorted, although the rayshade folder is made first.
    EXPECT_EQ(names, (std::vector<std::string>{"OpenGL", "rayshade"})) << "round " << round;
  }
}

}  // namespace
