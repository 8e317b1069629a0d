// What a written Inventor scene holds, read back with Inventor: polygons and
// line segments with their points and colours, and the named separators.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>

#include <string>
#include <vector>

namespace quarntest {

struct SceneStats {
  bool readable = false;
  int faceSets = 0, lineSets = 0, texts = 0, hints = 0, normals = 0, bindings = 0;
  int triangles = 0;  // polygons fanned into triangles
  std::vector<std::vector<SbVec3f>> polygons;
  std::vector<SbColor> polygonColours;
  std::vector<std::pair<SbVec3f, SbVec3f>> segments;
  std::vector<SbColor> segmentColours;
  std::vector<std::string> names;  // named nodes, in file order
  bool rotated = false;            // the drawing got the upright rotation
};

// Reads the scene in `text` (ASCII or binary).
SceneStats sceneStats(const std::string& text);

}  // namespace quarntest
