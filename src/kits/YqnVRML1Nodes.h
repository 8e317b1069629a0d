// Plain scenes made VRML 1.0: the scene toolkit writes any node under the
// VRML header, but VRML 1.0 readers know only their own node set. Triangle
// strips become indexed face sets of their triangles, other shapes VRML 1.0
// lacks (3D text among them) the faces or lines they draw, with their
// texture coordinates when textured; groups of other kinds become
// separators or groups, the toolkit's own fields of VRML's cameras and
// textures go back to their defaults (so they are not written), and any
// other node VRML 1.0 lacks is left out and named (fonts and profiles
// silently once the shapes they form are drawn).
#pragma once

#include <string>
#include <vector>

class SoNode;

class YqnVRML1Nodes {
 public:
  // Converts the scene below root in place; the type names of the nodes
  // left out, each once, in the order met.
  static std::vector<std::string> convert(SoNode* root);
  // True for a node type of VRML 1.0 (by the toolkit's type name).
  static bool isVRML1(const char* typeName);
};
