// A converter of OBJ files taking turns with assimp on the generated files
// of TorusGroupsObj.h (125, 250 and 500 tori of 4,000 triangles): assimp's
// export to its binary form (the ratio's peer) and its import alone; the
// polygons of our output checked against assimp's faces.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tvbench {

// `command` gives our program's words for an input file (its output beside
// it); `polygonsWritten` counts what it wrote for that input. Returns the
// status the benchmark should end with.
int compareObjConverter(const char* scratchPrefix, const std::string& label,
                        const std::function<std::vector<std::string>(const std::string& input)>& command,
                        const std::function<long(const std::string& input)>& polygonsWritten);

}  // namespace tvbench
