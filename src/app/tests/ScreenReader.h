// What the tests read of another program's windows through an X connection
// of their own: top-level windows by title, the windows inside them, their
// pictures and the PRIMARY selection.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <utility>
#include <vector>

// A window's pixels (0xRRGGBB), row by row; empty when it cannot be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;
  bool operator==(const Picture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
};

class ScreenReader {
 public:
  // A window that goes while it is looked at is not an error of the test's.
  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  Display* const d;

  bool viewable(Window w);
  std::vector<Window> children(Window w);
  std::vector<Window> topLevels() { return children(DefaultRootWindow(d)); }
  // The viewable top-level window whose title begins with `prefix`, none of
  // `skipped`, or 0.
  Window titled(const std::string& prefix, const std::vector<Window>& skipped = {});
  std::string title(Window w);
  // The titles of the viewable top-level windows, for a failure's message.
  std::string titles();
  // The largest viewable window below w without viewable windows inside (a
  // program's 3D view), and its area (-1 when there is none).
  Window largestLeaf(Window w, long* area = nullptr);
  // The viewable windows without viewable windows inside, below w.
  std::vector<Window> leaves(Window w);
  Picture picture(Window w);
  // The 3D view of the window whose title begins with `prefix`, once that is
  // viewable (within a minute); 0 when it is not.
  Window viewOf(const std::string& prefix);
  // The centre of w on the root window.
  std::pair<int, int> centre(Window w);
  // The entries of a posted pop-up menu, top to bottom: the windows inside
  // the viewable override-redirect window that holds a menu pane.
  std::vector<Window> menuEntries();
  // The text of the PRIMARY selection, as a program that pastes it reads it.
  std::string primarySelection();

 private:
  XErrorHandler previous;
};
