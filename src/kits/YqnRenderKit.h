// An object's ray-trace surface values and texture layers: each layer a
// texture with its own transform, size and component code. Only layer 0
// reaches the view, copied into the object's own texture when the texture
// mode is on; the kit itself takes no part in drawing, picking, bounding
// boxes or events.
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
  SoSFFloat extinction;
  SoSFFloat specularPower;
  SoSFFloat translucency;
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
  // Transform n; n equal to the count appends a new one.
  SoTexture2Transform* getTextureTransform(int n);
  int removeTexture(int n);
  int getTextureMode() { return textureMode.getValue(); }
  // Stores the mode; on, layer 0 is shown through the object's texture.
  void setTextureMode(SoBaseKit* object, int mode);
  // Entries past the list read as component 0 and size 5.0.
  void setTextureComponent(int n, short component);
  short getTextureComponent(int n);
  void setTextureSize(int n, float size);
  float getTextureSize(int n);

  virtual void GLRender(SoGLRenderAction*) {}
  virtual void callback(SoCallbackAction*) {}
  virtual void getBoundingBox(SoGetBoundingBoxAction*) {}
  virtual void getMatrix(SoGetMatrixAction*) {}
  virtual void handleEvent(SoHandleEventAction*) {}
  virtual void rayPick(SoRayPickAction*) {}

 protected:
  virtual ~YqnRenderKit();
};
