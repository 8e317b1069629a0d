// Typing into the dialogs: keys that the server gives to a dialog's window
// reach its active text input, Backspace and Return included, wherever the
// pointer is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ToolkitTesting.h"
#include "shell/Defaults.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "tvtest/ScratchDir.h"

namespace {

// Set by the file selectors' callback only. The "Input" dialog leaves it empty and puts its text
// in the caller's buffer.
std::string answeredName;
int answers = 0;

void Answer(int, const char *, const char *name) {
  answeredName = name;
  ++answers;
}

// Receives no text, because DoTextInput was given the buffer to edit. It only counts the answer
// and runs the close action that was handed to it.
void InputAnswer(WindowFunctionPair *close, WindowFunctionPair *) {
  ++answers;
  WindowCall(close);
}

// The first text input of the window.
TextInput *FirstInput(Window *w) {
  // Gadgets form a list of entries, each heading its own chain of nodes, so both levels are
  // walked. The key function identifies a text input, and the cast of data is valid only after
  // that check.
  for (Gooey *entry = w ? w->gadgets : nullptr; entry; entry = entry->nextEntry)
    for (Gooey *node = entry; node; node = node->nextNode)
      if (node->keyFunction == TextInputKey) return static_cast<TextInput *>(node->data);
  return nullptr;
}

Window *Named(const char *title) {
  for (Window *w = WindowList; w; w = w->next)
    if (w->title && std::string(w->title) == title) return w;
  return nullptr;
}

struct Dialog {
  const char *title;
  std::function<void()> open;
  bool answersReturn;  // Return ends the dialog with the typed text
};

TEST(Typing, KeysSentToADialogReachItsTextInputWhereverThePointerIs) {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  tvtest::ScratchDir scratch;
  // The preferences window writes the defaults as it closes.
  snprintf(DefaultFile, sizeof DefaultFile, "%s/.plexorc", scratch.path().c_str());
  // Static, so that the lambda without captures below can use it and the text can still be read
  // after the dialog has gone.
  static char inputText[32];
  const std::string folder = scratch.path();
  const Dialog dialogs[] = {
      {"Open file...",
       [&] { DoFileSelector(SelectorOpen, folder.c_str(), nullptr, ".plexo", Answer, nullptr); },
       true},
      {"Save file as...",
       [&] { DoFileSelector(SelectorSave, folder.c_str(), "", ".plexo", Answer, nullptr); }, true},
      {"Input",
       [] {
         inputText[0] = '\0';
         DoTextInput("Name of the object:", inputText, sizeof inputText, InputAnswer, nullptr);
       },
       true},
      {" Preferences", [] { SetPreferences(); }, false},
  };
  // A connection of the test's own, separate from the toolkit's, so the keys travel through the
  // server.
  Display *d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  for (const Dialog &dialog : dialogs) {
    SCOPED_TRACE(dialog.title);
    answers = 0;
    dialog.open();
    Window *w = Named(dialog.title);
    ASSERT_NE(w, nullptr);
    TextInput *input = FirstInput(w);
    ASSERT_NE(input, nullptr);
    // An input may open with text in it, as the preferences may, so the typed letters are expected
    // after whatever was there.
    const std::string before = input->buffer;
    shelltest::Settle();
    unsigned long xw = 0;
    // The keys need an X window to go to, so the search by title is repeated between event passes
    // until it finds one.
    shelltest::SettleUntil([&] { return (xw = shelltest::XWindowTitled(d, dialog.title)) != 0; });
    ASSERT_NE(xw, 0u);
    shelltest::LeaveWindow(w);

    // Three letters and a Backspace leave "ab", which shows that the Backspace edits and is not
    // inserted.
    shelltest::SendKeys(d, xw, "abc\b");
    shelltest::SettleUntil([&] { return before + "ab" == input->buffer; });
    EXPECT_EQ(input->buffer, before + "ab");
    if (dialog.answersReturn) {
      answeredName.clear();
      shelltest::SendKeys(d, xw, "\r");
      // Waits for the answer and for the window to go, since the two need not happen in the same
      // event pass.
      shelltest::SettleUntil([&] { return answers > 0 && !Named(dialog.title); });
      EXPECT_EQ(answers, 1);
      EXPECT_EQ(Named(dialog.title), nullptr);
      // The name was cleared before Return, so an empty one means the "Input" dialog, whose text
      // is in inputText.
      EXPECT_EQ(answeredName.empty() ? std::string(inputText) : answeredName, "ab");
    }
    // The preferences window is still open here. Closing everything also keeps the next round's
    // search by title from finding an old window.
    CloseAllWindows();
    shelltest::Settle();
  }
  XCloseDisplay(d);
}

}  // namespace
