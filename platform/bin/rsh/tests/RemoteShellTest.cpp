// The remote shell and copy stand-ins: this machine directly, other hosts
// through OpenSSH (here a private server on 127.0.0.1).
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tvtest/PrivateSshd.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

std::string hostName() {
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

// As rsh does, the words are joined and the shell reads the line: quoting
// keeps a word whole, and "cmd1; cmd2" runs both.
TEST(RemoteShell, RunsTheJoinedWordsHereThroughTheShell) {
  for (const std::string& host : {std::string("localhost"), hostName()}) {
    tvtest::ProgramResult result =
        tvtest::runStaged("bin/rsh", {host, "printf", "'%s|'", "'two words'", "'a;b'", "x y"});
    EXPECT_EQ(result.status, 0) << host;
    EXPECT_EQ(result.out, "two words|a;b|x|y|");
    result = tvtest::runStaged("bin/rsh", {host, "echo one; echo two"});
    EXPECT_EQ(result.out, "one\ntwo\n") << host;
  }
  tvtest::ProgramResult status = tvtest::runStaged("bin/rsh", {"localhost", "false"});
  EXPECT_EQ(status.status, 1);
}

tvtest::ProgramResult throughSsh(const tvtest::PrivateSshd& sshd, const std::string& program,
                                 const std::vector<std::string>& args) {
  tvtest::ProgramRun run;
  run.program = tvtest::stagePath(program);
  run.args = args;
  static tvtest::ScratchDir home, scratch;
  run.env["TV_SSH_CONFIG"] = sshd.clientConfig();
  run.env["PATH"] = tvtest::stageDir() + "/bin:/usr/bin:/bin";
  run.env["HOME"] = home.path();
  run.env["TMPDIR"] = scratch.path();
  run.timeoutSeconds = 60;
  return tvtest::run(run);
}

TEST(RemoteShell, ReachesAnotherHostThroughSshWithTheJoinedWords) {
  tvtest::PrivateSshd sshd;
  ASSERT_EQ(sshd.failure(), "");
  tvtest::ProgramResult result =
      throughSsh(sshd, "bin/rsh", {"tvremote", "printf", "'%s|'", "'two words'", "'a;b'", "\"it's\"", "'$HOME'"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "two words|a;b|it's|$HOME|");
  result = throughSsh(sshd, "bin/rsh", {"tvremote", "echo one; echo two"});
  EXPECT_EQ(result.out, "one\ntwo\n") << result.err;
  EXPECT_EQ(throughSsh(sshd, "bin/rsh", {"-n", "tvremote", "exit 3"}).status, 3);

  // A host where nothing listens, or that has no address: a failure with
  // ssh's reason, at once.
  tvtest::ProgramResult closed = throughSsh(sshd, "bin/rsh", {"tvclosed", "true"});
  EXPECT_EQ(closed.status, 255);
  EXPECT_NE(closed.err.find("Connection refused"), std::string::npos) << closed.err;
  tvtest::ProgramResult nowhere = throughSsh(sshd, "bin/rsh", {"elsewhere.invalid", "true"});
  EXPECT_EQ(nowhere.status, 255);
  EXPECT_NE(nowhere.err.find("elsewhere.invalid"), std::string::npos) << nowhere.err;
}

// This machine as another user is a login like any other host's: through
// ssh with the user kept (the private server lets in only the caller), never
// run here as the caller. Naming the caller is still this machine.
TEST(RemoteShell, AnotherUserOfThisMachineLogsInThroughSsh) {
  tvtest::PrivateSshd sshd;
  ASSERT_EQ(sshd.failure(), "");
  const std::string caller = getpwuid(geteuid())->pw_name;
  tvtest::ScratchDir dir;
  dir.write("a.txt", "alpha");
  for (const std::string& host : {std::string("127.0.0.1"), std::string("localhost"), hostName()}) {
    tvtest::ProgramResult other = throughSsh(sshd, "bin/rsh", {"-l", "nobody", host, "id -un"});
    EXPECT_NE(other.status, 0) << host << ": " << other.out;
    EXPECT_EQ(other.out, "") << host;
    other = throughSsh(sshd, "bin/rsh", {"nobody@" + host, "id -un"});
    EXPECT_NE(other.status, 0) << host << ": " << other.out;
    EXPECT_EQ(other.out, "") << host;
    tvtest::ProgramResult copy = throughSsh(sshd, "bin/rcp", {dir.file("a.txt"), "nobody@" + host + ":" + dir.file("b.txt")});
    EXPECT_NE(copy.status, 0) << host;
    EXPECT_FALSE(tvtest::fileExists(dir.file("b.txt"))) << host;
  }
  // The user reaches ssh: the login is refused for "nobody", not for us.
  tvtest::ProgramResult remote = throughSsh(sshd, "bin/rsh", {"-l", "nobody", "tvremote", "true"});
  EXPECT_NE(remote.err.find("nobody@"), std::string::npos) << remote.err;
  tvtest::ProgramResult self = throughSsh(sshd, "bin/rsh", {"-l", caller, "127.0.0.1", "id -un"});
  EXPECT_EQ(self.status, 0) << self.err;
  EXPECT_EQ(self.out, caller + "\n");
  tvtest::ProgramResult mine = throughSsh(sshd, "bin/rcp", {dir.file("a.txt"), caller + "@localhost:" + dir.file("c.txt")});
  EXPECT_EQ(mine.status, 0) << mine.err;
  EXPECT_EQ(tvtest::readFile(dir.file("c.txt")), "alpha");
}

TEST(RemoteCopy, CopiesFilesAndFoldersHere) {
  tvtest::ScratchDir dir;
  dir.write("a.txt", "alpha");
  mkdir(dir.file("tree").c_str(), 0755);
  dir.write("tree/b.txt", "beta");
  mkdir(dir.file("to").c_str(), 0755);
  EXPECT_EQ(tvtest::runStaged("bin/rcp", {"localhost:" + dir.file("a.txt"), dir.file("to")}).status,
            0);
  EXPECT_EQ(tvtest::readFile(dir.file("to/a.txt")), "alpha");
  EXPECT_EQ(tvtest::runStaged("bin/rcp", {"-r", dir.file("tree"), "localhost:" + dir.file("to")})
                .status,
            0);
  EXPECT_EQ(tvtest::readFile(dir.file("to/tree/b.txt")), "beta");
}

// A name holding a colon is a host only when no slash comes first: an
// absolute name never is, from whatever folder the copy starts.
TEST(RemoteCopy, NamesWithAColonAfterASlashAreLocal) {
  tvtest::ScratchDir dir;
  mkdir(dir.file("d 12:30").c_str(), 0755);
  dir.write("d 12:30/a", "alpha");
  mkdir(dir.file("to").c_str(), 0755);
  tvtest::ProgramRun copy;
  copy.program = tvtest::stagePath("bin/rcp");
  copy.cwd = dir.file("to");
  copy.args = {dir.file("d 12:30/a"), dir.file("to/b 1:2")};
  tvtest::ProgramResult absolute = tvtest::run(copy);
  EXPECT_EQ(absolute.status, 0) << absolute.err;
  EXPECT_EQ(tvtest::readFile(dir.file("to/b 1:2")), "alpha");
  copy.cwd = dir.path();
  copy.args = {"./d 12:30/a", "to/c:d"};
  tvtest::ProgramResult relative = tvtest::run(copy);
  EXPECT_EQ(relative.status, 0) << relative.err;
  EXPECT_EQ(tvtest::readFile(dir.file("to/c:d")), "alpha");
}

TEST(RemoteCopy, CopiesToAndFromAnotherHostThroughScp) {
  tvtest::PrivateSshd sshd;
  ASSERT_EQ(sshd.failure(), "");
  tvtest::ScratchDir dir;
  mkdir(dir.file("tree").c_str(), 0755);
  dir.write("tree/b c.txt", "beta");
  mkdir(dir.file("there").c_str(), 0755);
  mkdir(dir.file("back").c_str(), 0755);
  tvtest::ProgramResult out = throughSsh(sshd, "bin/rcp", {"-r", dir.file("tree"), "tvremote:" + dir.file("there")});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(tvtest::readFile(dir.file("there/tree/b c.txt")), "beta");
  tvtest::ProgramResult in = throughSsh(sshd, "bin/rcp", {"tvremote:" + dir.file("there/tree/b c.txt"), dir.file("back")});
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(tvtest::readFile(dir.file("back/b c.txt")), "beta");

  tvtest::ProgramResult closed = throughSsh(sshd, "bin/rcp", {dir.file("tree/b c.txt"), "tvclosed:/tmp"});
  EXPECT_NE(closed.status, 0);
  EXPECT_NE(closed.err.find("Connection refused"), std::string::npos) << closed.err;
}

}  // namespace
