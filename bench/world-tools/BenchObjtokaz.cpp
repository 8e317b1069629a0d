// objtokaz on generated OBJ files shaped like converted scenes (see
// TorusGroupsObj.h: 125, 250 and 500 tori of 4,000 triangles, points,
// texture coordinates and normals at every corner, eight materials), taking
// turns with assimp reading the same file and writing its binary form, and
// with assimp's import alone; all whole processes, medians of five rounds
// after a warm-up of each, with the growth from each size to the next.
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ObjConverterTurns.h"
#include "tvbench/Scratch.h"

#include <unistd.h>

#include <string>

int main() {
  const std::string output = tvbench::scratchFolder("bench_objtokaz") + "/tori.3d";
  int status = tvbench::compareObjConverter(
      "bench_objtokaz", "objtokaz",
      [&](const std::string& input) {
        return std::vector<std::string>{tvbench::stagePath("bin/objtokaz"), input, output};
      },
      [&](const std::string&) {
        long triangles = tvbench::countLines(output, "triangle ");
        unlink(output.c_str());
        return triangles;
      });
  rmdir(tvbench::scratchFolder("bench_objtokaz").c_str());
  return status;
}
