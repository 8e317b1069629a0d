#include "YqtFacesSnapshot.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include "YqnTarvoKit.h"

void YqtFacesSnapshot::restore(SoShapeKit* kit, SoNode* snapshot) {
  if (!kit || !snapshot || !snapshot->isOfType(SoShapeKit::getClassTypeId())) return;
  SoShapeKit* saved = (SoShapeKit*)snapshot;
  // Snapshots are taken while the object is edited, unpacked; an object
  // packed since then is packed again after it took the snapshot's lists.
  YqnTarvoKit* packed = kit->isOfType(YqnTarvoKit::getClassTypeId()) && ((YqnTarvoKit*)kit)->isPacked()
                            ? (YqnTarvoKit*)kit
                            : nullptr;
  if (packed) packed->pack(0);
  ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))
      ->point.copyFrom(((SoCoordinate3*)saved->getPart("coordinate3", TRUE))->point);
  SoNode* from = saved->getPart("shape", FALSE);
  SoNode* to = kit->getPart("shape", FALSE);
  if (from && to && from->isOfType(SoIndexedShape::getClassTypeId()) &&
      to->isOfType(SoIndexedShape::getClassTypeId())) {
    ((SoIndexedShape*)to)->coordIndex.copyFrom(((SoIndexedShape*)from)->coordIndex);
    ((SoIndexedShape*)to)->materialIndex.copyFrom(((SoIndexedShape*)from)->materialIndex);
  }
  ((SoMaterialBinding*)kit->getPart("materialBinding", TRUE))
      ->value.setValue(((SoMaterialBinding*)saved->getPart("materialBinding", TRUE))->value.getValue());
  if (packed)
    packed->pack(1);
  else
    YqnTarvoKit::geomChanged(kit);
}
