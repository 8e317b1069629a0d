// Context help and the tutorial. Waiting for the help windows: this holds
// only what start-up, the viewers and the commands call.
#pragma once

#include <X11/Intrinsic.h>

class YqmHelp {
 public:
  YqmHelp() : helpMode(0), tutorial(0) {}
  virtual ~YqmHelp() {}

  int isHelpMode() const { return helpMode; }
  void registerContext(const char*) {}
  void onTopic(const char*) {}
  void onTutorial() { tutorial = 1; }
  int tutorialOpened() const { return tutorial; }
  // The help cue-cards window's shell; none until the help windows exist.
  Widget cueCardsShell() { return nullptr; }

 private:
  int helpMode;
  int tutorial;
};
