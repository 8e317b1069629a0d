// The box's layouts and buttons, built in this process on the test display.
#include <gtest/gtest.h>

#include <Xm/Text.h>
#include <Xm/Xm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "YqConfirm.h"
#include "TestWindows.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"
#include "uibuilder/Uib.h"

namespace {

struct Geometry {
  int x, y, width, height;
  bool operator==(const Geometry& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// GoogleTest finds this operator through the type's namespace and uses it to print both geometries
// when a comparison fails, as in "11,320 527x172".
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

Geometry geometryOf(Widget w) {
  // Xt writes each value in the resource's own size through the pointer, so these variables must
  // be Position and Dimension. Passing the int fields of Geometry directly would fill only part of
  // them.
  Position x = 0, y = 0;
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
  return {x, y, width, height};
}

std::string labelOf(Widget w) {
  XmString string = nullptr;
  // Asking for a label string yields a copy that the caller owns, hence the XmStringFree below.
  // The plain text is a separate allocation with its own release.
  XtVaGetValues(w, XmNlabelString, &string, nullptr);
  char* text = uib::plainText(string);
  std::string result = text;
  XtFree(text);
  XmStringFree(string);
  return result;
}

// Reads a command line the way the tool does, from the defaults.
bool commandLine(std::vector<const char*> args) {
  // The parsed values live in globals that outlast one call, so each is put back to its default
  // first. Otherwise a case would inherit the options of the case before it.
  YqNumButtons = 2;
  for (auto [target, value] : {std::pair<char**, const char*>{&YqButton1Text, "Ok"},
                               {&YqButton2Text, "Cancel"},
                               {&YqButton3Text, "Dismiss"},
                               {&YqTitle, "Tarvo Confirm"}}) {
    // These globals own heap strings, so the old one is freed and the new one is a strdup copy
    // that a later call can free in turn. A literal stored here would break that free.
    free(*target);
    *target = strdup(value);
  }
  free(YqConfirmMessage);
  YqConfirmMessage = nullptr;
  // Element 0 stands for the program name, as in main. The vector came by value, so the caller's
  // list is untouched.
  args.insert(args.begin(), "YqConfirm");
  return parseArgs(int(args.size()), const_cast<char**>(args.data()));
}

// One display for the whole test program: Motif keeps fonts of a display
// after it is closed.
class YqConfirmLayout : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    ASSERT_TRUE(installtest::holdDisplay());
    // The toolkit starts once, and the static shell serves every later test of this fixture.
    if (!top) {
      int argc = 1;
      char name[] = "YqConfirm";
      char* argv[] = {name, nullptr};
      top = XtVaOpenApplication(&app, "YqConfirmTest", nullptr, 0, &argc, argv, nullptr,
                                applicationShellWidgetClass, nullptr);
      // Has to be interned before show() builds a box, because build() skips the close callback
      // while the atom is 0.
      WM_DELETE_WINDOW = XInternAtom(XtDisplay(top), "WM_DELETE_WINDOW", False);
    }
  }
  void TearDown() override {
    // Destroying a shell takes its form and all the buttons with it, so nothing else needs
    // releasing here.
    for (Widget shell : {YqConfirmBox1Shell, YqConfirmBoxShell})
      if (shell) XtDestroyWidget(shell);
    // Cleared so that a second call finds nothing to destroy. One test calls TearDown itself, and
    // the framework then calls it again.
    YqConfirmBox1Shell = YqConfirmBoxShell = nullptr;
    tvtest::processEvents(app, 10);
  }

  // Builds the box the tool would build and shows it.
  Widget show() {
    // Just the count 3 selects the three-button box; 0, 1, 2 or 4 all lead to the other one, which
    // sorts out the rest itself.
    Widget form = YqNumButtons == 3 ? CreateyqConfirmBox(top) : CreateyqConfirmBox1(top);
    XtRealizeWidget(XtParent(form));
    // Managed last, since this pops up the dialog shell that was realized the line before.
    XtManageChild(form);
    tvtest::processEvents(app, 50);
    return form;
  }
  // The path is made of widget names joined by dots, so "scrolledWindow1.confirmText1" reaches a
  // grandchild of the form. An unknown name gives null.
  Widget child(Widget form, const char* path) { return XtNameToWidget(form, path); }

  static XtAppContext app;
  static Widget top;
};
XtAppContext YqConfirmLayout::app = nullptr;
Widget YqConfirmLayout::top = nullptr;

TEST_F(YqConfirmLayout, CommandLinesGiveValuesOrTheUsage) {
  EXPECT_TRUE(commandLine({}));
  EXPECT_EQ(YqNumButtons, 2);
  EXPECT_STREQ(YqButton1Text, "Ok");
  EXPECT_STREQ(YqButton2Text, "Cancel");
  EXPECT_STREQ(YqButton3Text, "Dismiss");
  EXPECT_STREQ(YqTitle, "Tarvo Confirm");
  EXPECT_EQ(YqConfirmMessage, nullptr);

  EXPECT_TRUE(commandLine({"-num", "3", "-b1", "Entire Tarvo system", "-b2", "Two", "-b3", "x",
                           "-b3", "Three", "-text", "Sure?", "-header", "Remove"}));
  EXPECT_EQ(YqNumButtons, 3);
  EXPECT_STREQ(YqButton1Text, "Entire Tarvo system");
  EXPECT_STREQ(YqButton3Text, "Three");  // the later one holds
  EXPECT_STREQ(YqConfirmMessage, "Sure?");
  EXPECT_STREQ(YqTitle, "Remove");

  // A message of a single blank resets the earlier "first" to null, and the box then falls back to
  // its built-in text.
  EXPECT_TRUE(commandLine({"-text", "first", "-text", " "}));
  EXPECT_EQ(YqConfirmMessage, nullptr);
  // A count that isn't a number is accepted as 0 rather than refused.
  EXPECT_TRUE(commandLine({"-num", "x7"}));
  EXPECT_EQ(YqNumButtons, 0);

  // The refused lines are an option without its value, the same after a valid pair, a stray word
  // and an option the parser doesn't take.
  for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
           {"-b1"}, {"-num", "2", "-header"}, {"extra"}, {"-display", ":0"}}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(commandLine(bad));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Usage: YqConfirm -num <num-buttons> -b1 <button-1> -b2 <button-2> -b3 "
              "<button-3> -text <message text>\n");
  }
}

TEST_F(YqConfirmLayout, TheTwoButtonBoxWithItsDefaults) {
  ASSERT_TRUE(commandLine({}));
  Widget form = show();
  EXPECT_EQ(form, YqConfirmBox1);
  EXPECT_STREQ(XtName(YqConfirmBox1Shell), "confirm-1");
  EXPECT_STREQ(XtName(form), "yqConfirmBox1");
  EXPECT_EQ(geometryOf(YqConfirmBox1Shell), (Geometry{11, 320, 527, 172}));
  // A dialog shell's child reports the shell's place as its own.
  EXPECT_EQ(geometryOf(form), (Geometry{11, 320, 527, 172}));
  EXPECT_EQ(geometryOf(child(form, "label1")), (Geometry{4, 28, 54, 54}));
  EXPECT_EQ(geometryOf(child(form, "scrolledWindow1")), (Geometry{59, 0, 467, 130}));
  EXPECT_EQ(geometryOf(child(form, "separator1")), (Geometry{0, 130, 527, 5}));

  Widget text = child(form, "scrolledWindow1.confirmText1");
  ASSERT_NE(text, nullptr);
  // XmTextGetString returns an allocated copy, which is released with XtFree.
  char* message = XmTextGetString(text);
  EXPECT_STREQ(message, "Test message");
  XtFree(message);
  char* title = nullptr;
  // The title was given to the form as a compound string, and Motif passes it on to the shell. The
  // pointer read here belongs to the shell and isn't freed.
  XtVaGetValues(YqConfirmBox1Shell, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Tarvo Confirm");

  // Starts at the value a label without a picture would report, so a failed lookup can't pass the
  // check below.
  Pixmap picture = XmUNSPECIFIED_PIXMAP;
  XtVaGetValues(child(form, "label1"), XmNlabelPixmap, &picture, nullptr);
  EXPECT_NE(picture, XmUNSPECIFIED_PIXMAP);

  // "Cancel" is the longer label: 6 x 6 + 44.
  Widget one = child(form, "btn2_one"), two = child(form, "btn2_two");
  EXPECT_EQ(geometryOf(one), (Geometry{132, 138, 80, 30}));
  EXPECT_EQ(geometryOf(two), (Geometry{299, 138, 80, 30}));
  EXPECT_EQ(labelOf(one), "Ok");
  EXPECT_EQ(labelOf(two), "Cancel");
  EXPECT_TRUE(XtIsManaged(one));
  EXPECT_TRUE(XtIsManaged(two));
}

TEST_F(YqConfirmLayout, ButtonCountsPlaceTheButtons) {
  // One command line with the form it should choose, the buttons on view with their places, and
  // the buttons that exist but stay unmanaged.
  struct Case {
    std::vector<const char*> args;
    const char* form;
    std::vector<std::pair<const char*, Geometry>> shown;
    std::vector<const char*> hidden;
  };
  // Widths follow 6 * length + 44 over all labels of the box: "Continue" gives 92, the hidden "A
  // much longer label" with 19 characters gives 158, and the default "Dismiss" gives 86 beside
  // "Yes" and "No".
  std::vector<Case> cases = {
      {{"-num", "1", "-b1", "Continue"}, "yqConfirmBox1",
       {{"btn2_one", {202, 138, 92, 30}}}, {"btn2_two"}},
      {{"-num", "0"}, "yqConfirmBox1", {{"btn2_one", {132, 138, 80, 30}}}, {"btn2_two"}},
      {{"-num", "4", "-b2", "A much longer label"}, "yqConfirmBox1",
       {{"btn2_one", {132, 138, 158, 30}}}, {"btn2_two"}},
      {{"-num", "3", "-b1", "Yes", "-b2", "No"}, "yqConfirmBox",
       {{"btn3_one", {80, 138, 86, 30}},
        {"btn3_two", {219, 138, 86, 30}},
        {"btn3_three", {356, 138, 86, 30}}},
       {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(commandLine(c.args));
    Widget form = show();
    EXPECT_STREQ(XtName(form), c.form);
    for (const auto& [name, geometry] : c.shown) {
      Widget button = child(form, name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_TRUE(XtIsManaged(button)) << name;
      EXPECT_EQ(geometryOf(button), geometry) << name;
    }
    for (const char* name : c.hidden) EXPECT_FALSE(XtIsManaged(child(form, name))) << name;
    // Removes this case's box before the next is built, because the shell globals hold only the
    // latest one.
    TearDown();
  }
  // The three-button box: its own shell, and the default third label.
  ASSERT_TRUE(commandLine({"-num", "3", "-text", "Which?"}));
  Widget form = show();
  EXPECT_STREQ(XtName(YqConfirmBoxShell), "confirm-2");
  EXPECT_EQ(geometryOf(YqConfirmBoxShell), (Geometry{150, 119, 527, 172}));
  EXPECT_EQ(labelOf(child(form, "btn3_three")), "Dismiss");
  EXPECT_NE(child(form, "label"), nullptr);
  EXPECT_NE(child(form, "separator"), nullptr);
  char* message = XmTextGetString(child(form, "scrolledWindow.confirmText"));
  EXPECT_STREQ(message, "Which?");
  XtFree(message);
}

// Runs the button's callbacks in a child process and returns what it printed.
std::string pressIn(const tvtest::ScratchDir& scratch, Widget button) {
  std::string out = scratch.file("out");
  // The statement runs in a forked child, so the callback can end that process while the test goes
  // on. Status 9 means the output file could not be opened and 8 that the callback returned; only
  // 1 passes.
  EXPECT_EXIT(
      {
        if (!freopen(out.c_str(), "w", stdout)) _exit(9);
        XtCallCallbacks(button, XmNactivateCallback, nullptr);
        _exit(8);
      },
      testing::ExitedWithCode(1), "");
  return tvtest::readFile(out);
}

TEST_F(YqConfirmLayout, PressingAButtonPrintsItsLabelAndEndsWithStatusOne) {
  // The fast style forks right at the statement, so the child inherits the box that is already
  // built.
  GTEST_FLAG_SET(death_test_style, "fast");
  tvtest::ScratchDir scratch;
  ASSERT_TRUE(commandLine({"-num", "3", "-b1", "Entire Tarvo system", "-b2", "Two"}));
  Widget form = show();
  // The comparison is exact, so even a newline after the label would fail it.
  EXPECT_EQ(pressIn(scratch, child(form, "btn3_one")), "Entire Tarvo system");
  EXPECT_EQ(pressIn(scratch, child(form, "btn3_two")), "Two");
  // No -b3 was given, so the third button prints its default label.
  EXPECT_EQ(pressIn(scratch, child(form, "btn3_three")), "Dismiss");
}

}  // namespace
