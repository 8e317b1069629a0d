// Desktop drop pockets: places onto which the user drops file icons; each
// drop calls the owner back with the file name and a drop type from the
// file's desktop type (0 scene file, 1 SGI image, 2 folder, 3 web page,
// 4 sound, 7 script or text, 8 anything else).
#pragma once

#include <X11/Intrinsic.h>

class YqxDesktop {
 public:
  typedef void (*DropCB)(void* userData, const char* fileName, int dropType);
  // With `attach` the pocket covers the parent (the parent takes the drops
  // itself, so that a 3D view stays visible); otherwise a pocket widget of
  // the name is made in the parent.
  static Widget createDropPocket(const char* name, Widget parent, DropCB callback, void* userData,
                                 int manage, int attach);
  // What the pocket reports: the file and its type words.
  static void droppedCB(Widget pocket, void* data, const char* fileName, const char* typeWords);
  // The drop type of a file's type words (8 without them).
  static int dropType(const char* typeWords);

 private:
  static void forgetPocket(Widget pocket, XtPointer, XtPointer);
};
