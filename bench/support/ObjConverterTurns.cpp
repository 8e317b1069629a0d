/*
 * Times a converter against assimp on generated OBJ input at three sizes. Each size writes the
 * input afresh under the same name, runs the jobs in turns and then compares polygon counts. A
 * failed measurement returns 1 at once, while a count mismatch lets the other sizes run and shows
 * in the final status.
 */
#include "tvbench/ObjConverterTurns.h"

#include <unistd.h>

#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusGroupsObj.h"

namespace tvbench {

int compareObjConverter(const char* scratchPrefix, const std::string& label,
                        const std::function<std::vector<std::string>(const std::string& input)>& command,
                        const std::function<long(const std::string& input)>& polygonsWritten) {
  const std::string& folder = scratchFolder(scratchPrefix);
  describePeer("assimp export IN.obj OUT.assbin (reads the same OBJ, writes its binary form); "
               "assimp info IN.obj -r -s (its import alone)");
  const std::string input = folder + "/tori.obj", peer = folder + "/tori.assbin";
  ScaledTurns table("triangles");
  for (int scale : {1, 2, 4}) {
    long triangles = writeTorusGroupsObj(input, 125 * scale, 40, 50);
    std::vector<TurnJob> jobs = {
        {label, command(input)},
        {"assimp export .assbin", {"assimp", "export", input, peer}},
        {"assimp info -r -s", {"assimp", "info", input, "-r", "-s"}},
    };
    // The converter's ratio is taken against job 1, the export; the two assimp jobs get none.
    if (!table.measure(std::to_string(triangles), jobs, {1, -1, -1})) return 1;
    checkCounts("polygons", polygonsWritten(input), assimpFaces(peer));
    unlink(input.c_str());
    // Removed only now, because the count above reads it.
    unlink(peer.c_str());
  }
  unlink((folder + "/tori.mtl").c_str());
  return comparisonStatus();
}

}  // namespace tvbench
