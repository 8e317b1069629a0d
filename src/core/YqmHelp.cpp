/*
 * Shows help topics as text in one cue card window, sends html pages to a browser, and keeps track
 * of the current context. help is the common entry: it goes to helpTextType or helpHtmlType by
 * helpKind, and both look for local files below the folder that installed builds. registerContext
 * stores the topic and refreshes an open window, while onTutorial sets a flag that holds such
 * refreshes back until onContext clears it. useWindow has to come before the first text topic, as
 * without a layout nothing opens.
 */
#include "YqmHelp.h"

#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqmXt.h"
#include "YquSystem.h"
#include "YquUtil.h"

Widget yqiCueCards = nullptr;

namespace {

YqmHelp::Window cueCards;

// With VADADEVIZ set to /opt/v, "help" and "Tutorial" give /opt/v/help/Tutorial; when it is unset,
// the path starts at the current directory. A null name gives the folder itself.
std::string installed(const char* folder, const char* name) {
  const char* root = getenv("VADADEVIZ");
  return std::string(root ? root : ".") + "/" + folder + "/" + (name ? name : "");
}

std::string clipped(const char* text) {
  std::string s = text ? text : "";
  // Leaves at most TEXT_SIZE - 1 characters, so the text and its closing null fit a buffer of
  // TEXT_SIZE.
  if (s.size() >= YqmHelp::TEXT_SIZE) s.resize(YqmHelp::TEXT_SIZE - 1);
  return s;
}

// The whole file, or false when it cannot be read.
bool readWhole(const std::string& path, std::string& text) {
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return false;
  text.clear();
  char block[4096];
  size_t n;
  while ((n = fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  fclose(file);
  return true;
}

// Copies source over target in-process; false when either side fails.
bool copyFile(const std::string& source, const char* target) {
  int in = open(source.c_str(), O_RDONLY);
  if (in < 0) return false;
  int out = open(target, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char block[8192];
  for (;;) {
    ssize_t n = read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // write may take fewer bytes than asked for, so the rest is offered again from done onwards.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, block + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  close(in);
  // close stands first so that it runs even when ok is false; a write error can also show up here.
  return close(out) == 0 && ok;
}

}  // namespace

YqmHelp::YqmHelp()
    : helpKind(TEXT), helpMode(0), tutorial(0), topicWindow(0), reads(0),
      context(YquUtil::_productName), shown(" ") {
  if (!YQM_MAIN.resourceMgr) return;
  int off = 0;
  YQM_MAIN.resourceMgr->create("Cuecards.helpMode", resourceCB, YqmResourceMgr::BOOLEAN, &off,
                               this);
  // The page of the Help menu's "Quennel Home Page...".
  YQM_MAIN.resourceMgr->create("Help.homePage", nullptr, YqmResourceMgr::STRING,
                               "http://www.quennel.example/", this);
}

void YqmHelp::resourceCB(const char*, void* userData, void* value) {
  YqmHelp* self = (YqmHelp*)userData;
  if (!self || !value) return;
  int on = atoi((const char*)value) ? 1 : 0;
  // setHelpMode writes the resource itself, but sets helpMode before that, so a callback raised by
  // the write would find equal values and stop here.
  if (on != self->helpMode) self->setHelpMode(on);
}

void YqmHelp::setHelpMode(int on) {
  helpMode = on ? 1 : 0;
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->setBoolean("Cuecards.helpMode", helpMode, 0);
  if (!YQM_MAIN.shell) return;
  // The Help menu's toggle shows the mode however it was set.
  if (Widget toggle = XtNameToWidget(YQM_MAIN.shell, "*helpmode"))
    XmToggleButtonSetState(toggle, helpMode ? True : False, False);
  YqmXt::setCursor(helpMode ? YqmXt::HELP : YqmXt::NORMAL);
}

Widget YqmHelp::cueCardsShell() { return yqiCueCards; }

void YqmHelp::useWindow(const Window& window) { cueCards = window; }

void YqmHelp::registerContext(const char* topic) {
  if (!topic) return;
  context = clipped(topic);
  if (yqiCueCards && !tutorial && !topicWindow) help(context.c_str());
}

void YqmHelp::help(const char* topic) {
  if (!topic) return;
  asked = clipped(topic);
  if (helpKind == TEXT) {
    helpTextType(asked.c_str());
    return;
  }
  // A topic's page is doc/<topic>.html.
  std::string page = asked;
  // Sphere becomes Sphere.html, while index.html, with its dot, and an address with :// stay as
  // they are.
  if (!strstr(page.c_str(), "://") && page.find('.') == std::string::npos) page += ".html";
  helpHtmlType(page.c_str());
}

void YqmHelp::onContext() {
  tutorial = 0;
  if (helpMode)
    registerContext("Help");
  else
    help(context.c_str());
}

void YqmHelp::onTutorial() {
  tutorial = 1;
  helpTextType("Tutorial");
}

void YqmHelp::helpTextType(const char* topic) {
  if (!topic) return;
  asked = clipped(topic);
  if (!YQM_MAIN.shell || !cueCards.layout) return;
  YqmXt::createShell(yqiCueCards, "Help", cueCards.layout, cueCards.cancel, 1);
  // The window is asked for before this test, so a repeated topic still goes through createShell
  // and skips just the title and the file read.
  if (asked == shown) return;
  std::string before = shown;
  shown = asked;
  std::string title = "About " + shown;
  XtVaSetValues(yqiCueCards, XmNtitle, title.c_str(), XmNiconName, title.c_str(), nullptr);
  std::string path = installed("help", shown.c_str()), text;
  if (!readWhole(path, text)) {
    shown = before;  // asked again, the topic is looked for again
    YqmError::userError("Could not open help file: ", path.c_str(), nullptr, nullptr, 1);
    return;
  }
  reads++;
  // text points at the variable holding the widget, so the widget is looked up now, after
  // createShell, and not when useWindow was called.
  if (cueCards.text && *cueCards.text) XmTextSetString(*cueCards.text, (char*)text.c_str());
}

void YqmHelp::helpHtmlType(const char* page) {
  if (!page) return;
  asked = clipped(page);  // page may point into asked: only asked from here on
  std::string target = asked;
  if (!strstr(asked.c_str(), "://")) {
    target = installed("doc", asked.c_str());
    // An installed page is checked first so that an unreadable one is reported in a box; a full
    // address goes to the browser unchecked.
    if (access(target.c_str(), R_OK) != 0) {
      char text[2 * TEXT_SIZE + 64];
      snprintf(text, sizeof text, "Could not open html file %s", target.c_str());
      YqmError::userError(text, nullptr, nullptr, nullptr, 1);
      return;
    }
  }
  // The page is one word of the browser's command: no shell sees it.
  const char* argv[] = {"netscape", target.c_str(), nullptr};
  YquSystem::run(argv, 0, -1, -1, 1);
}

std::vector<std::string> YqmHelp::topicNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened gives an empty list and no message.
  if (!dir) return names;
  while (struct dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || name[0] == '#') continue;
    names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order; the sort is by byte value, so capitals come before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

void YqmHelp::listTopics(Widget list) {
  if (!list) return;
  XmListDeleteAllItems(list);
  for (const std::string& name : topicNames(installed("help", nullptr))) {
    XmString item = XmStringCreateLocalized((char*)name.c_str());
    // Position 0 appends, which keeps the sorted order; the list copies the item, so it can be
    // freed right after.
    XmListAddItemUnselected(list, item, 0);
    XmStringFree(item);
  }
}

// Copies the help file of the registered context, which need not be the topic on display, for
// instance during the tutorial. A failure on either side of the copy shows the same box and gives
// 0.
int YqmHelp::save(const char* fileName) {
  if (!fileName) return 0;
  if (copyFile(installed("help", context.c_str()), fileName)) return 1;
  YqmError::userError("Could not open ", fileName,
                      "for writing. Please check for write permissions in that directory!",
                      nullptr, 1);
  return 0;
}
