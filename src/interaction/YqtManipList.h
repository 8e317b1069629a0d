// The transform manipulators attached to selected objects: one entry per
// object with its path, its transform path and its manipulator (or none).
#pragma once

#include <Inventor/SbPList.h>

#include <unordered_map>
#include <vector>

class SoNode;
class SoPath;
class SoTransformManip;

class YqtManipList : public SbPList {
 public:
  struct Entry {
    SoPath* path;
    SoPath* xformPath;
    SoTransformManip* manip;
    std::vector<SoNode*> madeThrough;  // the path's nodes when it was added
  };

  YqtManipList() {}
  virtual ~YqtManipList();

  void append(SoPath* path, SoPath* xformPath, SoTransformManip* manip);
  // The first entry from `start` whose path ends at the same node; a level of
  // a level-of-detail object also matches its enclosing object. -1 for none.
  int find(SoPath* path, int start = 0);
  int find(SoTransformManip* manip, int start = 0);
  void remove(int index);
  Entry* get(int index) { return (Entry*)(*this)[index]; }

 private:
  // Inventor cuts a stored path short when a node on it leaves the scene, so
  // an entry's path can only come to end at a node it was made through. A
  // node on no entry's path ends none: selecting a new object need not look
  // at every entry.
  bool mayEnd(SoNode* node) const { return node && pathNodes.count(node) > 0; }
  std::unordered_map<SoNode*, int> pathNodes;  // each node on entries' paths, how many
};
