// System helpers: commands, files and folders.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "YquSystem.h"
#include "YquUtil.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Gives each test a folder of its own and makes it TMPDIR, so that temporary files made through
// that variable land there as well.
class System : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TMPDIR", dir.path().c_str(), 1); }
  std::string make(const std::string& name, const std::string& content = "x\n") {
    return dir.write(name, content);
  }
  // Makes one level only, so a parent has to be made first, as "a" before "a/sub". The path comes
  // back even when mkdir fails.
  std::string folder(const std::string& name) {
    std::string path = dir.file(name);
    mkdir(path.c_str(), 0755);
    return path;
  }
  tvtest::ScratchDir dir;
};

TEST_F(System, CommandsAndTheirStatus) {
  EXPECT_EQ(YquSystem::system("exit 3", 0), 3);
  EXPECT_EQ(YquSystem::system("true", 1), 0);
  // 127 is the shell's status for a command it can't find; its message is sent away to keep the
  // test output readable.
  EXPECT_EQ(YquSystem::system("no-such-program-here 2>/dev/null", 1), 127);
  // Words go to the program unchanged, without a shell.
  std::string out = dir.file("out");
  // The out path becomes $0 and the three words after it "$@". printf repeats its format for each
  // word, so the bars show where one ends, and a split or expanded word would change the result.
  const char* argv[] = {"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out.c_str(), "a b", "$HOME",
                        "`id`", nullptr};
  EXPECT_EQ(YquSystem::run(argv, 1), 0);
  EXPECT_EQ(tvtest::readFile(out), "a b|$HOME|`id`|");
  // A program that could not start is a failure.
  const char* missing[] = {"no-such-program-here", nullptr};
  // Without a shell there is nobody else to report 127, so run has to give the same status itself.
  EXPECT_EQ(YquSystem::run(missing, 1), 127);
  EXPECT_EQ(YquSystem::run(missing, 1, -1, -1, 1), 127);
}

TEST_F(System, ProgramThatReapsItsChildrenStillGetsTheStatus) {
  struct sigaction reaper = {};
  // This handler collects any finished child of the program, so it could take the status before
  // the wait inside YquSystem::system gets it. The result must be 3 all the same.
  reaper.sa_handler = [](int) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  };
  sigaction(SIGCHLD, &reaper, nullptr);
  EXPECT_EQ(YquSystem::system("exit 3", 0), 3);
  // Children start with the program's own signal mask.
  std::string out = dir.file("mask");
  EXPECT_EQ(YquSystem::system(("grep SigBlk /proc/self/status > " + out).c_str(), 0), 0);
  // The mask is inherited through the shell by grep, which prints its own. All zeros means that no
  // signal blocked while the command was being started stayed blocked in it.
  EXPECT_EQ(tvtest::readFile(out), "SigBlk:\t0000000000000000\n");
  // With the handler left in place, the waitpid of a later test could find its child already
  // collected.
  signal(SIGCHLD, SIG_DFL);
}

TEST_F(System, ForkFailureIsReportedOnceAndSkipsUnforcedCommands) {
  std::string errPath = dir.file("stderr");
  std::string resultPath = dir.file("results");
  // The child below may become the user nobody, who must still be able to make files in this
  // folder.
  chmod(dir.path().c_str(), 0777);
  // The process limit, the change of user and the redirected stderr stay in a child, because the
  // test program could not take all of them back.
  pid_t pid = fork();
  if (pid == 0) {
    // Each setup step has its own exit code, 97 to 99, so a failed assertion in the parent tells
    // which one went wrong. _exit keeps the child from running the exit handlers it inherited from
    // the test program.
    if (!freopen(errPath.c_str(), "w", stderr)) _exit(99);
    FILE* results = fopen(resultPath.c_str(), "w");
    if (!results) _exit(98);
    // The name given here is the one that the warning checked below contains.
    YquUtil::initClass("Tarvo", "", "2.0", "", "", nullptr);
    // Root is not held by the process limit: run as nobody.
    if (geteuid() == 0) {
      struct passwd* nobody = getpwnam("nobody");
      // The group has to change first: once the user is no longer root, setgid would be refused.
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(97);
    }
    // The child itself already exceeds a limit of 0, so its next fork fails.
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_NPROC, &none);
    fprintf(results, "%d ", YquSystem::system("true", 0));    // did not start: -1
    fprintf(results, "%d ", YquSystem::system("true", 0));    // skipped: -1
    fprintf(results, "%d\n", YquSystem::system("true", 1));   // forced: tried, -1
    // Closing writes out the buffered results, which _exit would drop.
    fclose(results);
    _exit(0);
  }
  int status;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // A command that could not start is a failure, forced or not.
  EXPECT_EQ(tvtest::readFile(resultPath), "-1 -1 -1\n");
  std::string err = tvtest::readFile(errPath);
  const std::string warning =
      "You are running out of swap space on your system. Some Tarvo operations may fail.";
  size_t first = err.find(warning);
  ASSERT_NE(first, std::string::npos) << err;
  // One warning per failed start: the skipped command tried nothing.
  size_t second = err.find(warning, first + 1);
  EXPECT_NE(second, std::string::npos);
  EXPECT_EQ(err.find(warning, second + 1), std::string::npos);
}

TEST_F(System, RemoveCopyMoveLink) {
  std::string a = folder("a");
  make("a/one");
  folder("a/sub");
  make("a/sub/two");
  std::string target = folder("target");
  // Copies: a folder only with the recursive flag.
  EXPECT_EQ(YquSystem::cp(a.c_str(), (target + "/copy").c_str(), 0), 0);
  // The refused copy above must have left nothing behind; the contents of "a" then become "copy"
  // itself, with sub/two directly below it. These helpers return 1 for success, unlike system and
  // run, which return a status.
  EXPECT_EQ(YquSystem::cp(a.c_str(), (target + "/copy").c_str(), 1), 1);
  EXPECT_TRUE(tvtest::fileExists(target + "/copy/sub/two"));
  // A file moved or linked onto a folder goes into it.
  std::string file = make("loose", "content");
  EXPECT_EQ(YquSystem::ln(file.c_str(), target.c_str()), 1);
  EXPECT_EQ(tvtest::readFile(target + "/loose"), "content");
  // The link has to go before the move, which puts a file of the same name in its place.
  EXPECT_EQ(YquSystem::rm((target + "/loose").c_str(), 0), 1);
  EXPECT_EQ(YquSystem::mv(file.c_str(), target.c_str()), 1);
  EXPECT_EQ(tvtest::readFile(target + "/loose"), "content");
  // A folder goes only with the recursive flag; a link to a folder is
  // removed itself, never what it points to.
  EXPECT_EQ(YquSystem::rm(a.c_str(), 0), 0);
  std::string link = dir.file("link");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // The recursive flag makes this the hard case: following the link would empty the target folder.
  EXPECT_EQ(YquSystem::rm(link.c_str(), 1), 1);
  EXPECT_TRUE(tvtest::fileExists(target + "/loose"));
  EXPECT_EQ(YquSystem::rm(a.c_str(), 1), 1);
  EXPECT_FALSE(tvtest::fileExists(a));
  // A missing path is a failure, not something already done.
  EXPECT_EQ(YquSystem::rm(dir.file("missing").c_str(), 0), 0);
}

TEST_F(System, ListingAndCounting) {
  std::string f = folder("list");
  // Two of the five match: ".iv" has nothing before the extension, and "c.ivx" and "d.iv.gz" do
  // not end in it. "b.iv" is made before "a.iv" so that the order of the list shows sorting.
  for (const char* name : {"b.iv", "a.iv", ".iv", "c.ivx", "d.iv.gz"}) make(std::string("list/") + name);
  struct dirent** list = nullptr;
  int count = YquSystem::ls(f.c_str(), &list, ".iv");
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[0]->d_name, "a.iv");
  EXPECT_STREQ(list[1]->d_name, "b.iv");
  // The entries and the array are separate allocations that the caller frees, as with scandir.
  for (int i = 0; i < count; i++) free(list[i]);
  free(list);
  // A missing folder gives -1 here but 0 from numFiles, which therefore does not tell it from an
  // empty one.
  EXPECT_EQ(YquSystem::ls(dir.file("missing").c_str(), &list, nullptr), -1);
  // The count includes the hidden ".iv" but not the entries "." and "..", as the empty folder's 0
  // confirms.
  EXPECT_EQ(YquSystem::numFiles(f.c_str()), 5);
  EXPECT_EQ(YquSystem::numFiles(folder("empty").c_str()), 0);
  EXPECT_EQ(YquSystem::numFiles(dir.file("missing").c_str()), 0);
}

TEST_F(System, MakingFolders) {
  std::string deep = dir.path() + "/x/y/z";
  EXPECT_EQ(YquSystem::mkdir(deep.c_str()), 1);
  EXPECT_EQ(YquSystem::isADirectory(deep.c_str()), 1);
  // A folder that is already there counts as success.
  EXPECT_EQ(YquSystem::mkdir(deep.c_str()), 1);
  // The dots are resolved on the way: x/../w/./v ends up as w/v beside x, which exists from the
  // call above.
  std::string relative = dir.path() + "/x/../w/./v";
  EXPECT_EQ(YquSystem::mkdir(relative.c_str()), 1);
  EXPECT_EQ(YquSystem::isADirectory((dir.path() + "/w/v").c_str()), 1);
  make("plain");
  // A plain file stands where a parent folder is needed, so nothing can be made below it.
  EXPECT_EQ(YquSystem::mkdir((dir.path() + "/plain/sub").c_str()), 0);
}

TEST_F(System, FileTests) {
  std::string full = make("full", "# comment\n\n  word\n");
  std::string comments = make("comments", "# only\n   \n#more\n");
  EXPECT_EQ(YquSystem::fileIsEmpty(full.c_str()), 0);
  // Comment lines and blank lines do not count as content.
  EXPECT_EQ(YquSystem::fileIsEmpty(comments.c_str()), 1);
  // There are three answers, so testing the result for nonzero would take a missing file for an
  // empty one.
  EXPECT_EQ(YquSystem::fileIsEmpty(dir.file("missing").c_str()), -1);
  EXPECT_EQ(YquSystem::fileExists(dir.path().c_str(), "full", 0), 1);
  // With a null folder the name is a path by itself. The last flag also asks for content, so the
  // file with only comments does not count as existing, though it does exist.
  EXPECT_EQ(YquSystem::fileExists(nullptr, full.c_str(), 1), 1);
  EXPECT_EQ(YquSystem::fileExists(nullptr, comments.c_str(), 1), 0);
  // The whole name has to match; the beginning of "full" is not enough.
  EXPECT_EQ(YquSystem::fileExists(dir.path().c_str(), "ful", 0), 0);
  EXPECT_EQ(YquSystem::fileExists(dir.file("missing").c_str(), "full", 0), 0);
  EXPECT_EQ(YquSystem::fileExists(nullptr, "/etc", 0), 1);
  EXPECT_EQ(YquSystem::fileIsReadable(full.c_str()), 1);
  EXPECT_EQ(YquSystem::fileIsReadable(dir.file("missing").c_str()), 0);
  // The writability probe leaves an existing file alone and no new one.
  EXPECT_EQ(YquSystem::fileIsWritable(full.c_str()), 1);
  EXPECT_EQ(tvtest::readFile(full), "# comment\n\n  word\n");
  EXPECT_EQ(YquSystem::fileIsWritable(dir.file("new").c_str()), 1);
  EXPECT_FALSE(tvtest::fileExists(dir.file("new")));
  EXPECT_EQ(YquSystem::isADirectoryRW(dir.path().c_str()), 1);
  // The check of a folder for writing must leave no file of this name behind.
  EXPECT_FALSE(tvtest::fileExists(dir.file("__TEST__")));
  EXPECT_EQ(YquSystem::isADirectoryRW(full.c_str()), 0);
  std::string target = make("target", "one\n");
  // cat appends to the target, whose first line stays in front.
  EXPECT_EQ(YquSystem::cat(full.c_str(), target.c_str()), 1);
  EXPECT_EQ(tvtest::readFile(target), "one\n# comment\n\n  word\n");
  EXPECT_EQ(YquSystem::cat(dir.file("missing").c_str(), target.c_str()), 0);
}

TEST_F(System, Paths) {
  struct {
    const char* path;
    const char* folder;
  } dirnames[] = {{"/usr", ""}, {"name", "."}, {"a/b/", "a"}, {"/a/b/c", "/a/b"}, {"", "."}};
  // "/usr" gives an empty folder, so adding a slash and the name makes the path again. A slash at
  // the end is ignored: "a/b/" gives "a". A name without a folder gives ".".
  for (auto& c : dirnames) EXPECT_STREQ(YquSystem::dirname(c.path), c.folder) << c.path;
  EXPECT_STREQ(YquSystem::dirname(nullptr), ".");

  char result[1024];
  struct {
    const char* from;
    const char* to;
    const char* relative;
  } relatives[] = {{"/a/b/c", "/a/b/d/file", "../d/file"},
                   {"/a/b/pub", "/a/b/pub/img/x.wrl", "img/x.wrl"},
                   {"/a/b/pub/", "/a/b/other/x.wrl", "../other/x.wrl"},
                   {"/a/b/pub", "/a/b/pub/x.wrl", "x.wrl"},
                   {"/a/bc", "/a/b/x", "../b/x"}};
  // The first path is a folder, with or without a slash at its end. "/a/bc" and "/a/b/x" share the
  // text "/a/b" but only the folder "/a", so a comparison by characters has to go back to the last
  // common slash.
  for (auto& c : relatives) {
    YquSystem::getRelativePath(c.from, c.to, result);
    EXPECT_STREQ(result, c.relative) << c.from << " " << c.to;
  }
  folder("p");
  folder("p/q");
  char resolved[4096];
  // The temporary folder may itself lie behind a link. getAbsolutePath gives resolved paths, so
  // the expected ones start from the resolved folder.
  ASSERT_NE(realpath(dir.path().c_str(), resolved), nullptr);
  std::string real = resolved;
  EXPECT_EQ(YquSystem::getAbsolutePath("p/q/..", result, dir.path().c_str()), 1);
  EXPECT_EQ(std::string(result), real + "/p");
  // A null path means the base folder itself.
  EXPECT_EQ(YquSystem::getAbsolutePath(nullptr, result, dir.path().c_str()), 1);
  EXPECT_EQ(std::string(result), real);
  // A path that does not exist gives 0, since it can't be resolved.
  EXPECT_EQ(YquSystem::getAbsolutePath("missing/x", result, dir.path().c_str()), 0);
  ASSERT_NE(YquSystem::getwd(result), nullptr);
  EXPECT_STREQ(YquSystem::getwd(), result);
}

TEST_F(System, Compression) {
  EXPECT_EQ(YquSystem::isCompressed("scene.iv.gz"), 1);
  EXPECT_EQ(YquSystem::isCompressed("scene.Z"), 1);
  EXPECT_EQ(YquSystem::isCompressed("scene.gzip"), 0);
  EXPECT_EQ(YquSystem::isCompressed("scene"), 0);
  std::string file = make("scene.iv", "#Inventor V2.1 ascii\n");
  ASSERT_EQ(YquSystem::compress(file.c_str(), 1), 1);
  ASSERT_TRUE(tvtest::fileExists(file + ".gz"));
  char result[1024];
  EXPECT_EQ(YquSystem::uncompress((file + ".gz").c_str(), nullptr, result), 1);
  EXPECT_EQ(std::string(result), file);
  EXPECT_EQ(tvtest::readFile(file), "#Inventor V2.1 ascii\n");
  std::string other = folder("other");
  // The same archive is used again, so the first uncompress must have kept it. A folder argument
  // decides where the result goes; with null it lies beside the archive.
  EXPECT_EQ(YquSystem::uncompress((file + ".gz").c_str(), other.c_str(), result), 1);
  EXPECT_EQ(std::string(result), other + "/scene.iv");
  // Nothing to uncompress is a success with an empty result, even for a file that does not exist,
  // so a caller has to look at the result as well as the status.
  EXPECT_EQ(YquSystem::uncompress("noextension", nullptr, result), 1);
  EXPECT_STREQ(result, "");
  EXPECT_EQ(YquSystem::uncompress(make("plain.txt").c_str(), nullptr, result), 1);
  EXPECT_STREQ(result, "");
  EXPECT_EQ(YquSystem::uncompress(make("broken.gz", "not gzip").c_str(), nullptr, result), 0);
}

TEST_F(System, UserAndMachine) {
  char buffer[1024];
  ASSERT_EQ(YquSystem::gethostname(buffer), 1);
  std::string host = buffer;
  setenv("DISPLAY", ":0", 1);
  // A display without a host name is local, and so is one that names this machine. Another host,
  // or no display at all, is not.
  EXPECT_EQ(YquSystem::runningLocally(), 1);
  setenv("DISPLAY", (host + ":0.0").c_str(), 1);
  EXPECT_EQ(YquSystem::runningLocally(), 1);
  setenv("DISPLAY", "elsewhere.example:0", 1);
  EXPECT_EQ(YquSystem::runningLocally(), 0);
  unsetenv("DISPLAY");
  EXPECT_EQ(YquSystem::runningLocally(), 0);
  EXPECT_EQ(YquSystem::runningAsRoot(), geteuid() == 0 ? 1 : 0);
  YquSystem::getDate(buffer);
  EXPECT_EQ(std::string(buffer).find('-'), 3u);
  EXPECT_STREQ(YquSystem::editor(), "jot");
  EXPECT_GT(YquSystem::getFreeSpace(dir.path().c_str()), 0.0f);
  // A folder still to be made: the space of its nearest existing parent.
  EXPECT_NEAR(YquSystem::getFreeSpace((dir.path() + "/not/yet/there/").c_str()),
              YquSystem::getFreeSpace(dir.path().c_str()), 100.0f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(YquSystem::getFreeSpace(nullptr), 0.0f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Internal error determining disk space in directory <null directory>.\n");
}

TEST_F(System, MailWhoAndEditorThroughFakes) {
  std::string bin = folder("bin");
  // The fakes write beside themselves, found through $0. This one records its arguments, each
  // followed by a bar, and then its input, so one file shows both the words and the body.
  tvtest::writeFile(bin + "/Mail", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/mail\"\ncat >> \"$(dirname \"$0\")/mail\"\n");
  tvtest::writeFile(bin + "/who", "#!/bin/sh\necho 'alice    pts/0        2026-12-17 10:00'\necho 'bobby    pts/1        2026-12-17 10:01'\n");
  tvtest::writeFile(bin + "/jot", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/edited\"\n");
  for (const char* p : {"/Mail", "/who", "/jot"}) chmod((bin + p).c_str(), 0755);
  // The fakes come first; the system folders stay behind them for sh, cat and dirname, which the
  // fakes use.
  setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  std::string body = make("body", "report\n");
  // The subject holds a semicolon that a shell would take as the end of a command; the bars show
  // that it arrived as one word. Success is 0 here, but 1 for editFile.
  EXPECT_EQ(YquSystem::mail("Bug; rm -rf /", "support@example.com", body.c_str()), 0);
  EXPECT_EQ(tvtest::readFile(bin + "/mail"), "-s|Bug; rm -rf /|support@example.com|report\n");
  EXPECT_EQ(YquSystem::isLoggedIn("alice"), 1);
  EXPECT_EQ(YquSystem::isLoggedIn("bob"), 1);   // part of a logged-in name
  EXPECT_EQ(YquSystem::isLoggedIn("carol"), 0);
  EXPECT_EQ(YquSystem::editFile(body.c_str(), nullptr), 1);
  // editFile does not wait for the editor to finish, so the file is polled for up to 200 times 10
  // ms, about 2 seconds. The check after the loop reports a timeout.
  for (int i = 0; i < 200 && tvtest::readFile(bin + "/edited") != body + "\n"; i++) usleep(10000);
  EXPECT_EQ(tvtest::readFile(bin + "/edited"), body + "\n");
  // An editor that can't be found is still reported, although a started one is not waited for.
  EXPECT_EQ(YquSystem::editFile(body.c_str(), "no-such-editor"), 0);
  // An editor setting with options; the file stays one word.
  std::string odd = make("odd name; $(x)", "text");
  EXPECT_EQ(YquSystem::editFile(odd.c_str(), "jot -n"), 1);
  std::string expected = "-n\n" + odd + "\n";
  // The file still holds the text of the first run, so the loop waits for the new content and not
  // just for the file.
  for (int i = 0; i < 200 && tvtest::readFile(bin + "/edited") != expected; i++) usleep(10000);
  EXPECT_EQ(tvtest::readFile(bin + "/edited"), expected);
}

}  // namespace
