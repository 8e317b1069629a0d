// What the lighting, environment, viewpoint and view drawing tests share:
// the modeller started on a private display, every message box answered
// and recorded, and small readers of widget state.
#pragma once

#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqiMessageBoxes.h"
#include "YqmError.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace scenedialogs {

inline XtAppContext app;
inline tvtest::ScratchDir* scratch;
inline std::string root;               // the test installation
inline std::vector<std::string> messages;  // boxes answered, in order (texts after a blank)
inline int confirmAnswer = 0;          // the button a question gets (0: the first)

inline void answerBoxes(XtPointer, XtIntervalId*) {
  if (yqiInfoMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage() + 1);
    YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  } else if (yqiErrorMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage() + 1);
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  } else if (yqiConfirmBox2 && YqButtonSelection == -1) {
    messages.push_back(YqmError::lastMessage() + 1);
    (confirmAnswer == 0 ? YqcConfirmButton1CB : YqcConfirmButton2CB)(nullptr, nullptr, nullptr);
  }
  XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
}

// Starts the modeller once per test program (each test runs in a process
// of its own).
inline void start() {
  static PrivateDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
  scratch = new tvtest::ScratchDir;
  root = useTestInstallation(*scratch);
  app = startTarvo();
  XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
}

inline void settle(int ms = 20) { tvtest::processEvents(app, ms); }

inline void push(XtCallbackProc callback, Widget w = nullptr) {
  callback(w, nullptr, nullptr);
  settle();
}

// A toggle switched on by a click: its radio box reports the change.
inline void click(Widget toggle, bool on = true) {
  XmToggleButtonSetState(toggle, on ? True : False, True);
  settle();
}

inline bool isOn(Widget toggle) { return XmToggleButtonGetState(toggle) != 0; }

inline std::vector<std::string> listItems(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> result;
  for (int i = 0; i < count; i++) {
    char* text = nullptr;
    XmStringGetLtoR(items[i], (char*)XmFONTLIST_DEFAULT_TAG, &text);
    result.push_back(text ? text : "");
    XtFree(text);
  }
  return result;
}

inline std::vector<std::string> selectedItems(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNselectedItems, &items, XmNselectedItemCount, &count, nullptr);
  std::vector<std::string> result;
  for (int i = 0; i < count; i++) {
    char* text = nullptr;
    XmStringGetLtoR(items[i], (char*)XmFONTLIST_DEFAULT_TAG, &text);
    result.push_back(text ? text : "");
    XtFree(text);
  }
  return result;
}

// An entry chosen as a click does, with the list's callback.
inline void choose(Widget list, const std::string& text) {
  XmString item = XmStringCreateLocalized((char*)text.c_str());
  XmListSelectItem(list, item, True);
  XmStringFree(item);
  settle();
}

inline std::string fieldText(Widget field) {
  char* text = XmTextFieldGetString(field);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

// Text typed into a field and Enter pressed.
inline void type(Widget field, const std::string& text) {
  XmTextFieldSetString(field, (char*)text.c_str());
  XtCallCallbacks(field, XmNactivateCallback, nullptr);
  settle();
}

inline int scaleValue(Widget scale) {
  int value = 0;
  XmScaleGetValue(scale, &value);
  return value;
}

// A scale moved by a click in its trough or a key: its value changes and
// its value-changed callback runs.
inline void moveScale(Widget scale, int value) {
  XmScaleSetValue(scale, value);
  XmScaleCallbackStruct call = {};
  call.reason = XmCR_VALUE_CHANGED;
  call.value = value;
  XtCallCallbacks(scale, XmNvalueChangedCallback, &call);
  settle();
}

// The scale dragged to value: only its drag callback runs.
inline void dragScale(Widget scale, int value) {
  XmScaleSetValue(scale, value);
  XmScaleCallbackStruct call = {};
  call.reason = XmCR_DRAG;
  call.value = value;
  XtCallCallbacks(scale, XmNdragCallback, &call);
  settle();
}

}  // namespace scenedialogs
