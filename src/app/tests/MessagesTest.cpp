// Message boxes and the information line, driven through their real widgets
// on the test display.
#include <gtest/gtest.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "YqcCommands.h"
#include "YqiMessageBoxes.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmKitMessages.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqmXt.h"
#include "YquUtil.h"
#include "YqnMessage.h"
#include "PrivateDisplay.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Drives the message boxes by planning the answer before asking. A test hands later() an action,
// then calls a YqmError function that waits in its own event loop; the timer fires inside that
// wait, inspects the box and presses a button, and the call returns the result. The information
// line is checked through its history, its settings and its output. One shell, one settings store
// and one YqmInfo serve all tests, so history lines and output settings carry over.
XtAppContext app;

// Runs `action` from the event loop once the box is waiting.
void later(std::function<void()> action) {
  // Copied to the heap because a timer carries only a pointer and this function returns before it
  // fires. Locals the action captures by reference must live until then.
  auto* held = new std::function<void()>(std::move(action));
  XtAppAddTimeOut(app, 50,
                  [](XtPointer data, XtIntervalId*) {
                    auto* f = (std::function<void()>*)data;
                    (*f)();
                    // An Xt time-out fires once, so the copy can go as soon as it has run.
                    delete f;
                  },
                  held);
}

std::string text(Widget w) {
  char* s = XmTextGetString(w);
  std::string result = s ? s : "";
  XtFree(s);
  return result;
}

class Messages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    // The order matters: the shell comes before the managers, and the store before YqmInfo, which
    // keeps its Info settings in it.
    YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", "notice", "Tarvo2rc");
    int argc = 1;
    // A writable array instead of a literal, as the toolkit takes the arguments as non-const and
    // may rearrange them.
    char name[] = "Tarvo";
    char* argv[] = {name, nullptr};
    // The size is given because the shell has no child to take one from, and Xt refuses to realize
    // a shell of zero width or height.
    YQM_MAIN.shell = XtVaAppInitialize(&app, "Tarvo2rc", nullptr, 0, &argc, argv, nullptr,
                                       XmNwidth, 200, XmNheight, 100, nullptr);
    XtRealizeWidget(YQM_MAIN.shell);
    YQM_MAIN.resourceMgr = new YqmResourceMgr;
    YQM_MAIN.info = new YqmInfo;
  }
};

TEST_F(Messages, AQuestionReturnsTheChosenButtonAndRemembersItWhenAsked) {
  const char* labels[] = {"Save", "Don't Save", "Cancel"};
  later([] {
    EXPECT_EQ(text(yqiConfirmMessageTextThree), " Save changes?");
    // The last argument is False, so the toggle changes without running its callbacks.
    XmToggleButtonSetState(yqiConfirmDialogBoxThreeDontRepeat, True, False);
    YqcConfirmButton3CB(nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(YqmError::userConfirm(3, labels, "Save changes?"), 2);
  EXPECT_EQ(yqiConfirmBox3, nullptr) << "the box is closed when the wait ends";
  // Remembered: answered without a box, even with other buttons offered.
  EXPECT_EQ(YqmError::userConfirm(2, labels, "Save changes?"), 2);
}

TEST_F(Messages, ClosingAQuestionThroughTheWindowManagerAnswersTheFirstButton) {
  later([] {
    // Set off explicitly, so the same question further down opens a box again.
    XmToggleButtonSetState(yqiConfirmDialogBoxTwoDontRepeat, False, False);
    YqcConfirmButton1CB(nullptr, nullptr, nullptr);  // the close callback
  });
  // A yes-or-no question returns 1 for the first button and 0 for the second, the reverse of the
  // button indexes userConfirm gives.
  EXPECT_EQ(YqmError::userYesNo("Are you sure?"), 1);
  later([] { YqcConfirmButton2CB(nullptr, nullptr, nullptr); });
  EXPECT_EQ(YqmError::userYesNo("Are you sure?"), 0) << "not remembered: asked again";
}

TEST_F(Messages, WhileAnErrorBoxIsOpenFurtherErrorsAreDropped) {
  int nestedReturned = 0;
  later([&] {
    EXPECT_EQ(text(yqiErrorText), " Unable to open file: /x");
    // A second error while the first waits: nothing shown, no wait.
    YqmError::userError("Second error");
    // Reached only if the second userError came back without waiting, while the first box was
    // still open.
    nestedReturned = 1;
    EXPECT_EQ(text(yqiErrorText), " Unable to open file: /x");
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(YqmError::userError("Unable to open file: ", "/x"), 0);
  EXPECT_EQ(nestedReturned, 1);
  EXPECT_EQ(yqiErrorMessage, nullptr);
  EXPECT_STREQ(YqmError::lastMessage(), " Second error") << "the last message is kept";
}

// A kit reports from the middle of its work: what it says is shown from the
// event loop afterwards, a refusal in the error box and a lowered value once
// on the information line however often a drag repeats it.
TEST_F(Messages, KitMessagesReachTheErrorBoxAndTheInformationLineFromTheEventLoop) {
  YqmKitMessages::route(app);
  // The limit stays in force for later tests, as the same YqmInfo is used throughout.
  YQM_MAIN.info->setMaxLines(10);
  for (int i = 0; i < 3; i++) YqnMessage::report(YqnMessage::LOWERED, "Steps lowered to %d", 4);
  YqnMessage::report(YqnMessage::REFUSED, "Curve would have %d control points", 32769);
  // A reference, so the checks after the event loop see the lines added meanwhile.
  const std::deque<std::string>& history = YQM_MAIN.info->getHistory();
  // Reporting alone shows nothing, neither a line nor a box; both wait for processEvents below.
  EXPECT_EQ(std::count(history.begin(), history.end(), " Steps lowered to 4\n"), 0);
  EXPECT_EQ(yqiErrorMessage, nullptr);
  std::string boxText;
  later([&boxText] {
    boxText = text(yqiErrorText);
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  });
  // Must last longer than the 50 milliseconds of later(), because the refusal's box opens and is
  // answered within this call.
  tvtest::processEvents(app, 300);
  EXPECT_EQ(boxText, " Curve would have 32769 control points");
  EXPECT_EQ(yqiErrorMessage, nullptr);
  EXPECT_EQ(std::count(history.begin(), history.end(), " Steps lowered to 4\n"), 1);
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back(), " Steps lowered to 4\n");
  YqmKitMessages::route(nullptr);
  EXPECT_EQ(YqnMessage::getRoute(), nullptr);
}

TEST_F(Messages, AnInformationTextCanBeSavedToAFile) {
  tvtest::ScratchDir dir;
  // Returns at once with 1, unlike the error box, which waits for its button.
  EXPECT_EQ(YqmError::userInfoText(nullptr, "Tip one\nTip two"), 1);
  EXPECT_NE(yqiInfoMessage, nullptr) << "the Information Desk stays open";
  EXPECT_EQ(YqcMessageGetDialog(), yqiInfoMessage);
  YqmError::saveInfo(dir.file("tips").c_str());
  // The saved text has the leading blank of all messages and a newline added at its end.
  EXPECT_EQ(tvtest::readFile(dir.file("tips")), " Tip one\nTip two\n");
  YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  EXPECT_EQ(YqcMessageGetDialog(), nullptr);
  EXPECT_EQ(YqmError::userInfoText(nullptr, nullptr), 0);
}

TEST_F(Messages, TheInformationLineKeepsItsNewestLinesAndWritesByTheOutputBits) {
  YqmInfo* info = YQM_MAIN.info;
  for (int i = 0; i < 10; i++) info->info("line ", std::to_string(i).c_str(), "\n");
  // Earlier tests may have left lines behind; the limit of 10 pushes those out, so exactly the ten
  // written here remain.
  ASSERT_EQ(info->getHistory().size(), 10u);
  info->setMaxLines(4);
  ASSERT_EQ(info->getHistory().size(), 4u);
  EXPECT_EQ(info->getHistory().front(), " line 6\n");
  EXPECT_EQ(YQM_MAIN.resourceMgr->getInt("Info.historySize"), 4);

  // With 3 a message reaches both standard output and the history; with 0, set below, it reaches
  // neither, so the last line stays the earlier one.
  YQM_MAIN.resourceMgr->setInt("Info.type", 3, 1);
  testing::internal::CaptureStdout();
  info->info("to both", "\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " to both\n");
  EXPECT_EQ(info->getHistory().back(), " to both\n");

  YQM_MAIN.resourceMgr->setInt("Info.type", 0, 1);
  testing::internal::CaptureStdout();
  info->info("nowhere\n", nullptr, nullptr, nullptr, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(info->getHistory().back(), " to both\n");
}

TEST_F(Messages, AChosenHistoryFileReceivesTheMessages) {
  tvtest::ScratchDir dir;
  YqmInfo* info = YQM_MAIN.info;
  // Choosing a file also switches the file output on, even though the previous test left the
  // output kind at 0.
  info->setFile(dir.file("history").c_str());
  EXPECT_EQ(info->getOutputKind() & YqmInfo::TO_FILE, YqmInfo::TO_FILE);
  EXPECT_STREQ(YQM_MAIN.resourceMgr->getString("Info.historyFile"), dir.file("history").c_str());
  info->info("kept", "\n");
  // Read while the file is still in use, so each message must be written out at once.
  EXPECT_EQ(tvtest::readFile(dir.file("history")), " kept\n");
}

TEST_F(Messages, TheSettingsReportNamesTheFileReallyRead) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("resources").c_str(), 0755);
  setenv("VADADEVIZ", dir.path().c_str(), 1);
  // A store of its own, so the file read here does not change the settings the other tests share.
  YqmResourceMgr store;
  store.createWindowResources();
  dir.write("resources/Tarvo2rc", "*File.import: \"FOO\"\n");
  std::string missing = dir.file("missing");
  // The named file does not exist, so reading falls back to resources/Tarvo2rc below the folder in
  // VADADEVIZ, which must be set by now.
  store.readUI(missing.c_str());
  const std::string& said = YQM_MAIN.info->getHistory().back();
  // The report must name the file found and not the one asked for.
  EXPECT_EQ(said.find(missing), std::string::npos) << said;
  EXPECT_NE(said.find("Read in interface settings from file: " + dir.file("resources/Tarvo2rc")),
            std::string::npos)
      << said;
}

}  // namespace
