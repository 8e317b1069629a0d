// Context help: plain-text topics in the Cue Cards window, HTML pages in the
// web browser, help mode (a dialog control shows its dialog's topic instead
// of acting), the tutorial, and saving a topic to a file.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

// The Cue Cards window's shell while it is open.
extern Widget yqiCueCards;

class YqmHelp {
 public:
  // The Cue Cards window the help shows its topics in: its layout, its
  // close callback and its text.
  struct Window {
    Widget (*layout)(Widget parent) = nullptr;
    XtCallbackProc cancel = nullptr;
    Widget* text = nullptr;
  };
  static void useWindow(const Window& window);

  enum helpType { TEXT = 0, HTML = 1 };
  enum { TEXT_SIZE = 1024 };

  YqmHelp();
  virtual ~YqmHelp() {}

  int isHelpMode() const { return helpMode; }
  // Switches help mode and the help cursor.
  void setHelpMode(int on);
  int getHelpType() const { return helpKind; }
  void setHelpType(int kind) { helpKind = kind ? HTML : TEXT; }

  // The dialog in use: an open Cue Cards window follows it, unless the
  // tutorial or the Cue Cards on Topic window holds it.
  void registerContext(const char* topic);
  void unregisterContext(const char*) {}
  const char* currentContext() const { return context.c_str(); }

  void help(const char* topic);
  void onTopic(const char* topic) { help(topic); }
  void onContext();
  void onManual() { helpHtmlType("Manual.html"); }
  void onTutorial();
  void helpTextType(const char* topic);
  void helpHtmlType(const char* page);

  // Fills a list with the topic names of the help folder.
  void listTopics(Widget list);
  // The topic files' names: no ".", ".." or "#" names, in byte order.
  static std::vector<std::string> topicNames(const std::string& folder);
  // Copies the current context's topic file to the file named.
  int save(const char* fileName);

  // The topic last asked for (shown, or opened in the browser).
  const std::string& lastTopic() const { return asked; }
  const std::string& shownTopic() const { return shown; }
  // How often a topic file was read into the Cue Cards window.
  int topicReads() const { return reads; }
  int tutorialOpened() const { return tutorial; }
  void clearTutorial() { tutorial = 0; }
  void setTopicWindow(int open) { topicWindow = open ? 1 : 0; }
  // The Cue Cards window's shell while it is open.
  Widget cueCardsShell();

  static void resourceCB(const char* name, void* userData, void* value);

 private:
  int helpKind;
  int helpMode;
  int tutorial;
  int topicWindow;
  int reads;
  std::string context;
  std::string shown;
  std::string asked;
};
