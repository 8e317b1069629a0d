#include "YqnRenderKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>

#include "YqnUtil.h"

SO_KIT_SOURCE(YqnRenderKit);

void YqnRenderKit::initClass() { SO_KIT_INIT_CLASS(YqnRenderKit, SoSeparatorKit, "SeparatorKit"); }

YqnRenderKit::YqnRenderKit() {
  SO_KIT_CONSTRUCTOR(YqnRenderKit);
  SO_KIT_ADD_FIELD(reflect, (0.0f));
  SO_KIT_ADD_FIELD(refract, (1.0f));
  SO_KIT_ADD_FIELD(translucency, (0.0f));
  SO_KIT_ADD_FIELD(specularPower, (0.5f));
  SO_KIT_ADD_FIELD(extinction, (1.0f));
  SO_KIT_ADD_FIELD(textureMode, (0));
  SO_KIT_ADD_FIELD(originalTexturePath, ("."));
  SO_KIT_ADD_FIELD(originalFormat, ("sgi"));
  SO_KIT_ADD_FIELD(textureComponent, (0));
  SO_KIT_ADD_FIELD(textureSize, (0.0f));
  textureComponent.setNum(0);
  textureSize.setNum(0);
  textureComponent.setDefault(TRUE);
  textureSize.setDefault(TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(textureList, SoGroup, TRUE, this, \x0, SoTexture2, TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(textureTransformList, SoGroup, TRUE, this, \x0,
                                SoTexture2Transform, TRUE);
  SO_KIT_INIT_INSTANCE();
}

YqnRenderKit::~YqnRenderKit() {}

int YqnRenderKit::getNumTextures() {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("textureList", FALSE);
  return list ? list->getNumChildren() : 0;
}

SoTexture2* YqnRenderKit::getTexture(int n) {
  int count = getNumTextures();
  if (n < 0 || n > count) return nullptr;
  if (n < count) return (SoTexture2*)((SoNodeKitListPart*)getPart("textureList", FALSE))->getChild(n);
  SoTexture2* texture = new SoTexture2;
  YqnUtil::setName(texture, "Tarvo_Internal");
  insertTexture(texture);
  return texture;
}

int YqnRenderKit::insertTexture(SoTexture2* texture) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("textureList", TRUE);
  list->addChild(texture);
  return list->getNumChildren() - 1;
}

int YqnRenderKit::insertTextureTransform(SoTexture2Transform* transform) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("textureTransformList", TRUE);
  list->addChild(transform);
  return list->getNumChildren() - 1;
}
