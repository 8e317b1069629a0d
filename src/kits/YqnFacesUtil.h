// Faces objects keep their surface as an indexed triangle-strip set: packed
// (neighbouring triangles joined into strips) while stored, unpacked (one
// three-vertex strip per triangle) while an operation edits it. These static
// helpers convert between the two, clean face lists, triangulate polygons and
// flatten scenes into one triangle list.
#pragma once

#include <Inventor/SbLinear.h>

#include <cstdint>
#include <vector>

class SoField;
class SoMFInt32;
class SoMFVec3f;
class SoNode;
class SoNodeList;
class SoShapeKit;

class YqnFacesUtil {
 public:
  // Strip form conversions of a shape kit's coordinate index (and, where in
  // use, its material and texture-coordinate indices).
  static void pack(SoShapeKit* kit);
  static void unpack(SoShapeKit* kit);

  // Face lists: runs of coordinate numbers, each ended by -1.
  static void clean(SoMFVec3f& coords, SoMFInt32& index);
  static void purgeCoords(SoMFVec3f& coords, SoMFInt32& index);
  static void purgeIx(SoMFInt32& index);
  // The field's values become count values copied as one block, with one
  // notification (setValues copies value by value).
  static void setList(SoMFInt32& field, const int32_t* values, int count);
  static int isDegenFace(const SoMFVec3f& coords, const int32_t* face);
  static void removeDegen(const SoMFVec3f& coords, SoMFInt32& index, int purge);
  static float getFaceArea(const SoMFVec3f& coords, const int32_t* face);
  static void getFaceNormal(const SoMFVec3f& coords, const int32_t* face, SbVec3f& normal,
                            SbVec3f* centre = nullptr);
  // The same on a plain point list of count points, for loops that call
  // them millions of times.
  static float getFaceArea(const SbVec3f* points, int count, const int32_t* face);
  static void getFaceNormal(const SbVec3f* points, int count, const int32_t* face,
                            SbVec3f& normal, SbVec3f* centre = nullptr);
  // Both at once with the centre: returns the area.
  static float getFaceMeasures(const SbVec3f* points, int count, const int32_t* face,
                               SbVec3f& normal, SbVec3f& centre);
  static int isPtInConvexPolygon(const SbVec3f& point, int count, const int32_t* polygon,
                                 const SoMFVec3f& coords);
  // Sets every float component strictly within 1e-6 of zero to 0.
  static void cleanZero(SoField* field);

  // Face-set editing on the unpacked form (one triangle of four entries per
  // face). A face selection holds ascending face start positions.
  static void getFaces(const SoMFVec3f* coords, const SoMFInt32& index, const SoMFInt32& vertices,
                       SoMFInt32& faces, int allVertices);
  static int getNumFaces(const SoMFInt32& index);
  static void flipFaces(const SoMFVec3f* coords, SoMFInt32& index, const SoMFInt32& faces);
  static void deleteFaces(SoShapeKit* kit, const SoMFInt32& faces);
  static void splitFaces(SoShapeKit* kit, const SoMFInt32& faces);
  // Splits the faces all of whose vertices are selected.
  static void subdivide(SoShapeKit* kit, const SoMFInt32& vertices);
  static void subdivide(SoMFVec3f& coords, SoMFInt32& index, const SoMFInt32& vertices);

  // Appends the triangles of a polygon (with optional interior holes) to
  // `output`; null on success or rejection, else the tessellator's error.
  static const char* triangulate(const SoMFVec3f& coords, const int32_t* polygon,
                                 const int32_t* const* holes, int numHoles, SoMFInt32& output,
                                 int check);
  // The same appending to a plain list, for callers that triangulate often.
  static const char* triangulate(const SoMFVec3f& coords, const int32_t* polygon,
                                 const int32_t* const* holes, int numHoles,
                                 std::vector<int32_t>& output, int check);
  // Replaces the lists by the welded geometry of the objects (the root alone
  // when `objects` is null), in the space of the first; returns 1.
  static int makeFaces(SoNode* root, SoNodeList* objects, SoMFVec3f& coords, SoMFInt32& index,
                       int firstShapeOnly);
};
