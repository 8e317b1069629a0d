// Message windows, the text input window and the manual pages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "ToolkitTesting.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/MessageWindows.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

std::vector<int> answers;
// Keeps every answer, so a callback that ran twice would show as two entries.
void Answer(int ok) { answers.push_back(ok); }

class MessageWindows : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display"; }
  void TearDown() override { CloseAllWindows(); }
};

TEST_F(MessageWindows, AnErrorWindowClosesOnEnterAndOkCancelAnswersOnce) {
  TellUser(36);
  ASSERT_NE(MessageWindow, nullptr);
  EXPECT_STREQ(MessageWindow->title, "Error");
  // MessageWindow becomes null once the window closes, so the window is held in a variable of its
  // own.
  Window *shown = MessageWindow;
  // The event function is called directly, without the event loop, so the test makes the window
  // current itself and restores the former one afterwards.
  PushToWindow(shown);
  shown->eventFunction(KEYBD, 13);
  PopWindow();
  // The window may close only in a later event pass, so passes are run until it has gone or five
  // seconds are over.
  shelltest::SettleUntil([] { return MessageWindow == nullptr; });
  EXPECT_EQ(MessageWindow, nullptr);

  answers.clear();
  DoOkCancel("Really?", Answer);
  EXPECT_STREQ(MessageWindow->title, "Warning:");
  PushToWindow(MessageWindow);
  MessageWindow->eventFunction(KEYBD, 13);
  PopWindow();
  shelltest::SettleUntil([] { return MessageWindow == nullptr; });
  EXPECT_EQ(answers, std::vector<int>{1});
}

int inputAnswers = 0;
// The first pair closes the window. The callback has to call it, or the window would stay open
// after an accepted text.
void InputAnswer(WindowFunctionPair *close, WindowFunctionPair *) {
  ++inputAnswers;
  WindowCall(close);
}

TEST_F(MessageWindows, AnEmptyTextInputIsRefusedAndAnAcceptedOneCloses) {
  char buffer[32] = "";
  inputAnswers = 0;
  DoTextInput("Name of the object:", buffer, sizeof buffer, InputAnswer, nullptr);
  Window *input = MessageWindow;
  ASSERT_NE(input, nullptr);
  Gooey *row = input->gadgets;
  while (row->nextEntry) row = row->nextEntry;  // the Ok/Cancel row
  // The input field is the second entry of the window's list, and the button row found above is
  // the last.
  Gooey *field = input->gadgets->nextEntry;
  PushToWindow(input);
  // Stands in for a click on Ok: the choice is set in both places a row keeps it, then the action
  // is called without any pointer. With the buffer still empty, the callback must not run.
  ButtonChoice = 0;
  *static_cast<ButtonRow *>(row->data)->selection = 0;
  static_cast<ButtonRow *>(row->data)->action();
  EXPECT_EQ(inputAnswers, 0);
  EXPECT_EQ(MessageWindow, input) << "the window stays for another try";
  TextInputKey(field, 'a');
  // Return in the field accepts the text just as Ok does.
  TextInputKey(field, 13);
  PopWindow();
  EXPECT_EQ(inputAnswers, 1);
  EXPECT_STREQ(buffer, "a");
  shelltest::SettleUntil([] { return MessageWindow == nullptr; });
  EXPECT_EQ(MessageWindow, nullptr);
  // A row of 21 buttons is refused with a null result.
  EXPECT_EQ(AddIntButtons(0, 0, 0, 0, 21, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(MessageWindows, TheManualRunsTheViewerOnThePageOrSaysItIsMissing) {
  tvtest::ScratchDir scratch;
  std::string record = scratch.file("record");
  // The script writes each argument on a line of its own, so the blank in the directory name would
  // show if the path were split.
  std::string viewer = scratch.write("viewer", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" +
                                                   record + "'\n");
  chmod(viewer.c_str(), 0755);
  ManualViewer = viewer.c_str();
  CopyBounded(PlexoDir, "/some where/Plexo", PathBufferSize);
  ManualFound = 1;
  OpenManual(nullptr);
  // Null opens the index page. The record is read straight after the call, so OpenManual must not
  // return before the viewer has finished.
  EXPECT_EQ(tvtest::readFile(record), "-v\n/some where/Plexo/manual/TutorIndex\n");
  OpenManual("R_FilePreferences");
  EXPECT_EQ(tvtest::readFile(record), "-v\n/some where/Plexo/manual/R_FilePreferences\n");

  ManualFound = 0;
  // The old record is removed so that its absence afterwards proves the viewer was not run.
  remove(record.c_str());
  OpenManual("WhatsNew");
  ASSERT_NE(MessageWindow, nullptr);
  EXPECT_STREQ(MessageWindow->title, "Notice");
  EXPECT_FALSE(tvtest::fileExists(record));
  // Put back to a literal, because the string whose characters it points to ends with this test.
  ManualViewer = "showcase";
  ManualFound = 1;
}

TEST_F(MessageWindows, WrappedTextMovesDownByLineKind) {
  Window *w = shelltest::OpenTestWindow(200, 300);
  const int top = w->height - 26;
  WindowWrite("one\ntwo");
  EXPECT_EQ(WWriteY, top - 18 - 24) << "a line break moves 18, the last line 24";
  // Digits are 10 pixels wide: a column of 184 holds 18 of them.
  WindowWrite("0000000000 0000000000 0000000000");
  // Two words of 100 pixels do not fit in 184, so the three words take three lines of 24.
  EXPECT_EQ(WWriteY, top - 3 * 24) << "each word on its own line";
  WindowWrite("00000000000000000000000000");
  // The word needs 260 pixels and is not split. It moves the position down by 48, two lines and
  // not one.
  EXPECT_EQ(WWriteY, top - 24 - 24) << "a word wider than the column stands alone";
  ColumnWrite("0000 0000", 0, 200);
  // WriteMore goes on below the line ColumnWrite has written and does not start at the top again,
  // which makes two lines in all.
  WriteMore("0000");
  EXPECT_EQ(WWriteY, top - 2 * 24);
}

}  // namespace
