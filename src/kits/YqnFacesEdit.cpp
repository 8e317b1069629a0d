// Face-set editing on the unpacked form: selecting faces by their vertices,
// counting, flipping, deleting and splitting faces, and refining a region.
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <algorithm>
#include <vector>

#include "YqnFacesUtil.h"

namespace {

// Asking with TRUE makes the coordinate part when the kit has none. The reference is to the node's
// own field, so edits through it change the scene directly.
SoMFVec3f& coordsOf(SoShapeKit* kit) {
  return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
}

// Null for a shape without index lists; callers then leave the kit's lists alone.
SoIndexedShape* shapeOf(SoShapeKit* kit) {
  SoNode* shape = kit->getPart("shape", TRUE);
  return shape && shape->isOfType(SoIndexedShape::getClassTypeId()) ? (SoIndexedShape*)shape
                                                                     : nullptr;
}

// The part is not created just to be asked: without one the binding counts as OVERALL, and the
// material index is left untouched.
int bindingOf(SoShapeKit* kit) {
  SoMaterialBinding* binding = (SoMaterialBinding*)kit->getPart("materialBinding", FALSE);
  return binding ? binding->value.getValue() : SoMaterialBinding::OVERALL;
}

// One marker per vertex number, so a selection test is a lookup.
std::vector<char> markerOf(const SoMFInt32& vertices, int size) {
  std::vector<char> marked(size, 0);
  for (int i = 0; i < vertices.getNum(); i++)
    if (vertices[i] >= 0 && vertices[i] < size) marked[vertices[i]] = 1;
  return marked;
}

}  // namespace

// Fills `faces` with the position in `index` where each selected face starts, not its ordinal, in
// ascending order, which the merging loops below rely on. For index {0,1,2,-1,2,1,3,-1} and
// vertices {1,2,3}, the first face has two hits of three and the second three of three: the result
// is {4} with allVertices and {0,4} without.
void YqnFacesUtil::getFaces(const SoMFVec3f*, const SoMFInt32& index, const SoMFInt32& vertices,
                            SoMFInt32& faces, int allVertices) {
  int most = 0;
  // One past the highest number used, so every corner looked up below has a marker.
  for (int i = 0; i < index.getNum(); i++) most = std::max(most, (int)index[i] + 1);
  std::vector<char> marked = markerOf(vertices, most);
  std::vector<int32_t> found;
  const int n = index.getNum();
  for (int p = 0; p < n;) {
    // Stray separators are stepped over, so count is at least 1 for any face tested below.
    if (index[p] < 0) {
      p++;
      continue;
    }
    int start = p, hits = 0, count = 0;
    for (; p < n && index[p] >= 0; p++, count++) hits += marked[index[p]];
    if (allVertices ? hits == count : hits > 0) found.push_back(start);
  }
  faces.setNum((int)found.size());
  if (!found.empty()) faces.setValues(0, (int)found.size(), found.data());
}

int YqnFacesUtil::getNumFaces(const SoMFInt32& index) {
  const int32_t* entries = index.getValues(0);
  const int n = index.getNum();
  int count = 0;
  // A face is counted at the separator that closes it, and repeated separators count once:
  // {0,1,2,-1,-1,2,1,3,-1} gives 2. A last face without a separator is not counted.
  for (int i = 1; i < n; i++) count += entries[i] < 0 && entries[i - 1] >= 0;
  return count;
}

// Reversing the corner order turns a face's orientation: {0,1,2} becomes {2,1,0}. Entries of
// `faces` are start positions as getFaces gives them; one listed twice is turned back, and one on
// a separator changes nothing.
void YqnFacesUtil::flipFaces(const SoMFVec3f*, SoMFInt32& index, const SoMFInt32& faces) {
  int32_t* entries = index.startEditing();
  const int n = index.getNum();
  for (int i = 0; i < faces.getNum(); i++) {
    int start = faces[i];
    if (start < 0 || start >= n) continue;
    int end = start;
    while (end < n && entries[end] >= 0) end++;
    std::reverse(entries + start, entries + end);
  }
  index.finishEditing();
}

// Walks the index in groups of four (three corners and a separator) alongside `faces`, which must
// hold group starts in ascending order. With groups at 0, 4 and 8, faces {4} and per-face
// materials {5,6,7}, the materials kept are {5,7}.
void YqnFacesUtil::deleteFaces(SoShapeKit* kit, const SoMFInt32& faces) {
  SoIndexedShape* shape = shapeOf(kit);
  if (!shape) return;
  SoMFInt32& index = shape->coordIndex;
  SoMFInt32& materials = shape->materialIndex;
  int binding = bindingOf(kit);
  bool perFace = binding == SoMaterialBinding::PER_FACE_INDEXED;
  bool perVertex = binding == SoMaterialBinding::PER_VERTEX_INDEXED;
  const int n = index.getNum();
  std::vector<int32_t> keep, keepMaterials;
  keep.reserve(n);
  // k is the next entry of `faces`; face is the ordinal among groups that are not empty, which is
  // how per-face materials are numbered.
  int k = 0, face = 0;
  for (int p = 0; p + 3 < n; p += 4) {
    while (k < faces.getNum() && faces[k] < p) k++;
    if (k < faces.getNum() && faces[k] == p) {
      k++;
      // A deleted face still uses up its material entry, so the ordinal must advance.
      if (index[p] >= 0) face++;
      continue;
    }
    keep.insert(keep.end(), index.getValues(p), index.getValues(p) + 4);
    if (index[p] >= 0) {
      if (perFace && face < materials.getNum()) keepMaterials.push_back(materials[face]);
      if (perVertex && p + 3 < materials.getNum())
        keepMaterials.insert(keepMaterials.end(), materials.getValues(p), materials.getValues(p) + 4);
      face++;
    }
  }
  index.setNum((int)keep.size());
  if (!keep.empty()) index.setValues(0, (int)keep.size(), keep.data());
  if (perFace || perVertex) {
    materials.setNum((int)keepMaterials.size());
    if (!keepMaterials.empty())
      materials.setValues(0, (int)keepMaterials.size(), keepMaterials.data());
  }
  // Runs last, when the index no longer names the deleted corners: points left unused are dropped
  // and the index is renumbered to match.
  purgeCoords(coordsOf(kit), index);
}

// Every corner, material and colour entry read here is checked against its
// list first; a face naming a point that does not exist is copied, not split.
void YqnFacesUtil::splitFaces(SoShapeKit* kit, const SoMFInt32& faces) {
  if (faces.getNum() == 0) return;
  SoIndexedShape* shape = shapeOf(kit);
  if (!shape) return;
  SoMFInt32& index = shape->coordIndex;
  SoMFInt32& materials = shape->materialIndex;
  SoMFVec3f& coords = coordsOf(kit);
  int binding = bindingOf(kit);
  bool perFace = binding == SoMaterialBinding::PER_FACE_INDEXED;
  bool perVertex = binding == SoMaterialBinding::PER_VERTEX_INDEXED;
  // Only per-vertex binding blends colours, so only then is the material part needed, and made if
  // absent.
  SoMaterial* material = perVertex ? (SoMaterial*)kit->getPart("material", TRUE) : nullptr;
  // The point count is taken once, before any centre exists; new centres are numbered from here.
  const int n = index.getNum(), points = coords.getNum();
  std::vector<int32_t> out, outMaterials;
  std::vector<SbVec3f> centres;
  // A split turns 4 entries into 12, hence 8 more for each face.
  out.reserve(n + 8 * faces.getNum());
  int k = 0, face = 0;
  for (int p = 0; p + 3 < n; p += 4) {
    while (k < faces.getNum() && faces[k] < p) k++;
    // This points into the field's own storage, so the index must not be changed until the loop is
    // done.
    const int32_t* f = index.getValues(p);
    bool empty = f[0] < 0;
    bool valid = !empty && f[1] >= 0 && f[2] >= 0 && f[0] < points && f[1] < points &&
                 f[2] < points;
    // A selected face that fails the check leaves k where it is; the skip at the top of the next
    // round passes it.
    if (k < faces.getNum() && faces[k] == p && valid) {
      k++;
      // With 10 points, the first split face gets centre 10 and the second 11, though coords
      // itself grows only after the loop.
      int m = points + (int)centres.size();
      centres.push_back((coords[f[0]] + coords[f[1]] + coords[f[2]]) * 0.33333334f);
      // Each triangle keeps one original edge in its original direction, so all three face the
      // same way as the old face.
      int32_t tri[12] = {f[0], f[1], m, -1, f[1], f[2], m, -1, f[2], f[0], m, -1};
      out.insert(out.end(), tri, tri + 12);
      if (perFace) {
        // The three new faces share the old face's material; a missing entry counts as 0.
        int32_t entry = face < materials.getNum() ? materials[face] : 0;
        outMaterials.insert(outMaterials.end(), 3, entry);
      } else if (perVertex) {
        int32_t q[3];
        // Per-vertex materials run parallel to the coordinate index, so the corner's position p +
        // c serves for both.
        for (int c = 0; c < 3; c++) q[c] = p + c < materials.getNum() ? materials[p + c] : 0;
        int32_t centre = q[0];
        int colours = material->diffuseColor.getNum();
        bool known = q[0] >= 0 && q[1] >= 0 && q[2] >= 0 && q[0] < colours && q[1] < colours &&
                     q[2] < colours;
        // Three equal corners need no blend: the centre reuses their entry and the colour list
        // does not grow.
        if (known && !(q[0] == q[1] && q[1] == q[2])) {
          // The current length is the next free slot. With 4 colours the first blend becomes
          // number 4, and the next face then sees 5.
          centre = colours;
          material->diffuseColor.set1Value(
              centre, (material->diffuseColor[q[0]] + material->diffuseColor[q[1]] +
                       material->diffuseColor[q[2]]) *
                          0.33333334f);
          auto t = [&](int i) {
            return i < material->transparency.getNum() ? material->transparency[i] : 0.0f;
          };
          material->transparency.set1Value(centre, (t(q[0]) + t(q[1]) + t(q[2])) / 3.0f);
        }
        // The 0 in every fourth place sits opposite the separator and keeps both lists in step.
        int32_t entries[12] = {q[0], q[1], centre, 0, q[1], q[2], centre, 0, q[2], q[0], centre, 0};
        outMaterials.insert(outMaterials.end(), entries, entries + 12);
      }
    } else {
      // Unselected, emptied and invalid groups are copied as they are, with their materials.
      out.insert(out.end(), f, f + 4);
      if (perVertex) {
        for (int c = 0; c < 4; c++)
          outMaterials.push_back(p + c < materials.getNum() ? materials[p + c] : 0);
      } else if (perFace && !empty) {
        outMaterials.push_back(face < materials.getNum() ? materials[face] : 0);
      }
    }
    if (!empty) face++;
  }
  // Points go in before the index that names them, so anything notified by the index change finds
  // the centres present.
  if (!centres.empty()) coords.setValues(points, (int)centres.size(), centres.data());
  index.setNum((int)out.size());
  if (!out.empty()) index.setValues(0, (int)out.size(), out.data());
  if (perFace || perVertex) {
    materials.setNum((int)outMaterials.size());
    if (!outMaterials.empty())
      materials.setValues(0, (int)outMaterials.size(), outMaterials.data());
  }
  coords.touch();
}

void YqnFacesUtil::subdivide(SoShapeKit* kit, const SoMFInt32& vertices) {
  SoMFInt32 faces;
  SoIndexedShape* shape = shapeOf(kit);
  if (!shape) return;
  // Only faces with all corners among `vertices` are taken, and they are split once; the new
  // triangles are not split again. getFaces ignores its point list, so null will do.
  getFaces(nullptr, shape->coordIndex, vertices, faces, 1);
  splitFaces(kit, faces);
}

// The list form has no material to keep in step: the selected faces are
// split around their centres all the same.
void YqnFacesUtil::subdivide(SoMFVec3f& coords, SoMFInt32& index, const SoMFInt32& vertices) {
  SoMFInt32 faces;
  getFaces(&coords, index, vertices, faces, 1);
  // With nothing selected, neither field is written, so no change is reported.
  if (faces.getNum() == 0) return;
  std::vector<int32_t> out;
  std::vector<SbVec3f> centres;
  const int n = index.getNum(), points = coords.getNum();
  int k = 0;
  for (int p = 0; p + 3 < n; p += 4) {
    while (k < faces.getNum() && faces[k] < p) k++;
    const int32_t* f = index.getValues(p);
    bool valid = f[0] >= 0 && f[1] >= 0 && f[2] >= 0 && f[0] < points && f[1] < points &&
                 f[2] < points;
    if (k < faces.getNum() && faces[k] == p && valid) {
      // Same numbering as in splitFaces: old points keep their numbers and centres follow them.
      int m = points + (int)centres.size();
      centres.push_back((coords[f[0]] + coords[f[1]] + coords[f[2]]) * 0.33333334f);
      int32_t tri[12] = {f[0], f[1], m, -1, f[1], f[2], m, -1, f[2], f[0], m, -1};
      out.insert(out.end(), tri, tri + 12);
    } else {
      out.insert(out.end(), f, f + 4);
    }
  }
  if (!centres.empty()) coords.setValues(points, (int)centres.size(), centres.data());
  index.setValues(0, (int)out.size(), out.data());
  // Cuts off what remains of an incomplete last group when the new list is shorter than the old
  // one.
  index.setNum((int)out.size());
}
