// The scene node: vertices with the points, lines and polygons built on them,
// a placement below an optional parent, a bounding box, a colour and
// material, and a draw mode.
#pragma once

#include "quillet/Maths.h"
#include "quillet/Primitives.h"
#include "r3d/r3d.h"

class drawModeClass;
class materialClass;
class universeClass;

// A placement is relative to the parent when there is one and to the world otherwise. The state
// sits behind n; only the three primitive sets are public.
class geometryClass {
 public:
  geometryClass();
  // A finished box of the given sizes centred on the origin.
  geometryClass(float sizeX, float sizeY, float sizeZ, int addToUniverse, int boundingBox);
  ~geometryClass();
  // Copying is barred because a copied object would share the same n.
  geometryClass(const geometryClass&) = delete;
  geometryClass& operator=(const geometryClass&) = delete;

  // Content.
  int addVertex(vertexClass* vertex);
  vertexClass* getVertex(int index);
  void addLine(lineClass* line, int addVertices);
  void addPolygon(polygonClass* polygon, int addVertices);
  void addPoint(pointClass* point);
  void finish();
  void restoreVertices();
  void setColor(float r, float g, float b, float a);

  // Placement.
  void setPosition(float x, float y, float z);
  void getPosition(float out[3]) const;
  void translate(vectorClass offset, int frame);
  void resetOrientation();
  void setOrientation(const quatClass& q);
  const quatClass& getOrientation() const;
  void rotateOwnAxis(int axis, float angle);
  void compose();
  void getWorldPosition(float out[3]);
  void getWorldOrientation(quatClass& out);
  // One array may serve as both in and out, as markerFollower::update does with p, so all three
  // inputs have to be read before the first output is written.
  void localToWorld(const float in[3], float out[3]);
  void worldToLocal(const float in[3], float out[3]);
  void getExtent(float out[3]) const;
  void getBounds(float minimum[3], float maximum[3]) const;
  void getCombinedBounds(float centre[3], float size[3]);
  // Returns a reference into the geometry, like getNodeMatrix, so it must not outlive the object;
  // getPosition copies instead.
  const vectorClass& getAxis(int index) const;
  const matrixClass& getNodeMatrix() const;

  // Hierarchy.
  void addChild(geometryClass* child);
  // The child keeps its place in the world, as it does with addChild, and becomes a top-level
  // geometry of the universe again.
  void removeChild(geometryClass* child);
  void addToUniverse(universeClass* universe);
  // Null for a top-level geometry.
  geometryClass* getParent() const;
  sLinkClass& getChildren();
  geometryClass* getBoundingBox() const;

  // Drawing and bounding boxes.
  void computeNormals();
  void buildBoundingBox();
  void showBoundingBoxes(int flag);
  void setPrimitivesDrawn(int flag);
  int getPrimitivesDrawn() const;
  void setDrawModeFlags(int bits);
  void clearDrawModeFlags(int bits);
  drawModeClass* getDrawMode();
  void draw(G3dHandle gc, drawModeClass* channelMode);

  int isFinished() const;
  int getSlot() const;
  int getId() const;
  int getVertexCount() const;
  materialClass* getMaterial() const;
  const float* getColor() const;

  // Each set is given its primitive kind at construction, whichever constructor runs.
  geoPrimSetClass lines{geoPrimSetClass::LINES};
  geoPrimSetClass polygons{geoPrimSetClass::POLYGONS};
  geoPrimSetClass points{geoPrimSetClass::POINTS};

 private:
  // Only declared here, so its members can change without touching this header, but code that uses
  // them has to see the definition.
  struct node;
  node* n;
  void markStale();
};
