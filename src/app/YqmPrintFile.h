// The print dialog of the scene toolkit writes a file in place, so a print
// that fails leaves the chosen file cut short. Around each print the dialog's
// file name is swapped for a temporary file beside it (made with mkstemp),
// which is renamed over the chosen name once written.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

class SoXtPrintDialog;

class YqmPrintFile {
 public:
  // The dialog's file name field in use: "To File" is chosen and the field
  // is shown; null otherwise.
  static Widget fileNameField(SoXtPrintDialog* dialog);
  // Before a print: the field names the temporary file.
  void begin(SoXtPrintDialog* dialog);
  // After it: the temporary file becomes the chosen file when it holds
  // anything (and goes otherwise); the field names the chosen file again.
  void end();

 private:
  Widget field = nullptr;
  std::string chosen;
  std::string temporary;
};
