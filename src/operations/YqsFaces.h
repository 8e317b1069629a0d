// The Face Builder: edits Faces objects face by face through the faces
// manipulator (pick, box-select, build from clicked points, delete, flip,
// split, detach, material indices), reduces them toward a triangle count,
// and converts or merges other objects into one Faces object for the
// operations that need points and triangles.
#pragma once

#include <Inventor/nodes/SoMaterialBinding.h>

#include "YqmOperation.h"
#include "YqsSettings.h"

class SoMaterial;
class SoMFInt32;
class SoShapeKit;
class YqnFacesVertexArr;
class YqnTarvoKit;
class YqtFacesManip;
class YqtUndoData;

class YqsFaces : public YqmOperation {
 public:
  enum ptsPolyMode { IDLE = 0, POINTS = 1, POLYGONS = 2 };
  enum reduceKind { REDUCE_DELETE = 0, REDUCE_SELECTED = 1, REDUCE_UNSELECTED = 2, REDUCE_ALL = 3 };

  explicit YqsFaces(SoSelection* selection);
  ~YqsFaces() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keepSelection) override;
  void geomChanged(SoNode* node) override;
  // The dialog's triangle count after the object changed.
  void countChanged(SoNode* node);

  // Editing.
  void setMode(ptsPolyMode mode);
  ptsPolyMode getMode() const { return mode; }
  void setNumSides(int sides);
  void setDoEdges(int on);
  void setDoSelBox(int on);
  int getDoEdges() const { return doEdges; }
  int getDoSelBox() const { return doSelBox; }
  void deleteSelFaces();
  void flipSelFaces();
  void splitSelFaces();
  void detachSelFaces();
  void hide(int) {}
  void show() {}
  int getNumTriangles(SoNode* node);
  void setUndo(const char* label);
  YqtFacesManip* getFacesManip() { return (YqtFacesManip*)manip; }

  // Conversion.
  SoSeparatorKit* merge(int ask, int doIt);
  static SoSeparatorKit* makeFaces(SoSeparatorKit* object, int convert, int copyParts);
  static YqnTarvoKit* newFaces();

  // Materials.
  int getMaterialFace(SoMaterial* material, int assign);
  int getMaterialVertex(SoMaterial* material, int assign);
  void setMaterialBinding(SoShapeKit* kit, SoMaterialBinding::Binding binding);
  int getMaterialBinding(SoShapeKit* kit);
  int getCurrentMaterialIndex() const { return materialIndex; }
  void forgetMaterialIndex() { materialIndex = -1; }
  // How many faces (or vertices) the user has chosen in the manipulator.
  int numChosen(int vertices);

  // Reduction.
  int reduceSetThreshold(int value, int percent);
  int reduceStart();
  int reduceStop();
  int reduceAbort();
  int reduceClose() { return 1; }
  int changeComplexity(YqnTarvoKit* kit, float complexity);
  int getReduceTarget() const { return reduceTarget; }
  int isReducing() const { return reducing; }
  static int reduceCB(YqnFacesVertexArr* array, int count);

  int reduceType;
  int preserveEdges;

 private:
  ptsPolyMode mode;
  int numSides;
  int doEdges;
  int doSelBox;
  int materialIndex;
  int progress;
  int reduceTarget;
  YqnFacesVertexArr* reduceArr;
  int reduceState;    // per trial: 0 running, 1 stop this trial
  int stopRequested;  // the user's Stop: ends the search, keeps the result
  int abortRequested; // ends the search and undoes the run
  int reducing;
  YqsSetting settings[4];

  void reduceSearch(SoMFInt32* selection, int region);
  void reduceFinish(SoSeparatorKit* kit);
  int classifyFresh(SoSeparatorKit* kit, SoMFInt32* selection, int region);

  static void manipCB(void* tool, YqtFacesManip* manip);
  static void manipSelCB(void* tool, YqtFacesManip* manip);
  static void undoCB(void* tool, YqtUndoData* step);
  static void undoDetachCB(void* copy, YqtUndoData* step);
};
