// One instance of each tool, by tool type. Waiting for the tool framework:
// this holds only what start-up and the main window use.
#pragma once

#include <X11/Intrinsic.h>

class SoSelection;
class YqxViewer;

class YqmToolMgr {
 public:
  explicit YqmToolMgr(SoSelection* selection);
  virtual ~YqmToolMgr() {}

  // The texture editor's viewer; none until the texture tool exists.
  static YqxViewer* textureViewer();
  // Re-applies the transform tool's selection-highlight mode to the viewers.
  static void reapplySelectHilite();
  // The material editor's window while it is shown; none until the material
  // tool exists.
  static Widget materialEditorWindow() { return nullptr; }

 private:
  SoSelection* selection;
};
