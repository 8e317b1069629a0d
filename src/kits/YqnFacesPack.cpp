// Packing joins each triangle to the strip before it when it continues that
// strip in the strip rule's orientation; unpacking gives every triangle a
// strip of its own again.
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>

#include <vector>

#include "YqnFacesUtil.h"

namespace {

SoIndexedTriangleStripSet* stripShape(SoShapeKit* kit) {
  SoNode* shape = kit->getPart("shape", TRUE);
  if (!shape || !shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) return nullptr;
  return (SoIndexedTriangleStripSet*)shape;
}

int bindingOf(SoShapeKit* kit, const char* part) {
  SoNode* node = kit->getPart(part, TRUE);
  if (node->isOfType(SoMaterialBinding::getClassTypeId()))
    return ((SoMaterialBinding*)node)->value.getValue();
  return ((SoNormalBinding*)node)->value.getValue();
}

// Scratch lists, kept for the whole run and resized at each call.
std::vector<int32_t> packCoords, packMaterials, packTextures;

}  // namespace

void YqnFacesUtil::pack(SoShapeKit* kit) {
  SoIndexedTriangleStripSet* shape = stripShape(kit);
  if (!shape) return;
  const int n = shape->coordIndex.getNum();
  const int32_t* c = shape->coordIndex.getValues(0);
  const bool useMaterials = bindingOf(kit, "materialBinding") == SoMaterialBinding::PER_VERTEX_INDEXED &&
                            shape->materialIndex.getNum() > 1;
  const bool useTextures = shape->textureCoordIndex.getNum() >= 2;
  const bool useNormals = bindingOf(kit, "normalBinding") == SoNormalBinding::PER_VERTEX_INDEXED;
  // Indices lists shorter than the coordinate index are not in use.
  const int32_t* m = useMaterials && shape->materialIndex.getNum() >= n
                         ? shape->materialIndex.getValues(0) : nullptr;
  const int32_t* t = useTextures && shape->textureCoordIndex.getNum() >= n
                         ? shape->textureCoordIndex.getValues(0) : nullptr;
  const int32_t* ni = nullptr;
  const SbVec3f* normals = nullptr;
  int numNormals = 0;
  if (useNormals && shape->normalIndex.getNum() >= n) {
    SoNormal* normal = (SoNormal*)kit->getPart("normal", TRUE);
    ni = shape->normalIndex.getValues(0);
    normals = normal->vector.getValues(0);
    numNormals = normal->vector.getNum();
  }
  auto sameNormal = [&](int a, int b) -> bool {
    int na = ni[a], nb = ni[b];
    if (na < 0 || nb < 0 || na >= numNormals || nb >= numNormals) return na == nb;
    return normals[na] == normals[nb] ? true : false;
  };

  packCoords.clear();
  packMaterials.clear();
  packTextures.clear();
  packCoords.reserve(n);
  if (m) packMaterials.reserve(n);
  if (t) packTextures.reserve(n);
  auto emit = [&](int32_t coord, int32_t material, int32_t texture) {
    packCoords.push_back(coord);
    if (m) packMaterials.push_back(material);
    if (t) packTextures.push_back(texture);
  };

  int i = 0;
  int last = -1, lastTriangle = -1;  // input position of the newest vertex and its triangle
  int parity = 0;
  bool open = false;
  while (i < n) {
    if (!open) {
      while (i < n && c[i] == -1) i++;
      if (i >= n) break;
      parity = 0;
      if (!packCoords.empty()) emit(-1, 0, -1);
      int start = i;
      for (; i < n && c[i] != -1; i++) emit(c[i], m ? m[i] : 0, t ? t[i] : 0);
      last = i - 1;
      lastTriangle = start;
      // A first face of fewer than three vertices cannot be continued.
      open = last - start == 2;
      if (i < n) i++;
      if (!open) continue;
      if (i >= n) break;
    }
    // The edge the next triangle must hold, cyclic within the newest triangle.
    auto cyclic = [&](int position, int step) {
      return lastTriangle + ((position - lastTriangle + step + 3) % 3);
    };
    int pX = parity == 0 ? last : cyclic(last, 1);
    int pY = parity == 0 ? cyclic(last, -1) : last;
    int32_t x = c[pX], y = c[pY];
    int newVertex = -1, xAt = -1, yAt = -1;
    if (i + 2 < n && c[i] != -1 && c[i + 1] != -1 && c[i + 2] != -1 &&
        (i + 3 == n || c[i + 3] == -1)) {
      if (x == c[i] && y == c[i + 1]) newVertex = i + 2, xAt = i, yAt = i + 1;
      else if (x == c[i + 1] && y == c[i + 2]) newVertex = i, xAt = i + 1, yAt = i + 2;
      else if (x == c[i + 2] && y == c[i]) newVertex = i + 1, xAt = i + 2, yAt = i;
    }
    if (newVertex >= 0 && ni && (!sameNormal(pX, xAt) || !sameNormal(pY, yAt))) newVertex = -1;
    if (newVertex < 0) {
      open = false;
      continue;
    }
    emit(c[newVertex], m ? m[newVertex] : 0, t ? t[newVertex] : 0);
    last = newVertex;
    lastTriangle = i;
    parity ^= 1;
    i += 4;
  }
  if (!packCoords.empty()) emit(-1, 0, -1);

  shape->coordIndex.setValues(0, (int)packCoords.size(), packCoords.data());
  shape->coordIndex.setNum((int)packCoords.size());
  if (m) {
    shape->materialIndex.setValues(0, (int)packMaterials.size(), packMaterials.data());
    shape->materialIndex.setNum((int)packMaterials.size());
  }
  if (t) {
    shape->textureCoordIndex.setValues(0, (int)packTextures.size(), packTextures.data());
    shape->textureCoordIndex.setNum((int)packTextures.size());
  }
}

void YqnFacesUtil::unpack(SoShapeKit* kit) {
  SoIndexedTriangleStripSet* shape = stripShape(kit);
  if (!shape) return;
  const int n = shape->coordIndex.getNum();
  const int32_t* c = shape->coordIndex.getValues(0);
  const int32_t* m = bindingOf(kit, "materialBinding") == SoMaterialBinding::PER_VERTEX_INDEXED &&
                             shape->materialIndex.getNum() > 1 && shape->materialIndex.getNum() >= n
                         ? shape->materialIndex.getValues(0)
                         : nullptr;
  static std::vector<int32_t> coords, materials;
  coords.clear();
  materials.clear();
  coords.reserve(4 * (size_t)n);
  if (m) materials.reserve(4 * (size_t)n);
  int parity = 0;
  for (int k = 0; k + 2 < n;) {
    if (c[k + 2] == -1 || c[k] == -1 || c[k + 1] == -1) {
      // The strip ends here: the next one starts after its -1.
      while (k < n && c[k] != -1) k++;
      k++;
      parity = 0;
      continue;
    }
    int a = parity ? k + 1 : k, b = parity ? k : k + 1;
    coords.insert(coords.end(), {c[a], c[b], c[k + 2], -1});
    if (m) materials.insert(materials.end(), {m[a], m[b], m[k + 2], -1});
    parity ^= 1;
    k++;
  }
  shape->coordIndex.setValues(0, (int)coords.size(), coords.data());
  shape->coordIndex.setNum((int)coords.size());
  if (m) {
    shape->materialIndex.setValues(0, (int)materials.size(), materials.data());
    shape->materialIndex.setNum((int)materials.size());
  }
}
