// The clipboard of the application record: copies and pastes objects as
// Inventor text on the display's CLIPBOARD selection, and shows what lies
// there in a small view window of its own.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

class SoNode;
class SoPathList;
class SoSelection;
class SoXtClipboard;
class YqxViewer;

class YqxClipboard {
 public:
  typedef void (*PasteCB)(void* data, SoPathList* paths);
  explicit YqxClipboard(Widget parent);
  virtual ~YqxClipboard();
  SoXtClipboard* getClipboard() { return clipboard; }

  // The scenes of the paths, offered to every client of the display as
  // Inventor text on the CLIPBOARD selection.
  void copy(SoPathList* paths, Time eventTime);
  // Asks the selection's owner for Inventor data; `done` receives a new
  // list of paths (one per scene read) that it deletes, or nothing when no
  // scene came.
  void paste(Time eventTime, PasteCB done, void* data);
  const std::string& copiedText() const { return copied; }

  // The clipboard window: opened (made on first use) and filled; refilled
  // when it is open; emptied; filled from the clipboard.
  void show();
  void update();
  void clear();
  void paste();
  // Shows a node, or a scene file's scene, in the window; 1 when shown.
  int setSceneGraph(SoNode* node);
  int setSceneGraph(const char* fileName);
  YqxViewer* getViewer() { return viewer; }
  SoSelection* getScene() { return scene; }

 private:
  static void showPasteCB(void* data, SoPathList* paths);
  void fitView();
  SoSelection* scene;
  YqxViewer* viewer;
  static Boolean convertCB(Widget, Atom*, Atom*, Atom*, XtPointer*, unsigned long*, int*);
  static void receiveCB(Widget, XtPointer, Atom*, Atom*, XtPointer, unsigned long*, int*);
  Widget widget;
  SoXtClipboard* clipboard;
  std::string copied;
  // A paste asked for by the window and not yet answered; a scene shown in
  // the meantime (a preview) makes the window drop the answer.
  bool awaitingPaste = false;
};

// A widget callback: refreshes the application's clipboard window.
void YqxClipboard_update(Widget, XtPointer, XtPointer);
