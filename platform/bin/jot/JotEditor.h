// The editor window of the jot stand-in: the file's text in a scrolled text,
// "Save" writes it back, "Close" (or the window's close) ends the program,
// asking first when there are unsaved changes.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

struct JotEditor {
  std::string path;
  Widget shell = nullptr;
  Widget text = nullptr;
  Widget save = nullptr;
  Widget close = nullptr;
  Widget status = nullptr;   // a line that tells what happened last
  bool modified = false;
};

// Builds the window as the shell's child and loads the file (a file that
// does not exist yet starts empty and is created by the first save).
JotEditor* jotCreate(Widget shell, const char* path);
// Writes the text to the file; false (and a message in the status line)
// when it can't.
bool jotSave(JotEditor* editor);
