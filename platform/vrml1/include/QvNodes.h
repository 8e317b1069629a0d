// The node classes of VRML 1.0 with their fields under the names of the
// VRML 1.0 specification. Every class has the traversal hook
// traverse(QvState*); the program that walks the scene defines the hook of
// every class (the kit defines none) and its own QvState.
#pragma once

#include <string>
#include <vector>

#include "QvFields.h"

class QvState;

class QvNode {
 public:
  virtual ~QvNode();
  virtual void traverse(QvState* state) = 0;
  // The name given with DEF, or empty.
  std::string objName;
};

#define QV_NODE_HEADER void traverse(QvState* state) override;

class QvGroup : public QvNode {
 public:
  QV_NODE_HEADER
  int getNumChildren() const { return static_cast<int>(children.size()); }
  QvNode* getChild(int i) const { return children[static_cast<size_t>(i)]; }
  std::vector<QvNode*> children;
};

class QvSeparator : public QvGroup {
 public:
  QV_NODE_HEADER
};
class QvTransformSeparator : public QvGroup {
 public:
  QV_NODE_HEADER
};
class QvSwitch : public QvGroup {
 public:
  QV_NODE_HEADER
  QvSFLong whichChild;
};
class QvLevelOfDetail : public QvGroup {
 public:
  QV_NODE_HEADER
  QvMFFloat screenArea;
};
class QvLOD : public QvGroup {
 public:
  QV_NODE_HEADER
  QvMFFloat range;
  QvSFVec3f center;
};
class QvWWWAnchor : public QvGroup {
 public:
  QV_NODE_HEADER
  QvSFString name;
  QvSFString description;
  QvSFEnum map;
};

class QvCoordinate3 : public QvNode {
 public:
  QV_NODE_HEADER
  QvMFVec3f point;
};
class QvMaterial : public QvNode {
 public:
  QV_NODE_HEADER
  QvMFColor ambientColor, diffuseColor, specularColor, emissiveColor;
  QvMFFloat shininess, transparency;
};
class QvMaterialBinding : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFEnum value;
};
class QvNormal : public QvNode {
 public:
  QV_NODE_HEADER
  QvMFVec3f vector;
};
class QvNormalBinding : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFEnum value;
};
class QvShapeHints : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFEnum vertexOrdering, shapeType, faceType;
  QvSFFloat creaseAngle;
};
class QvTextureCoordinate2 : public QvNode {
 public:
  QV_NODE_HEADER
  QvMFVec2f point;
};
class QvTexture2 : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFString filename;
  QvSFImage image;
  QvSFEnum wrapS, wrapT;
};
class QvTexture2Transform : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFVec2f translation;
  QvSFFloat rotation;
  QvSFVec2f scaleFactor;
  QvSFVec2f center;
};

class QvDirectionalLight : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFBool on;
  QvSFFloat intensity;
  QvSFColor color;
  QvSFVec3f direction;
};
class QvPointLight : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFBool on;
  QvSFFloat intensity;
  QvSFColor color;
  QvSFVec3f location;
};
class QvSpotLight : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFBool on;
  QvSFFloat intensity;
  QvSFColor color;
  QvSFVec3f location, direction;
  QvSFFloat dropOffRate, cutOffAngle;
};
class QvOrthographicCamera : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFVec3f position;
  QvSFRotation orientation;
  QvSFFloat focalDistance, height;
};
class QvPerspectiveCamera : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFVec3f position;
  QvSFRotation orientation;
  QvSFFloat focalDistance, heightAngle;
};

class QvTransform : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFVec3f translation;
  QvSFRotation rotation;
  QvSFVec3f scaleFactor;
  QvSFRotation scaleOrientation;
  QvSFVec3f center;
};
class QvRotation : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFRotation rotation;
};
class QvMatrixTransform : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFMatrix matrix;
};
class QvTranslation : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFVec3f translation;
};
class QvScale : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFVec3f scaleFactor;
};

// Parts bits of cones and cylinders.
enum { QV_CONE_SIDES = 1, QV_CONE_BOTTOM = 2 };
enum { QV_CYLINDER_SIDES = 1, QV_CYLINDER_TOP = 2, QV_CYLINDER_BOTTOM = 4 };

class QvCone : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFBitMask parts;
  QvSFFloat bottomRadius, height;
};
class QvCube : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFFloat width, height, depth;
};
class QvCylinder : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFBitMask parts;
  QvSFFloat radius, height;
};
class QvSphere : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFFloat radius;
};
// An index list whose first entry is -1 counts as absent.
class QvIndexedFaceSet : public QvNode {
 public:
  QV_NODE_HEADER
  QvMFLong coordIndex, materialIndex, normalIndex, textureCoordIndex;
};
class QvIndexedLineSet : public QvNode {
 public:
  QV_NODE_HEADER
  QvMFLong coordIndex, materialIndex, normalIndex, textureCoordIndex;
};
class QvPointSet : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFLong startIndex, numPoints;
};
class QvWWWInline : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFString name;
  QvSFVec3f bboxSize, bboxCenter;
};
class QvInfo : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFString string;
};
class QvAsciiText : public QvNode {
 public:
  QV_NODE_HEADER
  QvMFString string;
  QvSFFloat spacing;
  QvSFEnum justification;
  QvMFFloat width;
};
class QvFontStyle : public QvNode {
 public:
  QV_NODE_HEADER
  QvSFFloat size;
  QvSFEnum family;
  QvSFBitMask style;
};
// A node of a class the kit does not know (declared with its fields in the
// file, or of a class outside VRML 1.0); its children are kept but not
// meant to be visited.
class QvUnknownNode : public QvGroup {
 public:
  QV_NODE_HEADER
  std::string className;
};
