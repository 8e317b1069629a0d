// The single manager of the open project's scene: the fixed scene root with
// its switches, the registry of uniquely named objects, the selection and the
// change tracking behind the window title and auto-save.
#pragma once

#include <Inventor/SoLists.h>

#include "YqmProject.h"

class SoNode;
class SoNodeSensor;
class SoPath;
class SoPickedPoint;
class SoSelection;
class SoSensor;
class SoSeparator;
class SoSeparatorKit;
class SoSwitch;
class YqmObject;
class YqmObjectList;
class YqnPhotorealInfoKit;
class YqnTarvoKit;
class YqtUndoData;

class YqmProjectMgr {
 public:
  YqmProjectMgr();
  virtual ~YqmProjectMgr();

  YqmProject* getProject() { return project; }
  SoSelection* getSelection() { return selection; }
  SoSeparator* getSceneRoot() { return sceneRoot; }
  SoSwitch* getObjectsSwitch() { return objectsSwitch; }
  SoSwitch* getLightsSwitch() { return lightsSwitch; }
  SoSwitch* getViewerSwitch() { return viewerSwitch; }
  SoSwitch* getEnvironmentSwitch() { return environmentSwitch; }
  YqnPhotorealInfoKit* getPhotorealKit() { return photorealKit; }
  YqmObjectList* getObjectList() { return objectList; }
  YqmObject* getCurrentObject() { return currentObject; }

  // Projects.
  int newProject(const char* name, int interactive);
  int nameProject(const char* newName);
  // Reverts to the saved scene; the current one is kept for one undo step.
  void restoreLastSave();
  static void undoRestore(void* data, YqtUndoData* step);
  static int isSceneNode(SoNode* node);
  const char* getCurrProjectScenePath();
  SoSwitch* getCameraSwitch();
  void saveCameraHeadlight();
  // Writes the scene (null name: the project's scene file); 1 on success.
  int saveSceneFile(const char* fileName, int autoSave, int option, int binary);
  void loadFile(const char* fileName);

  // Objects.
  static YqnTarvoKit* newTarvoKit(int objType);
  void addObj(SoSeparatorKit* object, const char* name, SoSeparatorKit* parent);
  void addObjToParent(SoSeparatorKit* object, SoSeparatorKit* parent, int registerNames,
                      int tellWindow);
  void addObjToSameParent(SoSeparatorKit* object, SoSeparatorKit* existing, int registerNames);
  void removeObj(SoSeparatorKit* object, SoSeparatorKit* parent, int unregister);
  void replaceObj(SoSeparatorKit* oldObject, SoSeparatorKit* newObject, int updateNames);
  void addRemoveNamesUnderNode(SoNode* node, int add, int tellWindow);
  int replaceName(const char* oldName, const char* newName);
  int replaceName(const char* newName, SoSeparatorKit* object);
  SoSeparatorKit* getObj(const char* name);
  SoSeparatorKit* getParent(SoSeparatorKit* object, SoPath* path);
  SoSeparatorKit* getCommonParent(SoNode* a, SoNode* b);

  // Selection.
  int selectObj(SoSeparatorKit* object);
  int deselectObj(SoSeparatorKit* object);
  int selectObj(const char* name);
  int deselectObj(const char* name);
  int selectDeselectObj(YqmObject* entry, int select);
  int selectDeselectObj(SoNode* node, int select);
  void selectDeselectPath(SoPath* path, int select);
  void selectAll();
  void deselectAll();
  void selectParent();
  int getNumSelected();
  SoPath* getSelectedPath(int index);
  YqnTarvoKit* getSelectedObj(int index);

  // Walks over the registered objects, one at a time or as names.
  typedef int (*ListCB)(void* clientData, const char* line, int selected, int position);
  void initTraverse() { traverseIndex = 0; }
  SoSeparatorKit* traverseObjects();
  void initSelectedTraverse() { selectedTraverseIndex = 0; }
  SoSeparatorKit* traverseSelectedObjects(int selected);
  const char* traverseSelectedObjectNames();
  int traverseSelectedObjectNames(ListCB callback, void* clientData);
  // Lists every object as a marked, indented line through the callback.
  void traverseObjectNames(ListCB callback, void* clientData, int displayType);
  void traverseChildren(ListCB callback, void* clientData, SoSeparatorKit* group, int depth,
                        int& position);
  // Selects the objects whose names match the text; 1 when any was.
  int searchSelect(const char* text);
  void show();
  void show(SoSeparatorKit* object);
  void hide(SoSeparatorKit* object);
  // The selection (flag set), or everything but the selection and its members.
  void hide(int selectedOnly);

  // Change tracking: the sensor waits for the first change while watching.
  void setSaveChangeSensor(int watch, int autoSaveOnly);
  static void saveChangeSensorCB(void* data, SoSensor* sensor);
  void preSaveCallback() {}
  void postSaveCallback() {}

  // Selection node callbacks.
  void addSelectionCallbacks();
  void removeSelectionCallbacks();
  static SoPath* pickFilterCallback(void* data, const SoPickedPoint* pick);
  static void selectionCallback(void* data, SoPath* path);
  static void deselectionCallback(void* data, SoPath* path);

 private:
  YqmProject* project;  // first member: the current project
  SoSelection* selection;
  SoSeparator* sceneRoot;
  SoSwitch* lightsSwitch;
  SoSwitch* viewerSwitch;
  SoSwitch* environmentSwitch;
  YqnPhotorealInfoKit* photorealKit;
  SoSwitch* objectsSwitch;
  SoSeparator* copyHolder;
  YqmObject* currentObject;
  YqmObjectList* objectList;
  SoNodeList savedSelection;
  int bulkSelect;
  SoNodeSensor* changeSensor;
  int saving;
  int traverseIndex;
  int selectedTraverseIndex;

  void buildSceneRoot();
  int takeSceneRoot(SoNode* scene);
  SoPath* findPath(SoNode* from, SoNode* node);
  int onSelectedPath(SoNode* object);
  int isSelectedObj(SoNode* object);
  int listEntry(ListCB callback, void* clientData, YqmObject* entry, int depth,
                SoSeparatorKit* group, int base);
};
