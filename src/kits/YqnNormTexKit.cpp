/*
 * Normals and texture coordinates for an object's triangle strips are computed here and stored as
 * parts of that object, not of this kit. computeNorm picks a method by the object's normal
 * binding, then cleans, flips and, for a packed object, merges the result. computeTex first
 * settles which mapping applies, then fills in one coordinate per point, or hands over to the
 * parametric method, and mirrors last. The planar, cylindrical and spherical mappings read the
 * points as turned by the first transform in this kit's child list. The scratch lists are shared
 * by all instances, so these methods must not run on two threads at once.
 */
#include "YqnNormTexKit.h"

#include <Inventor/SbBox.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTextureCoordinateEnvironment.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <vector>

#include "YqnFacesChunks.h"
#include "YqnFacesUtil.h"
#include "YqnHasher.h"
#include "YqnPartNames.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVecMath.h"

SO_KIT_SOURCE(YqnNormTexKit);

namespace {

const float kEpsilon = 1e-6f;

// A vector counts as near zero when each component does, whatever its length.
bool nearZero(float value) { return value > -kEpsilon && value < kEpsilon; }
bool nearZero(const SbVec3f& v) { return nearZero(v[0]) && nearZero(v[1]) && nearZero(v[2]); }

const YqnPartNames& parts() { return yqnPartNames(); }

// The strip set of an object, or null when its shape is something else.
SoIndexedTriangleStripSet* stripsOf(YqnTarvoKit* object) {
  // FALSE keeps getPart from creating a shape just because one was asked for.
  SoNode* shape = object->getPart(parts().shape, FALSE);
  return shape && shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())
             ? (SoIndexedTriangleStripSet*)shape : nullptr;
}

void removeParts(YqnTarvoKit* object, std::initializer_list<SbName> names) {
  for (const SbName& name : names)
    if (object->getPart(name, FALSE)) object->setPart(name, nullptr);
}

// Scratch lists kept for the life of the program.
SoMFVec3f& scratchRotated() {
  // Made on first use and never deleted, so no field destructor runs at program exit. Every caller
  // gets the same list, whose contents last only until the next use.
  static SoMFVec3f* list = new SoMFVec3f;
  return *list;
}
SoMFVec3f& scratchNormals() {
  static SoMFVec3f* list = new SoMFVec3f;
  return *list;
}

// Turns an angle in radians into a fraction of a full turn. For example, -pi/2 becomes 3pi/2 and
// gives 0.75. Exactly 2pi is not wrapped and gives 1, not 0.
float wrapAngle(float angle) {
  static const float inverse = 1.0f / (2.0f * (float)M_PI);
  while (angle < 0) angle += 2.0f * (float)M_PI;
  while (angle > 2.0f * (float)M_PI) angle -= 2.0f * (float)M_PI;
  return angle * inverse;
}

}  // namespace

void YqnNormTexKit::initClass() {
  SO_KIT_INIT_CLASS(YqnNormTexKit, SoSeparatorKit, "SeparatorKit");
}

YqnNormTexKit::YqnNormTexKit() {
  SO_KIT_CONSTRUCTOR(YqnNormTexKit);
  // Texture transforms live in the child list beside the usual kits.
  if (SO_KIT_IS_FIRST_INSTANCE())
    nodekitCatalog->addListItemType("childList", SoTransform::getClassTypeId());
  SO_KIT_ADD_FIELD(isMirrorU, (0));
  SO_KIT_ADD_FIELD(isMirrorV, (0));
  SO_KIT_ADD_FIELD(texCoordType, (0));
  SO_KIT_ADD_FIELD(texCoordAltType, (0));
  SO_KIT_ADD_FIELD(isNormalFlip, (0));
  SO_KIT_INIT_INSTANCE();
}

YqnNormTexKit::~YqnNormTexKit() {}

// ---- normals --------------------------------------------------------------

void YqnNormTexKit::computeNorm(YqnTarvoKit* object) {
  if (!object) return;
  int type = object->type.getValue();
  // The range test depends on the order of the type enum: a type added between FACES and POTTER
  // gets normals, and one outside loses both parts.
  if (type < YqnTarvoKit::FACES || type > YqnTarvoKit::POTTER) {
    removeParts(object, {parts().normal, parts().normalBinding});
    return;
  }
  SoNormalBinding* binding = (SoNormalBinding*)object->getPart(parts().normalBinding, FALSE);
  if (!binding) {
    // An object without a binding gets smooth normals, one for each vertex of each strip.
    binding = new SoNormalBinding;
    binding->value = SoNormalBinding::PER_VERTEX_INDEXED;
    object->setPart(parts().normalBinding, binding);
  }
  // Held while parts are replaced. Each way out below must give the reference back with
  // unrefNoDelete, which does not delete an object that came in unreferenced.
  object->ref();
  SoIndexedTriangleStripSet* strips = stripsOf(object);
  switch (binding->value.getValue()) {
    case SoNormalBinding::OVERALL:
      removeParts(object, {parts().normal});
      // A single -1 is the field's default; it clears the indices left by an earlier binding.
      if (strips) strips->normalIndex.setValue(-1);
      object->unrefNoDelete();
      return;
    case SoNormalBinding::PER_VERTEX_INDEXED: computeNormPerVertex(object); break;
    case SoNormalBinding::PER_FACE_INDEXED: computeNormPerFace(object); break;
    default: break;
  }
  SoNormal* normal = (SoNormal*)object->getPart(parts().normal, TRUE);
  YqnFacesUtil::cleanZero(&normal->vector);
  // Flipping comes before the merge, so the merged list already points the right way. A 0 negated
  // to -0 does no harm there, since the hasher treats the two as equal.
  if (isNormalFlip.getValue()) {
    SbVec3f* values = normal->vector.startEditing();
    for (int i = 0; i < normal->vector.getNum(); i++) values[i].negate();
    normal->vector.finishEditing();
  }
  if (object->isPacked() && strips && normal->vector.getNum() > 0) {
    SoMFVec3f& merged = scratchNormals();
    int count = normal->vector.getNum();
    // Room for count vectors covers the case where no two normals match.
    YqnHasher hasher(&merged, count, SbVec3f(-1, -1, -1), SbVec3f(0.5f, 0.5f, 0.5f));
    int32_t* index = strips->normalIndex.startEditing();
    // The -1 strip ends are left as they are. Normals get new numbers in the order the index first
    // uses them, so if normals 0 and 4 are equal and 0 comes first, both become 0. Normals that no
    // index uses drop out.
    for (int i = 0; i < strips->normalIndex.getNum(); i++)
      if (index[i] >= 0 && index[i] < count) index[i] = hasher.addVector(normal->vector[index[i]]);
    strips->normalIndex.finishEditing();
    // Needed before merged is read: until then its length is the capacity, not the number of
    // distinct normals.
    hasher.finish();
    normal->vector.setValues(0, merged.getNum(), merged.getValues(0));
    // setValues overwrites the front of the list but does not shorten it.
    normal->vector.setNum(merged.getNum());
  }
  object->unrefNoDelete();
}

// Smooth normals, one per vertex occurrence of the strips, under the crease
// angle of the object's shape hints: at each corner, the normals of the
// triangles around the same point that turn less than the crease angle from
// the corner's own triangle are averaged. Linear in the number of triangles.
void YqnNormTexKit::computeNormPerVertex(YqnTarvoKit* object) {
  SoIndexedTriangleStripSet* strips = stripsOf(object);
  SoCoordinate3* coordinates = (SoCoordinate3*)object->getPart(parts().coordinate3, FALSE);
  if (!strips || !coordinates) return;
  SoShapeHints* hints = (SoShapeHints*)object->getPart(parts().shapeHints, FALSE);
  // Without shape hints the crease angle is 0, so only triangles facing the same way are smoothed
  // together.
  float crease = hints ? hints->creaseAngle.getValue() : 0.0f;
  // The small margin lets equal normals pass despite rounding. A crease of 0.5 radians gives about
  // 0.878, so a neighbour turned by 25 degrees (0.906) is averaged and one turned by 30 degrees
  // (0.866) is not.
  float cosCrease = cosf(crease) - 1e-6f;
  // The cross product below assumes counterclockwise corners, so clockwise objects need it
  // negated.
  bool clockwise = hints && hints->vertexOrdering.getValue() == SoShapeHints::CLOCKWISE;
  const SoMFVec3f& points = coordinates->point;
  const int32_t* index = strips->coordIndex.getValues(0);
  int length = strips->coordIndex.getNum();
  int numPoints = points.getNum();
  // Triangles as three index-list positions, and their unit normals.
  std::vector<int> corners;
  std::vector<SbVec3f> faceNormals;
  for (int start = 0; start < length;) {
    // A negative index ends a strip. For 0 1 2 3 -1 the end is 4, triangles begin at positions 0
    // and 1, and the next strip starts at 5.
    int end = start;
    while (end < length && index[end] >= 0) end++;
    for (int k = start; k + 2 < end; k++) {
      int a = k, b = k + 1, c = k + 2;
      // Winding alternates along a strip, so every second triangle swaps two corners: positions 0
      // 1 2 are followed by 2 1 3.
      if ((k - start) % 2) std::swap(a, b);
      // A triangle that names a point outside the coordinate list is left out, so the tables below
      // can be indexed without further checks.
      if (index[a] >= numPoints || index[b] >= numPoints || index[c] >= numPoints) continue;
      SbVec3f n = (points[index[b]] - points[index[a]]).cross(points[index[c]] - points[index[a]]);
      if (clockwise) n.negate();
      if (!nearZero(n)) n.normalize();
      corners.insert(corners.end(), {a, b, c});
      faceNormals.push_back(n);
    }
    start = end + 1;
  }
  int triangles = (int)faceNormals.size();
  // The triangles around each point.
  std::vector<int> first(numPoints + 1, 0), around(corners.size());
  // A counting sort groups the triangles by point. Counts go in one place to the right and are
  // then summed, so points used 2, 3 and 1 times give 0 2 5 6. The triangles of point p lie in
  // around from first[p] up to, but not including, first[p + 1].
  for (int o : corners) first[index[o] + 1]++;
  for (int p = 0; p < numPoints; p++) first[p + 1] += first[p];
  // A copy that advances as entries are written, leaving first intact as the start of each range.
  std::vector<int> fill(first.begin(), first.end() - 1);
  // Corners were added three at a time, so i / 3 is the triangle's number.
  for (size_t i = 0; i < corners.size(); i++) around[fill[index[corners[i]]]++] = (int)(i / 3);
  // Each corner's smoothed normal reads the triangles alone, so chunks of
  // triangles go on a few threads; the sums are then made in one order.
  std::vector<SbVec3f> smoothed(corners.size());
  YqnFacesChunks::forEachChunk(triangles, 50000, [&](int begin, int end) {
    for (int tri = begin; tri < end; tri++) {
      const SbVec3f& own = faceNormals[tri];
      for (int c = 0; c < 3; c++) {
        int point = index[corners[3 * tri + c]];
        SbVec3f smooth(0, 0, 0);
        for (int k = first[point]; k < first[point + 1]; k++) {
          const SbVec3f& other = faceNormals[around[k]];
          // For unit normals the dot product is the cosine of the angle between them. The triangle
          // itself is accepted without that test, since a degenerate one has a normal near zero
          // and would fail against itself.
          if (around[k] == tri || dot3(own, other) >= cosCrease) add3(smooth, other);
        }
        if (!nearZero(smooth)) smooth.normalize();
        // Each triangle writes only its own three entries, so the chunks need no lock.
        smoothed[3 * tri + c] = smooth;
      }
    }
  });
  std::vector<SbVec3f> sums(length, SbVec3f(0, 0, 0));
  // Sums are kept by position in the index list, not by point. In a strip of five, position 2
  // belongs to three triangles and collects three smoothed normals, while the same point in
  // another strip keeps a separate sum.
  for (size_t i = 0; i < corners.size(); i++) sums[corners[i]] += smoothed[i];
  SoNormal* normal = (SoNormal*)object->getPart(parts().normal, TRUE);
  int count = 0;
  for (int i = 0; i < length; i++)
    if (index[i] >= 0) count++;
  // Both lists get their final length before editing starts, because the pointers taken below are
  // written without bounds checks.
  normal->vector.setNum(count);
  strips->normalIndex.setNum(length);
  SbVec3f* values = normal->vector.startEditing();
  int32_t* normalIndex = strips->normalIndex.startEditing();
  int n = 0;
  for (int i = 0; i < length; i++) {
    if (index[i] < 0) {
      // Strip ends are copied so that normalIndex matches coordIndex entry for entry: 5 7 9 -1 4
      // gives 0 1 2 -1 3.
      normalIndex[i] = -1;
      continue;
    }
    SbVec3f v = sums[i];
    // A position that no triangle used, as in a strip of two points, keeps a zero normal.
    if (!nearZero(v)) v.normalize();
    values[n] = v;
    normalIndex[i] = n++;
  }
  strips->normalIndex.finishEditing();
  normal->vector.finishEditing();
}

// One normal per triangle; each triangle of a strip keeps the orientation of
// the strip's first. Strips shorter than a triangle and corners outside the
// coordinate list (from a damaged file) are skipped.
void YqnNormTexKit::computeNormPerFace(YqnTarvoKit* object) {
  SoIndexedTriangleStripSet* strips = stripsOf(object);
  SoCoordinate3* coordinates = (SoCoordinate3*)object->getPart(parts().coordinate3, FALSE);
  if (!strips || !coordinates) return;
  const SoMFVec3f& points = coordinates->point;
  const int32_t* index = strips->coordIndex.getValues(0);
  int length = strips->coordIndex.getNum();
  int numPoints = points.getNum();
  std::vector<SbVec3f> normals;
  // An upper bound, since a strip has two fewer triangles than entries.
  normals.reserve(length);
  for (int start = 0; start < length;) {
    int end = start;
    while (end < length && index[end] >= 0) end++;
    int parity = 0;
    for (int k = start; k + 2 < end; k++, parity = 1 - parity) {
      SbVec3f result(0, 0, 0);
      if (index[k] < numPoints && index[k + 1] < numPoints && index[k + 2] < numPoints) {
        const SbVec3f& a = points[index[k]];
        const SbVec3f& b = points[index[k + 1]];
        const SbVec3f& c = points[index[k + 2]];
        // A triangle with two coinciding corners has no direction and keeps the zero normal.
        if (!nearZero(a - b) && !nearZero(b - c) && !nearZero(c - a)) {
          // For odd triangles a - b replaces b - a, which reverses the sign and undoes the strip's
          // alternating winding.
          result = parity ? (a - b).cross(c - a) : (b - a).cross(c - a);
          if (nearZero(result))
            result.setValue(0, 0, 0);
          else
            result.normalize();
        }
      }
      // Added even when zero: the binding takes one normal per triangle in order, so a gap would
      // shift all the later ones.
      normals.push_back(result);
    }
    start = end + 1;
  }
  SoNormal* normal = (SoNormal*)object->getPart(parts().normal, TRUE);
  normal->vector.setNum((int)normals.size());
  if (!normals.empty()) normal->vector.setValues(0, (int)normals.size(), normals.data());
  strips->normalIndex.setNum((int)normals.size());
  int32_t* normalIndex = strips->normalIndex.startEditing();
  // Numbered straight through; for a packed object computeNorm renumbers them when it merges equal
  // normals.
  for (int i = 0; i < (int)normals.size(); i++) normalIndex[i] = i;
  strips->normalIndex.finishEditing();
}

// ---- texture coordinates ------------------------------------------------------

int YqnNormTexKit::getDefaultTexCoordType(YqnTarvoKit* object) {
  int type = object ? object->type.getValue() : 0;
  // DEFAULT as the answer means that no coordinates are to be stored, and computeTex then removes
  // those parts.
  if (type == YqnTarvoKit::PRIMITIVE || type == YqnTarvoKit::TEXT3D) return DEFAULT;
  if (type == YqnTarvoKit::SPLINE || type == YqnTarvoKit::POTTER) return PARAMETRIC;
  return PLANAR;
}

// ENVIRONMENT suits every object, PARAMETRIC only SPLINE and POTTER, and an unknown mapping is
// refused with 0.
int YqnNormTexKit::isAllowedTexCoordType(YqnTarvoKit* object, int mapping) {
  int type = object ? object->type.getValue() : 0;
  int primitiveLike = type == YqnTarvoKit::PRIMITIVE || type == YqnTarvoKit::TEXT3D;
  int swept = type == YqnTarvoKit::SPLINE || type == YqnTarvoKit::POTTER;
  switch (mapping) {
    case DEFAULT: return primitiveLike;
    case CUSTOM: case PLANAR: case CYLINDRICAL: case SPHERICAL: return !primitiveLike;
    case PARAMETRIC: return swept;
    case ENVIRONMENT: return 1;
  }
  return 0;
}

int YqnNormTexKit::isEditableTexCoordType(int mapping) {
  // A negative argument asks about the mapping this kit has now.
  if (mapping < 0) mapping = texCoordType.getValue();
  return mapping == PLANAR || mapping == CYLINDRICAL || mapping == SPHERICAL;
}

void YqnNormTexKit::setTexCoordType(int mapping) {
  // The mapping in use is saved before CUSTOM overwrites it, so these two steps cannot change
  // places.
  if (mapping == CUSTOM) texCoordAltType = texCoordType.getValue();
  texCoordType = (short)mapping;
}

int YqnNormTexKit::needsUnpack(YqnTarvoKit* object) {
  int mapping = texCoordType.getValue();
  // DEFAULT is resolved first, so a SPLINE object left on DEFAULT answers the same as one set to
  // PARAMETRIC.
  if (mapping == DEFAULT) mapping = getDefaultTexCoordType(object);
  return mapping == PARAMETRIC;
}

SoTransform* YqnNormTexKit::getXform(int n) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("childList", FALSE);
  if (!list || n < 0) return nullptr;
  // n drops only at transforms, because the type test comes first. With a kit, transform A and
  // transform B in the list, n = 1 finds B.
  for (int i = 0; i < list->getNumChildren(); i++)
    if (list->getChild(i)->isOfType(SoTransform::getClassTypeId()) && n-- == 0)
      return (SoTransform*)list->getChild(i);
  return nullptr;
}

int YqnNormTexKit::getNumXform() {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("childList", FALSE);
  int count = 0;
  for (int i = 0; list && i < list->getNumChildren(); i++)
    if (list->getChild(i)->isOfType(SoTransform::getClassTypeId())) count++;
  return count;
}

void YqnNormTexKit::copyXform(YqnNormTexKit* other) {
  if (!other) return;
  while (getNumXform() < other->getNumXform())
    ((SoNodeKitListPart*)getPart("childList", TRUE))->addChild(new SoTransform);
  // Field values are copied, so the two kits share no node. Transforms beyond the other kit's
  // count stay unchanged.
  for (int i = 0; i < other->getNumXform(); i++) getXform(i)->copyFieldValues(other->getXform(i));
}

void YqnNormTexKit::computeTex(YqnTarvoKit* object) {
  if (!object) return;
  // Environment mapping derives its coordinates while drawing, so stored ones are removed and the
  // shape need not be a strip set.
  if (texCoordType.getValue() == ENVIRONMENT) {
    removeParts(object, {parts().textureCoordinateBinding, parts().textureCoordinate2});
    if (!object->getPart(parts().textureCoordinateFunction, FALSE))
      object->setPart(parts().textureCoordinateFunction, new SoTextureCoordinateEnvironment);
    return;
  }
  SoIndexedTriangleStripSet* strips = stripsOf(object);
  if (!YqnTarvoKit::hasTexture(object) || !strips) {
    removeParts(object,
                {parts().textureCoordinateBinding, parts().textureCoordinate2, parts().textureCoordinateFunction});
    return;
  }
  // A texture coordinate function left from environment mapping would take the place of the
  // coordinates computed below.
  removeParts(object, {parts().textureCoordinateFunction});
  SoMFVec3f& points = ((SoCoordinate3*)object->getPart(parts().coordinate3, TRUE))->point;
  SoMFVec2f& texture = ((SoTextureCoordinate2*)object->getPart(parts().textureCoordinate2, TRUE))->point;
  if (texCoordType.getValue() == CUSTOM) {
    // Custom coordinates are kept untouched, and unmirrored, while there is one for each point.
    // With 8 points and 6 coordinates the mapping falls back to DEFAULT and is chosen again.
    if (isAllowedTexCoordType(object, CUSTOM) && texture.getNum() == points.getNum()) return;
    texCoordType = DEFAULT;
  }
  // The order of these tests matters: a mapping the object cannot have becomes DEFAULT, and
  // DEFAULT then becomes a real mapping. A FACES object set to PARAMETRIC ends up PLANAR, and the
  // field keeps that choice.
  if (!isAllowedTexCoordType(object, texCoordType.getValue())) texCoordType = DEFAULT;
  if (texCoordType.getValue() == DEFAULT) texCoordType = (short)getDefaultTexCoordType(object);
  if (texCoordType.getValue() == DEFAULT) {
    removeParts(object,
                {parts().textureCoordinateBinding, parts().textureCoordinate2, parts().textureCoordinateFunction});
    return;
  }
  // Parametric coordinates are not computed for a packed object; what it already has stays.
  if (needsUnpack(object) && object->isPacked()) return;
  switch (texCoordType.getValue()) {
    case PARAMETRIC: computeTexParametric(object); break;
    case PLANAR: computeTexPlanar(object); break;
    case CYLINDRICAL: computeTexCylindrical(object); break;
    case SPHERICAL: computeTexSpherical(object); break;
  }
  // With -1 the shape uses coordIndex for texture coordinates too, which fits because these
  // mappings make one coordinate per point.
  if (texCoordType.getValue() != PARAMETRIC) strips->textureCoordIndex.setValue(-1);
  // Runs on coordinates freshly computed above, so repeated calls do not mirror them back again.
  computeTexMirror(object);
  YqnFacesUtil::cleanZero(&texture);
  texture.touch();
}

SoMFVec3f& YqnNormTexKit::computeTexXformCoords(const SoMFVec3f& points, int, int, int) {
  // Makes sure that getXform(0) below finds a transform.
  if (getNumXform() == 0) ((SoNodeKitListPart*)getPart("childList", TRUE))->addChild(new SoTransform);
  SbMatrix rotation;
  getXform(0)->rotation.getValue().getValue(rotation);
  // The inverse brings the points into the transform's own axes. Only its rotation is read, so
  // moving or scaling the transform does not change the coordinates.
  SbMatrix inverse = rotation.inverse();
  SoMFVec3f& result = scratchRotated();
  result.setNum(points.getNum());
  SbVec3f* values = result.startEditing();
  for (int i = 0; i < points.getNum(); i++) inverse.multVecMatrix(points[i], values[i]);
  result.finishEditing();
  return result;
}

void YqnNormTexKit::computeTexPlanar(YqnTarvoKit* object) {
  SoMFVec3f& points = ((SoCoordinate3*)object->getPart(parts().coordinate3, TRUE))->point;
  SoMFVec2f& texture = ((SoTextureCoordinate2*)object->getPart(parts().textureCoordinate2, TRUE))->point;
  if (getNumXform() == 0) {
    SbBox3f box;
    YqnUtil::computeBBoxCoords(points, box);
    SbVec3f extent = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getMax() - box.getMin();
    int axis = 0;
    // Looks for the thinnest direction, trying z first so that it wins a tie. With extents 4, 0.1
    // and 3, z fails because 3 exceeds 0.1, and y is chosen.
    for (int a : {2, 1, 0}) {
      int b = (a + 1) % 3, c = (a + 2) % 3;
      if (extent[a] - extent[b] < kEpsilon && extent[a] - extent[c] < kEpsilon) {
        axis = a;
        break;
      }
    }
    SoTransform* xform = new SoTransform;
    // The projection drops the turned z, so the transform's z axis is laid along the thinnest
    // direction. When that is z already, no rotation is needed.
    if (axis == 0) xform->rotation.setValue(SbVec3f(0, 1, 0), (float)M_PI / 2);
    if (axis == 1) xform->rotation.setValue(SbVec3f(1, 0, 0), (float)M_PI / 2);
    SoTransform* placement = (SoTransform*)object->getPart("transform", FALSE);
    SbVec3f scale = placement ? placement->scaleFactor.getValue() : SbVec3f(1, 1, 1);
    float largest = std::max(scale[0], std::max(scale[1], scale[2]));
    // Half the box diagonal times the largest scale: extents 2, 2 and 1 have a diagonal of 3,
    // giving 1.5 at scale 1.
    float s = extent.length() / 2 * largest;
    xform->scaleFactor.setValue(s, s, s);
    if (!box.isEmpty()) xform->translation = box.getCenter();
    ((SoNodeKitListPart*)getPart("childList", TRUE))->addChild(xform);
  }
  SoMFVec3f& rotated = computeTexXformCoords(points, 0, 1, 0);
  SbBox3f box;
  YqnUtil::computeBBoxCoords(rotated, box);
  SbVec3f low = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getMin();
  SbVec3f size = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getMax() - low;
  // A direction without extent gets factor 0, so its coordinates are all 0 instead of the result
  // of a division by zero.
  float fx = nearZero(size[0]) ? 0.0f : 1.0f / size[0];
  float fy = nearZero(size[1]) ? 0.0f : 1.0f / size[1];
  texture.setNum(rotated.getNum());
  SbVec2f* values = texture.startEditing();
  // Each coordinate is the point's place within the box, from 0 to 1. If x runs from 2 to 6, a
  // point at 3 gets 0.25.
  for (int k = 0; k < rotated.getNum(); k++)
    values[k].setValue((rotated[k][0] - low[0]) * fx, (rotated[k][1] - low[1]) * fy);
  texture.finishEditing();
}

// Shared by the cylindrical and spherical mappings: u is the angle around the y axis in both, and
// the flag only decides how v is found.
void YqnNormTexKit::texRotated(YqnTarvoKit* object, SoMFVec2f& texture, int spherical) {
  SoMFVec3f& points = ((SoCoordinate3*)object->getPart(parts().coordinate3, TRUE))->point;
  SoMFVec3f& rotated = computeTexXformCoords(points, 0, 1, 0);
  SbBox3f box;
  YqnUtil::computeBBoxCoords(rotated, box);
  SbVec3f centre = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getCenter();
  float height = box.isEmpty() ? 0.0f : box.getMax()[1] - box.getMin()[1];
  float fh = nearZero(height) ? 0.0f : 1.0f / height;
  texture.setNum(rotated.getNum());
  SbVec2f* values = texture.startEditing();
  for (int k = 0; k < rotated.getNum(); k++) {
    SbVec3f d = rotated[k] - centre;
    // atan2f gives -pi to pi, and adding pi moves that to 0 to 2pi. A point on the +z side of the
    // centre gets 0.5, one on the +x side 0.75.
    float u = wrapAngle(atan2f(d[0], d[2]) + (float)M_PI);
    float v;
    if (spherical) {
      // The horizontal distance is measured from the y axis in the x-z plane.
      float g = sqrtf(d[0] * d[0] + d[2] * d[2]);
      // The angle above the horizontal plane, from -pi/2 to pi/2, becomes 0 at the bottom, 0.5
      // level with the centre and 1 at the top.
      v = (atan2f(d[1], g) + (float)M_PI / 2) / (float)M_PI;
    } else {
      // Height as a fraction of the box, 0 at the bottom and 1 at the top; a flat object gets 0
      // throughout.
      v = (rotated[k][1] - box.getMin()[1]) * fh;
    }
    values[k].setValue(u, v);
  }
  texture.finishEditing();
}

void YqnNormTexKit::computeTexCylindrical(YqnTarvoKit* object) {
  texRotated(object, ((SoTextureCoordinate2*)object->getPart(parts().textureCoordinate2, TRUE))->point, 0);
}

void YqnNormTexKit::computeTexSpherical(YqnTarvoKit* object) {
  texRotated(object, ((SoTextureCoordinate2*)object->getPart(parts().textureCoordinate2, TRUE))->point, 1);
}

void YqnNormTexKit::computeTexMirror(YqnTarvoKit* object) {
  int mirrorU = isMirrorU.getValue(), mirrorV = isMirrorV.getValue();
  if (!mirrorU && !mirrorV) return;
  SoMFVec2f& texture = ((SoTextureCoordinate2*)object->getPart(parts().textureCoordinate2, TRUE))->point;
  SbVec2f* values = texture.startEditing();
  for (int i = 0; i < texture.getNum(); i++) {
    // Reflects within the 0 to 1 range, so 0.25 becomes 0.75.
    if (mirrorU) values[i][0] = 1 - values[i][0];
    if (mirrorV) values[i][1] = 1 - values[i][1];
  }
  texture.finishEditing();
}
