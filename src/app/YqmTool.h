// The base of every tool: the object it works on, its window's cancel
// callback, and the hooks through which the tool manager reaches it.
#pragma once

#include <X11/Intrinsic.h>

class SoNode;
class SoSelection;
class SoSeparatorKit;

class YqmTool {
 public:
  enum { NAME_SIZE = 1024 };

  int active;
  char objectName[NAME_SIZE];
  char toolName[NAME_SIZE];
  SoSeparatorKit* object;
  int cancelled;
  XtCallbackProc cancelCB;  // closes the tool's window and identifies it
  SoSelection* selection;

  explicit YqmTool(SoSelection* selection);
  virtual ~YqmTool() {}

  // Closes the tool's window when it works on the kit (any kit for null).
  virtual void cancel(SoSeparatorKit* kit);
  // The object leaves the scene: a tool holding it lets it go.
  virtual void removeObj(SoSeparatorKit*) {}
  // An object renamed in the project: the tool's object name follows.
  virtual void replaceName(const char* oldName, const char* newName);
  virtual int activate();
  virtual int deactivate(int keepSelection);
  virtual SoSeparatorKit* canEditObject(SoNode*, int) { return nullptr; }

  // Takes the kit's name as the object name.
  void select(SoSeparatorKit* kit);
  // Renames the tool's object through the project manager.
  int setName(const char* name);
};
