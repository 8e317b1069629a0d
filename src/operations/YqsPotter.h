// The Potter: edits a lathe object through its four curves. The section
// (with holes, and local sections tied to profile points), the profile and
// the twist are edited in the two views of the Potter window; the axis in
// place in the main scene. Each curve has a spline manipulator of its own;
// every change rebuilds the lathe surface.
#pragma once

#include "YqmOperation.h"
#include "YqsSettings.h"
#include "YqtSplineManip.h"

class SoEvent;
class YqnPotterKit;
class YqnSplineSetKit;
class YqxViewer;
class YqtUndoData;

class YqsPotter : public YqmOperation {
 public:
  enum potterType { SECTION = 0, PROFILE = 1, TWIST = 2, AXIS = 3 };
  enum viewerType { BIG_VIEWER = 0, SMALL_VIEWER = 1 };
  enum partType { SIDES = 0, TOP_CAP = 1, BOT_CAP = 2 };

  explicit YqsPotter(SoSelection* selection);
  ~YqsPotter() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;

  // A lathe object of a lathe or primitive object; with keep 0 a plain
  // spline surface.
  YqnPotterKit* makePotter(SoNode* node, int keep);
  int clear();
  void deletePiece(int whole);
  void deleteRegion();
  void subdivide();
  void selectPiece();
  void setSplineType(YqtSplineManip::splineType type);
  void joinEnds(int join);
  int setCurrTemplate(int type, int local);
  int saveTemplate(const char* path);
  int loadTemplate(const char* path);
  int loadTemplatePrimitive(const char* name);
  void infoTemplatePrimitive(const char* name);
  void setTemplateSteps(int steps);
  int getTemplateSteps();
  int hasHoles();
  void deleteHoles();
  void doubleSkinSection();
  int addHole(YqnSplineSetKit* spline);
  int isValidHole(YqnSplineSetKit* spline);
  void setAutoUpdate(int on);
  int getPart(int part);
  void setPart(int part, int on);
  void tessellate();
  int changeComplexity(YqnPotterKit* kit, float factor);
  void setShowAxis(int on);
  void setDoAxis(int on);
  void clearManipHilite(int viewer);
  void setUndo(const char* label);

  YqnPotterKit* getPotter();
  int getCurrCurve() const { return currCurve; }
  int isLocalSection() const { return isLocal; }
  int getCurrSection() const { return currSection; }
  int getAutoUpdate() const { return autoUpdate; }
  int getHoleMode() const { return holeMode; }
  void setHoleMode(int on) { holeMode = on; }
  YqtSplineManip* getCurveManip(int type) { return type >= 0 && type < 4 ? curveManips[type] : nullptr; }
  YqtSplineManip* getCurrManip() { return getCurveManip(currCurve); }
  SoGroup* getCurveRoot(int type) { return type >= 0 && type < 4 ? curveRoots[type] : nullptr; }
  YqxViewer* getViewer(int which) { return which == BIG_VIEWER ? bigViewer : smallViewer; }
  int getViewerCurve(int which) const { return viewerCurve[which ? 1 : 0]; }

  static void sectionChangeCB(void* potter, YqtSplineManip* manip);
  static void profileChangeCB(void* potter, YqtSplineManip* manip);
  static void potChangeCB(void* potter, YqtSplineManip* manip);
  static void undoCB(void* potter, YqtUndoData* step);

 protected:
  YqtSplineManip* curveManips[4];
  SoGroup* curveRoots[4];
  YqxViewer* bigViewer;
  YqxViewer* smallViewer;
  int viewerCurve[2];
  int currCurve;
  int isLocal;
  int currSection;
  int autoUpdate;
  int holeMode;
  YqsSetting setting;

  void nullSession();
  void destroySession();
  void buildViewers();
  void attachManip(int type, int local);
  void removeManip(int type);
  void showCaptions();
  // Sets a curve's steps; when the surface would pass the kits' point
  // limit the old steps come back and the user is told. 1 when set.
  int stepsFit(YqnPotterKit* kit, int profileSteps, int sectionSteps);
  static void leaveBigCB(Widget, XtPointer potter, XEvent*, Boolean*);
  static void leaveSmallCB(Widget, XtPointer potter, XEvent*, Boolean*);
};
