// Context help and the tutorial. Waiting for the help windows: this holds
// only what start-up, the viewers and the commands call.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

class YqmHelp {
 public:
  YqmHelp() : helpMode(0), tutorial(0) {}
  virtual ~YqmHelp() {}

  int isHelpMode() const { return helpMode; }
  void setHelpMode(int on) { helpMode = on ? 1 : 0; }
  void registerContext(const char*) {}
  void unregisterContext(const char*) {}
  void onTopic(const char* context) { topic = context ? context : ""; }
  // The topic last asked for in help mode.
  const std::string& lastTopic() const { return topic; }
  void onTutorial() { tutorial = 1; }
  int tutorialOpened() const { return tutorial; }
  // The help cue-cards window's shell; none until the help windows exist.
  Widget cueCardsShell() { return nullptr; }

 private:
  int helpMode;
  int tutorial;
  std::string topic;
};
