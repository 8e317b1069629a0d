// iv_to_Plexo, opening a plain scene into Tarvo's objects (open_scene) and
// rayshade.yq writing its scene file (-norender), each beside Inventor's own
// ivcat reading the same file and writing it as text. The scenes are made by
// PlainScene at 1x, 2x and 4x, in ASCII and in Inventor's binary form (ivcat
// -b of the ASCII). Whole processes taking turns, each of ours beside an
// ivcat run of its own: one warm-up run each, then five rounds of one run
// each; medians of wall-clock time. A last line
// gives the reading alone that opening and rayshade.yq share (open_scene -r).
// Usage: bench_inventor_scenes [--inputs DIR [SCALE]]  (only writes the inputs)
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "PlainScene.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

namespace {

const int PARTS_1X = 48;

std::string makeFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
  return path;
}

// The ASCII scene and its binary form in `folder`.
void writeInputs(const std::string& folder, int parts) {
  ivbench::writePlainScene(folder + "/scene.iv", parts);
  if (!tvbench::run({"ivcat", "-b", "-o", folder + "/scene_bin.iv", folder + "/scene.iv"})) {
    fprintf(stderr, "ivcat -b failed\n");
    exit(2);
  }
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
    writeInputs(makeFolder(argv[2]), PARTS_1X * (argc == 4 ? std::max(1, atoi(argv[3])) : 1));
    return 0;
  }
  tvbench::describePeer("ivcat IN -o OUT: Inventor reads the same file and writes it as text (whole processes)");
  const std::string root = tvbench::scratchFolder("bench_inventor_scenes");
  // The last is no program of ours but the reading that opening and the
  // scene writing share: the guard's reading in a child and again here.
  const char* ours[] = {"iv_to_Plexo", "open into objects", "rayshade.yq scene", "(guarded reading alone)"};
  std::vector<tvbench::TurnsResult> previous[2];
  for (int scale : {1, 2, 4}) {
    const int parts = PARTS_1X * scale;
    std::string folder = makeFolder(root + "/x" + std::to_string(scale));
    writeInputs(folder, parts);
    const char* formats[] = {"scene.iv", "scene_bin.iv"};
    for (int f = 0; f < 2; f++) {
      std::string scene = folder + "/" + formats[f];
      struct stat st;
      stat(scene.c_str(), &st);
      tvbench::checkCounts(std::string(f ? "binary" : "ASCII") + " objects opened", objectsOpened(scene), parts);
      // Each of ours takes its turns beside an ivcat run of its own, so
      // that one slow peer run weighs on one ratio only.
      const std::vector<std::vector<std::string>> words = {
          {tvbench::stagePath("plexo/converters/to_Plexo/iv_to_Plexo"), scene},
          {TV_OPEN_SCENE, scene},
          {tvbench::stagePath("subsystems/render/rayshade/rayshade.yq"), "-nocopyright", "-norender", "-d",
           makeFolder(folder + "/ray" + std::to_string(f)), scene},
          {TV_OPEN_SCENE, "-r", scene},
      };
      std::vector<tvbench::TurnJob> jobs;
      for (int k = 0; k < 4; k++) {
        jobs.push_back({"ivcat", {"ivcat", "-o", folder + "/ivcat_out.iv", scene}});
        jobs.push_back({ours[k], words[k]});
      }
      double loadBefore = tvbench::loadAverageNow();
      if (!tvbench::runTurns(jobs, 5)) return 1;
      printf("%dx (%d parts, %d faces, %s, %.1f MB), load %.1f to %.1f:\n", scale, parts,
             parts * ivbench::QUADS_PER_PART * 3 / 2, f ? "binary" : "ASCII", st.st_size / 1e6, loadBefore,
             tvbench::loadAverageNow());
      std::vector<tvbench::TurnsResult> now;
      for (int k = 0; k < 4; k++) {
        now.push_back({tvbench::median(jobs[2 * k + 1].wallMs), tvbench::median(jobs[2 * k].wallMs)});
        tvbench::printTurnsLine(std::string("  ") + ours[k], now.back(),
                                previous[f].empty() ? nullptr : &previous[f][k], "ms");
      }
      previous[f] = now;
    }
  }
  tvbench::run({"rm", "-rf", root});
  return tvbench::comparisonStatus();
}
