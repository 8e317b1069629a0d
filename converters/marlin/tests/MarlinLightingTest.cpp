// marlin's scenes as a viewer shows them: the lit area of a converted
// object in ivview, beside the same geometry written in LightWave's own
// handedness (points and winding as they are in the object file).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "PrivateDisplay.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// The largest viewable window below `top` that has no shown window inside:
// the viewer's drawing area.
Window largestLeaf(Display* display, Window top, int* area) {
  Window best = 0;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, top, &root, &parent, &children, &count)) return 0;
  bool leaf = true;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    leaf = false;
    int inner = *area;
    Window found = largestLeaf(display, children[i], &inner);
    if (found && inner > *area) *area = inner, best = found;
  }
  if (children) XFree(children);
  if (leaf) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, top, &a) && a.width * a.height > *area) *area = a.width * a.height, best = top;
  }
  return best;
}

// The shown top-level window whose command line (WM_COMMAND, which the
// toolkit sets from the program's arguments) names `scene`.
Window findTopLevel(Display* display, const std::string& scene) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    char** words = nullptr;
    int n = 0;
    if (XGetCommand(display, children[i], &words, &n)) {
      for (int w = 0; w < n && !found; ++w)
        if (scene == words[w]) found = children[i];
      XFreeStringList(words);
    }
  }
  if (children) XFree(children);
  return found;
}

// Pixels brighter than a quarter of full white.
long litPixels(Display* display, Window w) {
  XWindowAttributes a;
  XGetWindowAttributes(display, w, &a);
  XImage* image = XGetImage(display, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return -1;
  long lit = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long p = image->bits_per_pixel == 32
                            ? reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line)[x]
                            : XGetPixel(image, x, y);
      unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (r * 299 + g * 587 + b * 114 > 64 * 1000) ++lit;
    }
  XDestroyImage(image);
  return lit;
}

// Starts ivview on `scene`, waits until its picture stands still, and
// gives its lit pixels; -1 when no picture came.
long litAreaInIvview(const std::string& scene) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that was stopped
    execlp("ivview", "ivview", scene.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) {
    XCloseDisplay(display);
    return -1;
  }
  long result = -1, previous = -2;
  int steady = 0;
  // Checked by condition, each look a round trip to the server; the limit
  // only ends a run whose viewer never shows (on a machine loaded many times
  // over, the viewer's start can take most of a minute).
  for (int look = 0; look < 6000 && steady < 3; ++look) {
    usleep(20000);
    Window top = findTopLevel(display, scene);
    if (!top) continue;
    // The drawing area, once the window is laid out: the largest part of it.
    XWindowAttributes whole;
    int area = 0;
    Window view = largestLeaf(display, top, &area);
    if (!view || !XGetWindowAttributes(display, top, &whole) || area < whole.width * whole.height / 2) continue;
    long lit = litPixels(display, view);
    steady = (lit > 0 && lit == previous) ? steady + 1 : 0;
    previous = lit;
    result = lit;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  return steady >= 3 ? result : -1;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The scene marlin wrote, put back into LightWave's handedness: every z of
// the points negated and the faces declared clockwise, as in the object.
std::string unmirrored(const std::string& scene) {
  std::string out = std::regex_replace(scene, std::regex("COUNTERCLOCKWISE"), "CLOCKWISE");
  size_t start = out.find("point\t[");
  size_t end = out.find(']', start);
  std::string points = out.substr(start, end - start);
  std::string flipped;
  // Each point is "x y z" followed by "," or the end of the list.
  std::regex point("(\\S+) (\\S+) (\\S+)(,|\\s*$)");
  flipped = std::regex_replace(points.substr(7), point, "$1 $2 -$3$4");
  flipped = std::regex_replace(flipped, std::regex("--"), "");
  return out.substr(0, start + 7) + flipped + out.substr(end);
}

TEST(MarlinLighting, AConvertedObjectShowsAsLitAsItsUnmirroredGeometry) {
  // A server of the test's own: on a shared one, other tests' windows
  // could cover the viewer's picture.
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  tvtest::ScratchDir dir;
  for (const char* object : {"lwo/sphere_with_mat_gloss_10pc.lwo"}) {
    SCOPED_TRACE(object);
    tvtest::ProgramResult r = tvtest::runStaged("bin/marlin", {tvtest::fixturePath(object)});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.find("Scale"), std::string::npos) << "no mirroring scale in the scene";
    std::string converted = dir.write("converted.iv", r.out);
    std::string reference = dir.write("reference.iv", unmirrored(r.out));
    long ours = litAreaInIvview(converted);
    long theirs = litAreaInIvview(reference);
    ASSERT_GT(theirs, 1000) << "the reference shows lit";
    EXPECT_NEAR(double(ours), double(theirs), 0.2 * double(theirs));
  }
}

}  // namespace
