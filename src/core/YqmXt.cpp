/*
 * Keeps a table of the program's tool windows, builds each on first use and afterwards maps and
 * unmaps it, and sets one cursor over the main shell and the registered windows together. The
 * layout function identifies a window for createShell and windowState, the shell widget for
 * destroyShell and getSubWidget, the cancel callback for showObjectTitle and closeWindows. A
 * second list, openWindows, holds the registered shells that get the cursor and are walked by
 * traverseWidgets. setCursor and setPercent take the main viewer out of viewing while their cursor
 * shows and put it back at the end.
 */
#include "YqmXt.h"

#include <Inventor/Xt/SoXt.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>
#include <X11/Shell.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "YqcDialogHelpers.h"
#include "YqmCursors.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmHelp.h"
#include "YquExit.h"
#include "YquImageUtil.h"
#include "YquUtil.h"

namespace {

struct ToolWindow {
  int state;  // 0 closed, 1 open, 2 hidden by hideShow
  YqmXt::LayoutFunction layout;
  XtCallbackProc cancel;
  Widget shell;
  Widget content;
  std::string name;
};

struct WaitEntry {
  YqmXt::WaitCallback function;
  void* data;
};

// Records are added by createShell and stay when a window closes, so the next opening reuses the
// widgets. Growth may move them: do not keep a ToolWindow pointer across a call that can open a
// window.
std::vector<ToolWindow> toolWindows;
std::vector<Widget> openWindows;
size_t traverseIndex = 0;
std::vector<WaitEntry> waitCallbacks;
int waiting = 0;
int progress = 0;
// Made on first use and then kept; 0 means not made yet.
Cursor busyCursor = 0, helpCursor = 0, stopCursor = 0, progressCursors[8] = {};
Cursor shownCursor = 0;
int savedViewing = 0;
int savedProgressViewing = 0;

ToolWindow* findByLayout(YqmXt::LayoutFunction layout) {
  for (ToolWindow& w : toolWindows)
    if (w.layout == layout) return &w;
  return nullptr;
}

ToolWindow* findByShell(Widget shell) {
  for (ToolWindow& w : toolWindows)
    if (w.shell == shell) return &w;
  return nullptr;
}

// Remembers whether the main viewer was viewing and switches viewing off.
int stopViewing() {
  YqmWindowHost* host = YQM_MAIN.windowHost;
  if (!host) return 0;
  int was = host->isViewing();
  if (was) host->setViewing(0);
  return was;
}

// A manipulator that came up meanwhile keeps the view out of viewing.
void restoreViewing(int was) {
  YqmWindowHost* host = YQM_MAIN.windowHost;
  if (host && was && !host->isPtEditMode()) host->setViewing(1);
}

Display* display() { return YQM_MAIN.shell ? XtDisplay(YQM_MAIN.shell) : nullptr; }

void setOn(Widget w, Cursor cursor) {
  // An unrealized widget has no X window to set a cursor on. With cursor 0 the window is left
  // showing its parent's cursor.
  if (!w || !XtIsRealized(w)) return;
  XUndefineCursor(XtDisplay(w), XtWindow(w));
  if (cursor) XDefineCursor(XtDisplay(w), XtWindow(w), cursor);
}

}  // namespace

void YqmXt::mainLoop(Widget) { SoXt::mainLoop(); }

// Opens the window built by layout. Returns 1 when it was built or fetched from its record, 0 when
// the caller's shell was already set; only in the first case can the shell be registered.
int YqmXt::createShell(Widget& shell, const char* name, LayoutFunction layout,
                       XtCallbackProc cancel, int registerShell) {
  ToolWindow* record = findByLayout(layout);
  if (shell) {
    if (name && strcmp(name, "Help") != 0 && XtIsRealized(shell)) {
      XtMapWidget(shell);
      XRaiseWindow(XtDisplay(shell), XtWindow(shell));
    }
    if (record) record->state = 1;
    return 0;
  }
  if (record) {
    shell = record->shell;
    XtMapWidget(shell);
    // Mapped again it keeps its old place in the stack: under every window
    // opened since (a question under the tool window that asks it).
    if (XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
  } else {
    // Motif by default destroys a shell that the window manager closes, which would leave the
    // record with a dead widget. With XmDO_NOTHING the closing is left to the cancel callback.
    shell = XtVaCreatePopupShell(name ? name : "Tarvo", topLevelShellWidgetClass, YQM_MAIN.shell,
                                 XmNx, 46, XmNy, 287, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    Atom deleteAtom = XmInternAtom(XtDisplay(shell), (char*)"WM_DELETE_WINDOW", False);
    if (cancel) XmAddWMProtocolCallback(shell, deleteAtom, cancel, nullptr);
    setIconPixmap(shell);
    // The content is managed before XtPopup realizes the shell, so that the shell can take its
    // size from it. The record follows after layout returns: until then windowState gives -1.
    Widget content = layout(shell);
    XtManageChild(content);
    XtPopup(shell, XtGrabNone);
    toolWindows.push_back({1, layout, cancel, shell, content, name ? name : "Tarvo"});
    // Taken after push_back, which may have moved the records.
    record = &toolWindows.back();
  }
  record->state = 1;
  if (registerShell) openWindows.push_back(shell);
  return 1;
}

// Closes a window by unmapping it; the widgets live on for the next createShell. With keepMapped
// the call ends after the unregistering and the state stays as it was.
void YqmXt::destroyShell(Widget shell, void* keepMapped, int unregister) {
  if (!shell) return;
  if (unregister) {
    auto it = std::find(openWindows.begin(), openWindows.end(), shell);
    if (it != openWindows.end()) openWindows.erase(it);
  }
  if (keepMapped) return;
  if (XtIsRealized(shell)) {
    XMapWindow(XtDisplay(shell), XtWindow(shell));
    XmUpdateDisplay(shell);
    XtUnmapWidget(shell);
    XmUpdateDisplay(shell);
    XUndefineCursor(XtDisplay(shell), XtWindow(shell));
  }
  if (ToolWindow* record = findByShell(shell)) record->state = 0;
}

Widget YqmXt::getSubWidget(Widget shell) {
  ToolWindow* record = findByShell(shell);
  return record ? record->content : nullptr;
}

void YqmXt::showObjectTitle(XtCallbackProc cancel, const char* text) {
  if (!text) return;
  for (ToolWindow& w : toolWindows)
    if (w.cancel == cancel) {
      std::string title = w.name + ":  " + text;
      XtVaSetValues(w.shell, XmNtitle, title.c_str(), nullptr);
      return;
    }
}

// Returns 1 if some window changed. State 2 marks what was hidden here: with one window open and
// one closed, hiding gives 2 and 0, and showing again gives 1 and 0, so the closed one stays
// closed.
int YqmXt::hideShow(int hide) {
  int changed = 0;
  for (ToolWindow& w : toolWindows) {
    if (w.name == "Help") continue;
    if (hide && w.state == 1) {
      XtUnmapWidget(w.shell);
      w.state = 2;
      changed = 1;
    } else if (!hide && w.state == 2) {
      XtMapWidget(w.shell);
      w.state = 1;
      changed = 1;
    }
  }
  return changed;
}

void YqmXt::closeWindows(std::initializer_list<XtCallbackProc> keep) {
  for (ToolWindow& w : toolWindows)
    if (w.state != 0 && XtIsRealized(w.shell)) {
      XtMapWidget(w.shell);
      XRaiseWindow(XtDisplay(w.shell), XtWindow(w.shell));
    }
  // A cancel callback may open further windows; walk by index.
  for (size_t i = 0; i < toolWindows.size(); i++) {
    // The callback gets three null arguments, so it must work without a widget or call data. It
    // also runs for windows that are already closed.
    XtCallbackProc cancel = toolWindows[i].cancel;
    if (std::find(keep.begin(), keep.end(), cancel) != keep.end()) continue;
    if (cancel) cancel(nullptr, nullptr, nullptr);
  }
}

void YqmXt::setCursor(int type, Widget widget) {
  Display* d = display();
  switch (type) {
    case BUSY:
      waiting = 1;
      savedViewing = stopViewing();
      if (d && !busyCursor) busyCursor = YqmCursors::make(d, YqmCursors::BUSY);
      defineCursor(busyCursor, widget, nullptr);
      if (YQM_MAIN.windowHost) YQM_MAIN.windowHost->setRedraw(0);
      break;
    case HELP:
      savedViewing = stopViewing();
      if (d && !helpCursor) helpCursor = YqmCursors::make(d, YqmCursors::HELP);
      defineCursor(helpCursor, widget, YQM_MAIN.help ? YQM_MAIN.help->cueCardsShell() : nullptr);
      break;
    case STOP:
      savedViewing = stopViewing();
      if (d && !stopCursor) stopCursor = YqmCursors::make(d, YqmCursors::STOP);
      defineCursor(stopCursor, widget, nullptr);
      break;
    default: {
      waiting = 0;
      std::vector<WaitEntry> calls;
      // Swapped out before the calls, so that a callback can add a new one without disturbing the
      // loop; that one waits for the next return to the normal cursor.
      calls.swap(waitCallbacks);
      for (const WaitEntry& e : calls) e.function(e.data);
      restoreViewing(savedViewing);
      savedViewing = 0;
      undefineCursor(widget);
      // Help mode keeps its cursor between the busy spells of commands.
      if (YQM_MAIN.help && YQM_MAIN.help->isHelpMode() && helpCursor)
        defineCursor(helpCursor, widget, YQM_MAIN.help->cueCardsShell());
      if (YQM_MAIN.windowHost) YQM_MAIN.windowHost->setRedraw(1);
      break;
    }
  }
}

void YqmXt::setPercent(float percent, Widget widget) {
  // One step is 12.5 percent: 30 gives 2, 35 gives 2 again and is dropped, 100 gives 8 and ends
  // the display. Step 0 is let through at any time and starts afresh.
  int step = (int)(percent / 12.5f);
  if (step != 0 && step <= progress) return;
  progress = step;
  if (step >= 8) {
    restoreViewing(savedProgressViewing);
    savedProgressViewing = 0;
    undefineCursor(widget);
    progress = 0;
    return;
  }
  if (step == 0) savedProgressViewing = stopViewing();
  defineCursor(progressCursor(step), widget, nullptr);
}

Cursor YqmXt::progressCursor(int step) {
  Display* d = display();
  if (step < 0 || step > 7 || !d) return 0;
  if (!progressCursors[step]) progressCursors[step] = YqmCursors::makeProgress(d, step);
  return progressCursors[step];
}

void YqmXt::addWaitCallback(WaitCallback function, void* data) {
  // The function alone is the key: a second call with other data changes nothing until the list
  // has been run.
  for (const WaitEntry& e : waitCallbacks)
    if (e.function == function) return;
  waitCallbacks.push_back({function, data});
}

void YqmXt::defineCursor(Cursor cursor, Widget widget, Widget except) {
  Widget top = YQM_MAIN.shell;
  if (!top || !XtIsRealized(top)) return;
  shownCursor = cursor;
  setOn(top, cursor);
  if (widget) setOn(widget, cursor);
  for (Widget w : openWindows)
    if (w && w != except && w != widget) setOn(w, cursor);
  Widget material = YQM_MAIN.windowHost ? YQM_MAIN.windowHost->materialEditorWindow() : nullptr;
  if (material) setOn(material, cursor);
  // Xlib buffers requests; without the flush the new cursor might not show until a long piece of
  // work is over.
  XFlush(XtDisplay(top));
}

void YqmXt::undefineCursor(Widget widget) {
  Widget top = YQM_MAIN.shell;
  if (!top || !XtIsRealized(top)) return;
  shownCursor = 0;
  setOn(top, 0);
  if (widget) setOn(widget, 0);
  for (Widget w : openWindows)
    if (w) setOn(w, 0);
  Widget material = YQM_MAIN.windowHost ? YQM_MAIN.windowHost->materialEditorWindow() : nullptr;
  if (material) setOn(material, 0);
  XFlush(XtDisplay(top));
}

void YqmXt::setIconPixmap(Widget shell, void*) {
  if (!shell) return;
  static Pixmap icon = 0;
  Display* d = XtDisplay(shell);
  if (!icon) icon = YqmCursors::makeIcon(d, DefaultRootWindow(d));
  XtVaSetValues(shell, XmNiconPixmap, icon, nullptr);
}

void YqmXt::flushEvents() {
  if (!YQM_MAIN.shell) return;
  YqcFlushEvents(YQM_MAIN.shell, XtWidgetToApplicationContext(YQM_MAIN.shell));
}

void YqmXt::writeAppDefaults(FILE* stream) {
  fprintf(stream, "!!   Tarvo default window geometry\n!!\n");
  auto line = [stream](const char* name, Widget shell) {
    Dimension width = 0, height = 0;
    Position x = 0, y = 0;
    XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, XmNx, &x, XmNy, &y, nullptr);
    // A line reads like "*Help.geometry: 400x300+46+287". A shell partly left of the screen gives
    // "+-5", which X geometry strings allow.
    fprintf(stream, "*%s.geometry: %dx%d+%d+%d\n", name, width, height, x, y);
  };
  if (YQM_MAIN.shell) line("Tarvo2rc", YQM_MAIN.shell);
  if (YQM_MAIN.windowHost) YQM_MAIN.windowHost->writeViewerGeometry(line);
  for (const ToolWindow& w : toolWindows) line(w.name.c_str(), w.shell);
}

void YqmXt::initWidgetTraverse() { traverseIndex = 0; }

Widget YqmXt::traverseWidgets() {
  // The walk goes by index into openWindows, so unregistering a shell already visited makes it
  // pass over the next one.
  if (traverseIndex >= openWindows.size()) return nullptr;
  return openWindows[traverseIndex++];
}

int YqmXt::isWaiting() { return waiting; }
int YqmXt::progressIndex() { return progress; }
Cursor YqmXt::currentCursor() { return shownCursor; }

int YqmXt::windowState(LayoutFunction layout) {
  ToolWindow* record = findByLayout(layout);
  return record ? record->state : -1;
}

std::vector<Widget> YqmXt::openShells() {
  std::vector<Widget> shells;
  for (const ToolWindow& w : toolWindows)
    if (w.state == 1) shells.push_back(w.shell);
  return shells;
}

