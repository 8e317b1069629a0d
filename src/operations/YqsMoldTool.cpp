/*
 * Pushes the points of one kit ahead of a second kit that a dragger moves through it. The
 * constructor hooks the dragger and the keys, and computeToolGeom turns the tool into triangles
 * with one normal for three corners. A drag then runs startCB, which takes a fresh matrix and
 * marks the points already inside, valCB, which calls compute for the step, and finishCB, which
 * ends the activation through YqsMold. The glued and stuckFace lists run parallel to the target's
 * points and carry contact from one step to the next, so they must match the point count.
 */
#include "YqsMoldTool.h"

#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoVertexShape.h>
#include <Inventor/draggers/SoDragger.h>

#include <cmath>

#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsFaces.h"
#include "YqsMold.h"

namespace {

// An absolute tolerance, not scaled to the object: it serves both as a slack in distance and as a
// limit for directions.
const float kEps = 1.0e-6f;

bool nearZero(const SbVec3f& v) {
  return std::fabs(v[0]) < kEps && std::fabs(v[1]) < kEps && std::fabs(v[2]) < kEps;
}

YqmTransform* transformTool() {
  return YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
}

// A point in a triangle of the face's plane (edges included).
bool inTriangle(const SbVec3f& p, const SbVec3f* t, const SbVec3f& normal) {
  for (int e = 0; e < 3; e++) {
    SbVec3f edge = t[(e + 1) % 3] - t[e];
    // The cross product grows with the edge length, so the slack grows with it: an edge 10 long
    // allows about -1.1e-5.
    if (edge.cross(p - t[e]).dot(normal) < -1.0e-6f * (edge.length() + 1.0f)) return false;
  }
  return true;
}

}  // namespace

// Neither kit is ref'd here, so the caller must keep both alive until the destructor has run. The
// order matters: setGlue sizes its list from targetPoints, and setActive comes last because its
// computeReset needs the face lists and the matrix that computeToolGeom fills.
YqsMoldTool::YqsMoldTool(SoSelection* r, SoSeparatorKit* molded, SoSeparatorKit* tool, int on, int withGlue,
                         void* data, ValueCB cb)
    : root(r), keyCallback(nullptr), dragger(nullptr), toolObject(tool), target(molded), toolFaces(nullptr), glue(0), active(0),
      toolMatrix(SbMatrix::identity()), lastTranslation(0, 0, 0), resetFlag(1), targetPoints(nullptr),
      valueCBData(data), valueCB(cb) {
  toolBox.makeEmpty();
  targetBox.makeEmpty();
  // A spline is molded through its control points, other objects through their surface points.
  const char* part = YqnTarvoKit::getType(target) == YqnTarvoKit::SPLINE ? "ctrlCoordinate3" : "coordinate3";
  targetPoints = &((SoCoordinate3*)target->getPart(part, TRUE))->point;
  setGlue(withGlue);
  keyCallback = new SoEventCallback;
  keyCallback->ref();
  keyCallback->addEventCallback(SoKeyboardEvent::getClassTypeId(), eventCB, this);
  // Placed first under the root, the callback sees a key before the nodes after it do.
  if (root) root->insertChild(keyCallback, 0);
  if (YqmTransform* transform = transformTool())
    if (SoPath* path = YqnUtil::getPathFromRoot(root, toolObject)) {
      // The reference holds the path through attachManip, which may ref and unref it.
      path->ref();
      if (SoTransformManip* manip = transform->attachManip(path, nullptr, 1)) {
        YqnUtil::setName(manip, "Tarvo_Internal");
        // The transform tool keeps the manipulator for its next selection:
        // the callbacks come off the dragger when this tool goes.
        if ((dragger = manip->getDragger())) {
          // This own reference keeps the dragger alive for the destructor to take the callbacks
          // off, even if the manipulator has gone by then.
          dragger->ref();
          dragger->addStartCallback(startCB, this);
          dragger->addMotionCallback(valCB, this);
          dragger->addFinishCallback(finishCB, this);
        }
      }
      path->unref();
    }
  computeToolGeom();
  // The molded object often surrounds the tool; unpickable, it can't catch the clicks meant for
  // the dragger.
  target->set("pickStyle { style UNPICKABLE }");
  toolObject->set("pickStyle { style SHAPE }");
  setActive(on);
}

YqsMoldTool::~YqsMoldTool() {
  if (dragger) {
    dragger->removeStartCallback(startCB, this);
    dragger->removeMotionCallback(valCB, this);
    dragger->removeFinishCallback(finishCB, this);
    dragger->unref();
  }
  if (YqmTransform* transform = transformTool()) transform->detachManipFromAll();
  if (toolFaces) toolFaces->unref();
  if (root) {
    // The root's children may have changed since, so the index is looked up again, and a missing
    // callback node is passed over.
    int at = root->findChild(keyCallback);
    if (at >= 0) root->removeChild(at);
  }
  keyCallback->unref();
  target->setPart("pickStyle", nullptr);
}

int YqsMoldTool::canMakeTool(SoNode* node) {
  if (!node || !node->isOfType(SoShapeKit::getClassTypeId())) return 0;
  // FALSE keeps getPart from creating the part, so a kit without a shape is refused and left
  // unchanged.
  SoNode* shape = ((SoShapeKit*)node)->getPart("shape", FALSE);
  return shape && shape->isOfType(SoVertexShape::getClassTypeId()) ? 1 : 0;
}

void YqsMoldTool::setGlue(int on) {
  glue = on ? 1 : 0;
  // Switching glue either way forgets the old contacts, so gluing begins with the next vertex that
  // the tool pushes.
  glued.assign(targetPoints ? targetPoints->getNum() : 0, 0);
}

void YqsMoldTool::setActive(int on) {
  active = on ? 1 : 0;
  // Yellow stands for hot and cyan for idle; compute turns the tool red while it pushes something.
  setColor(active ? "diffuseColor 1.0 1.0 0.0" : "diffuseColor 0.0 1.0 1.0");
  computeReset();
}

void YqsMoldTool::setColor(const char* material) {
  SbString text("appearance.material { ");
  text += material;
  text += " }";
  toolObject->set((char*)text.getString());
}

// Fetched on each use and not kept, since the part can be exchanged for a manipulator, which is
// itself an SoTransform.
SoTransform* YqsMoldTool::toolTransform() { return (SoTransform*)toolObject->getPart("transform", TRUE); }

// The tool's faces from a copy of it turned into faces in its own space.
void YqsMoldTool::computeToolGeom() {
  if (toolFaces) toolFaces->unref();
  // The conversion to faces works on a copy, so the tool object in the scene keeps its own form.
  toolFaces = (YqnTarvoKit*)YqnUtil::copyNode(toolObject);
  toolFaces->ref();
  // Without its transform and children the copy's points stay in the tool's own space.
  toolFaces->setPart("transform", nullptr);
  toolFaces->setPart("childList", nullptr);
  YqsFaces::makeFaces(toolFaces, 1, 1);
  toolFaces->tessellate(nullptr);
  facePoints.clear();
  faceNormals.clear();
  toolBox.makeEmpty();
  SoCoordinate3* coords = (SoCoordinate3*)toolFaces->getPart("coordinate3", FALSE);
  SoNode* shape = toolFaces->getPart("shape", FALSE);
  if (coords && shape && shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) {
    const SoMFVec3f& p = coords->point;
    const SoMFInt32& index = ((SoIndexedTriangleStripSet*)shape)->coordIndex;
    YqnUtil::computeBBoxCoords((SoMFVec3f&)coords->point, toolBox);
    SbVec3f centre = toolBox.isEmpty() ? SbVec3f(0, 0, 0) : toolBox.getCenter();
    int n = index.getNum(), count = p.getNum();
    // Strips are separated by a negative index, and a strip of n indices holds n - 2 triangles: 0
    // 1 2 3 -1 gives 0 1 2 and 1 2 3.
    for (int start = 0; start < n;) {
      int end = start;
      while (end < n && index[end] >= 0) end++;
      for (int k = start; k + 2 < end; k++) {
        int a = index[k], b = index[k + 1], c = index[k + 2];
        if (a >= count || b >= count || c >= count) continue;
        SbVec3f normal = (p[b] - p[a]).cross(p[c] - p[a]);
        // The length is twice the triangle's area; a collapsed triangle has no usable normal and
        // is dropped.
        if (normal.length() < 1.0e-12f) continue;
        normal.normalize();
        SbVec3f mid = (p[a] + p[b] + p[c]) / 3.0f;
        // The tool is convex: every face looks away from its centre.
        if ((mid - centre).dot(normal) < 0) normal.negate();
        // Three corners go in for one normal, so face k has its corners at 3k to 3k + 2; isInside
        // and computeVert count on this.
        facePoints.push_back(p[a]);
        facePoints.push_back(p[b]);
        facePoints.push_back(p[c]);
        faceNormals.push_back(normal);
      }
      start = end + 1;
    }
  }
  computeToolMatrix();
}

// The chain leads from the tool up to the root and back down into the space of the target's
// points. Inventor multiplies row vectors, so the later step stands on the right.
void YqsMoldTool::computeToolMatrix() {
  SbMatrix toTool, toTarget;
  YqnUtil::getAccumMatrix(root, toolObject, toTool);
  YqnUtil::getAccumMatrix(root, target->getPart("transform", TRUE), toTarget);
  toolMatrix = toTool;
  toolMatrix.multRight(toTarget.inverse());
  // Motion is measured from here, so the first step of a drag doesn't include earlier moves.
  lastTranslation = toolTransform()->translation.getValue();
}

SbMatrix YqsMoldTool::toolToTarget() {
  SbMatrix own, inverse;
  toolTransform()->getTranslationSpaceMatrix(own, inverse);
  own.multRight(toolMatrix);
  return own;
}

void YqsMoldTool::fitLists() {
  int n = targetPoints ? targetPoints->getNum() : 0;
  // A changed point count makes the old marks belong to other vertices, so they are dropped and
  // not just resized.
  if ((int)glued.size() != n) glued.assign(n, 0);
  if ((int)stuckFace.size() != n) stuckFace.assign(n, FREE);
}

// A point counts as inside when it lies no more than margin beyond the face planes tested. For a
// face at y = 1 looking up, a point at y = 1 passes with margin 1e-6 and fails with -4e-4. An
// index in only restricts the test to that face; -1 takes the whole list, and an empty list gives
// 1.
int YqsMoldTool::isInside(const std::vector<SbVec3f>& normals, const std::vector<SbVec3f>& points, int only,
                          const SbVec3f& v, float margin) {
  int faces = (int)normals.size();
  for (int k = only >= 0 ? only : 0; k < (only >= 0 ? only + 1 : faces) && k < faces; k++) {
    if (nearZero(normals[k])) continue;
    if ((v - points[3 * k]).dot(normals[k]) > margin) return 0;
  }
  return 1;
}

// Vertices already inside the tool when a drag starts stay where they are
// until the tool has left them (points on its faces are not inside).
void YqsMoldTool::computeReset() {
  resetFlag = 1;
  int n = targetPoints ? targetPoints->getNum() : 0;
  stuckFace.assign(n, FREE);
  // With an unchanged point count the glued marks outlast the reset.
  if ((int)glued.size() != n) glued.assign(n, 0);
  if (faceNormals.empty() || !n) return;
  SbMatrix m = toolToTarget();
  std::vector<SbVec3f> points(facePoints.size()), normals(faceNormals.size());
  for (size_t i = 0; i < facePoints.size(); i++) m.multVecMatrix(facePoints[i], points[i]);
  for (size_t k = 0; k < faceNormals.size(); k++) {
    m.multDirMatrix(faceNormals[k], normals[k]);
    // Unit length makes the comparison with margin a real distance.
    normals[k].normalize();
  }
  SbMatrix inverse = m.inverse();
  float x, y, z;
  toolBox.getSize(x, y, z);
  // The negative margin asks for some depth: a tool of 1 by 1 by 1 gives -0.0004, so points
  // resting on a face stay FREE.
  float margin = -1.0e-4f * (x + y + z + 1.0f);
  const SbVec3f* v = targetPoints->getValues(0);
  for (int i = 0; i < n; i++) {
    SbVec3f local;
    inverse.multVecMatrix(v[i], local);
    if (toolBox.intersect(local) && isInside(normals, points, -1, v[i], margin)) stuckFace[i] = INSIDE;
  }
}

void YqsMoldTool::compute() {
  if (!active || !targetPoints) return;
  fitLists();
  SbMatrix m = toolToTarget();
  SbVec3f t = toolTransform()->translation.getValue();
  SbVec3f d;
  // The step is taken into the target's space. Just the translation counts here: a turn or resize
  // alone gives no step and moves no vertex.
  toolMatrix.multDirMatrix(t - lastTranslation, d);
  SbVec3f n = d;
  if (n.length() > 0) n.normalize();
  if (nearZero(n)) return;
  // Stored before the box test, so the approach through empty space isn't added to the first push.
  lastTranslation = t;
  resetFlag = 0;

  int count = targetPoints->getNum();
  YqnUtil::computeBBoxCoords(*targetPoints, targetBox);
  SbBox3f moved = toolBox;
  moved.transform(m);
  bool boxes = !toolBox.isEmpty() && !targetBox.isEmpty();
  if (boxes && !moved.intersect(targetBox)) {
    computeReset();
    return;
  }
  std::vector<SbVec3f> points(facePoints.size()), normals(faceNormals.size());
  for (size_t i = 0; i < facePoints.size(); i++) m.multVecMatrix(facePoints[i], points[i]);
  for (size_t k = 0; k < faceNormals.size(); k++) m.multDirMatrix(faceNormals[k], normals[k]);
  std::vector<char> facing(normals.size());
  // Faces looking along the motion do the pushing; those at the sides and the back are passed
  // over.
  for (size_t k = 0; k < normals.size(); k++) facing[k] = normals[k].dot(n) > kEps;
  SbMatrix inverse = m.inverse();

  int any = 0;
  // Editing the array in place sends one notification at finishEditing instead of one for each
  // vertex.
  SbVec3f* v = targetPoints->startEditing();
  for (int i = 0; i < count; i++) {
    if (glue && glued[i]) {
      // A glued vertex takes the whole step without a face test, so it also follows the tool when
      // it backs away.
      v[i] += d;
      any = 1;
      continue;
    }
    SbVec3f local;
    inverse.multVecMatrix(v[i], local);
    if (boxes && !toolBox.intersect(local)) {
      stuckFace[i] = FREE;
      continue;
    }
    glued[i] = computeVert(n, facing, normals, points, stuckFace[i], v[i]);
    if (glued[i]) any = 1;
  }
  targetPoints->finishEditing();
  if (any && valueCB) valueCB(valueCBData, this);
  setColor(any ? "diffuseColor 1.0 0.0 0.0" : "diffuseColor 1.0 1.0 0.0");
}

// Moves one vertex and its state: FREE may become a face index, a face index may fall back to FREE
// or INSIDE, and INSIDE ends when the vertex is out of the tool. Returns 1 just when the vertex
// was put on a face.
int YqsMoldTool::computeVert(const SbVec3f& n, const std::vector<char>& facing, const std::vector<SbVec3f>& normals,
                             const std::vector<SbVec3f>& points, int& stuck, SbVec3f& v) {
  // A vertex held by a face is tested against that face's plane alone.
  int inside = isInside(normals, points, stuck >= 0 ? stuck : -1, v, kEps);
  if (stuck == INSIDE) {
    stuck = inside ? INSIDE : FREE;
    return 0;
  }
  if (!inside) {
    stuck = FREE;
    return 0;
  }
  for (int k = 0; k < (int)normals.size(); k++) {
    if (!facing[k] || (stuck >= 0 && k != stuck)) continue;
    const SbVec3f* triangle = &points[3 * k];
    float along = n.dot(normals[k]);
    SbVec3f hit = v;
    // Slides the vertex along the motion to the face's plane. With n = (1,0,0), a face at x = 5
    // and v at x = 4.2, the distance is 0.8 and v lands at x = 5. The normal's length cancels out.
    if (std::fabs(along) > kEps) hit = v + n * ((triangle[0] - v).dot(normals[k]) / along);
    if (!inTriangle(hit, triangle, normals[k])) continue;
    v = hit;
    stuck = k;
    return 1;
  }
  // No leading face lies ahead in its path, so the vertex is left alone until the tool has passed.
  stuck = INSIDE;
  return 0;
}

// ---- callbacks --------------------------------------------------------------------------------

void YqsMoldTool::startCB(void* data, SoDragger*) {
  YqsMoldTool* self = (YqsMoldTool*)data;
  // computeReset maps the faces through toolMatrix, so the matrix has to be renewed first.
  self->computeToolMatrix();
  self->computeReset();
}

void YqsMoldTool::valCB(void* data, SoDragger*) { ((YqsMoldTool*)data)->compute(); }

void YqsMoldTool::finishCB(void* data, SoDragger*) {
  YqsMoldTool* self = (YqsMoldTool*)data;
  // The callback data is taken to be a YqsMold here and in processEvent, so a caller passing
  // something else must not reach these two.
  if (self->valueCBData) ((YqsMold*)self->valueCBData)->setToolActive(0);
}

void YqsMoldTool::eventCB(void* data, SoEventCallback* node) { ((YqsMoldTool*)data)->processEvent(node); }

void YqsMoldTool::processEvent(SoEventCallback* node) {
  const SoEvent* event = node->getEvent();
  YqsMold* mold = (YqsMold*)valueCBData;
  if (!mold) return;
  if (SO_KEY_PRESS_EVENT(event, G)) {
    mold->setToolGlue(!glue);
    node->setHandled();
  } else if (SO_KEY_PRESS_EVENT(event, H)) {
    mold->setToolActive(!active);
    node->setHandled();
  }
}
