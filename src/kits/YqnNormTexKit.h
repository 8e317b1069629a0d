// An object's choices for normals and texture coordinates, and the
// computations that write them into the object kit's own parts.
#pragma once

#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoSeparatorKit.h>

class SoMFInt32;
class SoMFVec2f;
class SoTransform;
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

  static int getDefaultTexCoordType(YqnTarvoKit* object);
  static int isAllowedTexCoordType(YqnTarvoKit* object, int mapping);
  // 1 for the mappings whose texture transform the user may edit; -1: the
  // kit's own mapping.
  int isEditableTexCoordType(int mapping = -1);
  void setTexCoordType(int mapping);
  int needsUnpack(YqnTarvoKit* object);

  SoTransform* getXform(int n);
  int getNumXform();
  void copyXform(YqnNormTexKit* other);

  void computeNormPerVertex(YqnTarvoKit* object);
  void computeNormPerFace(YqnTarvoKit* object);
  void computeTexPlanar(YqnTarvoKit* object);
  void computeTexCylindrical(YqnTarvoKit* object);
  void computeTexSpherical(YqnTarvoKit* object);
  void computeTexParametric(YqnTarvoKit* object);
  void computeTexMirror(YqnTarvoKit* object);
  // The points rotated into the frame of texture transform 0 (scratch list).
  SoMFVec3f& computeTexXformCoords(const SoMFVec3f& points, int, int, int);

 protected:
  virtual ~YqnNormTexKit();

 private:
  void texRotated(YqnTarvoKit* object, SoMFVec2f& result, int spherical);
};
