/*
 * Works out a mirror image as a proper rotation and translation plus a residual reflection. A
 * transform node's rotation cannot express a reflection, so that remainder goes into the points:
 * computeMirrorTransform yields the residual matrix, and the face and mesh functions apply it to
 * the geometry. The two results have to be used together.
 */
#include "YqsMirrorMath.h"

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoTransform.h>

#include <vector>

void YqsMirrorMath::computeMirrorMatrix(const SbPlane& plane, SbMatrix& matrix) {
  SbVec3f n = plane.getNormal();
  n.normalize();
  matrix.makeIdentity();
  // For the normal (1, 0, 0) this gives the diagonal -1, 1, 1, which flips x. The matrix is
  // symmetric, so it reads the same for row and column vectors.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) matrix[r][c] = (r == c ? 1.0f : 0.0f) - 2.0f * n[r] * n[c];
}

void YqsMirrorMath::computeMirrorTransform(const SbPlane& plane, const SoTransform& source,
                                           SoTransform& copy,
                                           SbMatrix& residual) {
  SbMatrix mirror;
  computeMirrorMatrix(plane, mirror);
  SbVec3f z;
  mirror.multDirMatrix(SbVec3f(0, 0, 1), z);
  // The turn carries the z axis to its mirrored direction, and the residual undoes it after
  // mirroring, which leaves z fixed in the residual. With the normal along x, z does not change:
  // the turn is the identity and the residual is the plain flip of x.
  SbRotation turn(SbVec3f(0, 0, 1), z);
  SbMatrix turnMatrix;
  turn.getValue(turnMatrix);
  residual = mirror;
  residual.multRight(turnMatrix.inverse());
  copy.rotation.setValue(turn * source.rotation.getValue());
  copy.scaleFactor.setValue(source.scaleFactor.getValue());
  copy.scaleOrientation.setValue(source.scaleOrientation.getValue());
  copy.center.setValue(source.center.getValue());

  // The reflection's own translation: a point p goes to Mp + 2dn.
  SbVec3f offset = plane.getNormal() * (2.0f * plane.getDistanceFromOrigin());
  SbMatrix space, spaceInverse;
  source.getTranslationSpaceMatrix(space, spaceInverse);
  SbVec3f moved;
  space.multVecMatrix(offset, moved);
  copy.translation.setValue(moved + source.translation.getValue());
}

void YqsMirrorMath::computeMirrorFaces(const SbMatrix& residual, const SoMFVec3f& sourcePoints,
                                       const SoMFInt32& sourceIndex, SoMFVec3f& copyPoints,
                                       SoMFInt32& copyIndex) {
  int numPoints = sourcePoints.getNum();
  std::vector<SbVec3f> points((size_t)numPoints);
  for (int i = 0; i < numPoints; i++) residual.multVecMatrix(sourcePoints[i], points[i]);
  copyPoints.setNum(numPoints);
  if (numPoints) copyPoints.setValues(0, numPoints, points.data());

  // Every triangle of a strip, turned round.
  const int32_t* ix = sourceIndex.getValues(0);
  int num = sourceIndex.getNum();
  std::vector<int32_t> out;
  out.reserve((size_t)num);
  for (int start = 0; start < num;) {
    int end = start;
    while (end < num && ix[end] >= 0) end++;
    for (int k = start; k + 2 < end; k++) {
      int32_t a = ix[k], b = ix[k + 1], c = ix[k + 2];
      // Every second triangle of a strip winds the other way, so its first two corners are swapped
      // before the order is reversed. The strip 0 1 2 3 gives 2 1 0 and then 3 1 2. Runs of fewer
      // than three indices yield nothing.
      if (((k - start) & 1) != 0) std::swap(a, b);
      out.insert(out.end(), {c, b, a, -1});
    }
    start = end + 1;
  }
  copyIndex.setNum((int)out.size());
  if (!out.empty()) copyIndex.setValues(0, (int)out.size(), out.data());
  copyPoints.touch();
  copyIndex.touch();
}

void YqsMirrorMath::computeMirror2DMesh(const SbMatrix& residual, int rows, int columns, int start,
                                        const SoMFVec3f& source, SoMFVec3f& target) {
  int numTarget = start + source.getNum();
  target.setNum(numTarget);
  SbVec3f* out = target.startEditing();
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < columns; c++) {
      int from = start + r * columns + c;
      // In a row of four, column 0 lands in column 3 and column 1 in column 2; with one column the
      // order is unchanged. Source and target must be different fields, or points already mirrored
      // would be read again.
      int to = start + r * columns + (columns - 1 - c);
      if (from >= source.getNum() || to >= numTarget) continue;
      residual.multVecMatrix(source[from], out[to]);
    }
  target.finishEditing();
}
