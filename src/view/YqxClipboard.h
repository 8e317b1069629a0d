// The clipboard of the application record. Waiting for the clipboard window:
// this holds the scene toolkit's clipboard for the main shell.
#pragma once

#include <X11/Intrinsic.h>

class SoXtClipboard;

class YqxClipboard {
 public:
  explicit YqxClipboard(Widget parent);
  virtual ~YqxClipboard();
  SoXtClipboard* getClipboard() { return clipboard; }

 private:
  SoXtClipboard* clipboard;
};
