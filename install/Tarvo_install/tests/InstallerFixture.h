// The installer window in this process on the test display, with HOME, the
// location and the scratch folder in a private folder, a recording terminal
// stand-in on PATH, and questions answered from a list.
#pragma once

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <X11/Intrinsic.h>

#include <deque>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "tvtest/ScratchDir.h"

namespace installtest {

// The distribution folder that the build makes.
std::string distribution();

class InstallerWindow : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the window and starts the manager as the program does when
  // started as startFolder/Tarvo_install from that folder (or from cwd);
  // requestedSource switches that source toggle on as -cdrom or -ftp do.
  void start(const std::string& startFolder, int requestedSource = -1, const std::string& cwd = "");
  // Types the location and presses its "Ok".
  void enterLocation(const std::string& location);
  // Presses the button (activate callbacks).
  void press(Widget button);
  // Sets a toggle as a click would (with its callbacks).
  void click(Widget toggle, bool on);
  // The answers (button index) for the coming questions, in order; a
  // question without an answer left gets "No" (1) and fails the test.
  void answer(std::vector<int> answers);
  // The boxes shown since the last call, as "error: ...", "info: ...", "ask: ...".
  std::vector<std::string> takeBoxes();
  // The status line's text, its lines joined with blanks.
  std::string status();
  // Whether the status line's text fits its label.
  bool statusFits();
  // A folder with the installer and the tar form of the distribution.
  std::string tarStartFolder();

  tvtest::ScratchDir dir;
  std::string home, location, scratch, fakeBin;

 private:
  std::string savedCwd;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
};

// Text of a label or button.
std::string labelText(Widget w);
std::string foreground(Widget w);
// The recorded calls of the terminal stand-in, one argument a line, calls
// separated by "--".
std::string terminalCalls(const std::string& fakeBin);
// Every path below the folder, relative, sorted.
std::vector<std::string> listing(const std::string& folder);

}  // namespace installtest
