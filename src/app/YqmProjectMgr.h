// The single manager of the open project's scene: the fixed scene root with
// its switches, the registry of uniquely named objects, the selection and the
// change tracking behind the window title and auto-save.
#pragma once

#include <Inventor/SoLists.h>

#include <string>
#include <vector>

#include "YqmProject.h"

class SoNode;
class SoNodeSensor;
class SoOneShotSensor;
class SoTimerSensor;
class SoXtPrintDialog;
class YqmObjectsStep;
class YqnHeldNames;
class YqnPathRelease;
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
  // The view's camera and head light into the scene (viewed: the camera the
  // view shows now, see YqxViewer::getCameraHeadlight).
  void saveCameraHeadlight(int viewed = 0);
  // Set while a render's scene is written: the scene holds the camera the
  // view shows, an orthographic one too, in place of the project's 3D one.
  int writingRender = 0;
  // ---- scene files, translators and auto-save
  enum saveOption { SCENE = 0, ALL_OBJECTS = 1, SELECTED_OBJECTS = 2, NODE = 3, DEFAULT_OPTION = 4 };
  enum autoSaveOption { AUTO_OFF = 0, AUTO_AFTER_OPERATION = 1, AUTO_TIMER = 2 };
  enum writeSetup { BEFORE_WRITING = 0, AFTER_WRITING = 1 };
  // Reads a file or URL: into the project, or (toNode) handed back
  // unreferenced in `result`. 1 on success.
  int loadFile(const char* fileName, int toNode = 0, SoNode** result = nullptr, int vrmlOnly = 0);
  int readFileNonIv(const char* source, char* resultPath, int vrmlOnly);
  int saveFile(const char* fileName, SoNode* node, saveOption option);
  static const char* setSaveFileName(const char* name, const char* format, const char* kind);
  // Writes the scene (null name: the project's scene file or its auto-save
  // copy); 1 when it was written.
  int saveSceneFile(const char* fileName, int autoSave, int ownFormat, int binary,
                    const char* format = nullptr);
  int setupForWriting(const char* fileName, writeSetup phase, int ownFormat, int headLight,
                      int autoSave, int quiet);
  int writeFile(const char* fileName, SoNode* node, int binary, const char* format);
  void formatInfo(int import, const char* format);
  void setAutoSave(autoSaveOption kind);
  void setAutoSaveInterval(float minutes);
  void autoSave(int force);
  void setLoadTarvoConvert(int flag) { loadConvert = flag; }
  void setLoadResize(int flag) { loadResize = flag; }
  void resourceCreate();
  static void resourceCB(const char* key, void* data, void* value);
  static void resourceUpdateCB(const char* key, void* data, char** value);
  static void saveAutoTimerSensorCB(void* data, SoSensor* sensor);
  static void saveAutoOneShotSensorCB(void* data, SoSensor* sensor);

  // ---- grouping, duplicates, clipboard and inserting scenes
  int group();
  int ungroup();
  void duplicate();
  SoSeparatorKit* unduplicate(SoSeparatorKit* object);
  void copySel(unsigned long time);
  void cutSel(unsigned long time);
  void deleteSel(unsigned long time);
  void copyCutSel(unsigned long time, int copy, int cut);
  void paste(unsigned long time, int);
  void pasteSel(SoPathList* paths);
  // sourceFolder: the folder of the file the user loaded, where the
  // textures its objects name are found; none for pasted objects.
  void wrapNode(SoNode* node, const char* fileName, const char* sourceFolder = nullptr);
  SoSeparator* getCopyHolder() { return copyHolder; }

  // ---- preview and printing
  int preview(const char* file);
  int previewVRML();
  int previewFile(const char* file);
  void setSavePreviewCmd(const char* command) { savePreviewCmd = command ? command : ""; }
  void print();
  // The scene print dialog, once print() made it.
  SoXtPrintDialog* getPrintDialog() const { return printDialog; }

  // Settings of scene files (public: the dialogs show and set them).
  int loadResize;
  int loadConvert;
  // The import format: the one chosen in the import window, and after a
  // load the one whose translator read the file.
  std::string importFormat;
  int autoSaveType;
  float autoSaveInterval;
  int saveBinary;
  int saveCompress;
  int saveOptimize;
  int saveVerifyLocal;
  int saveVerifyRemote;
  int saveDecimal;
  std::string saveFileFormat;
  std::string savePreviewCmd;
  saveOption defaultSaveOption;
  int previewing;

  // Objects.
  static YqnTarvoKit* newTarvoKit(int objType);
  void addObj(SoSeparatorKit* object, const char* name, SoSeparatorKit* parent);
  void addObjToParent(SoSeparatorKit* object, SoSeparatorKit* parent, int registerNames,
                      int tellWindow);
  void addObjToSameParent(SoSeparatorKit* object, SoSeparatorKit* existing, int registerNames);
  void removeObj(SoSeparatorKit* object, SoSeparatorKit* parent, int unregister);
  void replaceObj(SoSeparatorKit* oldObject, SoSeparatorKit* newObject, int updateNames);
  // Registering shows each object, except with keepHidden (a scene being
  // opened keeps what its file says). Objects that come back (an undone
  // delete) keep the pick style they had.
  void addRemoveNamesUnderNode(SoNode* node, int add, int tellWindow, int comingBack = 0,
                               int keepHidden = 0);
  // The names under many nodes leave together; the caller refills the window.
  void removeNamesUnderNodes(const std::vector<SoNode*>& nodes);
  // The one announcement that an object left the scene or was replaced:
  // every tool lets go of it and the information line stops naming it.
  void announceLeaving(SoSeparatorKit* kit);
  // The information line names the object no more (it left or was hidden).
  void forgetReportsOf(SoSeparatorKit* kit);
  // The tools and the status line let go of a kit whose name leaves; its entry.
  YqmObject* nameLeaving(YqnTarvoKit* kit);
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
  // Many objects selected at once, in their order.
  void selectObjs(const SoNodeList& objects);
  // The information line's report of the one selected object.
  static std::string selectionReport(YqnTarvoKit* kit);
  // With a release given, the paths let go of stay there until it releases.
  void deselectAll(YqnPathRelease* release = nullptr);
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
  // While one of these lives, scene changes are the program's own (handles
  // put on a selected object, taken off again), not the user's.
  struct QuietChanges {
    explicit QuietChanges(YqmProjectMgr* manager) : manager(manager) {
      if (manager) manager->quietChanges++;
    }
    ~QuietChanges() {
      if (manager) manager->quietChanges--;
    }
    YqmProjectMgr* manager;
  };
  static void saveChangeSensorCB(void* data, SoSensor* sensor);
  void preSaveCallback() {}
  void postSaveCallback() {}

  // Selecting or deselecting many objects redraws each view once at the end,
  // not once per object (each time with every manipulator so far); the
  // outermost of these that live at once redraws.
  class ViewsRedrawAtTheEnd {
   public:
    explicit ViewsRedrawAtTheEnd(SoSelection* selection);
    ~ViewsRedrawAtTheEnd();

   private:
    static void hold(int on, int redraw);
    static int depth;
    SoSelection* selection;
    int before;
  };

  // Selection node callbacks.
  void addSelectionCallbacks();
  void removeSelectionCallbacks();
  static SoPath* pickFilterCallback(void* data, const SoPickedPoint* pick);
  // While Select All or Deselect All changes the selection path by path.
  int selectingMany() const { return bulkSelect; }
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
  int quietChanges;
  int traverseIndex;
  int selectedTraverseIndex;
  SoTimerSensor* autoSaveTimer;
  SoOneShotSensor* autoSaveOneShot;
  SoXtPrintDialog* printDialog;
  // While a loaded scene's objects are registered: the names its conversion
  // chose for them, given as each is registered.
  YqnHeldNames* heldNames = nullptr;
  // Records the step unless it changed nothing.
  void recordStep(YqmObjectsStep* step);
  // While a paste of many objects inserts them: its one step.
  YqmObjectsStep* pasteStep = nullptr;
  static void printBeforeCB(void* data, SoXtPrintDialog* dialog);
  static void printAfterCB(void* data, SoXtPrintDialog* dialog);

  void buildSceneRoot();
  int takeSceneRoot(SoNode* scene);
  SoPath* findPath(SoNode* from, SoNode* node);
  int onSelectedPath(SoNode* object);
  int isSelectedObj(SoNode* object);
  struct Listing;
  int listEntry(Listing& listing, int index, int depth);
};
