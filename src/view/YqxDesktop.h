// Desktop drop pockets. Waiting for the drop pockets: a pocket is not made
// yet, so nothing is dropped onto the viewers.
#pragma once

#include <X11/Intrinsic.h>

class YqxDesktop {
 public:
  typedef void (*DropCB)(void* userData, const char* fileName, int dropType);
  static Widget createDropPocket(const char*, Widget, DropCB, void*, int, int) { return nullptr; }
};
