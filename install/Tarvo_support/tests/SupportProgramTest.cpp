// The installed Tarvo_support end to end: its window on the test display and
// its close through the window manager.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>
#include <string>

#include "SupportFakes.h"
#include "TestWindows.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// The home folder starts without a settings file, so the file written at the end holds the
// defaults: the log in the home folder and e-mail off.
TEST(SupportProgram, ClosingTheWindowWritesTheSettingsAndEnds) {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  ASSERT_TRUE(installtest::holdDisplay());
  tvtest::ScratchDir scratch;
  supporttest::Fakes fakes(scratch);
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/Tarvo_support");
  request.env["HOME"] = fakes.home();
  request.env["PATH"] = fakes.binFolder() + ":/usr/bin:/bin";
  request.env["VADADEVIZ"] = fakes.installRoot();
  request.timeoutSeconds = 30;
  // The call lasts until the program ends, so it runs in a second thread while this one finds and
  // closes the window. The lambda has its own copy of the request. If the window never comes,
  // leaving the test still waits for the thread in the future's destructor.
  auto running = std::async(std::launch::async, [request] { return tvtest::run(request); });
  Window window = installtest::waitForWindow("Tarvo Support");
  ASSERT_NE(window, 0u);
  installtest::sendDelete(window);
  tvtest::ProgramResult result = running.get();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(tvtest::readFile(fakes.home() + "/.tarvoSupportrc"),
            "logFile: " + fakes.home() + "/TARVO_SUPPORT\nE-mail: 0\n");
}

TEST(SupportProgram, WithoutADisplayItEndsWithStatusOne) {
  tvtest::ScratchDir scratch;
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/Tarvo_support");
  request.env["HOME"] = scratch.path();
  // A display number that no server is expected to have, set over the one the other tests use.
  request.env["DISPLAY"] = ":4711";
  tvtest::ProgramResult result = tvtest::run(request);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot open display"), std::string::npos);
}

}  // namespace
