// The object kit: every object the user creates, loads or pastes is one of
// these. A shape kit with five more parts and five flags, and the operations
// through which the rest of the modeller reaches every object.
#pragma once

#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoShapeKit.h>

#include <cstddef>
#include <functional>
#include <vector>

class SoBaseList;
class SoMFInt32;
class SoPath;
class SoSeparator;
class SoBaseKit;
class SoAppearanceKit;
class YqnNormTexKit;
class YqnSplineSetKit;
class YqnHeldNames;

class YqnTarvoKit : public SoShapeKit {
  SO_KIT_HEADER(YqnTarvoKit);
  SO_KIT_CATALOG_ENTRY_HEADER(data);
  SO_KIT_CATALOG_ENTRY_HEADER(axis);
  SO_KIT_CATALOG_ENTRY_HEADER(normTex);
  SO_KIT_CATALOG_ENTRY_HEADER(render);
  SO_KIT_CATALOG_ENTRY_HEADER(alternate);

 public:
  // Object type codes, the values of the `type` field.
  enum ObjType { GENERIC = 0, FACES = 1, QMESH = 2, SPLINE = 3, POTTER = 4, PRIMITIVE = 5,
                 TEXT3D = 6, TEXT2D = 21, LINES = 22, POINTS = 23, GROUP = 41, SCENE = 42,
                 LOD = 51, WWWINLINE = 52, FOREIGN = 100 };

  SoSFShort type;
  SoSFShort isGrouped;
  SoSFShort isLOD;
  SoSFShort isDuplicate;
  SoSFShort isHidden;

  YqnTarvoKit();
  static void initClass();
  // A new object of the type, unreferenced, with an empty strip-set shape;
  // without emptyShape the caller sets the shape itself.
  static YqnTarvoKit* newTarvoKit(int objType, int emptyShape = 1);

  // Type queries.
  static short getType(SoNode* node);
  static const char* getTypeName(SoNode* node);
  static const char* getTypeName(int objType);
  static int isGroupObj(SoNode* node);
  static int canBeTextured(SoNode* node);
  static int hasMultipleMaterials(SoNode* node);
  static int hasTexture(SoNode* node);

  // The objects at and under the node, each once, in the order a search of
  // them all meets them (the kits' parts and every switch's children too).
  static std::vector<YqnTarvoKit*> objectsUnder(SoNode* node);

  // The node wrapped by a Foreign, LOD or WWWInline object.
  static SoNode* getWrapNode(SoNode* node);
  static void setWrapNode(YqnTarvoKit* object, SoNode* node);

  // Caching and geometry hooks.
  void setCache(int on);
  static void setCache(SoNode* node, int on, int pack);
  static void geomChanged(SoNode* node);
  static void computeNorm(SoNode* node);
  static void computeTex(SoNode* node);
  YqnSplineSetKit* getAxis();

  // Alternative shapes.
  SoNode* getAlternate(SoType nodeType, int n);
  void setAlternate(SoNode* node, int replace);
  void removeAlternate(SoType nodeType, int n);

  // Paths and groups.
  static YqnTarvoKit* getTarvoKitFromTail(SoPath* path, int n, int* index = nullptr);
  void getGroupedChildren(SoBaseList& list);
  void addChildObj(YqnTarvoKit* child);
  // 1 for the three wrapper types, whose first child is the wrapper kit.
  int getWrapOffset();

  // Regions: refine, or show alone, the part of the shape around the
  // selected vertices; the rows and columns between selected vertices of a
  // grid of `numCols` columns; the point of a quad mesh at a texture
  // coordinate.
  virtual int subdivide(SoMFInt32* selection, int doRows, int doCols);
  virtual int showRegion(SoMFInt32* selection);
  void getSelRowCol(int numCols, SoMFInt32* selection, std::vector<int>& rows,
                    std::vector<int>& cols, int flag);
  static int computeParamPoint(SoNode* node, const SbVec2f& param, SbVec3f& point,
                               SbVec3f& normal);

  // Packed and unpacked forms, 3D text into faces, duplicates.
  virtual void tessellate(SoMFInt32* selection);
  virtual void pack(int flag);
  virtual void makeDuplicateParts(YqnTarvoKit* source);
  int isPacked() const { return packed; }
  int setIsFaces(int toFaces, int setType, int keepText);
  YqnTarvoKit* duplicate();
  void makeDuplicate(YqnTarvoKit* source);

  // Plain scene nodes into objects: a single object or a Group object of
  // them, null when nothing converts. The graph given is converted as a copy
  // and never changed. Without `convert`, one Foreign object wraps the copy.
  // With `held`, the objects' names are held there rather than given.
  static YqnTarvoKit* makeTarvoKit(SoNode* root, int convert, const char* filePath,
                                   YqnHeldNames* held = nullptr);
  static YqnTarvoKit* wrapForeignNode(SoNode* node);
  // About how many objects a plain scene's text converts into (0 for a
  // binary scene): its shape nodes, none in comments or strings.
  static size_t countObjectsInText(const char* data, size_t size);
  // Kits made ahead, while a scene is read apart, for the objects its text
  // tells of (until answered turns true): the objects' own, which
  // newTarvoKit takes first, then their normals and texture kits and their
  // appearance kits.
  static void makeSpareKits(const char* data, size_t size, const std::function<bool()>& answered);
  // Makes spare kits whenever the program waits for a scene's reading.
  static void makeSparesWhileReading();
  // The spare kits made and not yet taken; a scene that could not be read
  // drops them, a conversion those it leaves (a shape may make no object).
  static size_t spareKitCount();
  static void dropSpareKits();
  // An appearance kit made ahead for an object being made (unreferenced, as
  // new), or null.
  static SoAppearanceKit* takeSpareAppearanceKit();
  // Objects into plain nodes (a deep copy; the scene given is not changed);
  // with `vrml`, meshes one triangle per strip and texts as VRML texts.
  static SoNode* makeNonTarvoKit(SoNode* root, int vrml, int, const char*);
  // This object's plain separator (the object itself may be tessellated).
  SoSeparator* makeNonTarvoKit(int vrml, int, const char*);
  // Drops strips of objects under root that are shorter than a triangle or
  // name points the object lacks; the number of objects repaired.
  static int checkIndices(SoNode* root);
  // The part an object of this kind needs and lacks (one read from a file
  // may lack any), or null when it has them all: no operation takes it then.
  // Here: the kit class that the object's type names ("type" when another).
  virtual const char* missingPart();
  // Copies parts and flags of one kit into another (geometry with the flag).
  static void setParts(SoBaseKit* source, SoBaseKit* target, int geometry);

  // Hidden objects take no part in drawing, picking, events and callbacks.
  virtual void GLRender(SoGLRenderAction* action);
  virtual void callback(SoCallbackAction* action);
  virtual void handleEvent(SoHandleEventAction* action);
  virtual void rayPick(SoRayPickAction* action);
  virtual void search(SoSearchAction* action);

 protected:
  virtual ~YqnTarvoKit();
  // A spare kit made ahead (unreferenced, as new), or null.
  static YqnTarvoKit* takeSpareKit();
  static YqnNormTexKit* takeSpareNormTexKit();
  // The object's normals and texture kit, made when it has none.
  YqnNormTexKit* normTexKit();
  int packed;  // 1 while the shape is in its stored strip form
};
