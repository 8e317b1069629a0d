// The jot stand-in's window loads a file, saves the edited text and says so
// when it can't.
#include <gtest/gtest.h>

#include <Xm/Text.h>
#include <Xm/Xm.h>
#include <stdlib.h>

#include <string>

#include "JotEditor.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

class JotTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in the set-up keeps the test body from running, so the tests never use an
    // unset top widget.
    ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    // Xt takes the count by address and may rearrange the arguments, so both are writable locals.
    int argc = 1;
    char name[] = "jot";
    char* argv[] = {name, nullptr};
    top = XtVaOpenApplication(&app, "Jot", nullptr, 0, &argc, argv, nullptr,
                              applicationShellWidgetClass, nullptr);
  }
  std::string textOf(JotEditor* editor) {
    char* text = XmTextGetString(editor->text);
    // The text is copied because the widget's string has to be released with XtFree.
    std::string result = text;
    XtFree(text);
    return result;
  }
  XtAppContext app;
  Widget top;
};

TEST_F(JotTest, LoadsEditsAndSavesTheFile) {
  tvtest::ScratchDir scratch;
  std::string path = scratch.write("TARVO_SUPPORT", "\n####\n[TYPE         ] Comment\n");
  JotEditor* editor = jotCreate(top, path.c_str());
  XtRealizeWidget(top);
  tvtest::processEvents(app, 50);
  EXPECT_EQ(textOf(editor), "\n####\n[TYPE         ] Comment\n");
  EXPECT_FALSE(editor->modified);
  // The title returned belongs to the shell, so it is not freed here.
  char* title = nullptr;
  XtVaGetValues(top, XmNtitle, &title, nullptr);
  EXPECT_EQ(std::string(title), "jot: " + path);

  // A change made by the program calls the same value-changed callback as typing does, and that
  // sets the flag.
  XmTextInsert(editor->text, XmTextGetLastPosition(editor->text), (char*)"more\n");
  EXPECT_TRUE(editor->modified);
  // This runs the button's callback without a mouse click. The missing call data does no harm, as
  // saveCB ignores it.
  XtCallCallbacks(editor->save, XmNactivateCallback, nullptr);
  EXPECT_FALSE(editor->modified);
  EXPECT_EQ(tvtest::readFile(path), "\n####\n[TYPE         ] Comment\nmore\n");
}

TEST_F(JotTest, ANewFileIsCreatedByTheFirstSaveAndAFailedSaveKeepsTheChanges) {
  tvtest::ScratchDir scratch;
  JotEditor* editor = jotCreate(top, scratch.file("new.txt").c_str());
  EXPECT_EQ(textOf(editor), "");
  XmTextSetString(editor->text, (char*)"hello\n");
  ASSERT_TRUE(jotSave(editor));
  EXPECT_EQ(tvtest::readFile(scratch.file("new.txt")), "hello\n");

  // The first shell already holds an editor's form, so the second editor gets a shell of its own,
  // which is never shown.
  Widget second = XtVaCreatePopupShell("second", topLevelShellWidgetClass, top, nullptr);
  // A missing folder makes the save fail for every user, whereas a write-protected file would not
  // stop root.
  JotEditor* nowhere = jotCreate(second, scratch.file("no/such/folder/x").c_str());
  XmTextSetString(nowhere->text, (char*)"keep me\n");
  EXPECT_FALSE(jotSave(nowhere));
  EXPECT_TRUE(nowhere->modified);
  EXPECT_EQ(textOf(nowhere), "keep me\n");
}

}  // namespace
