/*
 * Opens small windows over the modeller for notices, questions and one line of text, and wraps the
 * text drawn in them. The openers switch to a new window, store a data record in it, add gadgets
 * and switch back. Handlers later find that record through CurrentWindow, so they work only while
 * their own window is current. The Tell and Input windows disable MainWindow on opening and enable
 * it again on closing; the notifier leaves it alone. The text writers share one pen, WWriteX and
 * WWriteY, which moves down as lines are drawn.
 */
#include "toolkit/MessageWindows.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "irisgl/gl.h"
#include "toolkit/Allocator.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "tv_process.h"

Window *MessageWindow = nullptr;
int WWriteX = 0, WWriteY = 0;
Window *QuitWindow = nullptr;
const char *ManualViewer = "showcase";

namespace {

// ---- Text layout ------------------------------------------------------------------

const char *NextBreak(const char *text) {
  while (*text && *text != ' ' && *text != '\n') ++text;
  return text;
}

int WidthOf(const char *from, const char *to) {
  std::string part(from, size_t(to - from));
  return StringWidth(part.c_str());
}

void DrawPart(int x, int y, const char *from, const char *to) {
  std::string part(from, size_t(to - from));
  DrawText(x, y, part.c_str(), 0xffffff);
}

// Spreads the unused width over the blanks so that the line ends at the right edge. A line with no
// blank, or with nothing to spare, is drawn as it is.
void DrawJustified(int x, int y, int width, const char *from, const char *to) {
  int spare = width - WidthOf(from, to);
  int blanks = 0;
  for (const char *p = from; p < to; ++p) blanks += *p == ' ';
  if (spare <= 0 || blanks == 0) {
    DrawPart(x, y, from, to);
    return;
  }
  int blankWidth = StringWidth(" ");
  const char *word = from;
  while (word < to) {
    const char *end = word;
    while (end < to && *end != ' ') ++end;
    DrawPart(x, y, word, end);
    x += WidthOf(word, end);
    if (end >= to) break;
    // Dividing what is left by the blanks still to come uses up the rounding remainder: 7 spare
    // pixels over 3 blanks are shared as 2, 2 and 3.
    int share = blanks ? spare / blanks : 0;
    x += blankWidth + share;
    spare -= share;
    --blanks;
    word = end + 1;
  }
}

// Takes one word at a time and measures from lineStart to its end. While that fits, lastBreak
// remembers where the line could be cut.
void WrapText(const char *text, int width) {
  const char *lineStart = text, *lastBreak = nullptr;
  const char *p = text;
  while (*p) {
    const char *end = NextBreak(p);
    if (WidthOf(lineStart, end) <= width) {
      if (*end == '\n') {
        DrawPart(WWriteX, WWriteY, lineStart, end);
        // A line ended by a newline moves the pen 18 down, a wrapped one 24.
        WWriteY -= 18;
        lineStart = p = end + 1;
        lastBreak = nullptr;
        continue;
      }
      lastBreak = end;
      p = *end ? end + 1 : end;
      continue;
    }
    // The line is cut before the word that did not fit. p stays on that word, so the next pass
    // measures it again alone on the new line.
    if (lastBreak && lastBreak > lineStart) {
      DrawJustified(WWriteX, WWriteY, width, lineStart, lastBreak);
      WWriteY -= 24;
      lineStart = p;
      lastBreak = nullptr;
      continue;
    }
    // A single word wider than the line is drawn whole and runs past the width. Skipping the blank
    // or newline after it keeps the loop moving.
    DrawPart(WWriteX, WWriteY, lineStart, end);
    WWriteY -= 24;
    lineStart = p = *end ? end + 1 : end;
    lastBreak = nullptr;
  }
  // The last line is never justified. The pen drops even when nothing is left to draw, so that
  // WriteMore starts on a fresh line.
  if (*lineStart) {
    DrawPart(WWriteX, WWriteY, lineStart, lineStart + strlen(lineStart));
  }
  WWriteY -= 24;
}

int WindowWidth() { return CurrentWindow ? CurrentWindow->width : 0; }
int WindowHeight() { return CurrentWindow ? CurrentWindow->height : 0; }

// ---- Message windows -----------------------------------------------------------------

struct TellData {
  // Owned by the window: copied in TellWindow and freed in TellClose.
  char *text;
  void (*callback)(int ok);
};

TellData *Tell() { return static_cast<TellData *>(CurrentWindow->data); }

void DrawTellText(Gooey *) { WindowWrite(Tell()->text); }

// Button 0 is Ok, so the callback gets 1 for Ok and 0 for Cancel. It runs while the window is
// still open.
void TellButton() {
  TellData *data = Tell();
  if (data->callback) data->callback(ButtonChoice == 0);
  CloseCurrentWindow();
}

void TellContinue() { CloseCurrentWindow(); }

void TellEvent(int device, short value) {
  // Return (13) counts as Ok, also in a window that has a Cancel button.
  if (device == KEYBD && value == 13) {
    if (Tell()->callback) Tell()->callback(1);
    CloseCurrentWindow();
  }
}

void TellClose() {
  Free(Tell()->text);
  MessageWindow = nullptr;
  EnableWindow(MainWindow);
}

// kind indexes titles and must be 0, 1 or 2. Without a callback there is a single button that just
// closes; with one there are Ok and Cancel.
void TellWindow(const char *text, int kind, void (*callback)(int)) {
  static const int titles[3] = {23, 22, 59};
  DisableWindow(MainWindow);
  PushWindow();
  WindowAroundMouse(350, 150);
  MessageWindow = OpenWindow(msg(titles[kind]), WindowDoubleBuffer, 0, nullptr, nullptr, TellEvent,
                             TellClose, sizeof(TellData), MainWindow);
  Tell()->text = CopyOfString(text ? text : "");
  Tell()->callback = callback;
  AddBackdrop();
  AddGadget(DrawTellText, nullptr, 0);
  if (!callback) {
    const char *labels[1] = {msg(2)};
    int layout[4] = {242, 8, 100, 30};
    AddButtons(0, 0, 0, ButtonsExplicit, 1, labels, TellContinue, nullptr, layout);
  } else {
    const char *labels[2] = {"Ok", "Cancel"};
    AddButtons(0, 8, 350, 0, 2, labels, TellButton, nullptr, nullptr);
  }
  PopWindow();
}

// ---- Text input window ------------------------------------------------------------------

struct InputData {
  // The caller's own buffer, not a copy, so it must outlive the window.
  char *buffer;
  int button;
  Gooey *input;
  void (*callback)(WindowFunctionPair *, WindowFunctionPair *);
  // Kept in the window's data because the callback gets pointers to them; they are valid only
  // while the window is open.
  WindowFunctionPair close, retry;
};

InputData *Input() { return static_cast<InputData *>(CurrentWindow->data); }

// Accepts unaccented letters, digits and blanks, and leaves the key unchanged.
int InputFilter(int *key, int, const char *) {
  return (*key >= 'a' && *key <= 'z') || (*key >= 'A' && *key <= 'Z') ||
         (*key >= '0' && *key <= '9') || *key == ' ';
}

void CloseInput() { CloseCurrentWindow(); }

// The retry half of InputDone: undoes its disabling, so that the user can correct the text after
// the callback has refused it.
void ReenableInput() {
  EnableWindow(CurrentWindow);
  ActivateText(Input()->input, 0);
  Input()->button = -1;
  qenter(REDRAW, short(CurrentWindow->gid));
}

void InputDone() {
  InputData *data = Input();
  // Empty input is refused with the bell, and the callback is not told.
  if (!data->buffer[0]) {
    ActivateText(data->input, 1);
    data->button = -1;
    RingBell();
    return;
  }
  // The window stays open but disabled until the callback's side calls one of the two pairs: close
  // to finish or retry to edit again.
  DisableWindow(CurrentWindow);
  data->close = WindowFunctionPair{CurrentWindow, CloseInput};
  data->retry = WindowFunctionPair{CurrentWindow, ReenableInput};
  if (data->callback) data->callback(&data->close, &data->retry);
}

void InputButton() {
  // Button 1 is Cancel and closes without calling the callback. Ok takes the same path as
  // InputDone from the text field.
  if (Input()->button == 1) {
    CloseCurrentWindow();
  } else {
    InputDone();
  }
}

void InputClose() {
  MessageWindow = nullptr;
  EnableWindow(MainWindow);
}

// ---- Notifier -----------------------------------------------------------------------------

struct NotifierData {
  char *text;
  int button;
  WindowFunctionPair onClose;
  int hasClose;
};

NotifierData *Notifier() { return static_cast<NotifierData *>(CurrentWindow->data); }

void DrawNotifierText(Gooey *) { DrawText(8, 50, Notifier()->text, 0xffffff); }

void NotifierEvent(int device, short value) {
  if (device == KEYBD && value == 13) CloseCurrentWindow();
}

void NotifierClose() {
  NotifierData *data = Notifier();
  // hasClose is tested first because onClose is filled only when the caller gave a pair.
  if (data->hasClose && data->onClose.window && data->onClose.function) WindowCall(&data->onClose);
  Free(data->text);
  MessageWindow = nullptr;
}

void NotifierContinue() { CloseCurrentWindow(); }

// Calls of PopMessageWindows since the message window was last raised.
int popCount = 0;

// ---- Manual -----------------------------------------------------------------------------------

int PageChoice() { return 0; }

}  // namespace

// The kind picks the title: 0, 1 and 2 give messages 23, 22 and 59. Only DoOkCancel passes a
// callback, so the others show one button.
void TellUser(int message) { TellWindow(msg(message), 1, nullptr); }
void WarnUser(int message) { TellWindow(msg(message), 2, nullptr); }
void TellUserS(const char *text) { TellWindow(text, 0, nullptr); }
void TellErrorS(const char *text) { TellWindow(text, 1, nullptr); }
void DoOkCancel(const char *text, void (*callback)(int ok)) { TellWindow(text, 2, callback); }

void DoTextInput(const char *prompt, char *buffer, int maximum,
                 void (*callback)(WindowFunctionPair *, WindowFunctionPair *), Window *parent) {
  int width = StringWidth(prompt) + 120, height = InputHeight(2) + 54;
  DisableWindow(MainWindow);
  // PushWindow and PopWindow bracket the work, so the caller gets its current window back.
  PushWindow();
  WindowAroundMouse(width, height);
  MessageWindow = OpenWindow("Input", WindowDoubleBuffer, 0, nullptr, nullptr, nullptr, InputClose,
                             sizeof(InputData), parent);
  InputData *data = Input();
  data->buffer = buffer;
  data->button = -1;
  data->callback = callback;
  AddBackdrop();
  data->input =
      AddTextInput(16, 54, width - 32, 2, prompt, buffer, maximum, InputFilter, buffer, InputDone);
  const char *labels[2] = {"Ok", "Cancel"};
  AddButtons(0, 8, width, 0, 2, labels, InputButton, &data->button, nullptr);
  ActivateText(data->input, 0);
  PopWindow();
}

void DoNotifier(const char *text, WindowFunctionPair *onClose, Window *parent) {
  // Wide enough for the text, and for its one button in its right half:
  // "Continue", as every notice with one button says.
  const char *labels[1] = {msg(2)};
  int width = StringWidth(text) + 24, least = 2 * (StringWidth(labels[0]) + 24);
  // With text 100 wide and a label 60 wide, 124 is raised to 168; the button's half is then 84,
  // the label plus 24.
  if (width < least) width = least;
  PushWindow();
  WindowAroundMouse(width, 76);
  MessageWindow = OpenWindow("Notifier", WindowDoubleBuffer, 0, nullptr, nullptr, NotifierEvent,
                             NotifierClose, sizeof(NotifierData), parent);
  NotifierData *data = Notifier();
  data->text = CopyOfString(text);
  data->button = -1;
  data->hasClose = onClose != nullptr;
  // The pair is copied, so the caller's own may go away, but the window it names is used when the
  // notifier closes.
  if (onClose) data->onClose = *onClose;
  AddBackdrop();
  AddGadget(DrawNotifierText, nullptr, 0);
  AddButtons(width / 2, 8, width / 2, 0, 1, labels, NotifierContinue, &data->button, nullptr);
  PopWindow();
}

// Meant to be called repeatedly: the first 49 calls only count and the 50th raises the message
// window. An open QuitWindow restarts the count.
void PopMessageWindows() {
  if (!MessageWindow || QuitWindow) {
    popCount = 0;
    return;
  }
  if (++popCount < 50) return;
  popCount = 0;
  // winpop acts on the current window, hence the switch before it.
  PushToWindow(MessageWindow);
  winpop();
  PopWindow();
}

// Starts at the top with a margin of 8 on both sides: a window 350 wide gets lines of 334.
void WindowWrite(const char *text) {
  WWriteX = 8;
  WWriteY = WindowHeight() - 26;
  WrapText(text, WindowWidth() - 16);
}

// Goes on from the pen, so it needs an earlier WindowWrite in the same drawing pass.
void WriteMore(const char *text) { WrapText(text, WindowWidth() - 16); }

void ColumnWrite(const char *text, int x, int width) {
  WWriteX = x + 8;
  WWriteY = WindowHeight() - 26;
  WrapText(text, width - 16);
}

// Sets only the horizontal position again; the height continues from the column written last.
void ColumnWriteMore(const char *text, int x, int width) {
  WWriteX = x + 8;
  WrapText(text, width - 16);
}

Gooey *AddIntButtons(int x, int y, int width, int flags, int count, const int messages[],
                     void (*callback)(), int *choice, const int *extra) {
  // The limit is the size of labels below. Callers must expect a null result.
  if (count > 20) {
    fprintf(stderr, "Not enough space in AddIntButtons\n");
    return nullptr;
  }
  const char *labels[20];
  for (int i = 0; i < count; ++i) labels[i] = msg(messages[i]);
  return AddButtons(x, y, width, flags, count, labels, callback, choice, extra);
}

void AddIntCheck(int x, int y, int width, int flags, int user, int message, void (*toggle)(int),
                 int *value) {
  AddCheckBox(x, y, width, flags, user, msg(message), toggle, value);
}

Gooey *AddPromptedButtons(int x, int y, int width, int count, const char *prompt,
                          const char *const labels[], void (*callback)(), int *choice) {
  AddText(x, y + 8, prompt, 0);
  // The buttons get what the prompt leaves: with width 200 and a prompt 50 wide they start 54
  // further right and are 146 wide.
  int promptWidth = SmallWidth(prompt) + 4;
  return AddButtons(x + promptWidth, y, width - promptWidth, ButtonsSmall, count, labels, callback,
                    choice, nullptr);
}

void OpenManual(const char *page) {
  if (!ManualFound) {
    TellUserS(
        "Error: Plexo documentation not found!\n\nIt should be in \"Plexo/manual\", but that "
        "directory doesn't exist...");
    return;
  }
  // path must live until the viewer returns, since argv points into it. A null page opens the
  // index.
  std::string path = std::string(PlexoDir) + "/manual/" + (page ? page : "TutorIndex");
  const char *argv[] = {ManualViewer, "-v", path.c_str(), nullptr};
  // The viewer is interactive: the modeller waits for it, but not for ever.
  tvproc::run(argv, tvproc::Spawn(), 60 * 60 * 1000);
}

void DoManualPage(int, const char *title, const char *page) {
  // A missing title, or one of 45 characters or more, shows no menu at all.
  if (!title || strlen(title) >= 45) return;
  MenuEntry menu[] = {{title, MenuTitle, 0, 0, nullptr, nullptr},
                      {"Help", MenuLast, 1, '?', nullptr, nullptr}};
  (void)PageChoice;
  if (DoPopupMenu(menu, RIGHTMOUSE) == 1) OpenManual(page);
}
