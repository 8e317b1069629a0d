// iv_to_Plexo, opening a scene into Tarvo's objects (open_scene) and
// rayshade.yq writing its scene file (-norender), each beside Inventor's own
// ivcat reading the same file and writing it as text. Two kinds of scene,
// each at 1x, 2x and 4x, in ASCII and in Inventor's binary form (ivcat -b of
// the ASCII): PlainScene's parts of quads and triangles with normals, and
// StripScene's triangles and strips, half without normals, every fifth with
// a colour a face. Whole processes taking turns, each of ours beside an
// ivcat run of its own: one warm-up run each, then five rounds of one run
// each; medians of wall-clock time. A last line gives the reading alone
// that opening and rayshade.yq share (open_scene -r). The objects opened and
// the triangles rayshade.yq wrote are checked against the scene's; a
// mismatch or a failed run ends the program with a non-zero status. On the
// ASCII scenes rayshade.yq also takes turns beside `ivcat -b`, Inventor
// reading the same text and writing its binary form; on a binary scene
// `ivcat -b` would only copy that form, reading and writing the compact
// binary numbers, while rayshade.yq writes every triangle as text (ten
// times the input), so that pairing is left out and the peer there is
// ivcat writing text.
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
#include "StripScene.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/Turns.h"

namespace {

using ivbench::makeFolder;

struct SceneKind {
  const char* name;  // also the file name's stem
  int parts1x;
  void (*writeScene)(const std::string& path, int parts);
  long (*triangles)(int parts);
};

long plainTriangles(int parts) { return 2L * parts * ivbench::QUADS_PER_PART; }
long stripTriangles(int parts) { return ivbench::stripSceneTriangles(parts); }

const SceneKind KINDS[] = {
    {"plain", 48, ivbench::writePlainScene, plainTriangles},
    {"strips", 20, ivbench::writeStripScene, stripTriangles},
};

// The ASCII scene and its binary form in `folder`: NAME.iv and NAME_bin.iv.
void writeInputs(const std::string& folder, const SceneKind& kind, int parts) {
  kind.writeScene(folder + "/" + kind.name + ".iv", parts);
  if (!tvbench::run({"ivcat", "-b", "-o", folder + "/" + kind.name + "_bin.iv", folder + "/" + kind.name + ".iv"})) {
    fprintf(stderr, "ivcat -b failed\n");
    exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && strcmp(argv[1], "--inputs") == 0) {
    int scale = argc == 4 ? std::max(1, atoi(argv[3])) : 1;
    for (const SceneKind& kind : KINDS) writeInputs(makeFolder(argv[2]), kind, kind.parts1x * scale);
    return 0;
  }
  tvbench::describePeer("ivcat IN -o OUT: Inventor reads the same file and writes it as text (whole processes)");
  const std::string root = tvbench::scratchFolder("bench_inventor_scenes");
  // The last is no program of ours but the reading that opening and the
  // scene writing share: the guard's reading in a child and again here.
  const std::vector<std::string> ours = {"iv_to_Plexo", "open into objects", "rayshade.yq scene",
                                         "(guarded reading alone)"};
  for (const SceneKind& kind : KINDS) {
    std::vector<tvbench::TurnsResult> first[2], previous[2];
    tvbench::TurnsResult firstBinary, previousBinary;  // rayshade.yq beside ivcat -b, ASCII scenes
    for (int scale : {1, 2, 4}) {
      const int parts = kind.parts1x * scale;
      std::string folder = makeFolder(root + "/" + kind.name + std::to_string(scale));
      writeInputs(folder, kind, parts);
      for (int f = 0; f < 2; f++) {
        const std::string format = f ? "binary" : "ASCII";
        const std::string scene = folder + "/" + kind.name + (f ? "_bin.iv" : ".iv");
        const std::string rayFolder = makeFolder(folder + "/ray" + std::to_string(f));
        struct stat st;
        if (stat(scene.c_str(), &st) != 0) {
          tvbench::measurementFailed(scene, "no scene file");
          return 1;
        }
        tvbench::checkCounts(format + " objects opened", ivbench::objectsOpened(scene), parts);
        const std::vector<std::vector<std::string>> words = {
            {tvbench::stagePath("plexo/converters/to_Plexo/iv_to_Plexo"), scene},
            {TV_OPEN_SCENE, scene},
            {tvbench::stagePath("subsystems/render/rayshade/rayshade.yq"), "-nocopyright", "-norender", "-d",
             rayFolder, scene},
            {TV_OPEN_SCENE, "-r", scene},
        };
        ivbench::IvcatTurns turns = ivbench::turnsBesideIvcat(ours, words, scene, folder);
        if (!turns.ok) return 1;
        ivbench::IvcatTurns besideBinary;
        if (!f) {
          besideBinary = ivbench::turnsBesideIvcat({ours[2]}, {words[2]}, scene, folder, true);
          if (!besideBinary.ok) return 1;
        }
        tvbench::checkCounts(format + " triangles written by rayshade.yq",
                             tvbench::countLines(rayFolder + "/Rayshade.ray", "triangle"), kind.triangles(parts));
        printf("%s %dx (%d parts, %ld triangles, %s, %.1f MB), load %.1f to %.1f:\n", kind.name, scale, parts,
               kind.triangles(parts), format.c_str(), st.st_size / 1e6, turns.loadBefore, tvbench::loadAverageNow());
        const std::vector<tvbench::TurnsResult>& now = turns.medians;
        for (size_t k = 0; k < ours.size(); k++) {
          tvbench::printTurnsLine("  " + ours[k], now[k], previous[f].empty() ? nullptr : &previous[f][k], "ms");
          if (scale == 4)
            printf("    from 1x to 4x: ours %.2fx, peer %.2fx\n", now[k].ours / first[f][k].ours,
                   now[k].peer / first[f][k].peer);
        }
        if (!f) {
          const tvbench::TurnsResult& binary = besideBinary.medians[0];
          tvbench::printTurnsLine("  rayshade.yq scene beside ivcat -b", binary,
                                  previousBinary.peer > 0 ? &previousBinary : nullptr, "ms");
          if (scale == 4)
            printf("    from 1x to 4x: ours %.2fx, peer %.2fx\n", binary.ours / firstBinary.ours,
                   binary.peer / firstBinary.peer);
          if (firstBinary.peer == 0) firstBinary = binary;
          previousBinary = binary;
        }
        if (first[f].empty()) first[f] = now;
        previous[f] = now;
      }
    }
  }
  tvbench::run({"rm", "-rf", root});
  return tvbench::comparisonStatus();
}
