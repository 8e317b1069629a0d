// The xconfirm stand-in on the test display: Return chooses the default
// button, whose label comes out on standard output.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "tvtest/ProgramRun.h"

namespace {

TEST(Xconfirm, ReturnChoosesTheDefaultButton) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  std::string header = "Question " + std::to_string(getpid());
  tvtest::ProgramResult result;
  std::atomic<bool> done{false};
  std::thread box([&] {
    result = tvtest::run({tvtest::stagePath("bin/xconfirm"),
                          {"-useslider", "-icon", "question", "-header", header, "-t", "Save changes?",
                           "-t", "Second line", "-b", "Cancel", "-b", "No", "-B", "Yes"}});
    done = true;
  });
  // Other tests share the display: give the box the focus right before
  // each key press, and press again while it is still open.
  std::string press = "w=$(timeout 30 xdotool search --sync --name \"$0\" | head -n1) && "
                      "xdotool windowraise \"$w\" windowfocus --sync \"$w\" key Return";
  for (int attempt = 0; attempt < 20 && !done; attempt++) {
    tvtest::run({"sh", {"-c", press, header}});
    for (int wait = 0; wait < 50 && !done; wait++) usleep(20000);
  }
  box.join();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Yes\n");
}

TEST(Xconfirm, RefusesAnOptionWithoutItsValue) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  tvtest::ProgramResult result = tvtest::run({tvtest::stagePath("bin/xconfirm"), {"-t"}});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("usage: xconfirm"), std::string::npos);
  EXPECT_EQ(result.out, "");
}

}  // namespace
