/*
 * Keeps an object's ray-trace surface values and its texture layers: a list of textures, a list of
 * transforms, and a component and size per layer. Asking for the layer just past the end appends a
 * new one, so callers can build layers by counting up. setTextureMode links layer 0 to the texture
 * the object displays.
 */
#include "YqnRenderKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>

#include "YqnTexture.h"
#include "YqnUtil.h"

SO_KIT_SOURCE(YqnRenderKit);

void YqnRenderKit::initClass() { SO_KIT_INIT_CLASS(YqnRenderKit, SoSeparatorKit, "SeparatorKit"); }

YqnRenderKit::YqnRenderKit() {
  SO_KIT_CONSTRUCTOR(YqnRenderKit);
  SO_KIT_ADD_FIELD(reflect, (0.0f));
  SO_KIT_ADD_FIELD(refract, (1.0f));
  SO_KIT_ADD_FIELD(extinction, (1.0f));
  SO_KIT_ADD_FIELD(specularPower, (0.5f));
  SO_KIT_ADD_FIELD(translucency, (0.0f));
  SO_KIT_ADD_FIELD(textureMode, (1));
  SO_KIT_ADD_FIELD(originalTexturePath, ("."));
  SO_KIT_ADD_FIELD(originalFormat, ("sgi"));
  SO_KIT_ADD_FIELD(textureComponent, (0));
  SO_KIT_ADD_FIELD(textureSize, (3.0f));
  // Both fields start empty, not with the macro's one value, so the getters answer 0 and 5.0 until
  // a layer is set.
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
  // n equal to the count is let through on purpose: it makes and appends a layer. Beyond that the
  // result is null.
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

SoTexture2Transform* YqnRenderKit::getTextureTransform(int n) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("textureTransformList", TRUE);
  int count = list->getNumChildren();
  // As with textures, n equal to the count appends a new transform.
  if (n < 0 || n > count) return nullptr;
  if (n < count) return (SoTexture2Transform*)list->getChild(n);
  SoTexture2Transform* transform = new SoTexture2Transform;
  insertTextureTransform(transform);
  return transform;
}

int YqnRenderKit::removeTexture(int n) {
  if (n < 0 || n >= getNumTextures()) return 0;
  ((SoNodeKitListPart*)getPart("textureList", TRUE))->removeChild(n);
  return 1;
}

// An object read from a plain scene shows its layer 0 node itself: hiding
// gives it a texture of its own so that the layer keeps its image, and
// showing again needs no copy.
void YqnRenderKit::setTextureMode(SoBaseKit* object, int mode) {
  textureMode = mode;
  SoTexture2* shown = object ? (SoTexture2*)object->getPart("texture2", TRUE) : nullptr;
  if (!shown) return;
  // The count is tested first because getTexture(0) on an empty list would add a layer.
  bool sharesLayer = getNumTextures() > 0 && shown == getTexture(0);
  if (!mode) {
    if (sharesLayer) {
      // Clearing the file name on the shared node would also clear the layer's, so the object gets
      // its own.
      shown = new SoTexture2;
      object->setPart("texture2", shown);
    }
    shown->filename = "";
    return;
  }
  SoTexture2* layer = getTexture(0);
  // Nothing is copied if the object already shows the layer node or the layer names no file.
  if (sharesLayer || !layer || layer->filename.getValue().getLength() == 0) return;
  YqnTexture::copyTexture(shown, layer);
}

void YqnRenderKit::setTextureComponent(int n, short component) {
  int layers = getNumTextures();
  if (n < 0 || n > layers) return;
  // Storing past the end would leave undefined values in the gap, so it is filled with 0 first.
  // With 1 value, 4 layers and n = 3, entries 1 to 3 are zeroed and then 3 is set.
  if (textureComponent.getNum() < n)
    for (int i = textureComponent.getNum(); i < layers; i++) textureComponent.set1Value(i, 0);
  textureComponent.set1Value(n, component);
}

short YqnRenderKit::getTextureComponent(int n) {
  return n >= 0 && n < textureComponent.getNum() ? textureComponent[n] : 0;
}

void YqnRenderKit::setTextureSize(int n, float size) {
  int layers = getNumTextures();
  if (n < 0 || n > layers) return;
  // The gap is filled with 5.0, the same size getTextureSize reports for a layer without an entry.
  if (textureSize.getNum() < n)
    for (int i = textureSize.getNum(); i < layers; i++) textureSize.set1Value(i, 5.0f);
  textureSize.set1Value(n, size);
}

float YqnRenderKit::getTextureSize(int n) {
  return n >= 0 && n < textureSize.getNum() ? textureSize[n] : 5.0f;
}
