// Whole-process time of Tarvo from start to exit, beside ivview opening the
// same scene (one cube): each program's main window is closed the way a
// window manager closes it as soon as its 3D view shows the cube, so both
// start, read the scene, draw it and exit.
#include <fcntl.h>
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

#include "PrivateDisplay.h"
#include "TestInstallation.h"
#include "WindowClose.h"

extern char** environ;

namespace {

std::string workDir, scene, tarvo;

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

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
  scene = workDir + "/cube.scene.iv";
  writeFile(scene,
            "#Inventor V2.1 ascii\n"
            "DEF Tarvo_Scene_Tarvo Separator {\n"
            "  Switch {} Switch {} Switch {}\n"
            "  Switch { whichChild -3 DirectionalLight {} }\n"
            "  Switch {}\n"
            "  Switch { whichChild -3 Separator { Cube {} } }\n"
            "}\n");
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

}  // namespace

// One warm-up run each, then the two programs take turns for the same number
// of runs; the median of each side and their ratio are printed.
int main(int argc, char** argv) {
  int runs = argc > 1 ? atoi(argv[1]) : 10;
  if (runs < 1) runs = 10;
  PrivateDisplay display;
  if (!display.ok()) {
    fprintf(stderr, "Xvfb could not be started\n");
    return 1;
  }
  prepare();
  const std::vector<std::string> ours = {tarvo, scene}, peer = {"ivview", scene};
  const std::string ourTitle = "Tarvo  2.0:", peerTitle = "ivview";
  int status = 0;
  std::vector<double> ourWall, peerWall, ourCpu, peerCpu, ourPicture, peerPicture;
  if (timeOne(ours, ourTitle).wall < 0 || timeOne(peer, peerTitle).wall < 0) {
    status = 1;
  } else {
    for (int i = 0; i < runs && status == 0; i++) {
      Times a = timeOne(ours, ourTitle), b = timeOne(peer, peerTitle);
      if (a.wall < 0 || b.wall < 0) status = 1;
      ourWall.push_back(a.wall);
      peerWall.push_back(b.wall);
      ourCpu.push_back(a.cpu);
      peerCpu.push_back(b.cpu);
      ourPicture.push_back(a.picture);
      peerPicture.push_back(b.picture);
    }
  }
  if (status == 0) {
    printf("Start, show a one-cube scene and exit; the peer, ivview, opens the same scene and\n"
           "is closed the same way, once its view shows the cube (%d runs each\n"
           "after one warm-up, medians). Wall clock is the figure; processor time (all threads,\n"
           "without the X server's) steadies it on a busy machine. The wall clock is split at\n"
           "the close: up to the picture seen, and from the close to the exit.\n",
           runs);
    double a = median(ourWall), b = median(peerWall), c = median(ourCpu), d = median(peerCpu);
    double e = median(ourPicture), f = median(peerPicture);
    std::vector<double> ourExit, peerExit;
    for (size_t i = 0; i < ourWall.size(); i++) {
      ourExit.push_back(ourWall[i] - ourPicture[i]);
      peerExit.push_back(peerWall[i] - peerPicture[i]);
    }
    double g = median(ourExit), h = median(peerExit);
    printf("%-10s %10s %10s %10s %10s\n", "", "wall", "processor", "picture", "exit");
    printf("%-10s %7.1f ms %7.1f ms %7.1f ms %7.1f ms\n", "Tarvo", a, c, e, g);
    printf("%-10s %7.1f ms %7.1f ms %7.1f ms %7.1f ms\n", "ivview", b, d, f, h);
    printf("ratio      %9.2fx %9.2fx %9.2fx %9.2fx\n", a / b, c / d, e / f, g / h);
  }
  std::error_code ignored;
  std::filesystem::remove_all(workDir, ignored);
  return status;
}
