/*
 * Computes the matrix of a path by cutting it at the first YqnTarvoKit below its head and
 * multiplying the matrices of the two pieces. Both pieces go through the one shared matrix action,
 * so the first result is copied out before the second apply replaces it.
 */
#include "YqmTransformPaths.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/nodes/SoTransform.h>

#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

namespace YqmTransformPaths {

SoTransform* tailXform(SoPath* path) {
  if (!path) return nullptr;
  SoNode* tail = yqnFullTail(path);
  return tail->isOfType(SoTransform::getClassTypeId()) ? (SoTransform*)tail : nullptr;
}

int outermostObjectAt(SoPath* path) {
  for (int i = 1; i < yqnFullLength(path); i++)
    if (path->getNode(i)->isOfType(YqnTarvoKit::getClassTypeId())) return i;
  return 0;
}

SbMatrix pathMatrix(SoPath* path) {
  SoGetMatrixAction* action = (SoGetMatrixAction*)YqnUtil::getAction(YqnUtil::MATRIX);
  int at = outermostObjectAt(path);
  if (at <= 0) {
    action->apply(path);
    return action->getMatrix();
  }
  // With the object at index 2 of a five-node path, this copy holds nodes 0 and 1 and the later
  // one nodes 2 to 4.
  SoPath* above = path->copy(0, at);
  above->ref();
  action->apply(above);
  SbMatrix outer = action->getMatrix();
  above->unref();
  SoPath* within = path->copy(at, 0);
  within->ref();
  action->apply(within);
  SbMatrix inner = action->getMatrix();
  within->unref();
  // Inventor multiplies row vectors from the left, so the inner matrix comes first.
  return inner * outer;
}

}  // namespace YqmTransformPaths
