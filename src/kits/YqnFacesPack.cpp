// A faces kit's strip set packed and unpacked: the kit's index lists in use
// handed to the strip packing (YqnStripPacking) and its result stored back.
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>

#include <cstring>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnStripPacking.h"

namespace {

// Both conversions take the same path: find the kit's strip set, lend pointers into its index
// fields to the strip packing, let that fill a scratch object, then copy the scratch lists back
// over the fields. A kit whose shape is of another type is left as it is. An optional list that
// fails its tests stays null in the input, and that null later keeps its field from being
// overwritten.
SoIndexedTriangleStripSet* stripShape(SoShapeKit* kit) {
  SoNode* shape = kit->getPart("shape", TRUE);
  if (!shape || !shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) return nullptr;
  return (SoIndexedTriangleStripSet*)shape;
}

// Read without making the part: none binds as a new one would.
int bindingOf(SoShapeKit* kit, const char* part) {
  SoNode* node = kit->getPart(part, FALSE);
  // With no material binding the answer is OVERALL, so the callers ignore the material indices.
  if (!node)
    return strcmp(part, "materialBinding") == 0 ? (int)SoMaterialBinding::OVERALL : (int)SoNormalBinding::DEFAULT;
  if (node->isOfType(SoMaterialBinding::getClassTypeId()))
    return ((SoMaterialBinding*)node)->value.getValue();
  // Whatever is not a material binding is cast unchecked, so part must name one of the two binding
  // parts.
  return ((SoNormalBinding*)node)->value.getValue();
}

void setIndex(SoMFInt32& field, const std::vector<int32_t>& values) {
  YqnFacesUtil::setList(field, values.data(), (int)values.size());
}

}  // namespace

void YqnFacesUtil::pack(SoShapeKit* kit) {
  SoIndexedTriangleStripSet* shape = stripShape(kit);
  if (!shape) return;
  YqnStripLists in;
  in.count = shape->coordIndex.getNum();
  in.coords = shape->coordIndex.getValues(0);
  const int n = in.count;
  // More than one entry is required because an unset index field holds a single default value.
  const bool useMaterials = bindingOf(kit, "materialBinding") == SoMaterialBinding::PER_VERTEX_INDEXED &&
                            shape->materialIndex.getNum() > 1;
  const bool useTextures = shape->textureCoordIndex.getNum() >= 2;
  const bool useNormals = bindingOf(kit, "normalBinding") == SoNormalBinding::PER_VERTEX_INDEXED;
  // Indices lists shorter than the coordinate index are not in use.
  if (useMaterials && shape->materialIndex.getNum() >= n) in.materials = shape->materialIndex.getValues(0);
  // With 8 coordinate entries, a texture index of 8 or more is passed on; one of 7 is left out and
  // keeps its values.
  if (useTextures && shape->textureCoordIndex.getNum() >= n)
    in.textures = shape->textureCoordIndex.getValues(0);
  if (useNormals && shape->normalIndex.getNum() >= n) {
    // Making the part if absent gives a node to read; without vectors, the packing gets null and a
    // count of 0.
    SoNormal* normal = (SoNormal*)kit->getPart("normal", TRUE);
    in.normalIndex = shape->normalIndex.getValues(0);
    in.normals = normal->vector.getNum() ? normal->vector.getValues(0)[0].getValue() : nullptr;
    in.normalCount = normal->vector.getNum();
  }
  YqnStripScratch out;
  YqnPackStrips(in, out);
  // Writing starts only after packing has finished, since the input pointers refer to these
  // fields' own storage.
  setIndex(shape->coordIndex, out.coords);
  if (in.materials) setIndex(shape->materialIndex, out.materials);
  if (in.textures) setIndex(shape->textureCoordIndex, out.textures);
}

void YqnFacesUtil::unpack(SoShapeKit* kit) {
  SoIndexedTriangleStripSet* shape = stripShape(kit);
  if (!shape) return;
  YqnStripLists in;
  in.count = shape->coordIndex.getNum();
  in.coords = shape->coordIndex.getValues(0);
  if (bindingOf(kit, "materialBinding") == SoMaterialBinding::PER_VERTEX_INDEXED &&
      shape->materialIndex.getNum() > 1 && shape->materialIndex.getNum() >= in.count)
    in.materials = shape->materialIndex.getValues(0);
  YqnStripScratch out;
  YqnUnpackStrips(in, out);
  setIndex(shape->coordIndex, out.coords);
  // The pointer serves only as a flag here.
  if (in.materials) setIndex(shape->materialIndex, out.materials);
}
