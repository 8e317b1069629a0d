// The clipboard of the application record. Waiting for the clipboard window:
// this holds the scene toolkit's clipboard for the main shell.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

class SoPathList;
class SoXtClipboard;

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

 private:
  static Boolean convertCB(Widget, Atom*, Atom*, Atom*, XtPointer*, unsigned long*, int*);
  static void receiveCB(Widget, XtPointer, Atom*, Atom*, XtPointer, unsigned long*, int*);
  Widget widget;
  SoXtClipboard* clipboard;
  std::string copied;
  PasteCB pasteDone;
  void* pasteData;
};
