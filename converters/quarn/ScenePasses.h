// The two passes over a finished scene: DetachBodies splits every indexed
// face set into one face set per connected body; FindNormals orients the
// faces outward and adds shape hints, normals and a normal binding.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/SoType.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "FaceList.h"

class SoCoordinate3;
class SoGroup;
class SoIndexedFaceSet;
class SoNode;
class SoPath;

// Where, among a group's children, nodes of a type can be found by a search
// that looks into groups but not into separators: the positions of children of
// the type and of groups (not separators) that hold one. Searches look only
// back from a face set in document order, and the passes take the face sets
// from the last to the first, so what a pass inserts before the face set it
// works on is never looked at again: the positions stay good across inserts.
// A group from which a node is removed must be forgotten.
class ChildIndex {
 public:
  const std::vector<int>& holders(SoGroup* group, SoType type);
  void forget(SoGroup* group) { positions_.erase(group); }

 private:
  bool holds(SoNode* node, SoType type);
  // Per group, per type key: the positions, in increasing order.
  std::unordered_map<SoGroup*, std::unordered_map<int, std::vector<int>>> positions_;
};

// A chain of nodes from a root down to one node, with each node's index in
// its parent. Unlike an SoPath it costs nothing to keep many of them.
struct ScenePath {
  std::vector<SoNode*> nodes;  // the root first
  std::vector<int> indices;    // indices[i]: nodes[i]'s place in nodes[i - 1]
  SoNode* tail() const { return nodes.back(); }
  SoNode* fromTail(int k) const { return nodes[nodes.size() - 1 - k]; }
};

// Many paths, each one's nodes and indices kept one after the other in
// shared arrays: a few bytes per node instead of two allocations per path.
class PathList {
 public:
  size_t size() const { return starts_.size(); }
  void add(const ScenePath& path);
  // The path at `i`, into `path`.
  void get(size_t i, ScenePath& path) const;

 private:
  std::vector<SoNode*> nodes_;
  std::vector<int> indices_;
  std::vector<size_t> starts_;
};

// Every path from the root to a node of the type (or a subtype), in
// depth-first order.
PathList findPaths(SoNode* root, SoType type);

// The last node of the type in effect at the path's tail (nodes under
// separators off the path are out of effect), and the group that holds it.
SoNode* searchLastType(const ScenePath& path, SoType type, SoGroup** parent = nullptr, ChildIndex* children = nullptr);
SoNode* searchLastType(SoPath* path, SoType type, SoGroup** parent = nullptr);

// The face sets found in a scene and the index of its groups' children: a
// pass that leaves the scene as it was hands them to the next pass, which
// then need not walk the whole scene again.
struct SceneSearch {
  bool searched = false;
  PathList faceSets;
  ChildIndex children;
  // The scene changed: what was found no longer holds.
  void forget() {
    searched = false;
    faceSets = PathList();
    children = ChildIndex();
  }
};

// What the normals pass finds for one face set.
struct FaceSetNormals {
  bool closed = false;
  bool allTriangles = false;
  bool vertexNormals = false;
  std::vector<SbVec3f> vectors;      // equal normals shared
  std::vector<int32_t> normalIndex;  // with vertex normals: beside the coordinate index
};

class FindNormals {
 public:
  FindNormals(float creaseAngle = 0.5235988f, bool verbose = false)
      : creaseAngle_(creaseAngle), verbose_(verbose) {}
  void AssumeOrientation(Face::Orientation orientation) { assumed_ = orientation; }
  void apply(SoNode* root, bool vertexNormals);
  void doIndexedFaceSet(const ScenePath& path, bool vertexNormals);
  // Gives the face set, at `index` in `parent`, with its points in `coords`,
  // its shape hints, normals and normal binding, in front of it.
  void addNormals(SoIndexedFaceSet* faceSet, SoCoordinate3* coords, SoGroup* parent, int index, bool vertexNormals);
  // Orients the faces (changing their coordinate index) and finds their
  // normals.
  void findNormals(FaceList& faces, bool vertexNormals, FaceSetNormals& found);
  // Starts from what an earlier pass over the same scene found.
  void share(SceneSearch* search) { search_ = search; }
  // Whether taking the face sets below the root in document order, one at a
  // time as a writer meets them, gives what apply() gives: no normal added
  // for one face set is in effect for a later one, as no later face set lies
  // within the separator around an earlier one. The face sets found are
  // forgotten; the index of the groups' children is kept.
  bool alikeInDocumentOrder(SoNode* root);

 private:
  int assumed_ = 0;
  float creaseAngle_;
  bool verbose_;
  SceneSearch own_;
  SceneSearch* search_ = &own_;
};

class DetachBodies {
 public:
  explicit DetachBodies(bool verbose = false) : verbose_(verbose) {}
  void apply(SoNode* root);
  void doIndexedFaceSet(const ScenePath& path);
  // Splits the face set, at `index` in `parent`, with its points in `coords`
  // (a child of `coordsHolder`, if not null), into one separator per body,
  // named after `baseName`; the coordinates are then taken out.
  void detach(SoIndexedFaceSet* faceSet, SoGroup* parent, int index, SoCoordinate3* coords, SoGroup* coordsHolder,
              const std::string& baseName);
  // Whether the faces of a coordinate index of `n` entries are looked at
  // for bodies at all.
  bool worthSplitting(const int32_t* index, int n) const;
  // The number of bodies of the faces; when more than one, `each` is given
  // each body's number, points and index in turn.
  using EachBody = std::function<void(int, const std::vector<SbVec3f>&, const std::vector<int32_t>&)>;
  int splitBodies(FaceList& faces, const EachBody& each);
  // The name of a body's separator.
  static std::string bodyName(const std::string& baseName, int k);
  // Leaves what it found for a later pass; forgotten if it splits a face set.
  void share(SceneSearch* search) { search_ = search; }

 private:
  bool verbose_;
  bool split_ = false;
  SceneSearch own_;
  SceneSearch* search_ = &own_;
};
