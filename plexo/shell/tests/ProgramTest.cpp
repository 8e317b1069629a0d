// The plexo program end to end on the test display: the start-up order, the
// main window's size, a quit from the window manager, and the terminate
// signal.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Other tests' windows come and go while the tree is walked.
int IgnoreXErrors(Display *, XErrorEvent *) { return 0; }

// A started program; one still running when the test ends (also on a failed
// assertion) is killed, so nothing outlives the test.
struct Running {
  pid_t pid = -1;
  std::string errPath;
  Running() = default;
  Running(Running &&other) noexcept : pid(other.pid), errPath(std::move(other.errPath)) {
    other.pid = -1;
  }
  ~Running() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

Running Launch(const std::string &program, const std::string &home) {
  Running r;
  r.errPath = home + "/stderr.txt";
  r.pid = fork();
  if (r.pid == 0) {
    int err = open(r.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    if (chdir(home.c_str()) != 0) _exit(127);
    setenv("HOME", home.c_str(), 1);
    unsetenv("PLEXOHOME");
    execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  return r;
}

// The exit status, or -1 when the program did not end in time.
int WaitFor(pid_t pid, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Whether the window belongs to the process.
bool IsWindowOf(Display *d, Window w, pid_t pid) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char *data = nullptr;
  bool owned = false;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &items, &after, &data) == Success &&
      data) {
    owned = items == 1 && *reinterpret_cast<long *>(data) == pid;
    XFree(data);
  }
  return owned;
}

// The top-level window of the process, once it is there.
Window FindWindowOf(Display *d, pid_t pid, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
      if (IsWindowOf(d, children[i], pid)) found = children[i];
    if (children) XFree(children);
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

bool WaitForText(const std::string &path, const std::string &text, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    if (tvtest::readFile(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Presses and releases the first mouse button over the prompt's "Discard".
void ClickDiscard(Display *d, Window prompt) {
  XWindowAttributes box;
  if (!XGetWindowAttributes(d, prompt, &box)) return;
  int rootX = box.x + 136 + 60, rootY = box.y + box.height - 1 - 28;
  // Out and back in, so that the prompt is the window with input.
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 0, 0);
  XSync(d, False);
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, rootX, rootY);
  XSync(d, False);
  XEvent click{};
  click.xbutton.type = ButtonPress;
  click.xbutton.window = prompt;
  click.xbutton.root = DefaultRootWindow(d);
  click.xbutton.x_root = rootX;
  click.xbutton.y_root = rootY;
  click.xbutton.button = Button1;
  click.xbutton.same_screen = True;
  XSendEvent(d, prompt, False, ButtonPressMask, &click);
  click.xbutton.type = ButtonRelease;
  XSendEvent(d, prompt, False, ButtonReleaseMask, &click);
  XSync(d, False);
}

TEST(Program, StartsInOrderOpensItsMainWindowAndEnds) {
  ASSERT_NE(getenv("DISPLAY"), nullptr);
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(IgnoreXErrors);
  tvtest::ScratchDir home;

  // The developer build traces the start-up on the error stream.
  Running plexo = Launch(PLEXO_DEVELOPER_PROGRAM, home.path());
  Window main = FindWindowOf(d, plexo.pid, 20);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(WaitForText(plexo.errPath, "Start-up: running", 20));
  XWindowAttributes attributes;
  XGetWindowAttributes(d, main, &attributes);
  EXPECT_EQ(attributes.width, 750);
  EXPECT_EQ(attributes.height, 525);

  // The window manager's close while the model is not saved: the prompt
  // comes up and the program goes on; "Discard" ends it.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = main;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  XSendEvent(d, main, False, NoEventMask, &close);
  XSync(d, False);
  Window prompt = 0;
  auto end = Clock::now() + std::chrono::seconds(20);
  while (!prompt && Clock::now() < end) {
    Window found = FindWindowOf(d, plexo.pid, 1);
    char *name = nullptr;
    // The first window found may still be the main window: look at all of
    // the program's own (other tests on the display open prompts too).
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i)
      if (XFetchName(d, children[i], &name) && name) {
        if (std::string(name) == " FIleChanged!" && IsWindowOf(d, children[i], plexo.pid)) prompt = children[i];
        XFree(name);
      }
    if (children) XFree(children);
    (void)found;
  }
  ASSERT_NE(prompt, 0u) << "no work-not-saved prompt";
  EXPECT_EQ(waitpid(plexo.pid, nullptr, WNOHANG), 0) << "the program still runs";
  // "Discard", clicked again now and then until the program ends: a click
  // that comes before the prompt takes input is lost on a busy display.
  XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });  // the prompt may be gone
  int status = -1;
  for (auto until = Clock::now() + std::chrono::seconds(20); status == -1 && Clock::now() < until;) {
    ClickDiscard(d, prompt);
    for (auto next = Clock::now() + std::chrono::milliseconds(500); Clock::now() < next;) {
      int raw = 0;
      if (waitpid(plexo.pid, &raw, WNOHANG) == plexo.pid) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  EXPECT_EQ(status, 0);
  std::string err = tvtest::readFile(plexo.errPath);
  std::vector<std::string> steps = {"traps set",          "reading defaults",
                                    "registering converters", "initialising storage",
                                    "opening main window", "loading model",
                                    "opening user windows", "running"};
  size_t at = 0;
  for (const std::string &step : steps) {
    size_t found = err.find("Start-up: " + step, at);
    ASSERT_NE(found, std::string::npos) << step << " missing or out of order in:\n" << err;
    at = found;
  }

  // The terminate signal ends the program through the kill routine.
  Running staged = Launch(tvtest::stagePath("bin/plexo"), home.path());
  ASSERT_NE(FindWindowOf(d, staged.pid, 20), 0u);
  kill(staged.pid, SIGTERM);
  EXPECT_EQ(WaitFor(staged.pid, 20), 0);
  EXPECT_EQ(tvtest::readFile(staged.errPath), "\n\nPlexo: Program killed by user\n");
  XCloseDisplay(d);
}

}  // namespace
