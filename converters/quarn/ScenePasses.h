// The two passes over a finished scene: DetachBodies splits every indexed
// face set into one face set per connected body; FindNormals orients the
// faces outward and adds shape hints, normals and a normal binding.
#pragma once

#include <Inventor/SoType.h>

#include "FaceList.h"

class SoGroup;
class SoNode;
class SoPath;

// The last node of the type in effect at the path's tail (nodes under
// separators off the path are out of effect), and the group that holds it.
SoNode* searchLastType(SoPath* path, SoType type, SoGroup** parent = nullptr);

class FindNormals {
 public:
  FindNormals(float creaseAngle = 0.5235988f, bool verbose = false)
      : creaseAngle_(creaseAngle), verbose_(verbose) {}
  void AssumeOrientation(Face::Orientation orientation) { assumed_ = orientation; }
  void apply(SoNode* root, bool vertexNormals);
  void doIndexedFaceSet(SoPath* path, bool vertexNormals);

 private:
  int assumed_ = 0;
  float creaseAngle_;
  bool verbose_;
};

class DetachBodies {
 public:
  explicit DetachBodies(bool verbose = false) : verbose_(verbose) {}
  void apply(SoNode* root);
  void doIndexedFaceSet(SoPath* path);

 private:
  bool verbose_;
};
