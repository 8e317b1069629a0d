// Helpers of the grid, overlay and work-area tests: colours near a window
// position in a picture, the message a message window shows, and a manual
// viewer that records the page it is asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "ToolkitTesting.h"
#include "shell/Defaults.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/WindowManager.h"
#include "tvtest/ScratchDir.h"

namespace overlaytest {

// Whether `colour` shows within `reach` pixels of (x, y) of a w-wide picture.
inline bool ColourNear(const std::vector<uint32_t> &picture, int w, int x, int y, uint32_t colour,
                       int reach = 1) {
  int h = int(picture.size()) / w;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      if (picture[size_t(py) * w + px] == colour) return true;
    }
  return false;
}

inline int Count(const std::vector<uint32_t> &picture, uint32_t colour) {
  int n = 0;
  for (uint32_t p : picture) n += p == colour;
  return n;
}

// The text of the open message window ("" when none), which is then closed.
inline std::string TakeMessage() {
  if (!MessageWindow) return "";
  std::string text = *static_cast<char **>(MessageWindow->data);
  CloseWindow(MessageWindow);
  shelltest::SettleUntil([] { return MessageWindow == nullptr; });
  return text;
}

// A manual viewer that writes the page it is given into a file.
class RecordingViewer {
 public:
  RecordingViewer() : folder_(scratch_.path()) {
    script_ = scratch_.write("showcase", "#!/bin/sh\nprintf '%s' \"$2\" > '" + scratch_.file("page") +
                                             "'\n");
    record_ = scratch_.file("page");
    chmod(script_.c_str(), 0700);
    savedViewer_ = ManualViewer;
    ManualViewer = script_.c_str();
    CopyBounded(savedDir_, PlexoDir, sizeof savedDir_);
    CopyBounded(PlexoDir, folder_.c_str(), sizeof PlexoDir);
    savedFound_ = ManualFound;
    ManualFound = 1;
  }
  ~RecordingViewer() {
    ManualViewer = savedViewer_;
    CopyBounded(PlexoDir, savedDir_, sizeof PlexoDir);
    ManualFound = savedFound_;
  }
  // The page last opened (its name), or "".
  std::string Page() const {
    std::string path = tvtest::readFile(record_);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

 private:
  tvtest::ScratchDir scratch_;
  std::string folder_, script_, record_;
  const char *savedViewer_;
  char savedDir_[PathBufferSize];
  int savedFound_;
};

}  // namespace overlaytest

namespace overlaytest {
// Writes a picture as a PPM file (for looking at a failing test).
inline void SavePicture(const std::vector<uint32_t> &p, int w, const char *path) {
  int h = int(p.size()) / w;
  FILE *f = fopen(path, "wb");
  if (!f) return;
  fprintf(f, "P6 %d %d 255\n", w, h);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = p[size_t(y) * w + x];
      fputc(c & 255, f);
      fputc((c >> 8) & 255, f);
      fputc((c >> 16) & 255, f);
    }
  fclose(f);
}
}  // namespace overlaytest
