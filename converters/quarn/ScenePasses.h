// The two passes over a finished scene: DetachBodies splits every indexed
// face set into one face set per connected body; FindNormals orients the
// faces outward and adds shape hints, normals and a normal binding.
#pragma once

#include <Inventor/SoType.h>

#include <unordered_map>
#include <vector>

#include "FaceList.h"

class SoGroup;
class SoNode;
class SoPath;

// Where the children of groups that are not separators sit, remembered so
// that long runs of separators are not looked at again for every path.
class ChildIndex {
 public:
  const std::vector<int>& nonSeparators(SoGroup* group);
  // To be called after the group's children change.
  void forget(SoGroup* group) { positions_.erase(group); }

 private:
  std::unordered_map<SoGroup*, std::vector<int>> positions_;
};

// A chain of nodes from a root down to one node, with each node's index in
// its parent. Unlike an SoPath it costs nothing to keep many of them.
struct ScenePath {
  std::vector<SoNode*> nodes;  // the root first
  std::vector<int> indices;    // indices[i]: nodes[i]'s place in nodes[i - 1]
  SoNode* tail() const { return nodes.back(); }
  SoNode* fromTail(int k) const { return nodes[nodes.size() - 1 - k]; }
};

// Every path from the root to a node of the type (or a subtype), in
// depth-first order.
std::vector<ScenePath> findPaths(SoNode* root, SoType type);

// The last node of the type in effect at the path's tail (nodes under
// separators off the path are out of effect), and the group that holds it.
SoNode* searchLastType(const ScenePath& path, SoType type, SoGroup** parent = nullptr, ChildIndex* children = nullptr);
SoNode* searchLastType(SoPath* path, SoType type, SoGroup** parent = nullptr);

class FindNormals {
 public:
  FindNormals(float creaseAngle = 0.5235988f, bool verbose = false)
      : creaseAngle_(creaseAngle), verbose_(verbose) {}
  void AssumeOrientation(Face::Orientation orientation) { assumed_ = orientation; }
  void apply(SoNode* root, bool vertexNormals);
  void doIndexedFaceSet(const ScenePath& path, bool vertexNormals);

 private:
  int assumed_ = 0;
  float creaseAngle_;
  bool verbose_;
  ChildIndex children_;
};

class DetachBodies {
 public:
  explicit DetachBodies(bool verbose = false) : verbose_(verbose) {}
  void apply(SoNode* root);
  void doIndexedFaceSet(const ScenePath& path);

 private:
  bool verbose_;
  ChildIndex children_;
};
