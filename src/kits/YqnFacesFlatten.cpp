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
#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdio>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnHasher.h"
#include "YqnUtil.h"

namespace {

// One traversal gathers the triangles (their corners in the first object's
// space) and counts them as YqnUtil::getNumTriangles does (not inside a
// light's or a transform's own traversal); the count sizes the lists before
// the corners are welded.
struct Flattening {
  std::vector<SbVec3f>* corners;
  int counted;
  int counting;
  int collecting;
  int firstShapeOnly;
};

// Each callback's data is where the flattening under way is kept.
Flattening* flatteningOf(void* data) { return *(Flattening**)data; }

void triangleCB(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1,
                const SoPrimitiveVertex* v2, const SoPrimitiveVertex* v3) {
  Flattening* flat = flatteningOf(data);
  if (flat->counting) flat->counted++;
  if (!flat->collecting) return;
  const SbMatrix& model = action->getModelMatrix();
  for (const SoPrimitiveVertex* v : {v1, v2, v3}) {
    SbVec3f point;
    model.multVecMatrix(v->getPoint(), point);
    flat->corners->push_back(point);
  }
}

// Welds the gathered corners into points and triangles with room for
// `triangles` triangles (what does not fit is left out); returns the index
// entries made.
int weld(const std::vector<SbVec3f>& corners, int triangles, const SbVec3f& low, const SbVec3f& inverse,
         SoMFVec3f& coords, SoMFInt32& index) {
  index.setNum(4 * triangles);
  YqnHasher hasher(&coords, 3 * triangles, low, inverse);
  int numPoints = 0, numEntries = 0;
  for (size_t t = 0; t + 2 < corners.size(); t += 3) {
    if (index.getNum() - numEntries < 4) {
      printf("YqnFacesUtil::tessellate realloc");
      index.setNum(index.getNum() + 4);
    }
    int32_t entries[4] = {0, 0, 0, -1};
    bool fits = true;
    for (int k = 0; k < 3 && fits; k++) {
      int number = hasher.addVector(corners[t + k]);
      if (number < 0) fits = false;  // beyond the room counted in advance
      else if (number == numPoints) numPoints++;
      entries[k] = number;
    }
    if (!fits) continue;
    index.setValues(numEntries, 4, entries);
    numEntries += 4;
  }
  hasher.finish();
  return numEntries;
}

SoCallbackAction::Response countOffCB(void* data, SoCallbackAction*, const SoNode*) {
  flatteningOf(data)->counting = 0;
  return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response countOnCB(void* data, SoCallbackAction*, const SoNode*) {
  flatteningOf(data)->counting = 1;
  return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response shapeDoneCB(void* data, SoCallbackAction*, const SoNode*) {
  Flattening* flat = flatteningOf(data);
  return flat->collecting && flat->firstShapeOnly ? SoCallbackAction::ABORT
                                                  : SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response stopCollectingCB(void* data, SoCallbackAction*, const SoNode*) {
  flatteningOf(data)->collecting = 0;
  flatteningOf(data)->counting = 0;
  return SoCallbackAction::CONTINUE;
}

SoCallbackAction::Response collectCB(void* data, SoCallbackAction*, const SoNode*) {
  flatteningOf(data)->collecting = 1;
  flatteningOf(data)->counting = 1;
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
  SoSeparator* flat = new SoSeparator;
  flat->ref();
  SoNode* reference = objects->getLength() > 0 ? (*objects)[0] : nullptr;
  if (reference && reference->isOfType(SoShapeKit::getClassTypeId()))
    reference = ((SoShapeKit*)reference)->getPart("transform", TRUE);
  // Only the objects after the first need the way up to it.
  SbMatrix up = SbMatrix::identity();
  bool upFound = false;
  for (int i = 0; i < objects->getLength(); i++) {
    SoNode* node = (*objects)[i];
    if (!node) continue;
    // Each object is held apart from the others; one alone needs no holder.
    if (objects->getLength() == 1 && !(root && node != reference)) {
      flat->addChild(node);
      continue;
    }
    SoSeparator* holder = new SoSeparator;
    if (root && node != reference) {
      if (!upFound && reference) up = matrixTo(root, reference).inverse();
      upFound = true;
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
  std::vector<SbVec3f> corners;
  Flattening state = {&corners, 0, 1, 1, firstShapeOnly};
  // One action serves every flattening (making an action and its state cost
  // more than the traversal of a small object); its callbacks' data is the
  // flattening under way.
  static Flattening* current = nullptr;
  static SoCallbackAction* action = nullptr;
  if (!action) {
    action = new SoCallbackAction;
    action->addTriangleCallback(SoShape::getClassTypeId(), triangleCB, &current);
    action->addPostCallback(SoShape::getClassTypeId(), shapeDoneCB, &current);
    action->addPreCallback(SoTransform::getClassTypeId(), stopCollectingCB, &current);
    action->addPostCallback(SoTransform::getClassTypeId(), collectCB, &current);
    action->addPreCallback(SoLight::getClassTypeId(), countOffCB, &current);
    action->addPostCallback(SoLight::getClassTypeId(), countOnCB, &current);
  }
  Flattening* outer = current;
  current = &state;
  action->apply(flat);
  current = outer;

  // The room is the objects' triangle count. Fewer were counted on the way
  // only when some were gathered where they are not counted, or when the
  // traversal ended at the first shape: then the objects are counted whole.
  int triangles = state.counted;
  if ((int)(corners.size() / 3) > triangles) {
    triangles = 0;
    for (int i = 0; i < objects->getLength(); i++)
      if ((*objects)[i]) triangles += YqnUtil::getNumTriangles((*objects)[i]);
  }
  index.setNum(weld(corners, triangles, low, inverse, coords, index));
  index.touch();
  flat->unref();
  return 1;
}
