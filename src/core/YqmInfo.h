// Progress messages to the information line, standard output and the history
// file, selected by the bits of "Info.type".
#pragma once

#include <X11/Intrinsic.h>

#include <cstdio>
#include <string>
#include <deque>

// The Preferences window's information group, made by its layout and filled
// by activate().
extern Widget yqiInfoSize, yqiInfoHistorySizeOk, yqiInfoWriteToFile, yqiInfoFileLabel, yqiInfoFile,
    yqiInfoHistoryFileOk;

class YqmInfo {
 public:
  enum OutputBits { TO_WINDOW = 1, TO_STDOUT = 2, TO_FILE = 4 };

  YqmInfo();
  virtual ~YqmInfo();

  void info(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
            const char* t4 = nullptr, int bell = 0);
  // The same message, drawn at once without running the other pending
  // events (a selection's message must not redraw the whole view).
  void infoNow(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr);
  void infoWindow(const char* text);
  // Takes the lines of a message with the text out of the information line;
  // whether there were any.
  bool forget(const char* text);
  // Takes out every line that ends with `end`; whether there were any.
  bool forgetEndingWith(const std::string& end);
  void showWindow(int flag);
  void setMaxLines(int count);
  void setFile(const char* fileName);
  void activate();

  int getMaxLines() const { return maxLines; }
  int getOutputKind() const { return outputKind; }
  int isShown() const { return shown; }
  const std::deque<std::string>& getHistory() const { return history; }
  const char* getFileName() const { return fileName.c_str(); }

  static void resourceCB(const char* name, void* userData, void* value);

 private:
  void showHistory();
  void output(const char* t1, const char* t2, const char* t3, const char* t4, int bell);
  int maxLines;
  int outputKind;
  int shown;
  std::deque<std::string> history;
  std::string fileName;
  FILE* file;
};
