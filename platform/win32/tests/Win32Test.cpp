// The Windows layer: timers on the X event loop, mouse hooks fed from X
// pointer events, message boxes, serial ports over termios, and rand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <Xm/DrawingA.h>
#include <Xm/MessageB.h>
#include <Xm/Xm.h>
#include <pty.h>
#include <unistd.h>

#include "tvtest/XEvents.h"
#include "win32/afx.h"
#include "win32/crt.h"
#include "win32/tvwin.h"

using testing::ElementsAre;

namespace {

// These are the first four values the Microsoft C runtime gives for seed 1; a different generator
// would change the program's sequences.
TEST(Win32Rand, FollowsTheProgramsSequence) {
  tvwin::srand(1);
  std::vector<int> first;
  for (int i = 0; i < 4; ++i) first.push_back(tvwin::rand());
  EXPECT_THAT(first, ElementsAre(41, 18467, 6334, 26500));
}

// A port name opens only through its environment variable: with TV_COM3 unset the open fails with
// "file not found", and an ordinary path is refused even though the file exists.
TEST(Win32Serial, PortsOpenOnlyOnTheirConfiguredDevice) {
  unsetenv("TV_COM3");
  EXPECT_EQ(CreateFileA("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(CreateFileA("/etc/passwd", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);

  // A pseudo-terminal takes the place of a serial line: its device name goes into TV_COM3, so
  // termios calls work without hardware.
  int controller = -1, device = -1;
  char name[256];
  ASSERT_EQ(openpty(&controller, &device, name, nullptr, nullptr), 0);
  setenv("TV_COM3", name, 1);
  HANDLE port = CreateFileA("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  DCB state{};
  ASSERT_TRUE(GetCommState(port, &state));
  state.BaudRate = 9600;
  state.ByteSize = 8;
  state.Parity = NOPARITY;
  state.StopBits = ONESTOPBIT;
  EXPECT_TRUE(SetCommState(port, &state));
  // Reading into a fresh structure shows that the settings reached the device and were not just
  // left in `state`.
  DCB back{};
  GetCommState(port, &back);
  EXPECT_EQ(back.BaudRate, 9600u);
  EXPECT_EQ(back.ByteSize, 8);
  state.BaudRate = 12345;  // no such rate
  EXPECT_FALSE(SetCommState(port, &state));
  // The three read timeouts are 500 ms and both write timeouts are 0.
  COMMTIMEOUTS timeouts{500, 500, 500, 0, 0};
  EXPECT_TRUE(SetCommTimeouts(port, &timeouts));
  // No sharing: the port cannot be opened twice.
  EXPECT_EQ(CreateFileA("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(port));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  unsetenv("TV_COM3");
  close(device);
  close(controller);
}

// With TV_WIN32_MESSAGES naming a file, boxes are written there and answered without a user:
// Ignore for abort-retry-ignore, OK for a plain box.
TEST(Win32Messages, TheFileSinkKeepsEveryBox) {
  // mkstemp writes the final name over the X's, so the path has to be a writable array.
  char path[] = "/tmp/win32boxesXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  setenv("TV_WIN32_MESSAGES", path, 1);
  EXPECT_EQ(MessageBoxA(nullptr, "two\nlines", "Quillet", MB_ABORTRETRYIGNORE | MB_ICONERROR), IDIGNORE);
  EXPECT_EQ(MessageBoxA(nullptr, "careful", "Quillet", MB_ICONWARNING), IDOK);
  unsetenv("TV_WIN32_MESSAGES");
  FILE* in = fopen(path, "r");
  char text[256] = {0};
  size_t got = fread(text, 1, sizeof text - 1, in);
  fclose(in);
  unlink(path);
  // A record holds caption, type in hexadecimal and text, separated by tabs, with a newline inside
  // the text written as a backslash and n. 0x12 is MB_ABORTRETRYIGNORE (0x2) with MB_ICONERROR
  // (0x10). Both records being there shows that the second box was appended.
  EXPECT_EQ(std::string(text, got), "Quillet\t0x12\ttwo\\nlines\nQuillet\t0x30\tcareful\n");
}

// Opens a real 200 by 100 window for each test and hands its context to the Windows layer. The
// shell is realized first, so the X windows exist by then, and 100 ms of events lets it appear.
class Win32Display : public testing::Test {
 protected:
  void SetUp() override {
    // Stops before XtVaOpenApplication, which would end the whole process if it could not open a
    // display.
    ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    int argc = 1;
    char name[] = "win32test";
    char* argv[] = {name, nullptr};
    top = XtVaOpenApplication(&app, "Win32test", nullptr, 0, &argc, argv, nullptr, applicationShellWidgetClass,
                              XmNwidth, 200, XmNheight, 100, nullptr);
    area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, top, XmNwidth, 200, XmNheight, 100, nullptr);
    XtRealizeWidget(top);
    tvwin::setAppContext(app, top);
    tvtest::processEvents(app, 100);
  }
  XtAppContext app = nullptr;
  Widget top = nullptr, area = nullptr;
};

// Global because the timer callback is a plain function with no user data.
int ticks = 0;
void tick(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++ticks;
}

TEST_F(Win32Display, TimersRunFromTheEventLoop) {
  // A timer without a window gets an id chosen by the system, so the returned id, not 32101, is
  // the one to kill.
  UINT_PTR id = SetTimer(nullptr, 32101, 20, tick);
  EXPECT_NE(id, 0u);
  tvtest::processEvents(app, 300);
  // 300 ms at 20 ms a tick makes 15 at best. The upper limit allows one more, and the low one
  // leaves room for a busy machine.
  EXPECT_GE(ticks, 5);
  EXPECT_LE(ticks, 16);
  EXPECT_TRUE(KillTimer(nullptr, id));
  // Another 100 ms would bring about five more ticks if the timer were still running.
  int stopped = ticks;
  tvtest::processEvents(app, 100);
  EXPECT_EQ(ticks, stopped);
}

std::vector<std::vector<long>> hooked;
HHOOK ours = nullptr;
// Records the message and screen position, then passes the event along the hook chain; `ours` is
// global so that it can be named here.
LRESULT noteMouse(int code, WPARAM message, LPARAM data) {
  auto* hook = reinterpret_cast<MOUSEHOOKSTRUCT*>(data);
  hooked.push_back({long(message), long(hook->pt.x), long(hook->pt.y)});
  return CallNextHookEx(ours, code, message, data);
}

TEST_F(Win32Display, PointerEventsReachTheMouseHook) {
  HWND hwnd = tvwin::windowOf(area);
  ours = SetWindowsHookExA(WH_MOUSE, noteMouse, nullptr, GetCurrentThreadId());
  ASSERT_NE(ours, nullptr);
  // A hook for a thread other than the caller's is refused.
  EXPECT_EQ(SetWindowsHookExA(WH_MOUSE, noteMouse, nullptr, GetCurrentThreadId() + 1), nullptr);
  RECT window, client;
  ASSERT_TRUE(GetWindowRect(hwnd, &window));
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  // The client rectangle starts at 0, so its right edge is the width. The window rectangle is in
  // screen coordinates, so there the width is a difference.
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(window.right - window.left, 200);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  for (int type : {ButtonPress, MotionNotify, ButtonRelease}) {
    // Motion events share the button event's layout up to the root coordinates, so one structure
    // serves all three types. Only x_root and y_root are filled in; the local x and y stay 0, so
    // the positions expected below must come from the root ones.
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = XtDisplay(area);
    event.xbutton.window = XtWindow(area);
    event.xbutton.button = Button3;
    event.xbutton.x_root = window.left + 10;
    event.xbutton.y_root = window.top + 20;
    event.xbutton.same_screen = True;
    XSendEvent(XtDisplay(area), XtWindow(area), False,
               type == MotionNotify ? PointerMotionMask : type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &event);
  }
  // Waits in 20 ms slices for up to 5 seconds and stops once three events are in, so a slow server
  // does not fail the test.
  for (int waited = 0; waited < 5000 && hooked.size() < 3; waited += 20) tvtest::processEvents(app, 20);
  long x = window.left + 10, y = window.top + 20;
  EXPECT_THAT(hooked, ElementsAre(ElementsAre(WM_RBUTTONDOWN, x, y), ElementsAre(WM_MOUSEMOVE, x, y),
                                  ElementsAre(WM_RBUTTONUP, x, y)));
  EXPECT_TRUE(UnhookWindowsHookEx(ours));
  // The hook is already gone, so removing it again must fail.
  EXPECT_FALSE(UnhookWindowsHookEx(ours));
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(tvwin::drawableOf(dc), XtWindow(area));
  ReleaseDC(hwnd, dc);
}

// Chooses a button of the box on the display once it is up.
struct Chooser {
  XtAppContext app;
  Widget top;
  int child;
  std::string shownText;
};
// Runs as a timer inside the message box's own event loop, since the test itself is blocked in
// MessageBoxA. Until the box is up it sets itself again every 20 ms; then it notes the text and
// presses the button.
void choose(XtPointer data, XtIntervalId*) {
  auto* chooser = static_cast<Chooser*>(data);
  Widget box = XtNameToWidget(chooser->top, "*messageBox");
  if (!box || !XtIsManaged(box)) {
    XtAppAddTimeOut(chooser->app, 20, choose, data);
    return;
  }
  XmString text = nullptr;
  XtVaGetValues(box, XmNmessageString, &text, nullptr);
  // Both the unparsed text and the compound string fetched from the box are copies owned here,
  // hence the two frees.
  char* plain = static_cast<char*>(XmStringUnparse(text, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  chooser->shownText = plain;
  XtFree(plain);
  XmStringFree(text);
  Widget button = XmMessageBoxGetChild(box, chooser->child);
  // Calling the button's callbacks directly needs no pointer events or focus.
  XtCallCallbacks(button, XmNactivateCallback, nullptr);
}

TEST_F(Win32Display, MotifBoxesAnswerWithTheButtonChosen) {
  unsetenv("TV_WIN32_MESSAGES");
  struct Case {
    int child;
    UINT type;
    int answer;
  };
  // The three buttons of Motif's box carry Abort, Retry and Ignore in the order OK, Cancel, Help;
  // a warning box answers IDOK.
  for (Case c : {Case{XmDIALOG_OK_BUTTON, MB_ABORTRETRYIGNORE | MB_ICONERROR, IDABORT},
                 Case{XmDIALOG_CANCEL_BUTTON, MB_ABORTRETRYIGNORE | MB_ICONERROR, IDRETRY},
                 Case{XmDIALOG_HELP_BUTTON, MB_ABORTRETRYIGNORE | MB_ICONERROR, IDIGNORE},
                 Case{XmDIALOG_OK_BUTTON, MB_ICONWARNING, IDOK}}) {
    Chooser chooser{app, top, c.child, ""};
    // Must be set before MessageBoxA, which returns only once a button is chosen. That also keeps
    // `chooser` alive for as long as the timer needs it.
    XtAppAddTimeOut(app, 20, choose, &chooser);
    EXPECT_EQ(MessageBoxA(nullptr, "[quilletClass::addUniverse] - MAX UNIVERSES EXCEEDED", "Quillet", c.type), c.answer);
    EXPECT_EQ(chooser.shownText, "[quilletClass::addUniverse] - MAX UNIVERSES EXCEEDED");
  }
}

TEST(Win32Drop, TheFirstDroppedFileIsTaken) {
  struct Case {
    std::string data;
    bool uris;
    std::string path;
  };
  // The first case is a list of NUL-terminated paths, two of 11 bytes each; the length 22 is given
  // because the string would otherwise end at the first NUL. The rest are URI lists: escapes are
  // decoded, a cut-off escape is left as it stands, and another scheme or host yields no path.
  for (const Case& c : std::vector<Case>{
           {std::string("/tmp/a.wrl\0/tmp/b.wrl\0", 22), false, "/tmp/a.wrl"},
           {"file:///home/me/My%20scene.wrl\r\nfile:///tmp/b.wrl\r\n", true, "/home/me/My scene.wrl"},
           {"file://localhost/tmp/c.wrl", true, "/tmp/c.wrl"},
           {"http://example.org/d.wrl\r\n", true, ""},
           {"file://otherhost/e.wrl", true, ""},
           {"file:///tmp/bad%2", true, "/tmp/bad%2"},
       })
    EXPECT_EQ(AfxDroppedFile(c.data, c.uris), c.path) << c.data;
}

TEST(Win32System, TimeOfDayIsUniversalTime) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  time_t t = time(nullptr);
  struct tm utc;
  gmtime_r(&t, &utc);
  // tm_year counts from 1900, while wYear holds the full year.
  EXPECT_EQ(now.wYear, utc.tm_year + 1900);
  EXPECT_LT(now.wMilliseconds, 1000);
}

}  // namespace
