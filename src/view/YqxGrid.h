// The construction grid of the view windows: division lines with a ruler,
// subdivisions, zero lines and axes in up to three planes, and snapping of
// points and vertex groups to the subdivision step. The geometry is made once
// for the whole program and shared; each view window has its own switches.
#pragma once

#include <Inventor/SbLinear.h>

class SoMFInt32;
class SoMFVec3f;
class SoNode;
class SoOneShotSensor;
class SoSensor;
class SoSeparator;
class SoSwitch;
class SoTransform;
class YqxViewer;

class YqxGrid {
 public:
  enum Part { FRONT = 0, GROUND = 1, SIDE = 2, AXES = 3, SUBDIVISIONS = 4, RULER = 5 };

  static int _sNumDivs;
  static int _sNumSubDivs;
  static int _sAxisNumSubDivs;
  static float _sDivSize;
  static int _sSnapToGrid;
  static int _sSnapNum;

  explicit YqxGrid(YqxViewer* owner = nullptr);
  virtual ~YqxGrid();

  void set(int on);
  int isShown() const { return shown; }
  void setPart(int part, int on) { setPartOn(part, on); }
  int getPart(int part) const { return part >= 0 && part < 6 ? parts[part] : 0; }
  void setPartsForViewer(int kind);
  void setViewerType(int kind) { setPartsForViewer(kind); }
  SoNode* getSceneGraph();

  static void setNumDivs(int n);
  static void setNumSubDivs(int n);
  static void setAxisNumSubDivs(int n);
  static void setSnapToGrid(int on);
  static void setSnapNum(int n);
  static void snap(const SbVec3f& in, SbVec3f& out, int force);
  static void snap(SoMFVec3f& coords, const SoMFInt32& indices, int force);
  static SoTransform* resizeScene(SoNode* scene);
  static void resourceCB(const char* name, void* userData, void* value);
  // The snap step: division size / subdivisions / snap steps.
  static float snapStep();
  // Builds the shared geometry now when a count change is waiting; the
  // count setters otherwise leave it to the next idle moment before a redraw.
  static void rebuildNow();
  static int rebuildCount() { return _rebuilds; }
  // The shared geometry node of a kind: 0 divisions, 1 subdivisions, 2 zero
  // lines, 3 ruler, 4 axes.
  static SoSeparator* geometry(int which);

 private:
  YqxViewer* owner;
  SoSwitch* gridSwitch;
  int shown;
  int parts[6];
  int kind;

  void buildScene();
  void setPartOn(int part, int on);
  SoSwitch* partSwitch(int part);
  static void initClass();
  static void buildGridScene();
  static void scheduleRebuild();
  static void rebuildCB(void*, SoSensor*);

  static SoSeparator* _geometry[5];
  static int _initialized;
  static int _rebuilds;
  static SoOneShotSensor* _rebuildSensor;
};
