// The transform manipulators attached to selected objects: one entry per
// object with its path, its transform path and its manipulator (or none).
#pragma once

#include <Inventor/SbPList.h>

class SoPath;
class SoTransformManip;

class YqtManipList : public SbPList {
 public:
  struct Entry {
    SoPath* path;
    SoPath* xformPath;
    SoTransformManip* manip;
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
};
