// The xconfirm stand-in on the test display: Return chooses the default
// button, whose label comes out on standard output.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "tvtest/ProgramRun.h"

namespace {

TEST(Xconfirm, ReturnChoosesTheDefaultButton) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  std::string header = "Question " + std::to_string(getpid());
  tvtest::ProgramResult result;
  std::thread box([&] {
    result = tvtest::run({tvtest::stagePath("bin/xconfirm"),
                          {"-useslider", "-icon", "question", "-header", header, "-t", "Save changes?",
                           "-t", "Second line", "-b", "Cancel", "-b", "No", "-B", "Yes"}});
  });
  std::string press = "w=$(timeout 30 xdotool search --sync --name \"$0\" | head -n1) && "
                      "xdotool mousemove --window \"$w\" 5 5 && xdotool key Return";
  tvtest::ProgramResult pressed = tvtest::run({"sh", {"-c", press, header}});
  box.join();
  EXPECT_EQ(pressed.status, 0) << pressed.err;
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
