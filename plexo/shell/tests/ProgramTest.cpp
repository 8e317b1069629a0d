// The plexo program end to end on the test display: the start-up order, the
// main window's size, a quit from the window manager, and the terminate
// signal.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <climits>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ModelBuilders.h"
#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/MaterialLists.h"
#include "store/ModelWriter.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "toolkit/ProgramState.h"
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

Running Launch(const std::string &program, const std::string &home,
               const std::vector<std::string> &args = {}, const std::string &path = "") {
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
    // The developer build is not staged: the home folder is the staged one.
    setenv("PLEXOHOME", tvtest::stagePath("plexo").c_str(), 1);
    setenv("PATH", (path.empty() ? tvtest::stagePath("bin") + ":/usr/bin:/bin" : path).c_str(), 1);
    setenv("VADADEVIZ", tvtest::stagePath("").c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    std::vector<char *> argv = {const_cast<char *>(program.c_str())};
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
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

// Tells the window that the pointer entered it, as the server would: the
// program then takes its input from that window wherever the pointer really
// is (other tests move it too).
void SendEnter(Display *d, Window w) {
  XEvent enter{};
  enter.xcrossing.type = EnterNotify;
  enter.xcrossing.window = w;
  enter.xcrossing.root = DefaultRootWindow(d);
  enter.xcrossing.mode = NotifyNormal;
  enter.xcrossing.detail = NotifyAncestor;
  enter.xcrossing.same_screen = True;
  XSendEvent(d, w, False, EnterWindowMask, &enter);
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

  // The window manager's close: the model drawn at start-up is an untouched
  // new one, which counts as saved, so the program ends at once. (The
  // prompt for unsaved work is tested in process.)
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = main;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  XSendEvent(d, main, False, NoEventMask, &close);
  XSync(d, False);
  EXPECT_EQ(WaitFor(plexo.pid, 20), 0);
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

  // A folder given as the model is said, and a new model starts; a fault
  // ends the program with a failure.
  tvtest::ScratchDir folder;
  Running faulty = Launch(tvtest::stagePath("bin/plexo"), home.path(), {folder.path()});
  ASSERT_NE(FindWindowOf(d, faulty.pid, 20), 0u);
  EXPECT_TRUE(WaitForText(faulty.errPath, "Plexo: " + folder.path() + ": Is a directory, not a model file\n", 20))
      << tvtest::readFile(faulty.errPath);
  kill(faulty.pid, SIGSEGV);
  EXPECT_EQ(WaitFor(faulty.pid, 20), 128 + SIGSEGV);
  EXPECT_NE(tvtest::readFile(faulty.errPath).find("Plexo: Segmentation violation..."), std::string::npos);
  XCloseDisplay(d);
}

// The title the window manager shows for the window, or "".
std::string TitleOf(Display *d, Window w) {
  char *name = nullptr;
  std::string title;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

bool WaitForTitle(Display *d, Window w, const std::string &title, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    if (TitleOf(d, w) == title) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A model file made by the staged OBJ converter.
std::string MakeModel(const tvtest::ScratchDir &dir, const std::string &name) {
  std::string obj = dir.write(name + ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\n");
  std::string model = dir.file(name + ".plexo");
  tvtest::ProgramRun convert;
  convert.program = tvtest::stagePath("plexo/converters/to_Plexo/obj_to_Plexo");
  convert.args = {obj};  // writes the model beside it
  EXPECT_EQ(tvtest::run(convert).status, 0);
  return model;
}

void CloseFromTheWindowManager(Display *d, Window w) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = w;
  close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  XSendEvent(d, w, False, NoEventMask, &close);
  XSync(d, False);
}

// The top-level window of the process with that title, once it is there.
Window FindTitledWindowOf(Display *d, pid_t pid, const std::string &title, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
      if (IsWindowOf(d, children[i], pid) && TitleOf(d, children[i]) == title) found = children[i];
    if (children) XFree(children);
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// A key press or release sent to the window.
void SendKeyEvent(Display *d, Window w, int type, KeySym sym, unsigned state = 0) {
  XEvent key{};
  key.xkey.type = type;
  key.xkey.window = w;
  key.xkey.root = DefaultRootWindow(d);
  key.xkey.keycode = XKeysymToKeycode(d, sym);
  key.xkey.state = state;
  key.xkey.same_screen = True;
  XSendEvent(d, w, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
  XSync(d, False);
}

void SendKey(Display *d, Window w, KeySym sym, unsigned state = 0) {
  SendKeyEvent(d, w, KeyPress, sym, state);
  SendKeyEvent(d, w, KeyRelease, sym, state);
}

TEST(Program, AFileNameTypedIntoTheOpenDialogOpens) {
  ASSERT_NE(getenv("DISPLAY"), nullptr);
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(IgnoreXErrors);
  tvtest::ScratchDir home;
  MakeModel(home, "typed");
  Running plexo = Launch(tvtest::stagePath("bin/plexo"), home.path());
  Window main = FindWindowOf(d, plexo.pid, 20);
  ASSERT_NE(main, 0u);
  // Alt+O, again until the dialog is there (the program may still be starting).
  Window dialog = 0;
  for (auto until = Clock::now() + std::chrono::seconds(20); !dialog && Clock::now() < until;) {
    SendKeyEvent(d, main, KeyPress, XK_Alt_L);
    SendKey(d, main, XK_o, Mod1Mask);
    SendKeyEvent(d, main, KeyRelease, XK_Alt_L, Mod1Mask);
    dialog = FindTitledWindowOf(d, plexo.pid, "Open file...", 1);
  }
  ASSERT_NE(dialog, 0u);
  // Typed to the dialog, wherever the pointer is; a slip taken back.
  for (char c : std::string("typex")) SendKey(d, dialog, KeySym(c));
  SendKey(d, dialog, XK_BackSpace);
  SendKey(d, dialog, XK_d);
  SendKey(d, dialog, XK_period);
  for (char c : std::string("plexo")) SendKey(d, dialog, KeySym(c));
  SendKey(d, dialog, XK_Return);
  EXPECT_TRUE(WaitForTitle(d, main, "typed.plexo", 20)) << TitleOf(d, main);
  kill(plexo.pid, SIGTERM);
  EXPECT_EQ(WaitFor(plexo.pid, 20), 0);
  XCloseDisplay(d);
}

TEST(Program, SaysHowToUseItAndWhenItIsNotInstalled) {
  tvtest::ProgramResult help = tvtest::runStaged("bin/plexo", {"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: plexo [MODEL.plexo]\n", 0), 0u) << help.out;
  EXPECT_EQ(tvtest::runStaged("bin/plexo", {"a", "b"}).status, 2);

  // The developer build lives outside the installation tree.
  tvtest::ScratchDir home;
  tvtest::ProgramRun run;
  run.program = PLEXO_DEVELOPER_PROGRAM;
  run.cwd = home.path();
  run.env["HOME"] = home.path();
  run.env["PLEXOHOME"] = std::nullopt;
  tvtest::ProgramResult lost = tvtest::run(run);
  EXPECT_EQ(lost.status, 1);
  EXPECT_NE(lost.err.find("Installation error:\a\nPlexo has not been installed correctly"),
            std::string::npos)
      << lost.err;
}

TEST(Program, OpensItsModelKeepsItsDefaultsAndCheckpointsItsWork) {
  ASSERT_NE(getenv("DISPLAY"), nullptr);
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(IgnoreXErrors);
  tvtest::ScratchDir home;
  std::string model = MakeModel(home, "model");
  home.write(".plexorc", "CircleSides = 300\nGridSnap = TRUE\nFileBackups = FALSE\n");

  // The model on the command line opens; a close from the window manager
  // ends the program at once (nothing unsaved) and the defaults are written.
  {
    Running plexo = Launch(tvtest::stagePath("bin/plexo"), home.path(), {"model.plexo"});
    Window main = FindWindowOf(d, plexo.pid, 20);
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(WaitForTitle(d, main, "model.plexo", 20)) << TitleOf(d, main);
    CloseFromTheWindowManager(d, main);
    EXPECT_EQ(WaitFor(plexo.pid, 20), 0);
  }
  std::string defaults = tvtest::readFile(home.file(".plexorc"));
  for (const char *line : {"CircleSides = 4\n", "GridSnap = TRUE\n", "FileBackups = FALSE\n",
                           "FileName = model.plexo\n", "MainWindowPosition = "})
    EXPECT_NE(defaults.find(line), std::string::npos) << line << " in\n" << defaults;
  EXPECT_NE(defaults.find("FilePath = " + home.path() + "\n"), std::string::npos);

  // Autosave every pass: the checkpoint survives the terminate signal.
  home.write(".plexorc", defaults + "Checkpoints = TRUE\nCheckpointTime = 0\n");
  pid_t first;
  {
    Running plexo = Launch(tvtest::stagePath("bin/plexo"), home.path());
    first = plexo.pid;
    ASSERT_NE(FindWindowOf(d, plexo.pid, 20), 0u);
    std::string info = home.file(".plexo_checkpoint_info." + std::to_string(plexo.pid));
    ASSERT_TRUE(WaitForText(info, "model.plexo\n", 20)) << "no checkpoint was made";
    kill(plexo.pid, SIGTERM);
    EXPECT_EQ(WaitFor(plexo.pid, 20), 0);
    EXPECT_EQ(tvtest::readFile(plexo.errPath), "\n\nPlexo: Program killed by user\n");
  }
  std::string checkpoint = home.file("CheckPoint." + std::to_string(first) + ".plexo");
  ASSERT_TRUE(tvtest::fileExists(checkpoint));

  // The next start restores it, says so, and counts the work as unsaved.
  Running again = Launch(tvtest::stagePath("bin/plexo"), home.path());
  Window main = FindWindowOf(d, again.pid, 20);
  ASSERT_NE(main, 0u);
  EXPECT_TRUE(WaitForText(again.errPath, "Plexo: Checkpoint file loaded...\n", 20));
  EXPECT_TRUE(WaitForTitle(d, main, "model.plexo*", 20)) << TitleOf(d, main);
  EXPECT_FALSE(tvtest::fileExists(checkpoint));
  kill(again.pid, SIGTERM);
  EXPECT_EQ(WaitFor(again.pid, 20), 0);
  XCloseDisplay(d);
}

TEST(Program, TheQuestionMarkOpensTheManualPage) {
  ASSERT_NE(getenv("DISPLAY"), nullptr);
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(IgnoreXErrors);
  tvtest::ScratchDir home;
  std::string record = home.file("record");
  mkdir(home.file("fake").c_str(), 0755);
  std::string fake = home.write("fake/showcase", "#!/bin/sh\necho \"$@\" >> '" + record + "'\n");
  chmod(fake.c_str(), 0755);
  const char *path = getenv("PATH");
  Running plexo = Launch(tvtest::stagePath("bin/plexo"), home.path(), {},
                         home.file("fake") + ":" + (path ? path : "/usr/bin:/bin"));
  Window main = FindWindowOf(d, plexo.pid, 20);
  ASSERT_NE(main, 0u);
  // "?" typed in the main window, again until it arrives.
  KeyCode question = XKeysymToKeycode(d, XK_question);
  for (auto until = Clock::now() + std::chrono::seconds(20);
       !tvtest::fileExists(record) && Clock::now() < until;) {
    SendEnter(d, main);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = main;
    key.xkey.root = DefaultRootWindow(d);
    key.xkey.keycode = question;
    key.xkey.state = ShiftMask;
    key.xkey.same_screen = True;
    XSendEvent(d, main, False, KeyPressMask, &key);
    key.xkey.type = KeyRelease;
    XSendEvent(d, main, False, KeyReleaseMask, &key);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::string page = tvtest::stagePath("plexo/manual/TutorIndex");
  char real[PATH_MAX];
  ASSERT_NE(realpath(page.c_str(), real), nullptr);
  EXPECT_TRUE(WaitForText(record, std::string("-v ") + real + "\n", 20)) << tvtest::readFile(record);
  kill(plexo.pid, SIGTERM);
  EXPECT_EQ(WaitFor(plexo.pid, 20), 0);
  XCloseDisplay(d);
}

TEST(Program, EveryManualPageItOpensIsStagedAndShows) {
  // The pages the program and its tools open by name.
  const char *pages[] = {"TutorIndex",         "ReferenceIndex",      "WhatsNew",
                         "LastMinute",         "R_FilePreferences",   "R_GridGizmo",
                         "R_WorkArea",         "R_PositionController", "R_RulerGizmo",
                         "R_Peak",             "R_RaiseWalls",        "R_SubPolygons",
                         "R_VerticesOnGrid",   "R_VertexAdjust",      "R_JoiningVertices",
                         "R_PolysFreehand",    "R_PolysFromVertices", "R_CreateN-Gons",
                         "R_FindingTextures"};
  for (const char *name : pages) {
    std::string page = tvtest::stagePath(std::string("plexo/manual/") + name);
    tvtest::ProgramRun request;
    request.program = tvtest::stagePath("bin/showcase");
    request.env["DISPLAY"] = std::nullopt;
    request.args = {"-v", page};
    tvtest::ProgramResult shown = tvtest::run(request);
    EXPECT_EQ(shown.status, 0) << name << ": " << shown.err;
    EXPECT_GT(shown.out.size(), 200u) << name;
    EXPECT_EQ(shown.out, tvtest::readFile(page)) << name;
  }
}

}  // namespace

namespace {

// Whether no top-level window of the process has that title any more.
bool WaitUntilGone(Display *d, pid_t pid, const std::string &title, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    if (!FindTitledWindowOf(d, pid, title, 0)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct KeyedWindow {
  KeySym key;
  unsigned state;
  const char *title;
};

// Types the key into the main window until the window of that title shows.
Window OpenByKey(Display *d, Window main, pid_t pid, const KeyedWindow &k) {
  Window found = 0;
  for (auto until = Clock::now() + std::chrono::seconds(20); !found && Clock::now() < until;) {
    if (k.state & Mod1Mask) SendKeyEvent(d, main, KeyPress, XK_Alt_L);
    SendKey(d, main, k.key, k.state);
    if (k.state & Mod1Mask) SendKeyEvent(d, main, KeyRelease, XK_Alt_L, k.state);
    found = FindTitledWindowOf(d, pid, k.title, 1);
  }
  return found;
}

}  // namespace

TEST(Program, EveryWindowItsKeysOpenClosesThroughTheWindowManagerAndWorkGoesOn) {
  ASSERT_NE(getenv("DISPLAY"), nullptr);
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(IgnoreXErrors);
  tvtest::ScratchDir home;
  MakeModel(home, "kept");
  Running plexo = Launch(tvtest::stagePath("bin/plexo"), home.path(), {"kept.plexo"});
  Window main = FindWindowOf(d, plexo.pid, 20);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(WaitForTitle(d, main, "kept.plexo", 20)) << TitleOf(d, main);
  const KeyedWindow windows[] = {
      {XK_g, 0, " Grid control"},        {XK_m, 0, " Material palette "},
      {XK_o, 0, " Object browser"},      {XK_k, 0, " Object Structure"},
      {XK_e, 0, " Texture gizmo"},       {XK_o, Mod1Mask, "Open file..."},
  };
  // Each twice: a window the window manager closed opens again.
  for (int round = 0; round < 2; ++round)
    for (const KeyedWindow &k : windows) {
      Window w = OpenByKey(d, main, plexo.pid, k);
      ASSERT_NE(w, 0u) << k.title << " did not open";
      CloseFromTheWindowManager(d, w);
      EXPECT_TRUE(WaitUntilGone(d, plexo.pid, k.title, 20)) << k.title << " stayed";
      ASSERT_EQ(waitpid(plexo.pid, nullptr, WNOHANG), 0) << "ended after closing " << k.title << ":\n"
                                                         << tvtest::readFile(plexo.errPath);
    }
  // The model is as it was: nothing to save, so the window manager's close
  // of the main window ends the program at once.
  EXPECT_EQ(TitleOf(d, main), "kept.plexo");
  CloseFromTheWindowManager(d, main);
  EXPECT_EQ(WaitFor(plexo.pid, 20), 0) << tvtest::readFile(plexo.errPath);
  XCloseDisplay(d);
}

TEST(Program, AHelpPageAskedForWhileAnotherIsShownShowsToo) {
  ASSERT_NE(getenv("DISPLAY"), nullptr);
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(IgnoreXErrors);
  tvtest::ScratchDir home;
  // The staged manual viewer shows each page in a window of its own.
  Running plexo = Launch(tvtest::stagePath("bin/plexo"), home.path());
  Window main = FindWindowOf(d, plexo.pid, 20);
  ASSERT_NE(main, 0u);
  const std::string title = "showcase: TutorIndex";
  auto pages = [&] {
    std::vector<Window> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i)
      if (TitleOf(d, children[i]) == title) found.push_back(children[i]);
    if (children) XFree(children);
    return found;
  };
  // "?" in the main window, once the first page shows again until a
  // second one does.
  for (size_t wanted : {1u, 2u})
    for (auto until = Clock::now() + std::chrono::seconds(20); pages().size() < wanted && Clock::now() < until;) {
      SendEnter(d, main);
      SendKey(d, main, XK_question, ShiftMask);
      for (auto look = Clock::now() + std::chrono::seconds(1); pages().size() < wanted && Clock::now() < look;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  std::vector<Window> shown = pages();
  EXPECT_GE(shown.size(), 2u) << "the program waited for the first page to close";
  for (Window page : shown) XKillClient(d, page);
  XSync(d, False);
  kill(plexo.pid, SIGTERM);
  EXPECT_EQ(WaitFor(plexo.pid, 20), 0) << tvtest::readFile(plexo.errPath);
  XCloseDisplay(d);
}

// ---- A session through the staged program, as a user works -----------------

namespace {

// A model of one textured square whose texture is stored relative to the
// model's folder ("./checker.rgb"): opened with that folder as the working
// folder, the program keeps the texture by the bare name.
std::string MakeTexturedModel(const tvtest::ScratchDir &dir) {
  std::string image(600, '\0');  // an SGI image of one grey pixel
  image[0] = 0x01;
  image[1] = static_cast<char>(0xDA);
  image[3] = image[5] = image[7] = image[9] = image[11] = 1;
  image[512] = static_cast<char>(0x80);
  dir.write("checker.rgb", image);
  InitialiseStorage();
  CopyBounded(FilePath, dir.path().c_str(), PathBufferSize);
  TextureDir[0] = '\0';
  Texture *texture = AddTexture(dir.file("checker.rgb").c_str());
  EXPECT_NE(texture, nullptr);
  Polygon *square = MakePolygon({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  square->Texture = texture;
  square->TextureMaterial = *FirstMaterial();
  float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  int i = 0;
  for (PolygonBead *b = square->FirstBead; b; b = b->Next, ++i) {
    b->TextureCoord[0] = uv[i][0];
    b->TextureCoord[1] = uv[i][1];
  }
  std::string path = dir.file("model.plexo");
  EXPECT_EQ(WritePlexo(path.c_str()), 1);
  return path;
}

std::string Dump(const std::string &model) {
  tvtest::ProgramRun dump;
  dump.program = MODELFILE_DUMP;
  dump.args = {model};
  tvtest::ProgramResult r = tvtest::run(dump);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return r.out;
}

int Placements(const std::string &dump) {
  int n = 0;
  for (size_t at = dump.find("\" object "); at != std::string::npos; at = dump.find("\" object ", at + 1)) ++n;
  return n;
}

// The user's hands: the pointer and keys through XTest, so that the program
// reads the pointer where the events put it.
struct Hands {
  Display *d;
  Window main;
  void Point(Window w, int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
    XSync(d, False);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(d, 1, down, CurrentTime);
    XSync(d, False);
  }
  void Key(KeySym sym, bool alt = false) {
    KeyCode alt_l = XKeysymToKeycode(d, XK_Alt_L), code = XKeysymToKeycode(d, sym);
    if (alt) XTestFakeKeyEvent(d, alt_l, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (alt) XTestFakeKeyEvent(d, alt_l, False, CurrentTime);
    XSync(d, False);
  }
  void Type(const std::string &text) {
    for (char c : text) Key(c == '/' ? XK_slash : c == '.' ? XK_period : KeySym(c));
  }
  // A window's picture in the box (x, y from the top left).
  std::vector<unsigned long> Picture(int x, int y, int w, int h, Window of = 0) {
    std::vector<unsigned long> pixels;
    if (XImage *image = XGetImage(d, of ? of : main, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap)) {
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels.push_back(XGetPixel(image, i, j));
      image->f.destroy_image(image);
    }
    return pixels;
  }
  // Waits until the box shows something else than `before` (or the same, with `same`).
  bool WaitForPicture(int x, int y, int w, int h, const std::vector<unsigned long> &before, bool same,
                      Window of = 0) {
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
      if ((Picture(x, y, w, h, of) == before) == same) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The pointer onto the main window's views where `other` does not cover
  // them (keys go to the window under the pointer).
  void PointBeside(Window other) {
    XWindowAttributes m, o;
    XGetWindowAttributes(d, main, &m);
    int ox = 0, oy = 0;
    Window child;
    bool covered = other && XGetWindowAttributes(d, other, &o) &&
                   XTranslateCoordinates(d, other, main, 0, 0, &ox, &oy, &child);
    const int spots[][2] = {{40, 80}, {m.width - 40, 80}, {40, m.height - 60}, {m.width - 40, m.height - 60}};
    for (const auto &spot : spots)
      if (!covered || spot[0] < ox || spot[0] >= ox + o.width || spot[1] < oy || spot[1] >= oy + o.height) {
        Point(main, spot[0], spot[1]);
        return;
      }
  }
  // A menu of the bar: pressed on its header, followed onto the item once
  // the panel shows, released there.
  bool Pick(int headerX, int itemY) {
    const int y = 18, panelTop = 36;
    std::vector<unsigned long> before = Picture(headerX, panelTop, 60, itemY + 10 - panelTop);
    Point(main, headerX, y);
    Button(true);
    bool shown = WaitForPicture(headerX, panelTop, 60, itemY + 10 - panelTop, before, false);
    // The row lights up under the pointer before the release picks it.
    std::vector<unsigned long> row = Picture(headerX + 10, itemY - 4, 40, 8);
    Point(main, headerX + 20, itemY);
    shown = shown && WaitForPicture(headerX + 10, itemY - 4, 40, 8, row, false);
    Button(false);
    return shown;
  }
};

}  // namespace

// Scene mode, a placement, New scene and its undo, saves with their backups,
// Save as into another folder and the copy opened from a third: each file
// compared through plexodump, the view as it was after the undo, and the
// texture found from everywhere.
TEST(Program, ASessionUndoesNewSceneAndSavesACopyThatFindsItsTexture) {
  ASSERT_NE(getenv("DISPLAY"), nullptr);
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(IgnoreXErrors);
  tvtest::ScratchDir start, third;
  std::string model = MakeTexturedModel(start);
  ASSERT_EQ(mkdir(start.file("copies").c_str(), 0700), 0);
  const std::string copyPath = start.file("copies/copy.plexo");
  Running plexo = Launch(tvtest::stagePath("bin/plexo"), start.path(), {"model.plexo"});
  Window main = FindWindowOf(d, plexo.pid, 20);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(WaitForTitle(d, main, "model.plexo", 20)) << TitleOf(d, main);
  Hands hands{d, main};
  XWindowAttributes size;
  XGetWindowAttributes(d, main, &size);
  const int viewX = 40, viewY = 60, viewW = size.width - 80, viewH = size.height - 140;

  // Scene mode ('s': the menu bar changes), a placement on the grid (Enter
  // opens the controller, Space is its Done), and a save.
  std::vector<unsigned long> bar = hands.Picture(0, 0, size.width, 30);
  hands.Point(main, size.width / 2, size.height / 2);
  hands.Key(XK_s);
  ASSERT_TRUE(hands.WaitForPicture(0, 0, size.width, 30, bar, false)) << "no scene mode";
  hands.Key(XK_Return);
  Window gizmo = FindTitledWindowOf(d, plexo.pid, " Position gizmo", 20);
  ASSERT_NE(gizmo, 0u);
  hands.PointBeside(gizmo);
  hands.Key(XK_space);
  ASSERT_TRUE(WaitUntilGone(d, plexo.pid, " Position gizmo", 20));
  ASSERT_TRUE(WaitForTitle(d, main, "model.plexo*", 20)) << TitleOf(d, main);
  auto save = [&] {
    hands.PointBeside(0);
    hands.Key(XK_s, true);
    return WaitForTitle(d, main, "model.plexo", 20);
  };
  ASSERT_TRUE(save()) << TitleOf(d, main) << tvtest::readFile(plexo.errPath);
  const std::string placed = Dump(model);
  EXPECT_EQ(Placements(placed), 1) << placed;
  std::vector<unsigned long> seen = hands.Picture(viewX, viewY, viewW, viewH);

  // Scene > New scene empties it; the save says so.
  ASSERT_TRUE(hands.Pick(157, 124)) << "the Scene menu did not open";
  ASSERT_TRUE(WaitForTitle(d, main, "model.plexo*", 20)) << TitleOf(d, main);
  ASSERT_TRUE(save()) << TitleOf(d, main) << tvtest::readFile(plexo.errPath);
  EXPECT_EQ(Placements(Dump(model)), 0);

  // Alt+Z brings it back, seen as it was; saved again it is the first save.
  hands.PointBeside(0);
  hands.Key(XK_z, true);
  ASSERT_TRUE(WaitForTitle(d, main, "model.plexo*", 20)) << TitleOf(d, main);
  EXPECT_TRUE(hands.WaitForPicture(viewX, viewY, viewW, viewH, seen, true)) << "the view is not as it was";
  ASSERT_TRUE(save()) << TitleOf(d, main) << tvtest::readFile(plexo.errPath);
  EXPECT_EQ(Dump(model), placed);
  // Each save kept the file before it; none replaced another.
  EXPECT_EQ(Placements(Dump(start.file("model.plexo.bak"))), 0);
  EXPECT_EQ(Dump(start.file("model.plexo.1.bak")), placed);
  EXPECT_EQ(Placements(Dump(start.file("model.plexo.2.bak"))), 0);

  // File > Save as into the folder "copies" (a click on its row enters it),
  // a new name typed over the old one.
  ASSERT_TRUE(hands.Pick(30, 99)) << "the File menu did not open";
  Window dialog = FindTitledWindowOf(d, plexo.pid, "Save file as...", 20);
  ASSERT_NE(dialog, 0u);
  XWindowAttributes box;
  XGetWindowAttributes(d, dialog, &box);
  std::vector<unsigned long> listed = hands.Picture(0, 0, box.width, box.height, dialog);
  hands.Point(dialog, 100, box.height - 295);  // the first row: the one folder
  hands.Button(true);
  hands.Button(false);
  ASSERT_TRUE(hands.WaitForPicture(0, 0, box.width, box.height, listed, false, dialog));
  for (int i = 0; i < 20; ++i) hands.Key(XK_BackSpace);
  hands.Type("copy.plexo");
  hands.Key(XK_Return);
  ASSERT_TRUE(WaitForTitle(d, main, "copy.plexo", 20)) << TitleOf(d, main);
  const std::string copy = Dump(copyPath);
  EXPECT_EQ(Placements(copy), 1);
  EXPECT_NE(copy.find("texture 0 \"" + start.file("checker.rgb") + "\""), std::string::npos) << copy;
  EXPECT_EQ(Dump(model), placed) << "Save as leaves the first file alone";
  CloseFromTheWindowManager(d, main);
  ASSERT_EQ(WaitFor(plexo.pid, 20), 0) << tvtest::readFile(plexo.errPath);
  EXPECT_EQ(tvtest::readFile(plexo.errPath).find("not found"), std::string::npos) << tvtest::readFile(plexo.errPath);

  // The copy opened from a third folder finds the texture.
  Running again = Launch(tvtest::stagePath("bin/plexo"), third.path(), {copyPath});
  Window reopened = FindWindowOf(d, again.pid, 20);
  ASSERT_NE(reopened, 0u);
  EXPECT_TRUE(WaitForTitle(d, reopened, "copy.plexo", 20)) << TitleOf(d, reopened);
  CloseFromTheWindowManager(d, reopened);
  EXPECT_EQ(WaitFor(again.pid, 20), 0);
  EXPECT_EQ(tvtest::readFile(again.errPath).find("Warning: texture"), std::string::npos)
      << tvtest::readFile(again.errPath);
  XCloseDisplay(d);
}
