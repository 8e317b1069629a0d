// Opening a scene of many small objects (ManyObjects: Separators of a
// Transform, a Material and a cube, sphere, cylinder or small face set)
// into Tarvo's objects (open_scene), and rayshade.yq writing its scene file
// (-norender), each beside an ivcat run of its own reading the same file and
// writing it as text, at 10,000, 20,000 and 40,000 objects. Whole processes
// taking turns: one warm-up run each, then five rounds of one run each;
// medians of wall-clock time. Growth is given from each size to the next and from the
// first to four times its objects.
// Usage: bench_many_objects [--inputs DIR [OBJECTS]]  (only writes the input)
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tvbench/ManyObjects.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

namespace {

const int OBJECTS_1X = 10000;

std::string makeFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
  return path;
}

long objectsOpened(const std::string& scene) {
  std::string out = scene + ".count";
  if (!tvbench::run({TV_OPEN_SCENE, scene}, out)) return -1;
  std::ifstream in(out);
  long n = -1;
  in >> n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && strcmp(argv[1], "--inputs") == 0) {
    makeFolder(argv[2]);
    tvbench::writeManyObjectsScene(std::string(argv[2]) + "/objects.iv", argc == 4 ? atoi(argv[3]) : OBJECTS_1X);
    return 0;
  }
  tvbench::describePeer("ivcat IN -o OUT: Inventor reads the same file and writes it as text (whole processes)");
  const std::string root = tvbench::scratchFolder("bench_many_objects");
  const char* ours[] = {"open into objects", "rayshade.yq scene", "(guarded reading alone)"};
  std::vector<tvbench::TurnsResult> first, previous;
  for (int scale : {1, 2, 4}) {
    const int objects = OBJECTS_1X * scale;
    std::string folder = makeFolder(root + "/x" + std::to_string(scale));
    std::string scene = folder + "/objects.iv";
    tvbench::writeManyObjectsScene(scene, objects);
    struct stat st;
    stat(scene.c_str(), &st);
    tvbench::checkCounts("objects opened", objectsOpened(scene), objects);
    // Each of ours takes its turns beside an ivcat run of its own, so that
    // one slow peer run weighs on one ratio only.
    std::vector<tvbench::TurnJob> jobs;
    const std::vector<std::vector<std::string>> words = {
        {TV_OPEN_SCENE, scene},
        {tvbench::stagePath("subsystems/render/rayshade/rayshade.yq"), "-nocopyright", "-norender", "-d",
         makeFolder(folder + "/ray"), scene},
        {TV_OPEN_SCENE, "-r", scene},
    };
    for (int k = 0; k < 3; k++) {
      jobs.push_back({"ivcat", {"ivcat", "-o", folder + "/ivcat_out.iv", scene}});
      jobs.push_back({ours[k], words[k]});
    }
    double loadBefore = tvbench::loadAverageNow();
    if (!tvbench::runTurns(jobs, 5)) return 1;
    printf("%dx (%d objects, %.1f MB), load %.1f to %.1f:\n", scale, objects, st.st_size / 1e6, loadBefore,
           tvbench::loadAverageNow());
    std::vector<tvbench::TurnsResult> now;
    for (int k = 0; k < 3; k++) {
      now.push_back({tvbench::median(jobs[2 * k + 1].wallMs), tvbench::median(jobs[2 * k].wallMs)});
      tvbench::printTurnsLine(std::string("  ") + ours[k], now.back(), previous.empty() ? nullptr : &previous[k],
                              "ms");
      if (scale == 4)
        printf("    from 1x to 4x: ours %.2fx, peer %.2fx\n", now[k].ours / first[k].ours,
               now[k].peer / first[k].peer);
    }
    if (first.empty()) first = now;
    previous = now;
  }
  tvbench::run({"rm", "-rf", root});
  return tvbench::comparisonStatus();
}
