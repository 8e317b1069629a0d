// The kernel's tables, frame step, frame hooks, mouse hook and abort boxes.
#include <gmock/gmock.h>

#include "KernelFixture.h"

using testing::ElementsAre;

namespace {

// Exercises the kernel object behind quilletInstance: its identifiers and tables, the frame step
// with its callbacks, the mouse hook and the abort box. A full table asks through the message
// sink, and the fixture's default answer, IDIGNORE, lets the test go on with an object whose slot
// is -1. Frames advance by frameStep() or frameTimerProc(), and the callbacks leave their traces
// in file-level variables. The last test works without the fixture and installs its own sink and
// kernel.
TEST_F(QuilletKernel, IdentifiersCountFromOne) {
  // The universe took identifier 1.
  EXPECT_EQ(quilletInstance->newId(), 2);
  EXPECT_EQ(quilletInstance->newId(), 3);
}

TEST_F(QuilletKernel, FullTablesReportInTheAbortBoxAndGiveNoSlot) {
  // The fixture's universe already fills the table, so a second one gets no slot and does not
  // replace the current one.
  auto* second = new universeClass(1);
  EXPECT_EQ(second->getSlot(), -1);
  EXPECT_EQ(quilletInstance->getCurrentUniverse(), universe);
  makeChannel();
  auto* secondChannel = new channelClass(tvwin::headlessWindow(10, 10), 1);
  EXPECT_EQ(secondChannel->getSlot(), -1);
  EXPECT_THAT(texts(), ElementsAre("[quilletClass::addUniverse] - MAX UNIVERSES EXCEEDED",
                                   "[quilletClass::addChannel] - MAX CHANNELS EXCEEDED"));
  // These boxes offer a choice, unlike the plain warnings of the primitives, because the caller
  // may end the process here.
  EXPECT_EQ(boxes[0].type, MB_ABORTRETRYIGNORE | MB_ICONERROR);
  delete second;  // a slotless object clears no slot
  delete secondChannel;
}

TEST_F(QuilletKernel, AUniverseHoldsAtMostFiftyGeometries) {
  for (int i = 0; i < 50; ++i) (new geometryClass)->addToUniverse(universe);
  // The universe is full after fifty, so the next geometry is refused in its constructor, before
  // addToUniverse() is called.
  auto* refused = new geometryClass;
  EXPECT_EQ(refused->getSlot(), -1);
  EXPECT_THAT(texts(), ElementsAre("[quilletClass::addGeometry] - MAX GEOS EXCEEDED"));
  delete refused;
}

TEST_F(QuilletKernel, WithoutAUniverseOnlyTheTableLimits) {
  // This empties the slot but leaves the object alive, which is why the test deletes the universe
  // itself at the end.
  quilletInstance->clearUniverse(universe->getSlot());
  ASSERT_EQ(quilletInstance->getCurrentUniverse(), nullptr);
  std::vector<geometryClass*> made;
  // With no current universe the limit of fifty does not apply. The geometry table takes 100, and
  // the 101st is refused.
  for (int i = 0; i < 100; ++i) made.push_back(new geometryClass);
  EXPECT_TRUE(boxes.empty());
  auto* refused = new geometryClass;
  EXPECT_EQ(refused->getSlot(), -1);
  EXPECT_EQ(boxes.size(), 1u);
  delete refused;
  delete universe;
}

std::vector<int> fired;
int noteFrame(void*) {
  fired.push_back(quilletInstance->getFrameNumber());
  return 0;
}

TEST_F(QuilletKernel, TimedCallbacksFireOnTheirPeriod) {
  fired.clear();
  // The third argument is the period, the fourth the phase. 5 mod 3 is 2, so the callback fires on
  // frames 2, 5 and 8 and does not wait for frame 5 to begin.
  addTimedCallback(nullptr, noteFrame, 3, 5);
  // A period of 0 never fires; otherwise fired would hold further entries.
  addTimedCallback(nullptr, noteFrame, 0, 1);
  for (int i = 0; i < 9; ++i) quilletInstance->frameStep();
  EXPECT_THAT(fired, ElementsAre(2, 5, 8));
}

TEST_F(QuilletKernel, AChannelBecomesCurrentAtTheNextFrameStep) {
  auto* channel = new channelClass(tvwin::headlessWindow(400, 200), 1);
  // A new channel only waits at first; the frame step makes it current together with its graphics
  // context.
  EXPECT_EQ(quilletInstance->getCurrentChannel(), nullptr);
  quilletInstance->frameStep();
  EXPECT_EQ(quilletInstance->getCurrentChannel(), channel);
  EXPECT_EQ(quilletInstance->currentGC, channel->getGC());
  EXPECT_EQ(tvwin::timerCount(), 1);
}

int ticksSeen = 0;
int tickAgain(void*) {
  ++ticksSeen;
  // If this nested tick were not dropped, it would run the callback again, which would tick again
  // without end.
  frameTimerProc(nullptr, WM_TIMER, 0, 0);  // a tick inside a frame step
  return 0;
}

TEST_F(QuilletKernel, ATimerTickDuringAFrameStepIsDropped) {
  addTimedCallback(nullptr, tickAgain, 1, 0);
  frameTimerProc(nullptr, WM_TIMER, 0, 0);
  EXPECT_EQ(ticksSeen, 1);
  EXPECT_EQ(quilletInstance->getFrameNumber(), 1);
}

struct Listener : mouseListenerClass {
  Listener() { addMouseListener(this); }
  ~Listener() override { removeMouseListener(this); }
  void mouseEvent(int code, POINT* point, HWND) override {
    events.push_back({code, int(point->x), int(point->y)});
  }
  std::vector<std::vector<int>> events;
};

// The result carries the call count in the thousands and the message below it, so a return value
// proves that the hook was reached, how often and with what.
LRESULT olderHook(int, WPARAM message, LPARAM) {
  static int seen = 0;
  return ++seen * 1000 + LRESULT(message);
}

TEST_F(QuilletKernel, TheMouseHookMapsMessagesAndPassesEveryOneOn) {
  // An older hook stands behind the kernel's in the chain.
  delete quilletInstance;
  HHOOK older = SetWindowsHookExA(WH_MOUSE, olderHook, nullptr, GetCurrentThreadId());
  // Windows calls the newest hook first, so the kernel must be rebuilt after the older hook is
  // installed to stand in front of it.
  quilletInstance = new quilletClass;
  universe = new universeClass(1);
  Listener listener;
  HWND hwnd = tvwin::headlessWindow(100, 50, 200, 300);
  // Screen coordinates: with the window at (200, 300), the point (250, 310) reaches the listener
  // as (50, 10).
  MOUSEHOOKSTRUCT data{{250, 310}, hwnd, 0, 0};
  LPARAM l = reinterpret_cast<LPARAM>(&data);
  EXPECT_EQ(mouseHookProc(HC_ACTION, WM_RBUTTONDOWN, l), 1000 + WM_RBUTTONDOWN);
  EXPECT_EQ(mouseHookProc(HC_ACTION, WM_MBUTTONDOWN, l), 2000 + WM_MBUTTONDOWN);
  // A negative code must be handed on without processing, so the listener hears nothing of this
  // press, nor of the middle button above.
  EXPECT_EQ(mouseHookProc(-1, WM_LBUTTONDOWN, l), 3000 + WM_LBUTTONDOWN);
  tvwin::sendMouseMessage(WM_MOUSEMOVE, hwnd, {201, 302});
  EXPECT_THAT(listener.events, ElementsAre(ElementsAre(5, 50, 10), ElementsAre(7, 1, 2)));
  UnhookWindowsHookEx(older);
}

TEST_F(QuilletKernel, MaterialsAreFoundByTheirExactName) {
  auto* material = new materialClass;
  material->setName("Chrome");
  EXPECT_EQ(quilletInstance->findMaterial("Chrome"), material);
  // The lookup is case sensitive.
  EXPECT_EQ(quilletInstance->findMaterial("chrome"), nullptr);
}

TEST_F(QuilletKernel, MovingObjectsRunTheirCallbacksThenMove) {
  struct Mover : movingObjectClass {};
  Mover mover;
  auto* box = new geometryClass(1, 1, 1, 1, 0);
  mover.setGeometry(box);
  mover.setPosition(4, 0, 0);
  addMovingObjectCallback([](movingObjectClass* object) {
    // At position 4 this gives an acceleration of -1.
    object->setAcceleration(-0.25f * object->position[0], 0, 0);
  });
  quilletInstance->frameStep();
  EXPECT_FLOAT_EQ(mover.velocity[0], -0.1f);
  // Velocity is updated first and then used: -1 * 0.1 = -0.1, and 4 - 0.1 * 0.1 = 3.99. Moving
  // with the old velocity would have left the object at 4.
  EXPECT_FLOAT_EQ(mover.position[0], 4 - 0.01f);
  // Acceleration lasts one step, so a callback has to set it again each frame.
  EXPECT_EQ(mover.acceleration[0], 0);
  float p[3];
  box->getPosition(p);
  EXPECT_FLOAT_EQ(p[0], 4 - 0.01f);
}

// Abort ends the process with a failure status; without a kernel, Retry
// and Ignore end it too, since nothing can go on.
TEST(QuilletAbortBox, AbortAndAMissingKernelEndTheProcess) {
  struct Case {
    int answer;
    bool withKernel;
  };
  for (Case c : {Case{IDABORT, true}, Case{IDIGNORE, false}, Case{IDRETRY, false}}) {
    // The block runs in a child process. Reaching exit(0) means the box returned, and the status
    // then fails the match.
    EXPECT_EXIT(
        {
          tvwin::setMessageSink([&](const std::string&, const std::string&, UINT) { return c.answer; });
          r3d::startRecording();
          if (c.withKernel) {
            quilletInstance = new quilletClass;
            new universeClass(1);
            // The second universe overflows the table and raises the box that Abort answers.
            new universeClass(1);
          } else {
            new geometryClass;
          }
          exit(0);
        },
        testing::ExitedWithCode(kAbortExitStatus), "");
  }
  // Ignore in a full-table box goes on without the slot.
  tvwin::setMessageSink([](const std::string&, const std::string&, UINT) { return IDIGNORE; });
  quilletInstance = new quilletClass;
  new universeClass(1);
  auto* second = new universeClass(1);
  EXPECT_EQ(second->getSlot(), -1);
  delete second;
  delete quilletInstance;
  // No fixture cleans up after this test, so the global pointer and the sink are reset by hand for
  // the tests that follow.
  quilletInstance = nullptr;
  tvwin::setMessageSink(nullptr);
}

}  // namespace
