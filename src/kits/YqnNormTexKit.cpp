#include "YqnNormTexKit.h"

#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(YqnNormTexKit);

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

// Waiting for the normals and texture-coordinate kit: the object's normals
// and texture coordinates are recomputed here once it exists; until then the
// scene library's defaults apply.
void YqnNormTexKit::computeNorm(YqnTarvoKit*) {}

void YqnNormTexKit::computeTex(YqnTarvoKit*) {}
