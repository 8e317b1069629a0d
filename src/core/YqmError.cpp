/*
 * Shows information, error and question boxes and, for the modal ones, blocks the caller until the
 * user has answered. userDialog and userConfirm do the work: they check for a remembered answer,
 * join the texts, open the window and run a nested event loop in waitFor until the shared answer
 * variable leaves -1. During that loop other callbacks run and may open further boxes, which is
 * why the closing answer is saved and restored around a question. Without a main shell, the
 * system's confirm program or YquUtil takes over.
 */
#include "YqmError.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "YqiMessageBoxes.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YquExit.h"
#include "YquUtil.h"
#include "tv_process.h"


namespace {

struct DontRepeat {
  std::string text;
  int answer;
};

std::vector<DontRepeat> dontRepeatList;
std::string message = " ";
int boxToggleState = 0;      // "Don't repeat!" of the information and error boxes
int confirmToggleState = 0;  // "Don't repeat!" of the question boxes

// Runs the system's confirm program on the message, without a shell; waits.
void runSystemConfirm(const char* title, const char* text) {
  const char* argv[] = {"xconfirm", "-useslider", "-header", title, "-t", text, nullptr};
  int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  tvproc::Spawn how;
  how.stdoutFd = quiet;
  tvproc::run(argv, how);
  if (quiet >= 0) close(quiet);
}

// Dispatches every kind of event until *cell leaves -1.
void waitFor(volatile int* cell) {
  // The callbacks run inside this loop, so one of them has to write a value other than -1 or the
  // caller does not return.
  XtAppContext app = XtWidgetToApplicationContext(YQM_MAIN.shell);
  while (*cell == -1) XtAppProcessEvent(app, XtIMAll);
}

void setText(Widget text, const char* value) {
  if (!text) return;
  XmTextSetString(text, (char*)value);
  XtSetSensitive(text, True);
}

}  // namespace

void YqmError::compose(char* buffer, int size, const char* t1, const char* t2, const char* t3,
                       const char* t4) {
  snprintf(buffer, size, " %s%s%s%s", t1 ? t1 : "", t2 ? t2 : "", t3 ? t3 : "", t4 ? t4 : "");
}

const char* YqmError::lastMessage() { return message.c_str(); }

void YqmError::initClass() { std::set_new_handler(newHandler); }

void YqmError::newHandler() {
  YquExit::fatalError(YquUtil::_productName, ": Ran out of memory!!\n", nullptr, nullptr);
}

void YqmError::addToDontRepeatList(const char* text, int answer) {
  dontRepeatList.push_back({text ? text : "", answer});
}

// Compares the whole text exactly, and the boxes pass just t1, so t2 to t4 play no part in the
// memory. *answer is written only on a match; otherwise the caller's value stands.
int YqmError::isInDontRepeatList(const char* text, int* answer) {
  if (!text) return 0;
  for (const DontRepeat& entry : dontRepeatList)
    if (entry.text == text) {
      if (answer) *answer = entry.answer;
      return 1;
    }
  return 0;
}

int YqmError::userInfo(const char* t1, const char* t2, const char* t3, const char* t4,
                       int ownBox) {
  userDialog(t1, t2, t3, t4, "For your information...", 0, ownBox, INFO_MODAL);
  return 1;
}

int YqmError::userError(const char* t1, const char* t2, const char* t3, const char* t4,
                        int ownBox) {
  userDialog(t1, t2, t3, t4, "Oooops... Sorry!", 0, ownBox, ERROR_MODAL);
  return 0;
}

// A file name wins over text. The whole content travels as t1, so it is also the key under which
// "Don't repeat!" remembers it. The box does not wait for the user; 0 comes back if both arguments
// are null or the file cannot be opened.
int YqmError::userInfoText(const char* fileName, const char* text) {
  std::string content;
  if (fileName) {
    FILE* file = fopen(fileName, "r");
    if (!file) {
      userError("Could not open file: ", fileName);
      return 0;
    }
    char block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0) content.append(block, n);
    fclose(file);
  } else if (text) {
    content = text;
  } else {
    return 0;
  }
  userDialog(content.c_str(), nullptr, nullptr, nullptr, "Information Desk", 1, 1,
             INFO_NONMODAL);
  return 1;
}

void YqmError::userDialog(const char* t1, const char* t2, const char* t3, const char* t4,
                          const char* title, int withSave, int ownBox, int kind) {
  if (isInDontRepeatList(t1, nullptr)) return;
  std::string composed = std::string(" ") + (t1 ? t1 : "") + (t2 ? t2 : "") + (t3 ? t3 : "") +
                         (t4 ? t4 : "");
  message = composed;
  if (!ownBox || !YQM_MAIN.shell) {
    // Without a window of our own the system's confirm program shows it.
    runSystemConfirm(title, composed.c_str());
    return;
  }
  Widget form, toggle, text;
  if (kind == ERROR_MODAL) {
    if (yqiErrorMessage) return;  // an open error box drops further errors
    YqmXt::createShell(yqiErrorMessage, "ErrorDialog", CreateyqiErrorDialogBox,
                       YqcErrorMessageOk, 0);
    form = yqiErrorDialogBox;
    toggle = yqiErrorDialogBoxDontRepeat;
    text = yqiErrorText;
  } else {
    YqmXt::createShell(yqiInfoMessage, "InfoDialog", CreateyqiErrorDialogInfo,
                       YqcErrorMessageInfoOk, 0);
    form = yqiErrorDialogInfo;
    toggle = yqiErrorDialogInfoDontRepeat;
    text = yqiErrorInfoText;
    // Calls with and without a save button share this window, so the button has to be set either
    // way; otherwise it would keep the state of the previous call.
    if (yqiErrorInfoSave) {
      if (withSave)
        XtManageChild(yqiErrorInfoSave);
      else
        XtUnmanageChild(yqiErrorInfoSave);
    }
  }
  Widget shell = kind == ERROR_MODAL ? yqiErrorMessage : yqiInfoMessage;
  if (form) XtManageChild(form);
  if (shell) XtVaSetValues(shell, XmNtitle, title, nullptr);
  setText(text, composed.c_str());
  if (toggle) XmToggleButtonSetState(toggle, boxToggleState ? True : False, False);
  if (kind != INFO_NONMODAL) {
    YqmXt::setCursor(YqmXt::STOP, nullptr);
    // Reset before the wait, since a leftover answer would end it at once.
    YqErrorMessageOk = -1;
    waitFor(&YqErrorMessageOk);
    YqmXt::setCursor(YqmXt::NORMAL, nullptr);
  }
  if (toggle) boxToggleState = XmToggleButtonGetState(toggle) ? 1 : 0;
  if (boxToggleState) addToDontRepeatList(t1, 1);
}

namespace {
// What closing a question box answers: its Cancel or No, or for userAsk a
// value of its own.
const int kClosed = -2;
int closeAnswer = 0;
// One-shot signal from userAsk to userConfirm that this question bypasses the memory.
int asking = 0;
void confirmClosedCB(Widget, XtPointer, XtPointer) { YqButtonSelection = closeAnswer; }
}  // namespace

// "Cancel" is looked for among all labels before "No": Yes, No, Cancel gives 2, Yes, No gives 1,
// and Ok, Retry gives 0. The comparison is exact, so "cancel" does not count.
int YqmError::closedAnswer(int count, const char** labels) {
  for (const char* refusal : {"Cancel", "No"})
    for (int i = 0; labels && i < count; i++)
      if (labels[i] && !strcmp(labels[i], refusal)) return i;
  return 0;
}

int YqmError::userAsk(int count, const char** labels, const char* t1, const char* t2, const char* t3,
                      const char* t4) {
  // Kept and put back because this question may be asked while another one is waiting.
  int outer = asking, outerClose = closeAnswer;
  asking = 1;
  closeAnswer = kClosed;
  int answer = userConfirm(count, labels, t1, t2, t3, t4, nullptr);
  asking = outer;
  closeAnswer = outerClose;
  // -1 cannot be the closing value inside, as waitFor takes it for no answer yet; hence -2 there
  // and -1 for the caller.
  return answer == kClosed ? -1 : answer;
}

int YqmError::userConfirm(int count, const char** labels, const char* t1, const char* t2,
                          const char* t3, const char* t4, const char* title) {
  int answer = 0;
  int remember = !asking;
  // Cleared at once, so that a question opened during the wait below does not inherit it.
  asking = 0;
  if (remember && isInDontRepeatList(t1, &answer)) return answer;
  std::string composed = std::string(" ") + (t1 ? t1 : "") + (t2 ? t2 : "") + (t3 ? t3 : "") +
                         (t4 ? t4 : "");
  message = composed;
  if (!title) title = "Please confirm...";
  if (!YQM_MAIN.shell)
    return YquUtil::userConfirm(count, labels, composed.c_str(), title);
  // A single button leaves nothing to choose: the error box shows the text and the answer is 1,
  // the same value userDialog stores for "Don't repeat!".
  if (count <= 1) {
    userDialog(t1, t2, t3, t4, title, 0, 1, ERROR_MODAL);
    return 1;
  }
  Widget* shell;
  Widget toggle, text;
  Widget buttons[3];
  YqButtonSelection = -1;
  if (count == 2) {
    YqmXt::createShell(yqiConfirmBox2, "UserConfirm2", CreateyqiConfirmDialogBoxTwo,
                       confirmClosedCB, 0);
    shell = &yqiConfirmBox2;
    toggle = yqiConfirmDialogBoxTwoDontRepeat;
    text = yqiConfirmMessageTextTwo;
    buttons[0] = yqiConfirmButtonTwo_One;
    buttons[1] = yqiConfirmButtonTwo_Two;
    buttons[2] = nullptr;
  } else {
    YqmXt::createShell(yqiConfirmBox3, "UserConfirm3", CreateyqiConfirmDialogBoxThree,
                       confirmClosedCB, 0);
    shell = &yqiConfirmBox3;
    toggle = yqiConfirmDialogBoxThreeDontRepeat;
    text = yqiConfirmMessageTextThree;
    buttons[0] = yqiConfirmButtonThree_One;
    buttons[1] = yqiConfirmButtonThree_Two;
    buttons[2] = yqiConfirmButtonThree_Three;
  }
  // More than three labels are cut to the first three, the most these boxes hold; a null label
  // becomes empty text.
  for (int i = 0; i < 3 && i < count; i++) {
    if (!buttons[i]) continue;
    XmString label = XmStringCreateLocalized((char*)(labels && labels[i] ? labels[i] : ""));
    XtVaSetValues(buttons[i], XmNlabelString, label, nullptr);
    XmStringFree(label);
  }
  setText(text, composed.c_str());
  if (toggle) XmToggleButtonSetState(toggle, confirmToggleState ? True : False, False);
  YqmXt::setCursor(YqmXt::STOP, nullptr);
  // A box opened while this one waits has its own close answer.
  int ownClose = remember ? closedAnswer(count, labels) : closeAnswer, outerClose = closeAnswer;
  // An ordinary question closes as its Cancel or No, one from userAsk as kClosed.
  closeAnswer = ownClose;
  waitFor(&YqButtonSelection);
  closeAnswer = outerClose;
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
  answer = YqButtonSelection;
  // The toggle is read before destroyShell, while its widget still exists.
  if (toggle) confirmToggleState = XmToggleButtonGetState(toggle) ? 1 : 0;
  YqmXt::destroyShell(*shell, nullptr, 0);
  *shell = nullptr;
  // Whatever was answered is stored, so closing the box with the toggle on also fixes that answer
  // for later calls with the same t1.
  if (confirmToggleState && remember) addToDontRepeatList(t1, answer);
  return answer;
}

// userConfirm answers with the button's index, so Ok at 0 becomes 1 and Cancel at 1 becomes 0;
// closing the window counts as Cancel.
int YqmError::userYesNo(const char* t1, const char* t2, const char* t3, const char* t4) {
  const char* labels[] = {"Ok", "Cancel"};
  return userConfirm(2, labels, t1, t2, t3, t4, nullptr) == 0 ? 1 : 0;
}

void YqmError::saveInfo(const char* fileName) {
  if (YQM_MAIN.info) YQM_MAIN.info->info("Writing file: ", fileName, "...");
  FILE* file = fileName ? fopen(fileName, "w") : nullptr;
  if (!file) {
    userError("Could not open ", fileName, " for writing!");
    return;
  }
  fprintf(file, "%s\n", message.c_str());
  fclose(file);
  if (YQM_MAIN.info) YQM_MAIN.info->info("Done!\n");
}
