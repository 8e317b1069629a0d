// Any subtree, or list of objects, flattened into one list of welded points
// and one list of triangles, in the space of the first object.
#include <Inventor/SbBox.h>
#include <Inventor/SoLists.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdio>

#include "YqnFacesUtil.h"
#include "YqnHasher.h"
#include "YqnUtil.h"

namespace {

struct Flattening {
  YqnHasher* hasher;
  SoMFVec3f* coords;
  SoMFInt32* index;
  int numPoints;
  int numEntries;
  int collecting;
  int firstShapeOnly;
};

void triangleCB(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1,
                const SoPrimitiveVertex* v2, const SoPrimitiveVertex* v3) {
  Flattening* flat = (Flattening*)data;
  if (!flat->collecting) return;
  if (flat->index->getNum() - flat->numEntries < 4) {
    printf("YqnFacesUtil::tessellate realloc");
    flat->index->setNum(flat->index->getNum() + 4);
  }
  const SbMatrix& model = action->getModelMatrix();
  int32_t entries[4] = {0, 0, 0, -1};
  const SoPrimitiveVertex* corners[3] = {v1, v2, v3};
  for (int k = 0; k < 3; k++) {
    SbVec3f point;
    model.multVecMatrix(corners[k]->getPoint(), point);
    int number = flat->hasher->addVector(point);
    if (number < 0) return;  // beyond the room counted in advance
    if (number == flat->numPoints) flat->numPoints++;
    entries[k] = number;
  }
  flat->index->setValues(flat->numEntries, 4, entries);
  flat->numEntries += 4;
}

SoCallbackAction::Response shapeDoneCB(void* data, SoCallbackAction*, const SoNode*) {
  Flattening* flat = (Flattening*)data;
  return flat->collecting && flat->firstShapeOnly ? SoCallbackAction::ABORT
                                                  : SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response stopCollectingCB(void* data, SoCallbackAction*, const SoNode*) {
  ((Flattening*)data)->collecting = 0;
  return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response collectCB(void* data, SoCallbackAction*, const SoNode*) {
  ((Flattening*)data)->collecting = 1;
  return SoCallbackAction::CONTINUE;
}

// The matrix down to a node as seen from the root, identity when not found.
SbMatrix matrixTo(SoNode* root, SoNode* node) {
  SbMatrix result = SbMatrix::identity();
  SoSearchAction search;
  search.setNode(node);
  search.setSearchingAll(TRUE);
  search.apply(root);
  if (!search.getPath()) return result;
  SoPath* path = search.getPath()->copy();
  path->ref();
  SoGetMatrixAction matrix(SbViewportRegion(100, 100));
  matrix.apply(path);
  result = matrix.getMatrix();
  path->unref();
  return result;
}

}  // namespace

int YqnFacesUtil::makeFaces(SoNode* root, SoNodeList* objects, SoMFVec3f& coords, SoMFInt32& index,
                            int firstShapeOnly) {
  SoNodeList single;
  if (!objects) {
    single.append(root);
    objects = &single;
  }
  int triangles = 0;
  for (int i = 0; i < objects->getLength(); i++)
    if ((*objects)[i]) triangles += YqnUtil::getNumTriangles((*objects)[i]);
  index.setNum(4 * triangles);

  SoSeparator* flat = new SoSeparator;
  flat->ref();
  SoNode* reference = objects->getLength() > 0 ? (*objects)[0] : nullptr;
  if (reference && reference->isOfType(SoShapeKit::getClassTypeId()))
    reference = ((SoShapeKit*)reference)->getPart("transform", TRUE);
  SbMatrix up = root && reference ? matrixTo(root, reference).inverse() : SbMatrix::identity();
  for (int i = 0; i < objects->getLength(); i++) {
    SoNode* node = (*objects)[i];
    if (!node) continue;
    SoSeparator* holder = new SoSeparator;
    if (root && node != reference) {
      SoMatrixTransform* toReference = new SoMatrixTransform;
      toReference->matrix = matrixTo(root, node) * up;
      holder->addChild(toReference);
    }
    holder->addChild(node);
    flat->addChild(holder);
  }

  SbBox3f box = YqnUtil::computeBBox(flat);
  SbVec3f low(0, 0, 0), inverse(0, 0, 0);
  if (!box.isEmpty()) {
    low = box.getMin();
    SbVec3f size = box.getMax() - box.getMin();
    for (int axis = 0; axis < 3; axis++) inverse[axis] = size[axis] < 1e-6f ? 0.0f : 1.0f / size[axis];
  }
  YqnHasher hasher(&coords, 3 * triangles, low, inverse);
  Flattening state = {&hasher, &coords, &index, 0, 0, 1, firstShapeOnly};

  SoCallbackAction action;
  action.addTriangleCallback(SoShape::getClassTypeId(), triangleCB, &state);
  action.addPostCallback(SoShape::getClassTypeId(), shapeDoneCB, &state);
  action.addPreCallback(SoTransform::getClassTypeId(), stopCollectingCB, &state);
  action.addPostCallback(SoTransform::getClassTypeId(), collectCB, &state);
  action.apply(flat);

  hasher.finish();
  index.setNum(state.numEntries);
  index.touch();
  flat->unref();
  return 1;
}
