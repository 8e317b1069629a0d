// An object's ray-trace surface values and texture layers. Waiting for the
// render kit: this holds its fields and lists, and the texture calls the
// object kit makes.
#pragma once

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFShort.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFName.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoSeparatorKit.h>

class SoTexture2;
class SoTexture2Transform;

class YqnRenderKit : public SoSeparatorKit {
  SO_KIT_HEADER(YqnRenderKit);
  SO_KIT_CATALOG_ENTRY_HEADER(textureList);
  SO_KIT_CATALOG_ENTRY_HEADER(textureTransformList);

 public:
  SoSFFloat reflect;
  SoSFFloat refract;
  SoSFFloat translucency;
  SoSFFloat specularPower;
  SoSFFloat extinction;
  SoSFShort textureMode;
  SoSFName originalTexturePath;
  SoSFName originalFormat;
  SoMFShort textureComponent;
  SoMFFloat textureSize;

  YqnRenderKit();
  static void initClass();

  int getNumTextures();
  // Texture n; n equal to the count appends a new empty one named
  // "Tarvo_Internal"; a larger n gives null.
  SoTexture2* getTexture(int n);
  int insertTexture(SoTexture2* texture);
  int insertTextureTransform(SoTexture2Transform* transform);

 protected:
  virtual ~YqnRenderKit();
};
