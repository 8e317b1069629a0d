/*
 * Composes a message from up to four parts and sends it to the outputs whose bits are set in
 * outputKind: the information line, standard output and an open history file. The information line
 * is rebuilt whole from a bounded queue of messages whenever one is added or taken out by a forget
 * call. Settings travel both ways: resourceCB() takes values from the settings store, and the
 * setters write theirs back without triggering it again.
 */
#include "YqmInfo.h"

#include <Xm/Form.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "YqiInfoLine.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqmXt.h"

// create() only records a default and runs no callback, so the member values set above must agree
// with those registered here. Without a store the object works on the member values alone.
YqmInfo::YqmInfo()
    : maxLines(10), outputKind(TO_WINDOW), shown(1), fileName("tarvo.history"), file(nullptr) {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  int historySize = 10, type = 1, showInfo = 1;
  store->create("Info.historySize", resourceCB, YqmResourceMgr::INT, &historySize, this);
  store->create("Info.type", resourceCB, YqmResourceMgr::INT, &type, this);
  store->create("Info.showInfo", resourceCB, YqmResourceMgr::BOOLEAN, &showInfo, this);
  store->create("Info.historyFile", resourceCB, YqmResourceMgr::STRING, "tarvo.history", this);
}

YqmInfo::~YqmInfo() {
  if (file) fclose(file);
}

void YqmInfo::resourceCB(const char* name, void* userData, void* value) {
  YqmInfo* self = (YqmInfo*)userData;
  const char* text = (const char*)value;
  if (!self || !text) return;
  if (strcmp(name, "Info.historySize") == 0) {
    // Only the limit changes here; surplus messages leave the queue when infoWindow() next runs.
    self->maxLines = atoi(text);
  } else if (strcmp(name, "Info.type") == 0) {
    self->outputKind = atoi(text);
  } else if (strcmp(name, "Info.showInfo") == 0) {
    int flag = atoi(text);
    // showWindow() lays the window out again and writes the setting back, so it is called only for
    // a real change.
    if (flag != self->shown) self->showWindow(flag);
  } else if (strcmp(name, "Info.historyFile") == 0) {
    self->fileName = text;
  }
}

void YqmInfo::info(const char* t1, const char* t2, const char* t3, const char* t4, int bell) {
  output(t1, t2, t3, t4, bell);
  // Shown at once, but not while the program starts: the pending exposures
  // would draw the viewer before its scene is read, and once more after.
  if (YqmMain::_isInit) YqmXt::flushEvents();
}

void YqmInfo::infoNow(const char* t1, const char* t2, const char* t3) {
  output(t1, t2, t3, nullptr, 0);
  // The text draws itself; only its own pending exposures are handled.
  if (YqmMain::_isInit && yqiInfoText && XtIsRealized(yqiInfoText)) {
    XmUpdateDisplay(yqiInfoText);
    // Sends the buffered drawing requests out without waiting for the server to carry them out.
    XFlush(XtDisplay(yqiInfoText));
  }
}

void YqmInfo::output(const char* t1, const char* t2, const char* t3, const char* t4, int bell) {
  char message[4 * 1024 + 2];
  YqmError::compose(message, sizeof message, t1, t2, t3, t4);
  if (outputKind & TO_WINDOW) infoWindow(message);
  if (outputKind & TO_STDOUT) {
    fputs(message, stdout);
    fflush(stdout);
  }
  // The bit alone writes nothing: it can come from the settings while no file is open, since only
  // setFile() opens one.
  if ((outputKind & TO_FILE) && file) {
    fputs(message, file);
    fflush(file);
  }
  if (bell && YQM_MAIN.shell) XBell(XtDisplay(YQM_MAIN.shell), 50);
}

void YqmInfo::infoWindow(const char* text) {
  while (!history.empty() && (int)history.size() >= maxLines) history.pop_front();
  // Room was made first, so a limit of 10 with 10 messages kept drops the oldest and ends at 10
  // again. A limit of 0 or less still keeps this newest message.
  history.push_back(text ? text : "");
  showHistory();
}

bool YqmInfo::forget(const char* text) {
  if (!text) return false;
  char message[4 * 1024 + 2];
  // Whole entries are compared, so the text must pass through compose() just as output() passes
  // its messages.
  YqmError::compose(message, sizeof message, text, nullptr, nullptr, nullptr);
  size_t before = history.size();
  history.erase(std::remove(history.begin(), history.end(), std::string(message)), history.end());
  if (history.size() == before) return false;
  showHistory();
  return true;
}

bool YqmInfo::forgetEndingWith(const std::string& end) {
  size_t before = history.size();
  history.erase(std::remove_if(history.begin(), history.end(),
                               [&](const std::string& line) {
                                 // The size test must come first: the subtraction is unsigned and
                                 // would wrap for an entry shorter than `end`. A closing newline
                                 // counts as part of the entry, and an empty `end` matches every
                                 // entry.
                                 return line.size() >= end.size() &&
                                        line.compare(line.size() - end.size(), end.size(), end) == 0;
                               }),
                history.end());
  if (history.size() == before) return false;
  showHistory();
  return true;
}

void YqmInfo::showHistory() {
  // Messages queue up even before the text widget exists; they appear with the first redraw after
  // it is made.
  if (!yqiInfoText) return;
  std::string joined;
  for (const std::string& line : history) joined += line;
  XmTextSetString(yqiInfoText, (char*)joined.c_str());
  // The newest line is shown: the text scrolls to the start of the last line
  // that holds text, not to the empty line after a closing newline.
  size_t end = joined.size();
  if (end > 0 && joined[end - 1] == '\n') end--;
  // For "a\nbc\n" the size is 5 and end becomes 4; the search back from 3 finds the newline at 1,
  // so position 2, the "b", goes to the top. With no earlier newline the text starts at 0.
  size_t start = end > 0 ? joined.rfind('\n', end - 1) : std::string::npos;
  XmTextSetTopCharacter(yqiInfoText, start == std::string::npos ? 0 : (XmTextPosition)(start + 1));
  // A line longer than the window wraps: its end (a file a message names
  // comes last) is brought into sight.
  Position x = 0, y = 0;
  bool drawn = XtIsRealized(yqiInfoText) && XtIsManaged(yqiInfoText);
  // XmTextPosToXY() fails while the last character is out of sight, so the text moves up a row at
  // a time until it succeeds. The limit of 32 rows ends the loop if it never does.
  for (int row = 0; drawn && end > 0 && row < 32 && !XmTextPosToXY(yqiInfoText, (XmTextPosition)(end - 1), &x, &y); row++)
    XmTextScroll(yqiInfoText, 1);
}

void YqmInfo::showWindow(int flag) {
  if (yqiInfoWindow && yqiLogoIcon && yqiFrame) {
    if (flag) {
      // The top edge hangs on the form's bottom edge, 45 above it, which makes a strip 45 high.
      // The same 45 is the frame's bottom offset below, and the text's left offset of 56 leaves
      // room for the icon; these numbers must change together.
      XtVaSetValues(yqiLogoIcon, XmNtopAttachment, XmATTACH_OPPOSITE_FORM, XmNtopOffset, -45,
                    XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                    nullptr);
      XtVaSetValues(yqiInfoWindow, XmNtopAttachment, XmATTACH_OPPOSITE_FORM, XmNtopOffset, -45,
                    XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                    XmNleftOffset, 56, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0,
                    nullptr);
      XtManageChild(yqiLogoIcon);
      XtManageChild(yqiInfoWindow);
      XtVaSetValues(yqiFrame, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 45, nullptr);
    } else {
      XtUnmanageChild(yqiInfoWindow);
      XtUnmanageChild(yqiLogoIcon);
      XtVaSetValues(yqiFrame, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 0,
                    XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, nullptr);
    }
  }
  shown = flag;
  // The last False keeps the toggle from running its own callbacks, which setting it from code
  // would otherwise do.
  if (yqiSettingsShowInfo) XmToggleButtonSetState(yqiSettingsShowInfo, flag ? True : False, False);
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->setBoolean("Info.showInfo", flag, 0);
}

void YqmInfo::setMaxLines(int count) {
  if (count == maxLines) return;
  maxLines = count;
  while (!history.empty() && (int)history.size() > count) history.pop_front();
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->setInt("Info.historySize", count, 0);
}

void YqmInfo::setFile(const char* name) {
  // The same name is skipped only while its file is open, so a name that merely came from the
  // settings can still be opened here.
  if (!name || (file && fileName == name)) return;
  if (file) fclose(file);
  // A file the user names may hold lines worth keeping: the history is
  // added to its end.
  file = fopen(name, "a");
  if (!file) {
    char text[1200];
    snprintf(text, sizeof text, "Could not open file \"%s\" for writing", name);
    YqmError::userError(text, nullptr, nullptr, nullptr, 1);
  }
  fileName = name;
  outputKind |= TO_FILE;
  if (YQM_MAIN.resourceMgr) {
    YQM_MAIN.resourceMgr->setInt("Info.type", outputKind, 0);
    YQM_MAIN.resourceMgr->setString("Info.historyFile", name, 0);
  }
}

Widget yqiInfoSize = nullptr, yqiInfoHistorySizeOk = nullptr, yqiInfoWriteToFile = nullptr,
       yqiInfoFileLabel = nullptr, yqiInfoFile = nullptr, yqiInfoHistoryFileOk = nullptr;

void YqmInfo::activate() {
  // One widget stands for the whole group, as the layout makes them together; before that there is
  // nothing to fill.
  if (!yqiInfoSize) return;
  char size[32];
  snprintf(size, sizeof size, "%d", maxLines);
  XmTextSetString(yqiInfoSize, size);
  XmTextSetString(yqiInfoFile, (char*)fileName.c_str());
  int toFile = (outputKind & TO_FILE) ? 1 : 0;
  XmToggleButtonSetState(yqiInfoWriteToFile, toFile ? True : False, False);
  XtSetSensitive(yqiInfoFile, toFile);
  XtSetSensitive(yqiInfoFileLabel, toFile);
  // The fields now show the values in force, so there is nothing to confirm. This comes after the
  // fields are filled because XmTextSetString() runs their value-changed callbacks.
  XtSetSensitive(yqiInfoHistorySizeOk, False);
  XtSetSensitive(yqiInfoHistoryFileOk, False);
}
