// An object's choices for normals and texture coordinates. Waiting for the
// normals and texture-coordinate kit: this holds the fields and texture
// transforms that scene files carry; the computations come with it.
#pragma once

#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoSeparatorKit.h>

class YqnTarvoKit;

class YqnNormTexKit : public SoSeparatorKit {
  SO_KIT_HEADER(YqnNormTexKit);

 public:
  enum TexCoordType { DEFAULT = 0, CUSTOM = 1, PLANAR = 2, CYLINDRICAL = 3, SPHERICAL = 4,
                      PARAMETRIC = 5, ENVIRONMENT = 6 };

  SoSFShort isMirrorU;
  SoSFShort isMirrorV;
  SoSFShort texCoordType;
  SoSFShort texCoordAltType;
  SoSFShort isNormalFlip;

  YqnNormTexKit();
  static void initClass();

  // Compute, or remove, the object's normals and texture coordinates.
  void computeNorm(YqnTarvoKit* object);
  void computeTex(YqnTarvoKit* object);

 protected:
  virtual ~YqnNormTexKit();
};
