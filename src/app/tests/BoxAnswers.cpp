/*
 * Polls for open message boxes with a timer that runs inside the boxes' own event loop, and
 * answers by setting the globals they wait on or calling their callbacks. Queued answers are used
 * up in order, and the texts seen are collected for boxSaid to search.
 */
#include "BoxAnswers.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "YqiMessageBoxes.h"
#include "YqmError.h"

namespace {

XtAppContext context;
std::deque<int> answers;
std::vector<std::string> messages;

// Builds the WM_DELETE_WINDOW message a window manager would send and dispatches it directly,
// without a trip through the X server.
void closeByWindowManager(Widget shell) {
  Display* d = XtDisplay(shell);
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = XtWindow(shell);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  e.xclient.display = d;
  e.xclient.serial = NextRequest(d);
  XtDispatchEvent(&e);
}

void answerBoxes(XtPointer, XtIntervalId*) {
  Widget box = yqiConfirmBox2 ? yqiConfirmBox2 : yqiConfirmBox3;
  // A selection of -1 marks a question still open. The box must also be realized, because closing
  // it needs its window.
  if (YqButtonSelection == -1 && box && XtIsRealized(box)) {
    messages.push_back(YqmError::lastMessage());
    int answer = 0;
    if (!answers.empty()) answer = answers.front(), answers.pop_front();
    if (answer == -1) {
      closeByWindowManager(box);  // answered at once, from this dispatch
    } else {
      YqButtonSelection = answer;
    }
  }
  if (yqiErrorMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageOk(nullptr, nullptr, nullptr);
  }
  if (yqiInfoMessage && YqErrorMessageOk == -1) {
    messages.push_back(YqmError::lastMessage());
    YqcErrorMessageInfoOk(nullptr, nullptr, nullptr);
  }
  // An Xt timeout fires once, so it is set again after each pass.
  XtAppAddTimeOut(context, 30, answerBoxes, nullptr);
}

}  // namespace

void startAnsweringBoxes(XtAppContext app) {
  context = app;
  XtAppAddTimeOut(app, 30, answerBoxes, nullptr);
}

std::deque<int>& boxAnswers() { return answers; }
std::vector<std::string>& boxMessages() { return messages; }

bool boxSaid(const std::string& part) {
  for (const std::string& m : messages)
    if (m.find(part) != std::string::npos) return true;
  return false;
}
