// The dialog helper library on real Motif controls: lists filled from
// folders, radio toggles, sliders and the library message box.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "YqcDialogHelpers.h"
#include "YqiMessageBoxes.h"
#include "tvtest/ScratchDir.h"

namespace {

// Runs the dialog helpers against live Motif widgets under one application context, created once
// for the suite on a private X display. Each test gets its own scratch folder with a fixed set of
// entries, which the folder tests list and the others leave alone. The remaining tests build their
// widgets under the shared top and read results back from the widgets. Message box tests depend on
// YqcInit: the confirm call is first tried without it, and the last test undoes it. That last test
// also runs a timer beside the blocking question, since nothing else could close the box while the
// call waits.
XtAppContext app;
Widget top;

// Reads the list's item table back as plain strings. The table belongs to the widget and is not
// freed here, while each unparsed string is a fresh allocation that is copied and then released
// with XtFree.
std::vector<std::string> items(Widget list) {
  XmStringTable table = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &table, XmNitemCount, &count, nullptr);
  std::vector<std::string> result;
  for (int i = 0; i < count; i++) {
    char* s = (char*)XmStringUnparse(table[i], nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr,
                                     0, XmOUTPUT_ALL);
    result.push_back(s);
    XtFree(s);
  }
  return result;
}

class DialogHelpers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Being static, the display outlives this function, and the widgets made under top need it for
    // the whole run.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    int argc = 1;
    char name[] = "helpers";
    char* argv[] = {name, nullptr};
    top = XtVaAppInitialize(&app, "Helpers", nullptr, 0, &argc, argv, nullptr, nullptr);
  }
  // The entries cover the cases of the filter: two plain matches out of order, a name wrapped in #
  // signs, a name that is nothing but the extension, one without the extension, and a folder that
  // carries it.
  void SetUp() override {
    dir.write("b.object.iv", "");
    dir.write("A.object.iv", "");
    dir.write("#c.object.iv#", "");
    dir.write(".object.iv", "");
    dir.write("notes", "");
    mkdir(dir.file("x.object.iv").c_str(), 0755);
  }
  tvtest::ScratchDir dir;
};

TEST_F(DialogHelpers, ListsAFoldersEntriesByExtension) {
  Widget list = XmCreateList(top, (char*)"list", nullptr, 0);
  // With an extension given, the listed names lose it and come sorted: A.object.iv becomes "A".
  // The folder x.object.iv counts like a file, and ".object.iv" is left out because nothing would
  // remain of its name.
  EXPECT_EQ(YqcListFiles(list, dir.path().c_str(), ".object.iv", 0, 1, nullptr), 1);
  EXPECT_EQ(items(list), (std::vector<std::string>{"A", "b", "x"}));
  // Without an extension the names stay whole and ".object.iv" appears, but "#c.object.iv#" is
  // still dropped.
  EXPECT_EQ(YqcListFiles(list, dir.path().c_str(), nullptr, 0, 1, nullptr), 1);
  EXPECT_EQ(items(list), (std::vector<std::string>{".object.iv", "A.object.iv", "b.object.iv",
                                                   "notes", "x.object.iv"}));
  // A folder that cannot be read returns 0 and also empties the list, so the five names of the
  // previous call do not linger.
  EXPECT_EQ(YqcListFiles(list, dir.file("missing").c_str(), nullptr, 0, 1, nullptr), 0);
  EXPECT_TRUE(items(list).empty());
}

TEST_F(DialogHelpers, IteratesOverAFolderOnceAndEndsCleanly) {
  // A call with a folder only starts the iteration and returns null even on success. The names
  // come from the following calls with a null folder, until null marks the end.
  EXPECT_EQ(YqcGetDirectoryList(dir.path().c_str(), ".object.iv", 1), nullptr);
  std::vector<std::string> names;
  while (char* name = YqcGetDirectoryList(nullptr, nullptr, 0)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.object.iv", "b.object.iv", "x.object.iv"}));
  EXPECT_EQ(YqcGetDirectoryList(dir.file("missing").c_str(), nullptr, 0), nullptr);
  // After a failed start the iteration must be empty, not continue with names of the folder read
  // before.
  EXPECT_EQ(YqcGetDirectoryList(nullptr, nullptr, 0), nullptr);
  struct dirent** entries = nullptr;
  EXPECT_EQ(YqcGetListFiles(dir.file("missing").c_str(), &entries), -1);
}

TEST_F(DialogHelpers, RadioTogglesFollowTheirSlotNumbers) {
  Widget a = XmCreateToggleButton(top, (char*)"a", nullptr, 0);
  Widget b = XmCreateToggleButton(top, (char*)"b", nullptr, 0);
  Widget d = XmCreateToggleButton(top, (char*)"d", nullptr, 0);
  XmToggleButtonSetState(a, True, False);
  // Slots count from 0 and a null widget still takes one: a is 0, b is 1, the gap is 2, so 3 turns
  // on d and clears a.
  YqcSetRadio(3, a, b, nullptr, d);
  EXPECT_FALSE(XmToggleButtonGetState(a));
  EXPECT_FALSE(XmToggleButtonGetState(b));
  EXPECT_TRUE(XmToggleButtonGetState(d));
  // A number beyond the last slot matches no toggle, which leaves the whole group off.
  YqcSetRadio(12, a, b, nullptr, d);
  EXPECT_FALSE(XmToggleButtonGetState(d));
}

TEST_F(DialogHelpers, SlidersClampAndKeepTheirFieldInStep) {
  Widget scale = XtVaCreateWidget("scale", xmScaleWidgetClass, top, XmNminimum, 1, XmNmaximum,
                                  100, nullptr);
  Widget field = XmCreateText(top, (char*)"field", nullptr, 0);
  YqcSliderSetValue(scale, 250);
  int value = 0;
  XmScaleGetValue(scale, &value);
  EXPECT_EQ(value, 100);
  XmTextSetString(field, (char*)"letters");
  // Text without a number yields 1, the scale's minimum, and the field is rewritten to agree with
  // the scale.
  EXPECT_EQ(YqcSliderGetValue(scale, field, 0), 1);
  char* text = XmTextGetString(field);
  EXPECT_STREQ(text, "1");
  XtFree(text);

  XmTextSetString(field, (char*)"1.2349");
  // The factor 100 turns 1.2349 into 123, above the maximum of 100. A last argument of 0 reads the
  // field into the scale; the later call with 1 goes the other way and writes 100 / 100 as
  // "1.000".
  YqcSliderGetFloatValue(scale, field, 100, 0);
  XmScaleGetValue(scale, &value);
  EXPECT_EQ(value, 100) << "123 clamped into the scale";
  YqcSliderGetFloatValue(scale, field, 100, 1);
  text = XmTextGetString(field);
  EXPECT_STREQ(text, "1.000");
  XtFree(text);
}

TEST_F(DialogHelpers, TheLibraryMessageBoxNeedsItsTopLevelFirst) {
  testing::internal::CaptureStderr();
  const char* labels[] = {"Yes", "No"};
  // This has to run before YqcInit: without a top level the question is not shown, and the call
  // returns 0 with a line on stderr.
  EXPECT_EQ(YqcUserConfirm(2, labels, "Go on?", nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Message widget not initialized.\n");
  YqcInit(top, &app);
  testing::internal::CaptureStderr();
  EXPECT_EQ(YqcUserInfo("Saved ", "3 files", nullptr, nullptr, 0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saved 3 files\n");
}

// A question closed by the window manager is answered as by its Cancel, and
// its wait ends.
struct WindowManagerCloser {
  // Builds the message a window manager sends for a WM_PROTOCOLS request, with the protocol's atom
  // in the first data slot. An empty event mask delivers it to the client that created the window,
  // and the flush is needed because XSendEvent only queues the request.
  static void send(Widget shell, const char* protocol) {
    Display* d = XtDisplay(shell);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = XtWindow(shell);
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XInternAtom(d, protocol, False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, XtWindow(shell), False, NoEventMask, &event);
    XFlush(d);
  }
  bool sent = false;
  int ticks = 0;
  XtIntervalId timer = 0;
  static void tick(XtPointer data, XtIntervalId*) {
    WindowManagerCloser* self = (WindowManagerCloser*)data;
    // Xt timeouts fire once, so the timer is set again before anything else. The early return
    // below relies on this to try again 10 ms later.
    self->timer = XtAppAddTimeOut(app, 10, tick, self);
    Widget shell = XtParent(yqcMessageWidget);
    // At 10 ms a tick, 500 ticks give the question at least five seconds to end by itself.
    if (++self->ticks == 500) {
      // Still waiting: answer Ok, so that the test fails rather than hangs.
      XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
      XtCallCallbacks(XmMessageBoxGetChild(yqcMessageWidget, XmDIALOG_OK_BUTTON), XmNactivateCallback, &call);
      // The wait looks at the answer after each X event.
      send(top, "TV_WAKE_UP");
    } else if (!self->sent) {
      XWindowAttributes a;
      // The realized check comes first because an unrealized shell has no window to ask about. The
      // close request waits until the box is viewable, that is, really on screen.
      if (!XtIsRealized(shell) || !XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) ||
          a.map_state != IsViewable)
        return;
      send(shell, "WM_DELETE_WINDOW");
      self->sent = true;
    }
  }
};

TEST_F(DialogHelpers, AQuestionClosedByTheWindowManagerIsAnsweredAsByItsCancel) {
  // Gives top a window, which the wake-up message in tick is sent to.
  XtRealizeWidget(top);
  YqcInit(top, &app);
  const char* labels[] = {"Yes", "No"};
  // Without this call the first tick could take the parent of a message widget that is not yet
  // there.
  YqcUserInfo("made", nullptr, nullptr, nullptr, 1);  // the box exists
  WindowManagerCloser closer;
  closer.timer = XtAppAddTimeOut(app, 10, WindowManagerCloser::tick, &closer);
  // The expected 1 is the index of "No", the Cancel side; the fallback in tick presses Ok instead.
  EXPECT_EQ(YqcUserConfirm(2, labels, "Go on?", nullptr, nullptr, nullptr, nullptr), 1);
  // The pending timeout holds a pointer to closer, a local object, so it must go before the test
  // returns.
  XtRemoveTimeOut(closer.timer);
  EXPECT_TRUE(closer.sent);
  EXPECT_FALSE(XtIsManaged(yqcMessageWidget));
  YqcInit(nullptr, nullptr);
}

}  // namespace
