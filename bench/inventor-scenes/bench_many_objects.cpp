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
#include <string>
#include <vector>

#include "IvcatTurns.h"
#include "tvbench/ManyObjects.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

namespace {

const int OBJECTS_1X = 10000;

using ivbench::makeFolder;

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && strcmp(argv[1], "--inputs") == 0) {
    makeFolder(argv[2]);
    tvbench::writeManyObjectsScene(std::string(argv[2]) + "/objects.iv", argc == 4 ? atoi(argv[3]) : OBJECTS_1X);
    return 0;
  }
  tvbench::describePeer("ivcat IN -o OUT: Inventor reads the same file and writes it as text (whole processes)");
  const std::string root = tvbench::scratchFolder("bench_many_objects");
  const std::vector<std::string> ours = {"open into objects", "rayshade.yq scene", "(guarded reading alone)"};
  std::vector<tvbench::TurnsResult> first, previous;
  for (int scale : {1, 2, 4}) {
    const int objects = OBJECTS_1X * scale;
    std::string folder = makeFolder(root + "/x" + std::to_string(scale));
    std::string scene = folder + "/objects.iv";
    tvbench::writeManyObjectsScene(scene, objects);
    struct stat st;
    stat(scene.c_str(), &st);
    tvbench::checkCounts("objects opened", ivbench::objectsOpened(scene), objects);
    const std::vector<std::vector<std::string>> words = {
        {TV_OPEN_SCENE, scene},
        {tvbench::stagePath("subsystems/render/rayshade/rayshade.yq"), "-nocopyright", "-norender", "-d",
         makeFolder(folder + "/ray"), scene},
        {TV_OPEN_SCENE, "-r", scene},
    };
    ivbench::IvcatTurns turns = ivbench::turnsBesideIvcat(ours, words, scene, folder);
    if (!turns.ok) return 1;
    printf("%dx (%d objects, %.1f MB), load %.1f to %.1f:\n", scale, objects, st.st_size / 1e6, turns.loadBefore,
           tvbench::loadAverageNow());
    const std::vector<tvbench::TurnsResult>& now = turns.medians;
    for (size_t k = 0; k < ours.size(); k++) {
      tvbench::printTurnsLine("  " + ours[k], now[k], previous.empty() ? nullptr : &previous[k], "ms");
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
