// Walks the export converters share: the sub objects an object shows, and
// whether a scene tree places any object.
#pragma once

#include "PlexoLibrary.h"

// Calls fn(sub object) for each sub object of the object's first level of
// detail, in entry order; an object without levels of detail shows all its
// sub objects.
template <typename Fn>
void ForEachShownSubObject(PlexoObjectPtr o, Fn fn) {
  if (!o->FirstLod) {
    for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) fn(s);
    return;
  }
  for (MLodBeadPtr b = o->FirstLod->FirstBead; b; b = b->Next)
    if (b->SubObject) fn(b->SubObject);
}

// True when the branch chain, or anything below it, places an object.
inline bool SceneHasObjects(MBranchPtr b) {
  for (; b; b = b->Down)
    if (b->Obj || SceneHasObjects(b->Across)) return true;
  return false;
}
