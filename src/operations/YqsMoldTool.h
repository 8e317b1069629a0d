// The mold tool: a transform dragger on the tool object and the keys G
// (glue) and H (hot); while the dragger moves the tool, every vertex of the
// molded object that the tool reaches is pushed along the motion onto the
// tool's leading face, and stays on it as the tool moves on. The tool is
// taken as convex.
#pragma once

#include <Inventor/SbBox.h>
#include <Inventor/SbLinear.h>

#include <vector>

class SoDragger;
class SoEventCallback;
class SoMFVec3f;
class SoNode;
class SoSelection;
class SoSeparatorKit;
class SoTransform;
class YqnTarvoKit;

class YqsMoldTool {
 public:
  typedef void (*ValueCB)(void* userData, YqsMoldTool* tool);
  enum { FREE = -1, INSIDE = -2 };

  YqsMoldTool(SoSelection* root, SoSeparatorKit* target, SoSeparatorKit* tool, int active, int glue, void* userData,
              ValueCB valueCB);
  virtual ~YqsMoldTool();

  // A shape kit whose "shape" part is a vertex-based shape.
  static int canMakeTool(SoNode* node);
  void setGlue(int on);
  void setActive(int on);
  int getGlue() const { return glue; }
  int getActive() const { return active; }

  void computeToolGeom();
  void computeToolMatrix();
  void computeReset();
  // One step of the drag: the tool's transform has moved.
  void compute();

  // The molded object's points, as the undo puts them back.
  void setTargetPoints(SoMFVec3f* points) { targetPoints = points; }
  SoMFVec3f* getTargetPoints() { return targetPoints; }
  const std::vector<int>& getStuckFaces() const { return stuckFace; }
  const std::vector<int>& getGlued() const { return glued; }
  SoSeparatorKit* getToolObject() { return toolObject; }

  static void startCB(void* tool, SoDragger*);
  static void valCB(void* tool, SoDragger*);
  static void finishCB(void* tool, SoDragger*);
  static void eventCB(void* tool, SoEventCallback* node);

 private:
  SoSelection* root;
  SoEventCallback* keyCallback;
  SoDragger* dragger;  // the transform tool's, with this tool's callbacks on it
  SoSeparatorKit* toolObject;
  SoSeparatorKit* target;
  YqnTarvoKit* toolFaces;
  int glue, active;
  SbMatrix toolMatrix;
  SbVec3f lastTranslation;
  SbBox3f toolBox;
  int resetFlag;
  SbBox3f targetBox;
  SoMFVec3f* targetPoints;
  std::vector<int> glued;
  std::vector<int> stuckFace;
  void* valueCBData;
  ValueCB valueCB;

  // The tool's faces in its own space: triangles with outward normals.
  std::vector<SbVec3f> facePoints;  // three per face
  std::vector<SbVec3f> faceNormals;

  SoTransform* toolTransform();
  SbMatrix toolToTarget();
  void fitLists();
  void setColor(const char* material);
  int computeVert(const SbVec3f& n, const std::vector<char>& facing, const std::vector<SbVec3f>& normals,
                  const std::vector<SbVec3f>& points, int& stuck, SbVec3f& v);
  static int isInside(const std::vector<SbVec3f>& normals, const std::vector<SbVec3f>& points, int only,
                      const SbVec3f& v, float margin);
  void processEvent(SoEventCallback* node);
};
