/*
 * Asks what to do with unsaved changes before going on with an action that would lose them.
 * WorkNotSaved keeps the action as a continuation and returns while the prompt is open; a click on
 * a button sets ButtonChoice and calls WNSchange, which runs the continuation, drops it, or leaves
 * it in AfterSaveAs until ContinueAfterSaveAs or ForgetContinuation.
 */
#include "store/SavePrompt.h"

#include <cstring>

#include "irisgl/gl.h"

#include "store/FileOperations.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"

namespace {

void (*WNSFunction)() = nullptr;
void (*AfterSaveAs)() = nullptr;  // waits for a "Save file as..." of the prompt

void RunInMainWindow(void (*continuation)()) {
  if (!continuation) return;
  PushToWindow(MainWindow);
  continuation();
  PopWindow();
}

const int PromptWidth = 400, PromptHeight = 150;
// The order matters: a label's index becomes ButtonChoice, which WNSchange tests as 0 to save and
// 1 to discard.
const char *const ButtonLabels[3] = {"Save", "Discard", "Cancel"};
const int ButtonY = 8, ButtonHeight = 40;

// The buttons start at 8, 136 and 264, each 120 wide with a gap of 8.
int ButtonX(int i) { return 8 + i * (PromptWidth - 16) / 3; }
int ButtonWidth() { return (PromptWidth - 16) / 3 - 8; }

void DrawBackdrop(Gooey *) {
  SetColour(CurrentWindow->background);
  DrawBox(0, 0, CurrentWindow->width, CurrentWindow->height, 15);
}

void DrawMessage(Gooey *) { WNSMessage(); }

void DrawButtons(Gooey *) {
  SetColour(0xc0c0c0);
  for (int i = 0; i < 3; ++i) {
    DrawRaisedBox(ButtonX(i), ButtonY, ButtonWidth(), ButtonHeight);
    cpack(0);
    PrintCentre(ButtonX(i), ButtonY + 14, ButtonWidth(), ButtonLabels[i]);
  }
}

int ClickButtons(Gooey *) {
  for (int i = 0; i < 3; ++i)
    if (MouseInBox(ButtonX(i), ButtonY, ButtonWidth(), ButtonHeight)) {
      ButtonChoice = i;
      WNSchange();
      return 1;
    }
  return 0;
}

}  // namespace

// With the work saved, the continuation runs before this returns and must not be null. Otherwise
// this returns before the user has answered, so whatever depends on the answer belongs in the
// continuation.
void WorkNotSaved(void (*continuation)()) {
  if (WorkSaved) {
    continuation();
    return;
  }
  DisableWindow(MainWindow);
  WindowAroundMouse(PromptWidth, PromptHeight);
  QuitWindow = OpenWindow(" File changed!", WindowDoubleBuffer, -1, nullptr, nullptr, nullptr,
                          CloseWNS, 0, MainWindow);
  CreateEntry(0)->drawFunction = DrawBackdrop;
  CreateEntry(0)->drawFunction = DrawMessage;
  Gooey *buttons = CreateEntry(0);
  buttons->drawFunction = DrawButtons;
  buttons->clickFunction = ClickButtons;
  WNSFunction = continuation;
}

void WNSchange() {
  DisableWindow(CurrentWindow);
  void (*continuation)() = WNSFunction;
  bool unnamed = strcmp(FileName, msg(4)) == 0 || !FileName[0];
  if (ButtonChoice == 0 && unnamed) {
    CloseCurrentWindow();
    DoFileOperation(3);
    // Set once DoFileOperation(3) has returned, so a ForgetContinuation during that call does not
    // drop it.
    AfterSaveAs = continuation;
    return;
  }
  // Discard goes on without saving, Save only when DoFileOperation(5) reports success; Cancel or a
  // failed save just closes the prompt.
  bool go = ButtonChoice == 1 || (ButtonChoice == 0 && DoFileOperation(5));
  if (go) RunInMainWindow(continuation);
  CloseCurrentWindow();
}

void ContinueAfterSaveAs() {
  void (*continuation)() = AfterSaveAs;
  // Cleared before the call, so the continuation runs once and may itself leave a new one waiting.
  AfterSaveAs = nullptr;
  RunInMainWindow(continuation);
}

void ForgetContinuation() { AfterSaveAs = nullptr; }

// Handed to OpenWindow with the prompt; undoes the disabling of the main window in WorkNotSaved.
void CloseWNS() {
  QuitWindow = nullptr;
  EnableWindow(MainWindow);
  Quitting = 0;
}

void WNSMessage() {
  DrawText(8, PromptHeight - 30, "File has changed, click \"Save\" to save", 0);
  DrawText(8, PromptHeight - 54, "changes, \"Discard\" to lose them", 0);
}
