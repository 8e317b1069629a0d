// The mirror image of an object across a plane, split between the copy's
// transform (a rotation and a translation) and a residual matrix applied to
// the copy's own points, so the points stay in the copy's local space.
#pragma once

#include <Inventor/SbLinear.h>

class SoMFInt32;
class SoMFVec3f;
class SoTransform;

class YqsMirrorMath {
 public:
  // The reflection across the plane through the origin with the plane's
  // normal: I - 2nn^T.
  static void computeMirrorMatrix(const SbPlane& plane, SbMatrix& matrix);
  // Sets the copy's transform from the source's and returns the residual
  // matrix for the copy's points (applied with multVecMatrix); together they
  // place the copy at the source's mirror image.
  static void computeMirrorTransform(const SbPlane& plane, const SoTransform& source,
                                     SoTransform& copy,
                                     SbMatrix& residual);
  // The copy's points are the source's through the residual matrix; every
  // face of the copy's index is turned round (strips longer than one
  // triangle become single triangles), so the copy faces outward again.
  static void computeMirrorFaces(const SbMatrix& residual, const SoMFVec3f& sourcePoints,
                                 const SoMFInt32& sourceIndex, SoMFVec3f& copyPoints,
                                 SoMFInt32& copyIndex);
  // Mirrors rows of control points, each row written in reverse order.
  static void computeMirror2DMesh(const SbMatrix& residual, int rows, int columns, int start,
                                  const SoMFVec3f& source, SoMFVec3f& target);
  static void computeMirrorCoords(const SbMatrix& residual, int count, int start,
                                  const SoMFVec3f& source, SoMFVec3f& target) {
    computeMirror2DMesh(residual, count, 1, start, source, target);
  }
};
