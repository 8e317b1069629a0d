// The modeller's bookkeeping of background renders: the status file, the
// process table, stopping a render, work folders, the render program's
// command line, the images of interrupted renders and the checks before a
// render starts.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "YqlRenderChecks.h"
#include "YqlRenderProcess.h"
#include "tv_process.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Each test has its own scratch folder and user.
class RenderProcesses : public ::testing::Test {
 protected:
  // YqlRenderStatus::path() builds the status file's name from these two variables, so each test
  // gets a file of its own and keeps away from that of the real user.
  void SetUp() override {
    setenv("TMPDIR", scratch.path().c_str(), 1);
    setenv("LOGNAME", "tv-render-user", 1);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  // Fields not set here keep the defaults of YqlRenderProcess, which line() writes as the 0 and
  // the "local" at the end of the expected line. Two records differ in pid and work folder alone,
  // so a mix-up of lines shows.
  static YqlRenderProcess record(int pid, const char* work) {
    YqlRenderProcess r;
    r.pid = pid;
    snprintf(r.user, sizeof r.user, "tv-render-user");
    snprintf(r.workFolder, sizeof r.workFolder, "%s", work);
    snprintf(r.programName, sizeof r.programName, "rayshade");
    r.toFile = 1;
    snprintf(r.imagePath, sizeof r.imagePath, "/images/tarvo.rgb");
    snprintf(r.startTime, sizeof r.startTime, "Dec 17 21:50:02");
    return r;
  }

  tvtest::ScratchDir scratch;
};

// Follows the file through add, read, remove and erase. A line has nine words, the quoted start
// time counting as one, and lines stand in the order they were added.
TEST_F(RenderProcesses, TheStatusFileKeepsOnePrivateLinePerProcess) {
  std::string file = YqlRenderStatus::path();
  EXPECT_EQ(file, scratch.file(".tarvoRenderProcessStatus_tv-render-user"));
  ASSERT_TRUE(YqlRenderStatus::add(record(101, "/tmp/rayshade1")));
  ASSERT_TRUE(YqlRenderStatus::add(record(202, "/tmp/rayshade2")));
  EXPECT_EQ(record(101, "/tmp/rayshade1").line(),
            "101  tv-render-user /tmp/rayshade1 rayshade 1 /images/tarvo.rgb \"Dec 17 21:50:02\" 0 "
            "local\n");
  EXPECT_EQ(tvtest::readFile(file),
            record(101, "/tmp/rayshade1").line() + record(202, "/tmp/rayshade2").line());
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Lines of 8 or 10 words are not read and are dropped by a removal.
  FILE* f = fopen(file.c_str(), "a");
  fputs("303  eight words only here and \"now\" 0\n", f);
  fputs("303  ten words a b c 1 d \"e f\" 0 g h\n", f);
  fclose(f);
  YqlRenderProcess wanted;
  wanted.pid = 303;
  EXPECT_FALSE(YqlRenderStatus::read(wanted));

  ASSERT_TRUE(YqlRenderStatus::remove(101));
  YqlRenderProcess gone, kept;
  gone.pid = 101;
  kept.pid = 202;
  EXPECT_FALSE(YqlRenderStatus::read(gone));
  ASSERT_TRUE(YqlRenderStatus::read(kept));
  EXPECT_STREQ(kept.workFolder, "/tmp/rayshade2");
  EXPECT_STREQ(kept.startTime, "Dec 17 21:50:02");
  EXPECT_EQ(tvtest::readFile(file), record(202, "/tmp/rayshade2").line());

  YqlRenderStatus::erase();
  EXPECT_FALSE(tvtest::fileExists(file));
}

// A link stands where the status file belongs. Following it would change a file that is not ours,
// so add() and remove() must report failure and erase() must leave the link's target as it was.
TEST_F(RenderProcesses, TheStatusFileIsNeverReachedThroughALink) {
  std::string elsewhere = scratch.write("elsewhere", "precious\n");
  ASSERT_EQ(symlink(elsewhere.c_str(), YqlRenderStatus::path().c_str()), 0);
  EXPECT_FALSE(YqlRenderStatus::add(record(1, "/tmp/rayshade1")));
  EXPECT_FALSE(YqlRenderStatus::remove(1));
  YqlRenderStatus::erase();
  EXPECT_EQ(tvtest::readFile(elsewhere), "precious\n");
}

// A stand-in render program: sleep under the name given.
pid_t startFakeRender(const tvtest::ScratchDir& dir, const std::string& name) {
  // The link gives the sleeping process a path inside the scratch folder. That path, passed as
  // argv[0], holds both the program name the process table goes by and the text the list tests use
  // as marker.
  std::string program = dir.file(name);
  if (symlink("/bin/sleep", program.c_str()) != 0) return 0;
  const char* argv[] = {program.c_str(), "60", nullptr};
  pid_t pid = 0;
  tvproc::start(argv, tvproc::Spawn(), &pid);
  return pid;
}

TEST_F(RenderProcesses, FindsAndStopsOnlyRenderPrograms) {
  pid_t render = startFakeRender(scratch, "rayshade.yq");
  pid_t other = startFakeRender(scratch, "painter");
  ASSERT_GT(render, 0);
  ASSERT_GT(other, 0);
  // Other tests may have renders running at this moment, so membership is checked and not the
  // whole list.
  std::vector<pid_t> found = YqlRenderProcessTable::find();
  EXPECT_NE(std::find(found.begin(), found.end(), render), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), other), found.end());

  EXPECT_EQ(YqlRenderProcessTable::stop(other), EPERM);
  EXPECT_EQ(YqlRenderProcessTable::stop(render), 0);
  // stop() ends the render by SIGHUP. The wait here reaps the child; until then the ended process
  // would still hold its pid, and the ESRCH below could not be relied on.
  tvproc::Outcome stopped = tvproc::wait(render, 10000);
  EXPECT_EQ(stopped.signal, SIGHUP);
  EXPECT_EQ(YqlRenderProcessTable::stop(render), ESRCH);

  kill(other, SIGTERM);
  tvproc::wait(other, 10000);
}

TEST_F(RenderProcesses, WorkFoldersTakeTheFirstFreeNumber) {
  // With 1 and 3 taken, the first call must fill the gap with 2 and the second, now that 1 to 3
  // exist, go on to 4.
  mkdir(scratch.file("rayshade1").c_str(), 0700);
  mkdir(scratch.file("rayshade3").c_str(), 0700);
  std::string folder = YqlRenderWork::makeWorkFolder(scratch.path().c_str(), "rayshade");
  EXPECT_EQ(folder, scratch.file("rayshade2"));
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(YqlRenderWork::makeWorkFolder(scratch.path().c_str(), "rayshade"),
            scratch.file("rayshade4"));
  // A missing scratch folder is made.
  EXPECT_EQ(YqlRenderWork::makeWorkFolder(scratch.file("new/tmp").c_str(), "rayshade"),
            scratch.file("new/tmp/rayshade1"));
}

// Each case changes the request left by the one before, so the order of the cases matters.
TEST_F(RenderProcesses, TheCommandLineIsOneWordPerValue) {
  YqlRenderWork::Request r;
  r.programFolder = "/inst/subsystems/render/rayshade";
  r.editor = "jot -f";
  r.workFolder = "/tmp/rayshade1";
  r.sceneFolder = "/p/scene";
  r.imageDir = "/p/images";
  // The blank and the semicolon must reach the render program as part of one word; a command
  // pasted together for a shell would split here. The blank in the editor is kept the same way.
  r.imageFile = "a;touch pwned.rgb";
  r.imageFormat = "rgb";
  r.sceneFile = "/tmp/rayshade1/Rayshade.ray";
  r.noOutput = 1;
  r.shadows = 1;
  const std::vector<std::string> tail = {"-d", "/tmp/rayshade1", "-s", "/p/scene", "-image",
                                         "/p/images", "a;touch pwned.rgb", "rgb", "-f",
                                         "tarvoRender", "/tmp/rayshade1/Rayshade.ray"};
  auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const std::string yq = "/inst/subsystems/render/rayshade/rayshade.yq";
  EXPECT_EQ(YqlRenderWork::command(r),
            with({yq, "-nocopyright", "-confirm", "-e", "jot -f", "-r", "-shadows", "-status", "0", "-tofile",
                  "-nooutput"}));
  // Priority 15 puts "nice -5" in front and 25 further down gives "nice -0"; the first case, which
  // sets no priority, has no nice at all.
  r.priority = 15;
  r.toFile = 0;
  EXPECT_EQ(YqlRenderWork::command(r),
            with({"nice", "-5", yq, "-nocopyright", "-confirm", "-e", "jot -f", "-r", "-shadows", "-status",
                  "0", "-towindow", "-nooutput"}));
  r.priority = 25;
  r.remote = 1;
  r.remoteCommand = "rsh far /opt/rayshade";
  r.remoteScratchDir = "/usr/tmp";
  r.remoteHost = "far";
  EXPECT_EQ(YqlRenderWork::command(r),
            with({"nice", "-0", yq, "-remote", "rsh far /opt/rayshade", "/usr/tmp", "far",
                  "-nocopyright", "-confirm", "-e", "jot -f", "-r", "-shadows", "-status", "0", "-nooutput"}));
  // A test render never runs remotely, never lowered, always to a window.
  r.test = 1;
  // Priority and the remote fields keep their values from the case above, so the expected words
  // show that a test render passes over them.
  r.status = 1;
  EXPECT_EQ(YqlRenderWork::command(r),
            with({yq, "-t", "-nocopyright", "-confirm", "-e", "jot -f", "-r", "-shadows", "-status", "1",
                  "-towindow", "-nooutput"}));
}

TEST_F(RenderProcesses, SavesTheImagesOfInterruptedRendersAndRemovesTheirFolders) {
  std::string temporary = scratch.file("tmp");
  std::string images = scratch.file("images");
  mkdir(temporary.c_str(), 0755);
  mkdir(images.c_str(), 0755);
  // rayshade1: interrupted with an image; rayshade2: without; rayshade3:
  // still rendering; "other": not a work folder.
  for (const char* name : {"rayshade1", "rayshade2", "rayshade3", "other"})
    mkdir((temporary + "/" + name).c_str(), 0755);
  // A picture of two pixels, red and green. The length 6 is given because the pixel bytes hold
  // zeros, at which a plain C string would end.
  scratch.write("tmp/image.ppm", std::string("P6\n2 1\n255\n") + std::string("\xff\0\0\0\xff\0", 6));
  tvtest::ProgramRun toRle;
  toRle.program = "pnmtorle";
  toRle.args = {"-o", temporary + "/rayshade1/tarvoRender", temporary + "/image.ppm"};
  ASSERT_EQ(tvtest::run(toRle).status, 0);
  // The first save name is taken, so the saved image has to become number 2 and not overwrite this
  // file.
  scratch.write("images/scene.rgb.sav.1", "taken");
  setenv("VADADEVIZ", tvtest::stageDir().c_str(), 1);

  int counter = 1;
  // The folder list names renders still running, whose folders must stay. The counter goes from 1
  // past the taken name to 2, which is used, and is left at 3, the next number to try; rayshade2
  // has no image and uses none up.
  std::vector<std::string> saved = YqlRenderWork::saveUnfinished(
      temporary.c_str(), images.c_str(), "scene.rgb", {temporary + "/rayshade3"}, &counter);
  EXPECT_EQ(saved, std::vector<std::string>{"scene.rgb.sav.2"});
  EXPECT_TRUE(tvtest::fileExists(images + "/scene.rgb.sav.2"));
  EXPECT_FALSE(tvtest::fileExists(temporary + "/rayshade1"));
  EXPECT_FALSE(tvtest::fileExists(temporary + "/rayshade2"));
  EXPECT_TRUE(tvtest::fileExists(temporary + "/rayshade3"));
  EXPECT_TRUE(tvtest::fileExists(temporary + "/other"));
  EXPECT_EQ(counter, 3);
}

}  // namespace

namespace {

TEST_F(RenderProcesses, TheListFollowsRendersFromStartToEnd) {
  std::string work = scratch.file("rayshade7");
  std::string notOurs = scratch.file("precious");
  mkdir(work.c_str(), 0700);
  mkdir(notOurs.c_str(), 0700);
  pid_t render = startFakeRender(scratch, "rayshade.yq");
  ASSERT_GT(render, 0);

  // Only this test's render counts: other tests render at the same time.
  YqlRenderProcessList list;
  list.marker = scratch.path();
  // No pid is passed: add() has to find the render among the running processes by itself, with the
  // marker to tell it from others, and write it to the status file as well.
  ASSERT_TRUE(list.add(work.c_str(), 0, 1, "/images/out.rgb", 0, "", "", 10000));
  ASSERT_EQ(list.processes.size(), 1u);
  ASSERT_EQ(list.current, 0);
  // A reference into the list's vector: it must not be used after list.update() below, which
  // empties the vector.
  const YqlRenderProcess& record = list.processes[0];
  EXPECT_EQ(record.pid, render);
  EXPECT_STREQ(record.user, "tv-render-user");
  EXPECT_EQ(record.toFile, 1);
  YqlRenderProcess stored;
  stored.pid = render;
  ASSERT_TRUE(YqlRenderStatus::read(stored));
  EXPECT_STREQ(stored.workFolder, work.c_str());
  EXPECT_STREQ(stored.imagePath, "/images/out.rgb");

  // Another modeller of the user finds the same render through the file.
  YqlRenderProcessList other;
  other.marker = scratch.path();
  EXPECT_EQ(other.update(), 0);
  EXPECT_STREQ(other.processes[0].workFolder, work.c_str());
  std::string line = YqlRenderProcessList::sheetLine(other.processes[0]);
  // The columns are 10, 12 and 16 characters wide, so the start time begins at 38. The user name
  // has 14 characters and loses its last two to the next column.
  EXPECT_EQ(line.substr(0, 10), std::to_string(render) + std::string(10 - std::to_string(render).size(), ' '));
  EXPECT_EQ(line.substr(10, 12), "tv-render-us");
  EXPECT_EQ(line.substr(22, 16), "rayshade        ");
  EXPECT_EQ(line.substr(38), record.startTime);

  // The render ends: its record, line and work folder go.
  kill(render, SIGTERM);
  tvproc::wait(render, 10000);
  // This record now names a folder that is not a work folder. Dropping the ended render must leave
  // that folder alone, whatever the record says.
  snprintf(other.processes[0].workFolder, sizeof other.processes[0].workFolder, "%s",
           notOurs.c_str());
  EXPECT_EQ(other.update(), -1);
  EXPECT_TRUE(other.processes.empty());
  EXPECT_TRUE(tvtest::fileExists(notOurs));
  EXPECT_EQ(list.update(), -1);
  EXPECT_TRUE(list.processes.empty());
  EXPECT_EQ(list.current, -1);
  EXPECT_FALSE(tvtest::fileExists(work));
  EXPECT_FALSE(tvtest::fileExists(YqlRenderStatus::path()));
}

// The folder of an ended render that is still listed may already hold the
// next render (its number is free once the ended render removed it): that
// render's folder stays, for the modeller that started it and for another
// that knows it from the status file.
TEST_F(RenderProcesses, AnEndedRenderNeverTakesTheFolderOfANewRender) {
  std::string work = scratch.file("rayshade1");
  mkdir(work.c_str(), 0700);
  YqlRenderProcessList list, other;
  list.marker = other.marker = scratch.path();
  // Pid 1 belongs to no render of this test, so both lists hold a record that counts as ended
  // while its folder is given to the new render.
  list.processes.push_back(record(1, work.c_str()));
  other.processes.push_back(record(1, work.c_str()));
  pid_t render = startFakeRender(scratch, "rayshade.yq");
  ASSERT_GT(render, 0);
  ASSERT_TRUE(list.add(work.c_str(), 0, 1, "/images/out.rgb", 0, "", "", 10000));
  EXPECT_TRUE(tvtest::fileExists(work));
  // This list never called add(): it learns of the new render from the status file, and must spare
  // the folder although its own old record names it too.
  EXPECT_EQ(other.update(), 0);
  EXPECT_TRUE(tvtest::fileExists(work));
  ASSERT_EQ(other.processes.size(), 1u);
  EXPECT_EQ(other.processes[0].pid, render);
  kill(render, SIGTERM);
  tvproc::wait(render, 10000);
}

// When a render has ended its work folder goes, but only a folder of ours
// right inside the folder where work folders are made: reached through a
// link, lying elsewhere or deeper down, it stays.
TEST_F(RenderProcesses, OnlyWorkFoldersInTheirOwnFolderAreDeleted) {
  std::string parent = scratch.file("work"), elsewhere = scratch.file("elsewhere");
  for (const std::string& folder : {parent, elsewhere, parent + "/deeper"})
    mkdir(folder.c_str(), 0700);
  // One link leads out of the work folder and one is a second name for it, so comparing path texts
  // would judge both wrongly.
  symlink(elsewhere.c_str(), (parent + "/away").c_str());
  symlink(parent.c_str(), scratch.file("same").c_str());
  // Each number is used once, because several of these paths lead to the same real folder:
  // rayshade1 to 3 all land in work, 4 and 5 in elsewhere.
  struct Case {
    std::string folder;
    bool deleted;
  } cases[] = {
      {parent + "/rayshade1", true},
      {scratch.file("same") + "/rayshade2", true},   // the same folder by another name
      {parent + "/../work/rayshade3", true},
      {elsewhere + "/rayshade4", false},
      {parent + "/away/rayshade5", false},            // really in elsewhere
      {scratch.file("rayshade6"), false},             // beside, in the scratch folder
      {parent + "/deeper/rayshade7", false},
  };
  YqlRenderProcessList list;
  list.marker = scratch.path();   // no running process matches
  list.workParent = parent;
  int pid = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(mkdir(c.folder.c_str(), 0700), 0) << c.folder;
    list.processes.push_back(record(pid++, c.folder.c_str()));
  }
  EXPECT_EQ(list.update(), -1);
  EXPECT_TRUE(list.processes.empty());
  for (const Case& c : cases) EXPECT_EQ(tvtest::fileExists(c.folder), !c.deleted) << c.folder;
}

TEST_F(RenderProcesses, ARemoteRenderIsListedByItsHost) {
  YqlRenderProcess remote;
  // A remote render shows its host in the column that holds the pid of a local one. The host fills
  // the ten characters with "far-away-r", and "me" follows without a blank.
  remote.remoteKind = 1;
  snprintf(remote.host, sizeof remote.host, "far-away-render-host");
  snprintf(remote.user, sizeof remote.user, "me");
  snprintf(remote.programName, sizeof remote.programName, "rayshade");
  snprintf(remote.startTime, sizeof remote.startTime, "Dec 17 21:50:02");
  // A longer field runs on and is overwritten by the next one.
  EXPECT_EQ(YqlRenderProcessList::sheetLine(remote),
            "far-away-rme          rayshade        Dec 17 21:50:02");
}

}  // namespace

namespace {

TEST(RenderChecks, FreeSpaceAndRayDepth) {
  std::string text;
  const std::vector<std::pair<float, YqlRenderChecks::Verdict>> cases = {
      {1.5f, YqlRenderChecks::REFUSE}, {4.0f, YqlRenderChecks::ASK},
      {6.0f, YqlRenderChecks::GO},     {100.0f, YqlRenderChecks::GO},
      {0.0f, YqlRenderChecks::REFUSE}, {-1.0f, YqlRenderChecks::REFUSE}};
  for (const auto& [megabytes, verdict] : cases)
    EXPECT_EQ(YqlRenderChecks::freeSpace("/scratch", megabytes, text), verdict) << megabytes;
  YqlRenderChecks::freeSpace("/scratch", 1.5f, text);
  // rfind with position 0 finds the text only at the very start, so the rest of the message may
  // change freely.
  EXPECT_EQ(text.rfind("Directory: /scratch has only 1.50 mega bytes of free space available.", 0),
            0u);
  YqlRenderChecks::freeSpace("/scratch", 4.0f, text);
  EXPECT_EQ(text.rfind("Warning: Directory: /scratch has only 4.00 mega bytes", 0), 0u);

  EXPECT_EQ(YqlRenderChecks::rayDepth(10, text), YqlRenderChecks::GO);
  EXPECT_EQ(YqlRenderChecks::rayDepth(11, text), YqlRenderChecks::ASK);
  EXPECT_EQ(text.rfind("Raydepth (for raytracing) value has been set to 11.", 0), 0u);
}

TEST(RenderChecks, ImageFileNamesFollowTheFormat) {
  EXPECT_EQ(YqlRenderChecks::imageFileForFormat("scene.rgb", "jpeg"), "scene.jpeg");
  EXPECT_EQ(YqlRenderChecks::imageFileForFormat("render", "jpeg"), "render.jpeg");
  EXPECT_EQ(YqlRenderChecks::imageFileForFormat("a.b.gif", "gif"), "a.b.gif");
}

TEST(RenderChecks, TheImageFileCheck) {
  tvtest::ScratchDir dir;
  dir.write("old.rgb", "x");
  std::string text;
  using C = YqlRenderChecks;
  // The third argument decides about a file that exists: 1 refuses it, 0 asks whether to
  // overwrite. A blank in the name is asked about too.
  EXPECT_EQ(C::imageFile(dir.path().c_str(), "new.rgb", 1, {}, text), C::GO);
  EXPECT_EQ(C::imageFile(dir.path().c_str(), "my image.rgb", 0, {}, text), C::ASK);
  // new.rgb is not on the disk yet; its path in the list of images used by other renders is enough
  // to refuse it.
  EXPECT_EQ(C::imageFile(dir.path().c_str(), "new.rgb", 0, {dir.file("new.rgb")}, text), C::REFUSE);
  EXPECT_EQ(text, "new.rgb is already in use by another rendering process. Please enter another "
                  "image filename or directory.");
  EXPECT_EQ(C::imageFile(dir.path().c_str(), "old.rgb", 1, {}, text), C::REFUSE);
  EXPECT_EQ(text, "Image file 'old.rgb' already exists. Please enter another name.");
  EXPECT_EQ(C::imageFile(dir.path().c_str(), "old.rgb", 0, {}, text), C::ASK);
  EXPECT_EQ(text, "Image file 'old.rgb' already exists. Overwrite?");
  EXPECT_EQ(C::imageFile(dir.file("none").c_str(), "new.rgb", 0, {}, text), C::REFUSE);
  EXPECT_EQ(text.rfind("Could not open image folder: " + dir.file("none") + ".", 0), 0u);
  // The checks leave the folder as it was: the existing image is not removed and no trial file
  // stays.
  EXPECT_TRUE(tvtest::fileExists(dir.file("old.rgb")));
  EXPECT_FALSE(tvtest::fileExists(dir.file("new.rgb")));
}

}  // namespace
