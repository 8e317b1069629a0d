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
  // Each list as it was, a default one as a default again; an object that
  // had no binding of its own has none again.
  auto restoreField = [](SoField& to, const SoField& from) {
    if (!to.isSame(from)) to.copyFrom(from);
    if (from.isDefault()) to.setDefault(TRUE);
  };
  restoreField(((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point,
               ((SoCoordinate3*)saved->getPart("coordinate3", TRUE))->point);
  SoNode* from = saved->getPart("shape", FALSE);
  SoNode* to = kit->getPart("shape", FALSE);
  if (from && to && from->isOfType(SoIndexedShape::getClassTypeId()) &&
      to->isOfType(SoIndexedShape::getClassTypeId())) {
    restoreField(((SoIndexedShape*)to)->coordIndex, ((SoIndexedShape*)from)->coordIndex);
    restoreField(((SoIndexedShape*)to)->materialIndex, ((SoIndexedShape*)from)->materialIndex);
  }
  SoMaterialBinding* binding = (SoMaterialBinding*)saved->getPart("materialBinding", FALSE);
  if (binding)
    restoreField(((SoMaterialBinding*)kit->getPart("materialBinding", TRUE))->value, binding->value);
  else
    kit->setPart("materialBinding", nullptr);
  if (packed)
    packed->pack(1);
  else
    YqnTarvoKit::geomChanged(kit);
}
