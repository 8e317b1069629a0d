// The confirm call against fakes of the confirm-box tool and of xconfirm
// that log their arguments and answer with $FAKE_REPLY.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YquScratch.h"
#include "YquUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

// Stands in for either tool and writes its logs beside itself, so the folder tells which one ran.
// Inside the command substitution $$ is still the script's own process, so readlink finds the file
// its output was redirected to and not the pipe of the substitution. It ends with status 1, so the
// answers expected below can't depend on the exit status.
const char* const FAKE =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    ": > \"$here/args\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/args\"; done\n"
    "reply=$(readlink /proc/$$/fd/1)\n"
    "echo \"$reply\" > \"$here/stdout\"\n"
    "ls -l \"$reply\" | cut -c1-10 > \"$here/mode\"\n"
    "printf '%s\\n' \"$FAKE_REPLY\"\n"
    "exit 1\n";

class Confirm : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() + "/root";
    tools = dir.path() + "/tools";
    scratch = dir.path() + "/scratch";
    // The order matters: mkdir makes one level at a time, so root has to exist before root/bin.
    for (const std::string& d : {root, root + "/bin", tools, scratch}) mkdir(d.c_str(), 0755);
    install(root + "/bin/YqConfirm");
    install(tools + "/xconfirm");
    setenv("VADADEVIZ", root.c_str(), 1);
    setenv("TMPDIR", scratch.c_str(), 1);
    // The fake xconfirm is found first, while the system folders stay reachable for the commands
    // the script itself uses.
    setenv("PATH", (tools + ":/usr/bin:/bin").c_str(), 1);
  }
  void install(const std::string& path) {
    tvtest::writeFile(path, FAKE);
    chmod(path.c_str(), 0755);
  }
  // The arguments the tool (in bin of the root) or the fallback got.
  std::vector<std::string> args(const std::string& folder) {
    // Splits the log at newlines, so an empty argument gives an empty entry and an argument with a
    // newline would give two. The log must end with a newline, as the fake's printf ensures: the
    // search would otherwise return npos and start would wrap to 0.
    std::vector<std::string> list;
    std::string text = tvtest::readFile(folder + "/args");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      list.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return list;
  }
  tvtest::ScratchDir dir;
  std::string root, tools, scratch;
};

TEST_F(Confirm, ToolAnswerIsTheButtonIndex) {
  const char* labels[] = {"Save", "Don't Save", "Cancel"};
  setenv("FAKE_REPLY", "Don't Save", 1);
  EXPECT_EQ(YquUtil::userConfirm(3, labels, "Save changes?", "Quit"), 1);
  EXPECT_EQ(args(root + "/bin"),
            (std::vector<std::string>{"-num", "3", "-b1", "Save", "-b2", "Don't Save", "-b3", "Cancel",
                                      "-text", "Save changes?", "-header", "Quit"}));
  // The reply went to the scratch folder, private, and is gone afterwards.
  EXPECT_EQ(tvtest::readFile(root + "/bin/stdout"), scratch + "/.tarvoUserConfirm\n");
  EXPECT_EQ(tvtest::readFile(root + "/bin/mode"), "-rw-------\n");
  EXPECT_FALSE(tvtest::fileExists(scratch + "/.tarvoUserConfirm"));

  setenv("FAKE_REPLY", "Maybe", 1);
  // A reply that matches no label gives the number of buttons, 3, one past the last index.
  EXPECT_EQ(YquUtil::userConfirm(3, labels, "Save changes?", "Quit"), 3);
  setenv("FAKE_REPLY", "Cancel", 1);
  // Without buttons the result is 0, although the reply is the text of the third label.
  EXPECT_EQ(YquUtil::userConfirm(0, labels, "nothing", "Quit"), 0);
}

TEST_F(Confirm, FirstLabelThatBeginsTheReplyWins) {
  const char* labels[] = {"Save", "Save All"};
  setenv("FAKE_REPLY", "Save All", 1);
  // The labels are tried in order as beginnings of the reply. "Save" begins "Save All", so index 0
  // wins over the exact match at index 1; a label that begins another one hides it when it comes
  // first.
  EXPECT_EQ(YquUtil::userConfirm(2, labels, "text", "header"), 0);
}

TEST_F(Confirm, OneButtonIsContinueAndNeverRead) {
  const char* labels[] = {"OK"};
  setenv("FAKE_REPLY", "anything", 1);
  // With one button the caller's label and the tool's reply have no influence: the box says
  // Continue and the result is 1.
  EXPECT_EQ(YquUtil::userConfirm(1, labels, "done", "header"), 1);
  std::vector<std::string> got = args(root + "/bin");
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[3], "Continue");
  EXPECT_FALSE(tvtest::fileExists(scratch + "/.tarvoUserConfirm"));
  EXPECT_EQ(YquUtil::userError("broken"), 0);
  // The header is the last argument, so back() shows which standard header the call chose.
  EXPECT_EQ(args(root + "/bin").back(), "Oooops... Sorry!");
  EXPECT_EQ(YquUtil::userInfo("fyi"), 1);
  EXPECT_EQ(args(root + "/bin").back(), "For your information...");
}

TEST_F(Confirm, FallbackWithFourButtons) {
  const char* labels[] = {"A", "B", "C", "D"};
  setenv("FAKE_REPLY", "C", 1);
  // Four buttons go to xconfirm even though the tool is installed. The message becomes one -t per
  // line, the buttons are passed last to first with the first label marked by -B, and a null
  // header brings the standard one. The result is still the index in the caller's order: "C" gives
  // 2.
  EXPECT_EQ(YquUtil::userConfirm(4, labels, "one\ntwo\nthree", nullptr), 2);
  EXPECT_EQ(args(tools), (std::vector<std::string>{"-useslider", "-icon", "question", "-header",
                                                    "Please confirm...", "-t", "one", "-t", "two", "-t",
                                                    "three", "-b", "D", "-b", "C", "-b", "B", "-B", "A"}));
  EXPECT_FALSE(tvtest::fileExists(root + "/bin/args"));
}

TEST_F(Confirm, FallbackWithoutTheTool) {
  unsetenv("VADADEVIZ");
  const char* labels[] = {"Yes", "No"};
  setenv("FAKE_REPLY", "No", 1);
  EXPECT_EQ(YquUtil::userConfirm(2, labels, "", "Really?"), 1);
  std::vector<std::string> got = args(tools);
  // The slider option, the icon and the header with their values take indices 0 to 4, so the first
  // message line is at 5 and 6.
  ASSERT_GE(got.size(), 7u);
  EXPECT_EQ(got[5], "-t");
  EXPECT_EQ(got[6], "");   // an empty message is one empty line
  // No icon before the first box; afterwards the icon of the previous box
  // stays with a header of its own.
  EXPECT_EQ(got[2], "");
  // These calls depend on their order: userError sets the icon, and the next box with its own
  // header shows it again.
  YquUtil::userError("bad");
  EXPECT_EQ(args(tools)[2], "error");
  YquUtil::userConfirm(2, labels, "", "Really?");
  EXPECT_EQ(args(tools)[2], "error");
}

TEST_F(Confirm, TextsReachTheToolUnchanged) {
  std::string touched = dir.path() + "/touched";
  // If any text went through a shell, the touch would create the file checked at the end. The
  // label "$HOME" would also be expanded and no longer match the reply.
  std::string message = "$(touch " + touched + ") `id` \"quoted\" 'single' ; | & *";
  const char* labels[] = {"a b", "$HOME"};
  setenv("FAKE_REPLY", "$HOME", 1);
  EXPECT_EQ(YquUtil::userConfirm(2, labels, message.c_str(), "h;h"), 1);
  std::vector<std::string> got = args(root + "/bin");
  // Five options with one value each make 10 arguments, with the values at the odd indices.
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[3], "a b");
  EXPECT_EQ(got[7], message);
  EXPECT_EQ(got[9], "h;h");
  EXPECT_FALSE(tvtest::fileExists(touched));
}

TEST_F(Confirm, StaleReplyFileIsReplaced) {
  // If the old "Yes" were read, the result would be 0 instead of 1.
  tvtest::writeFile(scratch + "/.tarvoUserConfirm", "Yes\n");
  const char* labels[] = {"Yes", "No"};
  setenv("FAKE_REPLY", "No", 1);
  EXPECT_EQ(YquUtil::userConfirm(2, labels, "text", "header"), 1);
  // A reply path we can't take: the box still shows, the answer is lost.
  std::string blocked = scratch + "/.tarvoUserConfirm";
  // A directory under the reply's name can't be opened for writing. The old argument log is
  // removed next, so that its return proves the box was shown; the result is 0 although the tool
  // answers "No".
  mkdir(blocked.c_str(), 0700);
  unlink((root + "/bin/args").c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(YquUtil::userConfirm(2, labels, "text", "header"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Internal Error: Could not open temporary file " + blocked + ".");
  EXPECT_TRUE(tvtest::fileExists(root + "/bin/args"));
  // With the directory still there the last call would give 0 for the lost answer, not 2 for a
  // reply without a match.
  rmdir(blocked.c_str());
  // A tool that can't run gives an empty reply: no label matches.
  unlink((root + "/bin/YqConfirm").c_str());
  unlink((tools + "/xconfirm").c_str());
  EXPECT_EQ(YquUtil::userConfirm(2, labels, "text", "header"), 2);
}

TEST(Scratch, FolderRule) {
  tvtest::ScratchDir dir;
  setenv("TMPDIR", dir.path().c_str(), 1);
  EXPECT_EQ(std::string(YquScratch::folder()), dir.path());
  setenv("TMPDIR", "", 1);
  struct stat st;
  // The expected folder depends on the machine, so the test works out the rule itself: /usr/tmp if
  // it is a directory or a link to one, else /tmp. An empty TMPDIR counts like an unset one.
  std::string expected = stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode) ? "/usr/tmp" : "/tmp";
  EXPECT_EQ(std::string(YquScratch::folder()), expected);
  unsetenv("TMPDIR");
  EXPECT_EQ(std::string(YquScratch::folder()), expected);
  char path[1024];
  EXPECT_EQ(std::string(YquScratch::path("x", path)), expected + "/x");

  // Protocol files: created fresh with the mode asked for, never through a link.
  std::string file = dir.file("protocol");
  tvtest::writeFile(file, "stale");
  int fd = YquScratch::createFile(file.c_str(), 0644);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(tvtest::readFile(file), "");
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
