// The support window in this process on the test display: its buttons'
// callbacks against recording fakes of the confirm box, Mail, lp and jot.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "SupportFakes.h"
#include "YqcSupport.h"
#include "YqiSupport.h"
#include "TestWindows.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"
#include "uibuilder/Uib.h"

namespace {

using supporttest::Fakes;

// Motif hands out a copy that the caller must release with XtFree, hence the detour through
// std::string.
std::string fieldText(Widget w) {
  char* text = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string result = text;
  XtFree(text);
  return result;
}

void setField(Widget w, const std::string& text) {
  if (XmIsTextField(w))
    XmTextFieldSetString(w, (char*)text.c_str());
  else
    XmTextSetString(w, (char*)text.c_str());
}

// Runs the callbacks directly, without an X event, and they have finished when this returns. Their
// call data is null.
void press(Widget w) { XtCallCallbacks(w, XmNactivateCallback, nullptr); }

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    count++;
  return count;
}

// One display for the whole test program; a new window for each test.
class SupportWindow : public testing::Test {
 protected:
  // The environment is changed before any window is built, because the tool reads HOME and the
  // settings when it starts. The application shell is opened once and kept, while the fakes and
  // the scratch folder are new for each test.
  void SetUp() override {
    ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
    fakes.useInThisProcess();
    ASSERT_TRUE(installtest::holdDisplay());
    if (!top) {
      int argc = 1;
      char name[] = "Tarvo_support";
      char* argv[] = {name, nullptr};
      top = XtVaOpenApplication(&app, "Tarvo_support", nullptr, 0, &argc, argv, nullptr,
                                applicationShellWidgetClass, nullptr);
    }
  }
  // The shell is null when start never ran in this process. The events are processed afterwards so
  // that nothing of the old window is left for the next test. The fakes' environment still holds
  // here, since members are destroyed after TearDown.
  void TearDown() override {
    if (shell) XtDestroyWidget(shell);
    tvtest::processEvents(app, 10);
  }
  // Builds the window and initialises it as the tool does.
  void start() {
    // YqcSupportInit comes last because it fills the fields of the window, which must exist by
    // then. A test that needs a settings file or folders must create them before calling this.
    shell = XtVaCreatePopupShell("Support", topLevelShellWidgetClass, top, nullptr);
    YqiSupport = CreateyqiSupport(shell);
    // A title of its own: the program's test looks for "Tarvo Support".
    XtVaSetValues(shell, XmNtitle, "support window under test", nullptr);
    XtManageChild(YqiSupport);
    XtPopup(shell, XtGrabNone);
    YqcSupportInit();
  }
  std::string log() { return fieldText(yqiSupportLogFile); }
  void save(const std::string& description) {
    setField(yqiSupportText, description);
    press(yqiSupportSave);
  }

  tvtest::ScratchDir scratch;
  // Must stay below scratch: it is built from that folder, and members are initialised in the
  // order they are declared.
  Fakes fakes{scratch};
  Widget shell = nullptr;
  static XtAppContext app;
  static Widget top;
};
XtAppContext SupportWindow::app = nullptr;
Widget SupportWindow::top = nullptr;

TEST_F(SupportWindow, StartsWithDefaultsAndTheLogInTheHomeFolder) {
  start();
  EXPECT_EQ(log(), fakes.home() + "/TARVO_SUPPORT");
  EXPECT_FALSE(tvtest::fileExists(log()));  // made by the first entry
  EXPECT_EQ(fieldText(yqiSupportPrintLog), "lp %s");
  EXPECT_EQ(fieldText(yqiSupportEmailLog), "tarvo-support@quennel.example");
  EXPECT_EQ(fieldText(yqiSupportID), " ");
  EXPECT_EQ(fieldText(yqiSupportName), "Quennel Customer");
  EXPECT_EQ(fieldText(yqiSupportVersion), "2.0");
  EXPECT_EQ(fieldText(yqiSupportText), " ");
  EXPECT_NE(fieldText(yqiSupportInfo).find("CPU: MIPS R4400 Processor"), std::string::npos);
  EXPECT_EQ(yqcSupportEntry.type, 0);
  EXPECT_EQ(yqcSupportEntry.priority, 0);
  EXPECT_EQ(yqcSupportEntry.email, 0);
  // The menu must show the item that matches type 0; the number and the widget are separate state.
  Widget current = nullptr;
  XtVaGetValues(yqFeedbackType, XmNmenuHistory, &current, nullptr);
  EXPECT_EQ(current, yqiSupportTypeItems[0]);
  XmString greeting = nullptr;
  XtVaGetValues(yqiSupportMsgLabel, XmNlabelString, &greeting, nullptr);
  char* text = uib::plainText(greeting);
  EXPECT_STREQ(text, "We like to hear from you ...");
  XtFree(text);
  XmStringFree(greeting);
  EXPECT_EQ(fakes.messages(), "");
}

TEST_F(SupportWindow, TheLogGoesIntoTheProjectsFolderOrWhereTheSettingsSay) {
  mkdir((fakes.home() + "/Tarvo_projects").c_str(), 0755);
  start();
  EXPECT_EQ(log(), fakes.home() + "/Tarvo_projects/TARVO_SUPPORT");
  // The next start overwrites the pointer, and TearDown destroys just the last shell.
  XtDestroyWidget(shell);

  tvtest::writeFile(fakes.home() + "/.tarvoSupportrc",
                    "logFile: " + scratch.file("my log") + "\nE-mail: 1\n");
  // The projects folder is still there, so this also shows that the settings come before it.
  start();
  EXPECT_EQ(log(), scratch.file("my log"));
  EXPECT_EQ(yqcSupportEntry.email, 1);
  XtDestroyWidget(shell);

  // A settings log that can't be written falls back to the home folder.
  tvtest::writeFile(fakes.home() + "/.tarvoSupportrc",
                    "logFile: " + scratch.file("missing/log") + "\n");
  // The projects folder still exists, so the fallback is the log inside it and not the one
  // directly in the home folder.
  start();
  EXPECT_EQ(log(), fakes.home() + "/Tarvo_projects/TARVO_SUPPORT");
  EXPECT_EQ(fakes.messages(), "");
}

TEST_F(SupportWindow, NoWritablePlaceForTheLogIsReported) {
  // Every candidate is a folder in the way.
  mkdir((fakes.home() + "/TARVO_SUPPORT").c_str(), 0755);
  // The fakes set TMPDIR to this tmp folder, so the last place tried is blocked as well. The field
  // keeps showing that last path when all have failed.
  mkdir(scratch.file("tmp/TARVO_SUPPORT").c_str(), 0755);
  start();
  EXPECT_EQ(log(), scratch.file("tmp/TARVO_SUPPORT"));
  EXPECT_EQ(fakes.messages(),
            "Unable to create a log file\nPlease specify a writeable Log File\n--\n");
}

// Four saves give three "####" blocks: the header, the Defect entry and the Question entry. The
// repeated description and the single blank add nothing.
TEST_F(SupportWindow, SaveEntryWritesTheHeaderOnceAndTheSameDescriptionOnce) {
  start();
  press(yqiSupportTypeItems[1]);
  press(yqiSupportPriorityItems[3]);
  setField(yqiSupportID, "C-17");
  save("The viewer hangs.");
  // The entry is reset after saving; type and priority stay.
  EXPECT_EQ(fieldText(yqiSupportText), " ");
  EXPECT_EQ(fieldText(yqiSupportID), " ");
  // The field was reset in between, so the tool has to remember the last saved text to notice the
  // repetition.
  save("The viewer hangs.");
  save(" ");
  press(yqiSupportTypeItems[3]);
  save("How do I print?");
  std::string text = tvtest::readFile(log());
  EXPECT_EQ(countOf(text, "[CUSTOMER ID  ] C-17\n"), 1);
  EXPECT_EQ(countOf(text, "[LICENSEE NAME]"), 1);
  EXPECT_EQ(countOf(text, "The viewer hangs."), 1);
  EXPECT_NE(text.find("[TYPE         ] Defect\n[PRIORITY     ] Very high\n"), std::string::npos);
  EXPECT_NE(text.find("[TYPE         ] Question\n[PRIORITY     ] Very high\n"),
            std::string::npos);
  EXPECT_EQ(countOf(text, "\n####\n"), 3);
}

TEST_F(SupportWindow, AnUnwritableLogIsReportedAndTheEntryIsNotLost) {
  start();
  std::string good = log();
  setField(yqiSupportLogFile, scratch.file("missing/TARVO_SUPPORT"));
  save("Please keep me.");
  EXPECT_EQ(fakes.messages(), "Could not open Log File: \n\n--\n");
  EXPECT_EQ(fieldText(yqiSupportText), "Please keep me.");
  setField(yqiSupportLogFile, good);
  // The failed attempt must not count as saved, or this press would be dropped as a repetition and
  // the text lost.
  press(yqiSupportSave);
  EXPECT_NE(tvtest::readFile(good).find("\n\nPlease keep me.\n\n"), std::string::npos);

  // An empty path gets its own message instead of the one about a file that can't be opened.
  setField(yqiSupportLogFile, "");
  save("Another one.");
  EXPECT_NE(fakes.messages().find("Please specify a Log File\n--\n"), std::string::npos);
}

// The first press is refused at the access question, so Mail never runs and the flag stays 0. The
// second gets "Yes" for access and "No" for clearing. The third asks about clearing alone, since
// the flag is now 1.
TEST_F(SupportWindow, EmailAsksAboutAccessOnceAndMailsTheLogAsOneArgumentEach) {
  start();
  fakes.answer({"No"});
  save("First.");
  press(yqiSupportEmail);
  EXPECT_EQ(fakes.recorded("Mail.args"), "");  // refused
  EXPECT_EQ(yqcSupportEntry.email, 0);

  fakes.answer({"Yes", "No"});
  setField(yqiSupportEmailLog, "help@example.com; touch pwned");
  // Not saved with the button: pressing e-mail has to write the pending entry into the log before
  // mailing it.
  setField(yqiSupportText, "Second.");
  press(yqiSupportEmail);
  EXPECT_EQ(yqcSupportEntry.email, 1);
  // Three lines mean three arguments: the option, the subject and the whole address with its
  // blanks and semicolon.
  EXPECT_EQ(fakes.recorded("Mail.args"), "-s\nTarvo support\nhelp@example.com; touch pwned\n");
  // The log can still be compared because clearing it was answered with "No".
  EXPECT_EQ(fakes.recorded("Mail.input"), tvtest::readFile(log()));
  EXPECT_NE(fakes.recorded("Mail.input").find("Second."), std::string::npos);
  EXPECT_FALSE(tvtest::fileExists(fakes.home() + "/pwned"));

  // Access was confirmed: only the question about clearing; "Yes" clears.
  fakes.answer({"Yes"});
  // The message file only grows, so cutting off the earlier length leaves what this press showed.
  std::string before = fakes.messages();
  press(yqiSupportEmail);
  EXPECT_EQ(fakes.messages().substr(before.size()),
            "Now that you have e-mailed the log file,\nDo you want to clear the file?\n--\n");
  EXPECT_FALSE(tvtest::fileExists(log()));

  // A failing Mail is reported.
  tvtest::writeFile(fakes.binFolder() + "/Mail", "#!/bin/sh\nexit 3\n");
  // The log was cleared above, so this creates it again and gives the failing Mail something to
  // send.
  save("Third.");
  press(yqiSupportEmail);
  EXPECT_NE(fakes.messages().find("Could not e-mail log file\n--\n"), std::string::npos);
}

TEST_F(SupportWindow, PrintRunsTheCommandWithTheLogAsOneWord) {
  tvtest::writeFile(fakes.home() + "/.tarvoSupportrc",
                    "logFile: " + scratch.file("it's my log; touch pwned") + "\n");
  start();
  save("Print me.");
  // Answers the question about clearing the log after printing; the file must survive for the
  // checks below.
  fakes.answer({"No"});
  press(yqiSupportPrint);
  // The name holds an apostrophe, blanks and a semicolon, and still arrives as one line, that is,
  // one argument.
  EXPECT_EQ(fakes.recorded("lp.args"), log() + "\n");
  EXPECT_TRUE(tvtest::fileExists(log()));
  EXPECT_FALSE(tvtest::fileExists(fakes.home() + "/pwned"));

  // Without %s the command has no place for the log's name, so it is refused before anything runs.
  setField(yqiSupportPrintLog, "lp");
  // Emptied first, or the arguments of the earlier print would look like a new run.
  tvtest::writeFile(fakes.binFolder() + "/lp.args", "");
  press(yqiSupportPrint);
  EXPECT_NE(fakes.messages().find("Please specify a valid Print command\n--\n"),
            std::string::npos);
  EXPECT_EQ(fakes.recorded("lp.args"), "");

  // The standard command false ends with a failure status, so this gets past the %s check and
  // fails in running.
  setField(yqiSupportPrintLog, "false %s");
  press(yqiSupportPrint);
  EXPECT_NE(fakes.messages().find("Could not print log file\n--\n"), std::string::npos);
}

TEST_F(SupportWindow, ClearLogAsksFirstAndResetsTheForm) {
  start();
  save("Keep or clear?");
  // Shows whether the form was reset: the changed name must stay after "No" and return to the
  // default after "Yes".
  setField(yqiSupportName, "Changed");
  fakes.answer({"No"});
  press(yqiSupportClearLog1);
  EXPECT_TRUE(tvtest::fileExists(log()));
  EXPECT_EQ(fieldText(yqiSupportName), "Changed");
  fakes.answer({"Yes"});
  press(yqiSupportClearLog1);
  EXPECT_FALSE(tvtest::fileExists(log()));
  EXPECT_EQ(fieldText(yqiSupportName), "Quennel Customer");
  EXPECT_EQ(countOf(fakes.messages(), "Are you sure you want to clear all entries"), 2);
}

TEST_F(SupportWindow, EditOpensTheLogInTheEditor) {
  start();
  press(yqiSupportEdit);
  // The editor runs in the background.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls until the record has text, since the script's redirection creates the file empty before
  // printf writes. The deadline keeps a missing editor from hanging the test.
  while (fakes.recorded("jot.args").empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(fakes.recorded("jot.args"), log() + "\n");

  setField(yqiSupportLogFile, "");
  press(yqiSupportEdit);
  EXPECT_NE(fakes.messages().find("Please specify a valid Log File\n--\n"), std::string::npos);
}

TEST_F(SupportWindow, HelpShowsTheHelpText) {
  start();
  press(yqiSupportHelp);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(fakes.messages().rfind("Tarvo support: We like to hear from you...", 0), 0u);
}

TEST_F(SupportWindow, CloseSavesTheEntryAndTheSettings) {
  // The fast style forks at the statement itself, so the child inherits the window and the text
  // set below. The exit ends just the child; the parent still has its widgets and can read the
  // files the child wrote.
  GTEST_FLAG_SET(death_test_style, "fast");
  start();
  setField(yqiSupportText, "Last words.");
  yqcSupportEntry.email = 1;
  EXPECT_EXIT(press(yqiSupportClearLog), testing::ExitedWithCode(0), "");
  EXPECT_EQ(tvtest::readFile(fakes.home() + "/.tarvoSupportrc"),
            "logFile: " + log() + "\nE-mail: 1\n");
  EXPECT_NE(tvtest::readFile(log()).find("Last words."), std::string::npos);
}

TEST_F(SupportWindow, WithoutHomeTheToolStops) {
  // The check comes after the window is up: a child of its own, with its own
  // connection to the display.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // SetUp has already saved the old HOME, so destroying the fakes brings it back for later tests.
  unsetenv("HOME");
  EXPECT_EXIT(start(), testing::ExitedWithCode(1), "\\$HOME not set\n");
}

}  // namespace
