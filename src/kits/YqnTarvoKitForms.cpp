// The forms an object kit changes between: packed and unpacked strips, 3D
// text and its faces, and linked duplicates.
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoText3.h>

#include "YqnFacesUtil.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

// Changes an object kit's shape in place between stored and unpacked strips or between 3D text and
// faces, and ties copies to their source through shared nodes. The packed flag records the strip
// form, and tessellate and pack both keep it and report the changed geometry. Duplicating copies
// the whole kit, then walks both child lists in step to share parts at each level. The test here
// relies on the codes FACES to POTTER, 1 to 4, staying consecutive.
static int isMeshType(int objType) {
  return objType >= YqnTarvoKit::FACES && objType <= YqnTarvoKit::POTTER;
}

void YqnTarvoKit::tessellate(SoMFInt32*) {
  packed = 0;
  if (isMeshType(type.getValue())) YqnFacesUtil::unpack(this);
  geomChanged(this);
}

// The flag is compared with packed as a number, so pass exactly 0 or 1. Unpacking goes through the
// virtual tessellate, so a subclass's version runs.
void YqnTarvoKit::pack(int flag) {
  if (!isMeshType(type.getValue()) || flag == packed) return;
  packed = flag;
  if (!flag) {
    tessellate(nullptr);
    return;
  }
  YqnSplineSetKit* curve = (YqnSplineSetKit*)getPart("axis", FALSE);
  if (curve) curve->pack(flag, 1);
  SoNormalBinding* binding = (SoNormalBinding*)getPart("normalBinding", TRUE);
  // Indexed normals need a normal part, so it is made before the strips are packed.
  if (binding->value.getValue() == SoNormalBinding::PER_VERTEX_INDEXED) getPart("normal", TRUE);
  YqnFacesUtil::pack(this);
  geomChanged(this);
}

// Both kits then hold the same nodes, so an edit to one shows in the other, and the new material
// name appears on the source too. A part the source lacks is cleared here.
void YqnTarvoKit::makeDuplicateParts(YqnTarvoKit* source) {
  static const char* const shared[] = {"coordinate3", "textureCoordinate2", "normal", "material"};
  for (const char* part : shared) setPart(part, source->getPart(part, FALSE));
  SoNode* material = getPart("material", FALSE);
  if (material) YqnUtil::setName(material, "Tarvo_Material_dup");
}

// Returns 1 when the shape already has the wanted form and 0 when there is nothing to convert
// from; toFaces must be exactly 0 or 1. The way back needs the text among the alternates, where
// keepText puts it.
int YqnTarvoKit::setIsFaces(int toFaces, int setType, int keepText) {
  SoNode* shape = getPart("shape", TRUE);
  int isStrips = shape && shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId());
  if (toFaces == isStrips) return 1;
  if (toFaces) {
    if (!shape || !shape->isOfType(SoText3::getClassTypeId())) return 0;
    shape->ref();
    SoCoordinate3* coords = new SoCoordinate3;
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    // The faces are made while the text is still the kit's shape.
    YqnFacesUtil::makeFaces(this, nullptr, coords->point, strips->coordIndex, 1);
    if (setType) type = FACES;
    if (keepText) setAlternate(shape, 1);
    setPart("coordinate3", coords);
    setPart("shape", strips);
    shape->unref();
    return 1;
  }
  SoNode* text = getAlternate(SoText3::getClassTypeId(), 0);
  if (!text) return 0;
  text->ref();
  setPart("shape", text);
  removeAlternate(SoText3::getClassTypeId(), -1);
  setPart("coordinate3", nullptr);
  if (setType) type = TEXT3D;
  text->unref();
  return 1;
}

YqnTarvoKit* YqnTarvoKit::duplicate() {
  ref();
  YqnTarvoKit* copy = (YqnTarvoKit*)YqnUtil::copyNode(this);
  copy->ref();
  copy->makeDuplicate(this);
  unrefNoDelete();
  copy->unrefNoDelete();
  // Only the top copy is cleared; copied children keep their flag.
  copy->isLOD = 0;
  return copy;
}

void YqnTarvoKit::makeDuplicate(YqnTarvoKit* source) {
  source->isDuplicate = 1;
  isDuplicate = 1;
  makeDuplicateParts(source);
  SoNodeKitListPart* mine = (SoNodeKitListPart*)getPart("childList", FALSE);
  SoNodeKitListPart* theirs = (SoNodeKitListPart*)source->getPart("childList", FALSE);
  if (!mine || !theirs) return;
  int offset = getWrapOffset(), sourceOffset = source->getWrapOffset();
  // Wrapper kits are skipped on each side by its own offset, and pairing ends with the shorter
  // list.
  for (int i = 0; i < mine->getNumChildren() - offset; i++) {
    if (i + sourceOffset >= theirs->getNumChildren()) break;
    SoNode* child = mine->getChild(i + offset);
    SoNode* original = theirs->getChild(i + sourceOffset);
    if (child->isOfType(getClassTypeId()) && original->isOfType(getClassTypeId()))
      ((YqnTarvoKit*)child)->makeDuplicate((YqnTarvoKit*)original);
  }
}
