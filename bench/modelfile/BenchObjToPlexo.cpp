// obj_to_Plexo on generated OBJ files shaped like converted scenes (see
// TorusGroupsObj.h: 125, 250 and 500 tori of 4,000 triangles, points,
// texture coordinates and normals at every corner, eight materials), taking
// turns with assimp reading the same file and writing its compact binary
// form, and with assimp's import alone; all whole processes, medians of five
// rounds after a warm-up of each, with the growth from each size to the next.
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusGroupsObj.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main() {
  const std::string& folder = tvbench::scratchFolder("bench_obj");
  tvbench::describePeer("assimp export IN.obj OUT.assbin (reads the same OBJ, writes its binary form); "
                        "assimp info IN.obj -r -s (its import alone)");
  const std::string input = folder + "/tori.obj", output = folder + "/tori.plexo", peer = folder + "/tori.assbin";
  tvbench::ScaledTurns table("triangles");
  for (int scale : {1, 2, 4}) {
    long triangles = tvbench::writeTorusGroupsObj(input, 125 * scale, 40, 50);
    std::vector<tvbench::TurnJob> jobs = {
        {"obj_to_Plexo", {tvbench::stagePath("plexo/converters/to_Plexo/obj_to_Plexo"), input}},
        {"assimp export .assbin", {"assimp", "export", input, peer}},
        {"assimp info -r -s", {"assimp", "info", input, "-r", "-s"}},
    };
    if (!table.measure(std::to_string(triangles), jobs, {1, -1, -1})) return 1;
    tvbench::checkCounts("polygons", tvbench::reportedValue({TV_PLEXO_READ, "--count", output}, "polygons "),
                         tvbench::assimpFaces(peer));
    for (const std::string& f : {input, output, peer}) unlink(f.c_str());
  }
  unlink((folder + "/tori.mtl").c_str());
  rmdir(folder.c_str());
  return tvbench::comparisonStatus();
}
