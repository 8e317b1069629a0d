// The window manager and event loop on a virtual display: batched redraws,
// the window stack, closing with children, disabling, key codes and the quit
// sequence with its work-not-saved prompt.
#include <gtest/gtest.h>

#include <chrono>

#include <vector>

#include "irisgl/gl.h"
#include "toolkit/ProgramState.h"
#include "shell/Quit.h"
#include "store/SavePrompt.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/MainWindow.h"
#include "shell/StartUp.h"

namespace {

// What the callbacks below record. The fixture clears these before each test, because the window
// functions are plain functions and can carry no state of their own.
int draws = 0;
std::vector<const char *> closed;

void CountDraw() { ++draws; }
void CloseParent() { closed.push_back("parent"); }
void CloseFirst() { closed.push_back("first"); }
void CloseSecond() { closed.push_back("second"); }

int eventsSeen = 0;
void CountEvent(int, short) { ++eventsSeen; }

// Runs event passes until nothing more happens (or the program would end).
int Settle() {
  int result = 0;
  // Twenty passes is a fixed bound, not a test for an idle queue. The result is -1 as soon as a
  // pass reports that the program would end, and tests check for that value.
  for (int i = 0; i < 20; ++i) {
    result = CheckEvents();
    if (result == -1) break;
  }
  return result;
}

// Runs event passes until `done` holds or the program would end. The bound
// only stops a broken test: on a busy display (a sanitizer build under load)
// the window events can take many seconds.
template <class Condition>
int SettleUntil(Condition done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int result = 0;
  while (!done() && result != -1 && std::chrono::steady_clock::now() < end) result = CheckEvents();
  return result;
}

class WindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    // The upward calls end the program until they are registered, so this has to come before a
    // window is opened.
    ConnectSubsystems();
    draws = 0;
    eventsSeen = 0;
    closed.clear();
  }
  void TearDown() override {
    // Cleared before the windows are closed, so that a quit function installed by a test is no
    // longer in place while they go.
    QuitFunction = nullptr;
    CloseAllWindows();
  }
};

TEST_F(WindowManager, TwoDirtyCallsGiveOneRedraw) {
  prefsize(200, 100);
  Window *w = OpenWindow("dirty", WindowDoubleBuffer, -1, nullptr, CountDraw, nullptr, nullptr, 0,
                         nullptr);
  Settle();
  EXPECT_GE(draws, 1) << "a new window is drawn once it is exposed";
  // The draws caused by opening the window are discarded, so that the count below belongs to the
  // two DirtyWindow calls alone.
  draws = 0;
  DirtyWindow(w);
  DirtyWindow(w);
  int redrawEvents = 0;
  short value;
  // Look at the queue without taking from it: exactly one request.
  std::vector<std::pair<int, short>> waiting;
  // qread waits on an empty queue, so qtest guards each read. Everything taken out is kept in
  // order and put back below, so that CheckEvents still finds the redraw request.
  while (qtest()) {
    int device = qread(&value);
    if (device == RedrawRequestEvent) ++redrawEvents;
    waiting.push_back({device, value});
  }
  EXPECT_EQ(redrawEvents, 1);
  for (auto &e : waiting) qenter(Device(e.first), e.second);
  CheckEvents();
  EXPECT_EQ(draws, 1);
  // The redraw clears the mark, which allows a later DirtyWindow to queue a new request.
  EXPECT_EQ(w->dirty, 0);
}

// Exit status 666 arrives as 666 & 255 on this system.
TEST_F(WindowManager, TheThirtyThirdPushEndsTheProgram) {
  // The stack holds 32 entries, so the 33rd push is the one that exits. 666 & 0xff is 666 - 512 =
  // 154. The pushes happen in a child process, so the stack here stays empty and the pop below
  // underflows at once.
  EXPECT_EXIT(
      {
        for (int i = 0; i < 33; ++i) PushWindow();
      },
      ::testing::ExitedWithCode(666 & 0xff), "Window stack overflow!");
  EXPECT_EXIT(PopWindow(), ::testing::ExitedWithCode(666 & 0xff), "Window stack underflow!");
  // Exactly 32 pushes must pass in this process, and the equal number of pops leaves the stack
  // empty for the tests that follow.
  for (int i = 0; i < 32; ++i) PushWindow();
  for (int i = 0; i < 32; ++i) PopWindow();
}

TEST_F(WindowManager, ClosingAWindowShutsItsChildrenFirstAndDropsTheirEvents) {
  prefsize(300, 200);
  Window *parent =
      OpenWindow("parent", 0, -1, nullptr, nullptr, CountEvent, CloseParent, 16, nullptr);
  Window *first = OpenWindow("", WindowSubwindow, -1, nullptr, nullptr, CountEvent, CloseFirst, 0,
                             parent);
  Window *second = OpenWindow("", WindowSubwindow, -1, nullptr, nullptr, CountEvent, CloseSecond,
                              0, parent);
  Settle();
  // CloseWindow only marks the windows here, and the event passes in Settle do the closing. That
  // is why second->gid can still be read on the next line.
  CloseWindow(parent);
  // INPUTCHANGE names the window that receives the keys after it, so the 'k' is addressed to a
  // child that is about to close.
  qenter(INPUTCHANGE, short(second->gid));
  qenter(KEYBD, 'k');
  EXPECT_EQ(Settle(), -1) << "the last window went";
  // An ASSERT, because the lines below index the vector.
  ASSERT_EQ(closed.size(), 3u);
  EXPECT_STREQ(closed[0], "first");
  EXPECT_STREQ(closed[1], "second");
  EXPECT_STREQ(closed[2], "parent");
  EXPECT_EQ(eventsSeen, 0) << "the key went to a closing window";
  EXPECT_EQ(WindowList, nullptr);
  (void)first;
}

TEST_F(WindowManager, AKeyForAClosingWindowReachesNothing) {
  prefsize(200, 100);
  Window *keep = OpenWindow("keep", 0, -1, nullptr, nullptr, CountEvent, nullptr, 0, nullptr);
  Window *going = OpenWindow("going", 0, -1, nullptr, nullptr, CountEvent, nullptr, 0, nullptr);
  Settle();
  CloseWindow(going);
  // Makes the closing window the current one, so that the key queued next is meant for it.
  SetWindow(going);
  qenter(KEYBD, 'x');
  int device;
  short value;
  // Calls the lower-level step directly to watch the key pass through. The loop ends when the key
  // comes out or when nothing more is waiting.
  while (KeepQueueHappy(&device, &value) > 0 && device != KEYBD) {
  }
  EXPECT_EQ(eventsSeen, 0);
  // These passes complete the close, after which "keep" must be the only window in the list.
  Settle();
  EXPECT_EQ(WindowList, keep);
  EXPECT_EQ(keep->next, nullptr);
}

TEST_F(WindowManager, DisablingTwiceNeedsTwoEnables) {
  prefsize(200, 100);
  Window *w = OpenWindow("busy", 0, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  Window *child =
      OpenWindow("", WindowSubwindow, -1, nullptr, nullptr, nullptr, nullptr, 0, w);
  SetCursor(0);
  DisableWindow(w);
  DisableWindow(w);
  // Disabling is a count, not a flag, and it is applied to the children as well. The busy cursor
  // stays until the count is back to 0, so the first EnableWindow changes nothing visible.
  EXPECT_EQ(w->disabled, 2);
  EXPECT_EQ(child->disabled, 2);
  EXPECT_EQ(w->cursor, BusyCursor);
  EnableWindow(w);
  EXPECT_EQ(w->cursor, BusyCursor);
  EnableWindow(w);
  EXPECT_EQ(w->disabled, 0);
  EXPECT_EQ(w->cursor, 0);
  // Starting at -1, one DisableWindow brings the count to 0, which means enabled.
  w->disabled = -1;  // exempt from the next disable
  DisableWindow(w);
  EXPECT_EQ(w->disabled, 0);
}

// Function keys run on from 132, so F12 is 132 + 11 = 143. Ctrl letters arrive as 1 to 26 and map
// to 154 to 179. Alt with a letter gives the same codes whatever its case, so Alt-Z is 179 too.
// With Ctrl and Alt together, or Alt with a digit, the character is unchanged, and a key release
// (value 0) gives 0.
TEST_F(WindowManager, KeysBecomeTheProgramsKeyCodes) {
  struct Case {
    int device;
    short value;
    int ctrl, alt;
    int code;
  } cases[] = {
      {UPARROWKEY, 1, 1, 0, 128},  {DOWNARROWKEY, 1, 0, 0, 129}, {LEFTARROWKEY, 1, 0, 0, 130},
      {RIGHTARROWKEY, 1, 0, 0, 131}, {F1KEY, 1, 0, 0, 132},      {F12KEY, 1, 0, 0, 143},
      {INSERTKEY, 1, 0, 0, 144},   {PAGEUPKEY, 1, 0, 0, 145},    {PAGEDOWNKEY, 1, 0, 0, 146},
      {HOMEKEY, 1, 0, 0, 147},     {ENDKEY, 1, 0, 0, 148},       {UPARROWKEY, 0, 0, 0, 0},
      {KEYBD, 1, 1, 0, 154},       {KEYBD, 26, 1, 0, 179},       {KEYBD, 'a', 0, 1, 154},
      {KEYBD, 'Z', 0, 1, 179},     {KEYBD, 'a', 1, 1, 'a'},      {KEYBD, '5', 0, 1, '5'},
      {KEYBD, 'q', 0, 0, 'q'},
  };
  for (const Case &c : cases) {
    LeftCtrl = c.ctrl;
    RightAlt = c.alt;
    EXPECT_EQ(KeyCodeFor(c.device, c.value), c.code) << c.device << " " << c.value;
  }
  // The modifier states are globals, and one left set would change the key codes in later tests.
  LeftCtrl = RightAlt = 0;
}

TEST_F(WindowManager, QuittingWithUnsavedWorkAsksFirst) {
  OpenMainWindow();
  QuitFunction = ProgramQuit;
  Settle();
  WorkSaved = 0;
  Quitting = 0;
  qenter(WINSHUT, short(MainWindow->gid));
  // The result must not be -1: the prompt has to appear without the program ending.
  EXPECT_NE(SettleUntil([] { return QuitWindow != nullptr; }), -1);
  ASSERT_NE(QuitWindow, nullptr) << "the prompt is up";
  EXPECT_NE(MainWindow, nullptr) << "the main window stays";
  EXPECT_EQ(Quitting, 1);
  EXPECT_GT(MainWindow->disabled, 0);
  // Kept so that the second request can be seen to leave the same prompt up, not a new one.
  Window *prompt = QuitWindow;
  qenter(WINSHUT, short(MainWindow->gid));  // a second request changes nothing
  Settle();
  EXPECT_EQ(QuitWindow, prompt);

  // "Cancel": the prompt goes, the main window is usable again.
  ButtonChoice = 2;
  SetWindow(QuitWindow);
  // WNSchange takes no arguments: the choice and the current window must both be set before it is
  // called.
  WNSchange();
  SettleUntil([] { return QuitWindow == nullptr; });
  EXPECT_EQ(QuitWindow, nullptr);
  EXPECT_EQ(Quitting, 0);
  ASSERT_NE(MainWindow, nullptr);
  EXPECT_EQ(MainWindow->disabled, 0);

  // A later quit prompts again; "Discard" ends the program.
  qenter(WINSHUT, short(MainWindow->gid));
  SettleUntil([] { return QuitWindow != nullptr; });
  ASSERT_NE(QuitWindow, nullptr);
  ButtonChoice = 1;
  SetWindow(QuitWindow);
  WNSchange();
  // The condition never holds, so the passes go on until one returns -1, and the test fails if the
  // time limit comes first.
  EXPECT_EQ(SettleUntil([] { return false; }), -1);
  EXPECT_EQ(WindowList, nullptr);
  EXPECT_EQ(MainWindow, nullptr);
}

TEST_F(WindowManager, QuittingWithSavedWorkClosesAtOnce) {
  OpenMainWindow();
  QuitFunction = ProgramQuit;
  Settle();
  WorkSaved = 1;
  Quitting = 0;
  qenter(WINSHUT, short(MainWindow->gid));
  EXPECT_EQ(Settle(), -1);
  EXPECT_EQ(QuitWindow, nullptr);
  // Quitting is 1 while the prompt waits and returns to 0 on "Cancel". With the work saved it
  // reaches 2 with no prompt opened.
  EXPECT_EQ(Quitting, 2);
}

}  // namespace
