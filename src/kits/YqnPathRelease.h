// Many paths let go of together. Inventor keeps, in the child list of every
// node on a path, a list of the paths through it, so that a path follows its
// children when they move; a path that goes searches that list for itself
// and closes the gap it leaves. Letting go of each of many paths through one
// node (the selection's, the manipulators') costs a walk of a list that holds
// all of them. Paths held here and let go of at the end leave those lists in
// one pass over each.
#pragma once

#include <vector>

class SoPath;

class YqnPathRelease {
 public:
  YqnPathRelease() = default;
  YqnPathRelease(const YqnPathRelease&) = delete;
  YqnPathRelease& operator=(const YqnPathRelease&) = delete;
  ~YqnPathRelease() { release(); }

  // Keeps the path until the release: it does not go before then.
  void hold(SoPath* path);
  // Lets go of every path held. Those that nothing else holds leave the
  // nodes' lists first, all at once; the others are let go of as usual.
  void release();

 private:
  std::vector<SoPath*> held;
};
