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
#include <string>
#include <vector>

#include "IvcatTurns.h"
#include "PlainScene.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

namespace {

using ivbench::makeFolder;

const int PARTS_1X = 48;

// The ASCII scene and its binary form in `folder`.
void writeInputs(const std::string& folder, int parts) {
  ivbench::writePlainScene(folder + "/scene.iv", parts);
  if (!tvbench::run({"ivcat", "-b", "-o", folder + "/scene_bin.iv", folder + "/scene.iv"})) {
    fprintf(stderr, "ivcat -b failed\n");
    exit(2);
  }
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
  const std::vector<std::string> ours = {"iv_to_Plexo", "open into objects", "rayshade.yq scene",
                                         "(guarded reading alone)"};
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
      tvbench::checkCounts(std::string(f ? "binary" : "ASCII") + " objects opened", ivbench::objectsOpened(scene), parts);
      const std::vector<std::vector<std::string>> words = {
          {tvbench::stagePath("plexo/converters/to_Plexo/iv_to_Plexo"), scene},
          {TV_OPEN_SCENE, scene},
          {tvbench::stagePath("subsystems/render/rayshade/rayshade.yq"), "-nocopyright", "-norender", "-d",
           makeFolder(folder + "/ray" + std::to_string(f)), scene},
          {TV_OPEN_SCENE, "-r", scene},
      };
      ivbench::IvcatTurns turns = ivbench::turnsBesideIvcat(ours, words, scene, folder);
      if (!turns.ok) return 1;
      printf("%dx (%d parts, %d faces, %s, %.1f MB), load %.1f to %.1f:\n", scale, parts,
             parts * ivbench::QUADS_PER_PART * 3 / 2, f ? "binary" : "ASCII", st.st_size / 1e6, turns.loadBefore,
             tvbench::loadAverageNow());
      const std::vector<tvbench::TurnsResult>& now = turns.medians;
      for (size_t k = 0; k < ours.size(); k++)
        tvbench::printTurnsLine("  " + ours[k], now[k], previous[f].empty() ? nullptr : &previous[f][k], "ms");
      previous[f] = now;
    }
  }
  tvbench::run({"rm", "-rf", root});
  return tvbench::comparisonStatus();
}
