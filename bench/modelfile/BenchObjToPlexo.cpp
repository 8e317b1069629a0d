// obj_to_Plexo on generated OBJ files shaped like converted scenes (see
// TorusGroupsObj.h: 125, 250 and 500 tori of 4,000 triangles, points,
// texture coordinates and normals at every corner, eight materials), taking
// turns with assimp reading the same file and writing its compact binary
// form, and with assimp's import alone; all whole processes, medians of five
// rounds after a warm-up of each, with the growth from each size to the next.
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ObjConverterTurns.h"
#include "tvbench/Scratch.h"

#include <unistd.h>

#include <string>

int main() {
  // The converter writes its model beside the input, as tori.plexo.
  auto model = [](const std::string& input) { return input.substr(0, input.size() - 4) + ".plexo"; };
  int status = tvbench::compareObjConverter(
      "bench_obj", "obj_to_Plexo",
      [](const std::string& input) {
        return std::vector<std::string>{tvbench::stagePath("plexo/converters/to_Plexo/obj_to_Plexo"), input};
      },
      [&](const std::string& input) {
        long polygons = tvbench::reportedValue({TV_PLEXO_READ, "--count", model(input)}, "polygons ");
        unlink(model(input).c_str());
        return polygons;
      });
  rmdir(tvbench::scratchFolder("bench_obj").c_str());
  return status;
}
