#include "YqnPathRelease.h"

#include <Inventor/SoPath.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>

#include <unordered_set>

#include "YqnFullPath.h"

namespace {

// Inventor offers no way to the list of paths through a node's children nor
// to a path's wish to be told of changes. An explicit instantiation may name
// private members; these two reach them without assuming their layout.
template <typename Tag, typename Tag::type member>
struct Reach {
  friend typename Tag::type reach(Tag) { return member; }
};

struct PathsThroughChildren {
  using type = SbPList SoChildList::*;
  friend type reach(PathsThroughChildren);
};
template struct Reach<PathsThroughChildren, &SoChildList::auditors>;

struct PathFollowsChildren {
  using type = SbBool SoPath::*;
  friend type reach(PathFollowsChildren);
};
template struct Reach<PathFollowsChildren, &SoPath::doAuditors>;

}  // namespace

void YqnPathRelease::hold(SoPath* path) {
  if (!path) return;
  path->ref();
  held.push_back(path);
}

void YqnPathRelease::release() {
  std::unordered_set<void*> going;
  for (SoPath* path : held)
    if (path->getRefCount() == 1 && path->*reach(PathFollowsChildren())) going.insert(path);
  if (going.size() > 1) {
    std::unordered_set<SoChildList*> lists;
    for (void* item : going) {
      SoPath* path = (SoPath*)item;
      for (int i = 0; i < yqnFullLength(path); i++)
        if (SoChildList* children = yqnFullNodeFromTail(path, i)->getChildren()) lists.insert(children);
    }
    for (SoChildList* children : lists) {
      SbPList& paths = children->*reach(PathsThroughChildren());
      int kept = 0;
      for (int i = 0; i < paths.getLength(); i++)
        if (!going.count(paths[i])) paths[kept++] = paths[i];
      paths.truncate(kept);
    }
    // Out of every list it was in, the path need not leave them as it goes.
    for (void* item : going) ((SoPath*)item)->*reach(PathFollowsChildren()) = FALSE;
  }
  std::vector<SoPath*> letGo;
  letGo.swap(held);
  for (SoPath* path : letGo) path->unref();
}
