// The installed confirm box end to end: the program with its command line on
// the test display, and the utility library's confirm call through it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>
#include <string>
#include <vector>

#include "TestWindows.h"
#include "YquUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

using installtest::uniqueTitle;

// Button centres: the two- and three-button boxes' first buttons and others.
const int BUTTON_Y = 153;

// Running the box blocks until it ends, so it gets a thread of its own and the test is free to
// answer it. The display is held first, to keep the server from resetting in between.
std::future<tvtest::ProgramResult> startBox(const std::vector<std::string>& args) {
  installtest::holdDisplay();
  // The arguments are captured by copy because the caller's temporary list may be gone before the
  // thread reads it. The returned future waits for the thread in its destructor, so even a test
  // that stops early lasts until the run is over.
  return std::async(std::launch::async, [args] {
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath("bin/YqConfirm");
    request.args = args;
    request.timeoutSeconds = 20;
    return tvtest::run(request);
  });
}

TEST(YqConfirmProgram, ABadCommandLineGivesTheUsageAndNoLabel) {
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"-b1"}, {"-num", "2", "stray"}}) {
    tvtest::ProgramResult result = tvtest::runStaged("bin/YqConfirm", args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The usage is checked in two pieces, which leaves the program name between them open.
    EXPECT_NE(result.err.find("Usage: "), std::string::npos);
    EXPECT_NE(result.err.find(" -num <num-buttons> -b1 <button-1> -b2 <button-2> -b3 "
                              "<button-3> -text <message text>\n"),
              std::string::npos);
  }
}

TEST(YqConfirmProgram, AClickPrintsTheWholeLabelAndEndsWithStatusOne) {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  std::string title = uniqueTitle("Remove");
  auto box = startBox({"-num", "3", "-b1", "Entire Tarvo system", "-b2", "Subsystems", "-text",
                       "What shall go?", "-header", title});
  Window window = installtest::waitForWindow(title);
  ASSERT_NE(window, 0u);
  // The first of three buttons starts at 80, 138 and is 30 high, so 90, 153 lies 10 inside its
  // left edge and at half its height.
  ASSERT_TRUE(installtest::clickAt(window, 90, BUTTON_Y));
  tvtest::ProgramResult result = box.get();
  EXPECT_EQ(result.out, "Entire Tarvo system");
  EXPECT_EQ(result.status, 1);
}

TEST(YqConfirmProgram, ClosingTheWindowCountsAsTheFirstButton) {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  std::string title = uniqueTitle("Notice");
  auto box = startBox({"-num", "1", "-b1", "Continue", "-header", title});
  Window window = installtest::waitForWindow(title);
  ASSERT_NE(window, 0u);
  // The box wires this message to the first button's callback, so label and status match those of
  // a click.
  installtest::sendDelete(window);
  tvtest::ProgramResult result = box.get();
  EXPECT_EQ(result.out, "Continue");
  EXPECT_EQ(result.status, 1);
}

// The confirm call of the utility library finds YqConfirm in the staged
// installation and maps the answer to the button's index.
class ConfirmCall : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    ASSERT_TRUE(installtest::holdDisplay());
    setenv("VADADEVIZ", tvtest::stageDir().c_str(), 1);
    const char* tmp = getenv("TMPDIR");
    // Kept before TMPDIR is pointed at the scratch folder, so that TearDown can put it back.
    if (tmp) savedTmp = tmp;
    setenv("TMPDIR", scratch.path().c_str(), 1);
  }
  void TearDown() override {
    // Empty means TMPDIR was unset or empty before, and in both cases it is removed.
    if (savedTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", savedTmp.c_str(), 1);
  }
  // Asks in this process while another thread answers through `answer`.
  int ask(int n, const char* const labels[], void (*answer)(Window)) {
    std::string title = uniqueTitle("Question");
    // Started before the question, because userConfirm holds this thread until the box is
    // answered.
    auto answering = std::async(std::launch::async, [title, answer] {
      Window window = installtest::waitForWindow(title);
      if (!window) return false;
      answer(window);
      if (installtest::waitForClose(window, 10)) return true;
      installtest::sendDelete(window);  // a lost answer fails the test, not hang it
      return false;
    });
    int index = YquUtil::userConfirm(n, labels, "Which one?", title.c_str());
    // Joins the answering thread; false means that the window never came or did not close after
    // the answer.
    EXPECT_TRUE(answering.get());
    // The scratch folder is this call's TMPDIR, so an answer file left behind would show up here.
    EXPECT_FALSE(tvtest::fileExists(scratch.file(".tarvoUserConfirm")));
    return index;
  }
  tvtest::ScratchDir scratch;
  std::string savedTmp;
};

TEST_F(ConfirmCall, ReturnsTheIndexOfTheButtonPressed) {
  const char* labels[] = {"Yes", "No", "Later"};
  // Each x is 10 inside the left edge of its button: 219 and 356 in the three-button box, 299 in
  // the two-button one.
  EXPECT_EQ(ask(3, labels, [](Window w) { installtest::clickAt(w, 229, BUTTON_Y); }), 1);
  EXPECT_EQ(ask(3, labels, [](Window w) { installtest::clickAt(w, 366, BUTTON_Y); }), 2);
  EXPECT_EQ(ask(2, labels, [](Window w) { installtest::clickAt(w, 309, BUTTON_Y); }), 1);
}

TEST_F(ConfirmCall, ClosingTheBoxAnswersWithTheFirstButton) {
  const char* labels[] = {"Ok", "Cancel"};
  EXPECT_EQ(ask(2, labels, installtest::sendDelete), 0);
}

}  // namespace
