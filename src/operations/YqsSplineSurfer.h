// The Spline Surfer: edits a spline-surface object in the main scene, by
// tweaking its control points with the box manipulator, by bending it along
// an axis curve (the bend cache keeps each point's place relative to the
// axis), or idle; and sets its steps, closing, parts and finer regions.
// Lathe objects and primitives are converted on request.
#pragma once

#include "YqmOperation.h"
#include "YqsSettings.h"

class SoMFInt32;
class YqnBendKit;
class YqnSplineSurfSetKit;
class YqtSplineManip;
class YqtUndoData;

class YqsSplineSurfer : public YqmOperation {
 public:
  enum Mode { TWEAK = 0, AXIS = 1, IDLE = 2 };
  enum PartType { SIDES = 0, TOP_CAP = 1, BOT_CAP = 2 };

  explicit YqsSplineSurfer(SoSelection* selection);
  ~YqsSplineSurfer() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;

  int setMode(int mode, int resetUndo);
  int setModeTweak(int on);
  int setModeAxis(int on);
  void setAxisActive(int on);
  void resetAxis();
  void computeAxis(float factor, int);
  void update();
  void setAutoUpdate(int on);
  int subdivide();
  void hideRegion(int hide);
  int show() { return 1; }
  int isHidden();
  int getSplineSteps(int direction);
  void setSplineSteps(int steps, int direction);
  void getJoinEnds(int& u, int& v);
  void setJoinEnds(int u, int v);
  int getPart(int part);
  void setPart(int part, int on);
  int changeComplexity(YqnSplineSurfSetKit* kit, float factor);
  void setUndo(const char* label);

  YqnSplineSurfSetKit* getSurface();
  int getMode() const { return mode; }
  int getAutoUpdate() const { return autoUpdate; }
  int isAxisActive() const { return axisActive; }
  YqnBendKit* getBendCache() { return bendCache; }

  static void tweakBoxValCB(void* surfer, SoMFInt32*& list);
  static void tweakVertValCB(void* surfer, int& index);
  static void axisValCB(void* surfer, YqtSplineManip* manip);
  static void undoSplineSurferCB(void* surfer, YqtUndoData* step);
  static void undoComplexityCB(void* surfer, YqtUndoData* step);

 protected:
  int axisActive;
  YqnBendKit* bendCache;
  int mode;
  int autoUpdate;
  YqsSetting setting;

  void removeManip();
  void deleteBendCache();
  // Sets the steps of both directions and tessellates; 1 when the surface
  // still fits the kits' point limit.
  static int stepsFit(YqnSplineSurfSetKit* kit, int u, int v);
};
