// One instance of each of the 26 tools, by tool type; selection changes,
// cancellations and renames from the project manager reach the tools here.
// The tools of this folder it makes itself; the folders above register a
// maker for each of theirs at start-up (registerToolMaker), and making the
// manager without one is a fatal error.
#pragma once

#include <X11/Intrinsic.h>

#include "YqmMain.h"

class SoPath;
class SoSelection;
class SoSeparatorKit;
class YqmTool;
class YqxViewer;

class YqmToolMgr {
 public:
  // Types 0-5 plain tools, 6-13 selection tools, 14-25 modelling operations.
  enum ToolType {
    LIGHT = 0, CAMERA_CONTROL = 1, ENVIRONMENT = 2, RENDER_OPTIONS = 3, PAINT_OPTIONS = 4,
    CONTROLLER = 5, TRANSFORM = 6, DISPLAY_STYLE = 7, MATERIAL = 8, PHOTOREAL = 9, TEXTURE = 10,
    SHADING = 11, STATISTICS = 12, ANCHOR = 13, FACES = 14, POTTER = 15, TEXT3D = 16,
    TEXT2D = 17, PRIMITIVE = 18, SPLINE_SURFER = 19, MOLD = 20, MIRROR = 21, SLICE = 22,
    LOD = 23, INLINE = 24, LINE = 25, NUM_TOOLS = 26
  };

  typedef YqmTool* (*ToolMaker)(SoSelection* selection);
  // Sets the maker of a tool type that a higher folder holds.
  static void registerToolMaker(ToolType type, ToolMaker maker);
  // The maker of Tool: its constructor on the selection.
  template <class Tool>
  static YqmTool* maker(SoSelection* selection) {
    return new Tool(selection);
  }
  // The running manager's tool of a type as its own class; none before the
  // manager is made. A tool of another class there is a fatal error.
  template <class Tool>
  static Tool* toolOf(ToolType type);
  // The tools this folder makes itself; every other type needs a maker.
  static bool makesItself(ToolType type);
  static bool hasMaker(ToolType type) { return _makers[type] != nullptr; }

  explicit YqmToolMgr(SoSelection* selection);
  virtual ~YqmToolMgr();

  YqmTool* getTool(ToolType type, int = 0) { return tools[type]; }
  // With transformOnly set only the transform tool hears of the path.
  void selectionCallback(SoPath* path, int transformOnly);
  void deselectionCallback(SoPath* path, int);
  void cancelTools(SoSeparatorKit* kit);
  void removeObj(SoSeparatorKit* kit);
  void replaceName(const char* oldName, const char* newName);
  // 1 when a tool works on the kit (only the operations with the flag set).
  int inOperation(SoSeparatorKit* kit, int operationsOnly);

  // The texture editor's preview viewer; none until its window first opened.
  static YqxViewer* textureViewer();
  // Re-applies the transform tool's selection-highlight mode to the viewers.
  static void reapplySelectHilite();
  // The material tool's colour editor window while it is shown.
  static Widget materialEditorWindow();

 protected:
  static ToolMaker _makers[NUM_TOOLS];
  SoSelection* selection;
  YqmTool* tools[NUM_TOOLS];
};

// The fatal error of a tool look-up that found a tool of another class.
[[noreturn]] void yqmWrongTool(int type);

template <class Tool>
Tool* YqmToolMgr::toolOf(ToolType type) {
  YqmTool* tool = YQM_MAIN.toolMgr ? YQM_MAIN.toolMgr->getTool(type) : nullptr;
  Tool* typed = dynamic_cast<Tool*>(tool);
  if (tool && !typed) yqmWrongTool(type);
  return typed;
}
