// Checks the index lists of objects read from files: a strip shorter than a
// triangle or a corner outside the object's coordinates would be read past
// the end of a list by every operation that walks the strips.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>

#include <vector>

#include "YqnFullPath.h"
#include "YqnTarvoKit.h"

int YqnTarvoKit::checkIndices(SoNode* root) {
  if (!root) return 0;
  root->ref();
  SoSearchAction search;
  search.setType(getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  SoPathList paths(search.getPaths());
  int repaired = 0;
  for (int p = 0; p < paths.getLength(); p++) {
    YqnTarvoKit* kit = (YqnTarvoKit*)yqnFullTail(paths[p]);
    SoNode* shape = kit->getPart("shape", FALSE);
    if (!shape || !shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) continue;
    SoIndexedTriangleStripSet* strips = (SoIndexedTriangleStripSet*)shape;
    SoCoordinate3* coordinates = (SoCoordinate3*)kit->getPart("coordinate3", FALSE);
    int numPoints = coordinates ? coordinates->point.getNum() : 0;
    const int32_t* index = strips->coordIndex.getValues(0);
    int length = strips->coordIndex.getNum();
    if (length == 0) continue;
    std::vector<int32_t> kept;
    kept.reserve(length);
    for (int start = 0; start < length;) {
      int end = start;
      bool valid = true;
      while (end < length && index[end] != -1) {
        if (index[end] < 0 || index[end] >= numPoints) valid = false;
        end++;
      }
      if (valid && end - start >= 3) {
        kept.insert(kept.end(), index + start, index + end);
        kept.push_back(-1);
      }
      start = end + 1;
    }
    if ((int)kept.size() == length) continue;
    strips->coordIndex.setNum((int)kept.size());
    if (!kept.empty()) strips->coordIndex.setValues(0, (int)kept.size(), kept.data());
    // The other lists ran parallel to the old strips: they follow the
    // coordinates again and normals and texture coordinates are made anew.
    strips->normalIndex.setValue(-1);
    strips->textureCoordIndex.setValue(-1);
    strips->materialIndex.setValue(-1);
    geomChanged(kit);
    repaired++;
  }
  root->unrefNoDelete();
  return repaired;
}
