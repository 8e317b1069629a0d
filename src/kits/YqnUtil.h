// Scene helpers every part of the modeller calls: node classes, scene files,
// names, copies, searches, shared actions, transforms and statistics.
#pragma once

#include <string>

#include <Inventor/SbBox.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SoType.h>
#include <cstdio>

class SoAction;
class SoBase;
class SoCamera;
class SoGroup;
class SoHandleEventAction;
class SoLightKit;
class SoMField;
class SoMFVec3f;
class SoNode;
class SoNodeList;
class SoPath;
class SoSeparatorKit;
class SoShapeKit;
class SoTransform;
class SoVertexShape;

class YqnUtil {
 public:
  enum ActionType { SEARCH = 0, BBOX = 1, MATRIX = 2, RAYPICK = 3, WRITE = 4 };
  enum selectedEnum { NOTHING = 0, POINT = 1, LINE = 2, FACE = 3 };

  static void init();

  // Scenes from outside, read through the guard (see YqnSceneGuard.h): a
  // scene that fails it is a read error.
  static SoNode* readFile(const char* path);
  static SoNode* readFile(FILE* stream);
  // Starts reading an Inventor file in the guard's child process, for a
  // readFile of it later on (see YqnSceneGuard::readAhead).
  static void readFileAhead(const char* path);
  static SoNode* readBuffer(const void* data, size_t size);
  // Each top-level node of a scene from outside, as read through the guard
  // (Info nodes too), referenced by the list; false on a read error, with
  // nothing in the list.
  static bool readFileNodes(const char* path, SoNodeList& nodes);
  static bool readBufferNodes(const void* data, size_t size, SoNodeList& nodes);
  // The program's own scene text.
  static SoNode* readString(const char* text);
  static SoNode* readResourceFile(const char* name);
  static int isValidIvFile(const char* path);
  static void setWriteFileTitle(const char* title);
  static int writeFile(const char* path, SoBase* root, int binary, int precision);
  // Writing a kit marks its inner parts that need not be written as unset,
  // though they keep their nodes, and Inventor then crashes copying the kit.
  // Marks every part under root that holds a node as set again, as it was
  // before; called after each write of the scene.
  static void partsSetAgain(SoBase* root);

  // Names.
  static void setName(SoBase* node, const char* name);
  // The name a node keeps after setName(name): the scene database rewrites
  // characters it does not take.
  static std::string storedName(const char* name);
  static const char* getName(SoBase* node);
  // Every node whose getName is name (stored bare or under a hidden prefix),
  // found through the scene database's table of names, not node by node.
  static void getByName(const char* name, SoNodeList& out);
  static int hasValidName(SoBase* node);
  static int getChildByName(SoGroup* group, const char* prefix);

  // Copies.
  static SoNode* copyNode(SoNode* node);
  static void copyFields(SoNode* target, SoNode* source);
  static SoNode* copyNodeWrite(SoNode* node);

  // Children and searches.
  static SoNode* getChildByType(SoGroup* group, SoType type, int n);
  static void removeChildren(SoGroup* group);
  static void setChildren(SoGroup* target, SoGroup* source);
  static void removeNodes(SoNode* root, SoType type);
  static int getNumNodesOfType(SoNode* root, SoType type);
  static SoCamera* findCamera(SoPath* path);
  static SoPath* getPathFromRoot(SoGroup* root, SoNode* node);

  // Matrices and transforms.
  static void getAccumMatrix(SoGroup* root, SoNode* node, SbMatrix& result);
  static void getUpDownMatrix(SoGroup* root, SoNode* from, SoNode* to, SbMatrix& result);
  static SoTransform* concatXform(SoTransform* first, SoTransform* second);
  static void applyXform(SoNode* node, SoTransform* xform);
  static void centerXform(SoPath* path);
  static void replaceManip(SoShapeKit* kit);
  static SoNode* replaceLightManip(SoLightKit* kit);
  static void setPickStyle(SoSeparatorKit* kit, int pickable, int explicitStyle);
  static void setNotification(SoNode* node, int on);

  // Shared actions.
  static SoAction* getAction(ActionType kind);

  // Screen projection.
  static void projectMouse(SoHandleEventAction* action, SbVec3f& result);
  static void projectMouse(SoHandleEventAction* action, const SbVec2f& position, SbVec3f& result);
  static void projectMouse(const SbVec2f& position, SoCamera* camera, SbVec3f& result);
  static void projectMouse(const SbVec2f& position, const SbViewVolume& volume, SbVec3f& result);
  static float scaleFromScreen(SoCamera* camera, float size);
  static float scaleFromScreen(const SbViewVolume& volume, float size);
  static int getSelectedPart(SoHandleEventAction* action, SoVertexShape* points,
                             SoVertexShape* lines, SoVertexShape* faces, int& index);

  // Bounding boxes.
  static SbBox3f computeBBox(SoNode* node);
  static void computeBBoxCoords(SoMFVec3f& points, SbBox3f& box);

  // Statistics.
  static int getNumTriangles(SoNode* node);
  static const char* getSceneInfo(SoNodeList& nodes, int& triangles);

  // Other.
  static void sortMField(SoMField* field, int descending);
  static void printVec(const SbVec3f& v, const char* label, FILE* stream);
};
