// Whole-process time of Tarvo from start to exit, beside ivview opening the
// same scene (one cube, then 100, 200 and 400): each program's main window is closed the way a
// window manager closes it as soon as its 3D view shows the cube, so both
// start, read the scene, draw it and exit. The programs take turns, one run
// each per round after one warm-up run each, and the medians are printed.
// The peer runs twice a round: as Mesa sets itself up for the user, and with
// a shader cache folder given, as Tarvo gives itself one where the user's
// own is unusable.
//
// Run as the super-user, the benchmark measures once as itself and once more
// as the unprivileged user "nobody" (whose password-file home does not
// exist, so Mesa keeps no shader cache of its own), each with a home folder
// of its own; the build tree must be readable by that user.
//   bench_tarvo_start [RUNS] [--as-is]   (--as-is: this user only)
// With BENCH_OTHER_TARVO naming another build's Tarvo program, that one takes
// its turns too, right after ours: a change measured against the build
// before it in one run.
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TestInstallation.h"
#include "WindowClose.h"
#include "tvbench/Display.h"

extern char** environ;

namespace {

std::string workDir, scene, tarvo;

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A Tarvo project scene of `cubes` cubes in rows of twenty, one object each
// (one cube: the one object at the origin); its path.
std::string writeScene(int cubes) {
  std::string path = workDir + "/cubes" + std::to_string(cubes) + ".scene.iv";
  std::string text =
      "#Inventor V2.1 ascii\n"
      "DEF Tarvo_Scene_Tarvo Separator {\n"
      "  Switch {} Switch {} Switch {}\n"
      "  Switch { whichChild -3 DirectionalLight {} }\n"
      "  Switch {}\n"
      "  Switch { whichChild -3\n";
  for (int i = 0; i < cubes; i++) {
    if (cubes == 1) {
      text += "    Separator { Cube {} }\n";
      break;
    }
    text += "    Separator { Transform { translation " + std::to_string(3 * (i % 20)) + " " +
            std::to_string(3 * (i / 20)) + " 0 } Cube {} }\n";
  }
  writeFile(path, text + "  }\n}\n");
  return path;
}

// A home folder that has run Tarvo before, an installation root whose confirm
// stand-ins answer the super-user question at once, and the scene both
// programs open: a Tarvo project scene file holding one cube and a light, so
// that Tarvo opens it as its own project (no conversion question, nothing to
// save on exit) and ivview reads it as plain Inventor.
void prepare() {
  char pattern[] = "/tmp/tarvostart.XXXXXX";
  workDir = mkdtemp(pattern);
  mkdir((workDir + "/home").c_str(), 0755);
  mkdir((workDir + "/home/.Tarvo2.0").c_str(), 0755);
  scene = writeScene(1);
  std::string root = makeTestInstallation(workDir + "/root");
  tarvo = root + "/bin/Tarvo";
  setenv("VADADEVIZ", root.c_str(), 1);
  setenv("HOME", (workDir + "/home").c_str(), 1);
  setenv("TMPDIR", workDir.c_str(), 1);
  setenv("PATH", (root + "/bin:" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin")).c_str(), 1);
}

// A pixel of the lit cube, grey to white: not the black background, not the
// coloured grid, axes and labels.
bool grey(unsigned long rgb) {
  unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  return r == g && g == b && r >= 0x30;
}

// Starts the program, closes its window titled `title...` once its view shows
// the cube, waits for its end; false when it failed. `cpu` gets the
// milliseconds of processor time the program used, all its threads and the
// children it waited for.
bool startAndClose(const std::vector<std::string>& command, const std::string& title,
                   double* cpu, std::chrono::steady_clock::time_point* closed_at) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!getenv("BENCH_VERBOSE")) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  bool closed = closeWindowTitled(title, 30, grey);
  *closed_at = std::chrono::steady_clock::now();
  int status = 0;
  struct rusage usage = {};
  // A program that stays after its window was closed (a question on exit)
  // is ended after 30 s and counted as failed.
  bool ended = false;
  for (int naps = 0; closed && naps < 150000 && !ended; naps++) {
    ended = wait4(pid, &status, WNOHANG, &usage) == pid;
    if (!ended) usleep(200);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
  }
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  *cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
  if (!closed || !ended || !WIFEXITED(status))
    fprintf(stderr, "%s: %s\n", command[0].c_str(),
            !closed ? "no window to close" : !ended ? "did not exit" : "ended by a signal");
  return closed && ended && WIFEXITED(status);
}

struct Times {
  double wall, cpu, picture;
};

// Wall-clock and processor milliseconds of one start and close; wall is -1
// when it failed.
Times timeOne(const std::vector<std::string>& command, const std::string& title) {
  auto start = std::chrono::steady_clock::now();
  double cpu = 0;
  std::chrono::steady_clock::time_point closed;
  if (!startAndClose(command, title, &cpu, &closed)) return {-1, 0, 0};
  auto ms = [&](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
  };
  return {ms(std::chrono::steady_clock::now()), cpu, ms(closed)};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double loadAverage() {
  double load[1] = {-1};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// One side of the turns: what it runs, with which environment added, and its
// timed runs.
struct Side {
  std::string label;
  std::vector<std::string> command;
  std::string title;
  std::string cacheFolder;  // given as MESA_SHADER_CACHE_DIR when not empty
  std::vector<double> wall, cpu, picture, exit;
};

Times timeSide(const Side& side) {
  if (side.cacheFolder.empty()) return timeOne(side.command, side.title);
  setenv("MESA_SHADER_CACHE_DIR", side.cacheFolder.c_str(), 1);
  Times t = timeOne(side.command, side.title);
  unsetenv("MESA_SHADER_CACHE_DIR");
  return t;
}

// The warm-up of every side, then `runs` rounds of one run each; false when
// a run failed.
bool takeTurns(std::vector<Side>& sides, int runs) {
  for (const Side& side : sides)
    if (timeSide(side).wall < 0) return false;
  for (int i = 0; i < runs; i++)
    for (Side& side : sides) {
      Times t = timeSide(side);
      if (t.wall < 0) return false;
      side.wall.push_back(t.wall);
      side.cpu.push_back(t.cpu);
      side.picture.push_back(t.picture);
      side.exit.push_back(t.wall - t.picture);
    }
  return true;
}

void printSides(const std::vector<Side>& sides, int runs, double startLoad) {
  const struct passwd* user = getpwuid(geteuid());
  printf("user %s (uid %d), %d rounds after one warm-up each, medians; load average %.1f before, %.1f after\n",
         user ? user->pw_name : "?", int(geteuid()), runs, startLoad, loadAverage());
  printf("%-34s %10s %10s %10s %10s %9s\n", "", "picture", "wall", "processor", "exit", "ratio");
  const Side& ours = sides[0];
  for (const Side& side : sides) {
    char ratio[48] = "";
    if (&side != &ours)
      snprintf(ratio, sizeof ratio, "%.2fx (picture), %.2fx (wall)", median(ours.picture) / median(side.picture),
               median(ours.wall) / median(side.wall));
    printf("%-34s %7.1f ms %7.1f ms %7.1f ms %7.1f ms  %s\n", side.label.c_str(), median(side.picture),
           median(side.wall), median(side.cpu), median(side.exit), ratio);
  }
  fflush(stdout);
}

// This benchmark again as the unprivileged user, with the environment it was
// given; its status.
int runAsUnprivileged(int runs) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = 0;
  std::string count = std::to_string(runs);
  std::vector<const char*> argv = {"runuser", "-u", "nobody", "--", self,
                                   count.c_str(), "--as-is", nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) return 1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? atoi(argv[1]) : 10;
  if (runs < 1) runs = 10;
  bool asIs = false;
  for (int i = 1; i < argc; i++) asIs = asIs || std::string(argv[i]) == "--as-is";
  int status = 0;
  {
    if (!tvbench::requireDisplay()) return 1;
    // Nothing of the caller's cache settings: each side chooses as it would.
    for (const char* name : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "XDG_CACHE_HOME"}) unsetenv(name);
    prepare();
    std::string givenCache = workDir + "/peer-shader-cache";
    mkdir(givenCache.c_str(), 0700);
    if (!asIs)
      printf("Start, show a scene and exit; the peer, ivview, opens the same scene and is closed the same\n"
             "way once its view shows a lit cube. \"picture\" is the time up to the cube seen (the goal's\n"
             "figure), \"wall\" up to the exit; processor time is all threads', without the X server's.\n"
             "The one-cube scene is the goal's; scenes of 100, 200 and 400 cubes show the growth.\n");
    double pictures[2][4] = {};
    const int sizes[] = {1, 100, 200, 400};
    for (int at = 0; at < 4 && status == 0; at++) {
      std::string sized = sizes[at] == 1 ? scene : writeScene(sizes[at]);
      std::vector<Side> sides = {
          {"Tarvo", {tarvo, sized}, "Tarvo  2.0:", "", {}, {}, {}, {}},
          {"ivview", {"ivview", sized}, "ivview", "", {}, {}, {}, {}},
          {"ivview, shader cache folder given", {"ivview", sized}, "ivview", givenCache, {}, {}, {}, {}},
      };
      if (const char* other = getenv("BENCH_OTHER_TARVO"))
        sides.insert(sides.begin() + 1, Side{"Tarvo (other build)", {other, sized}, "Tarvo  2.0:", "", {}, {}, {}, {}});
      printf("== %d cube%s\n", sizes[at], sizes[at] == 1 ? "" : "s");
      double startLoad = loadAverage();
      if (!takeTurns(sides, runs)) {
        status = 1;
        break;
      }
      printSides(sides, runs, startLoad);
      pictures[0][at] = median(sides[0].picture);
      pictures[1][at] = median(sides[sides.size() - 2].picture);
    }
    if (status == 0)
      printf("growth of the picture time, 100 to 200 and 200 to 400 cubes: Tarvo %.2f and %.2f, ivview %.2f and %.2f\n",
             pictures[0][2] / pictures[0][1], pictures[0][3] / pictures[0][2], pictures[1][2] / pictures[1][1],
             pictures[1][3] / pictures[1][2]);
    fflush(stdout);
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
  }
  if (status == 0 && !asIs && geteuid() == 0) status = runAsUnprivileged(runs);
  return status;
}
