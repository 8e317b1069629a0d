// The object kit of a spline surface: one shared net of control points, the
// surface patches that evaluate it piece by piece, and the triangles built
// from their tessellated grids, closed in U or V on request and capped over
// the first and last rows of every outer piece (with its holes cut out).
#pragma once

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFShort.h>

#include <vector>

#include "YqnTarvoKit.h"

class SoMFVec3f;
class YqnSplineSurfKit;

class YqnSplineSurfSetKit : public YqnTarvoKit {
  SO_KIT_HEADER(YqnSplineSurfSetKit);
  SO_KIT_CATALOG_ENTRY_HEADER(ctrlCoordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(splineSurfList);

 public:
  SoSFShort isJoinEndsU;
  SoSFShort isJoinEndsV;
  SoSFShort partSides;
  SoSFShort partTopCap;
  SoSFShort partBotCap;
  SoMFInt32 pieceIx;
  SoMFShort isHole;
  SoMFInt32 numSurfU;
  SoMFInt32 numSurfV;
  SoMFInt32 numCtrlPtsRow;
  SoMFInt32 pieceFacesIx;
  SoMFInt32 pieceTessRow;

  YqnSplineSurfSetKit();
  static void initClass();

  // Points, faces and caps of the whole surface (region null) or of the
  // patches that hold a selected control point.
  virtual void tessellate(SoMFInt32* region);
  virtual int subdivide(SoMFInt32* region, int doRows, int doCols);
  virtual void pack(int flag);
  virtual void makeDuplicateParts(YqnTarvoKit* source);
  // Control row (isU) or column `index` of the first piece as a curve.
  virtual YqnSplineSetKit* makeSplineSetKit(int index, int isU);
  virtual void setIsSplineSurfSet(int on);
  // Every piece's patches, numSurfU by numSurfV of them.
  virtual const char* missingPart();

  void insertSplineSurf(YqnSplineSurfKit* patch, int position);
  void addSplineSurf(YqnSplineSurfKit* patch);
  void removeSplineSurf(int position);
  YqnSplineSurfKit* getSplineSurf(int u, int v, int piece);
  int getNumSplineSurf();
  int getTessSteps(int isU);
  void setTessSteps(int steps, int isU);
  SoMFVec3f& getCtrl();
  void getCtrlRowCol(int piece, int& cols, int& rows);
  void getTessRowCol(int piece, int& cols, int& rows);
  static void registerSplineScene(SoNode* root);
  void registerSplineSurf(YqnSplineSurfKit* patch);

  // Steps of tessellate and subdivide.
  void joinEnds(SoMFInt32* region);
  // 0 when the grid would not fit the 16-bit windows of the patches.
  int setupTessCoords();
  void setupTessFaces();
  void tessellateCaps();
  int subdivideRows(std::vector<int> rows);
  int subdivideCols(std::vector<int> cols);
  virtual void finishTessellate() {}

 protected:
  virtual ~YqnSplineSurfSetKit();
  int firstPatchWithPoints(int piece, bool tess);

  std::vector<int32_t> firstRowLoops, lastRowLoops, pieceLoopIx;
};
