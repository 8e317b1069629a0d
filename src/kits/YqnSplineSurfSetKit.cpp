/*
 * Turns blocks of surface patches into one indexed triangle mesh with optional caps. A piece is a
 * numSurfU by numSurfV block in the patch list, starting at its pieceIx entry, and a negative
 * entry marks a piece without patches. For surface types a full tessellate lays out the patch
 * windows, then the faces and boundary loops, joins the ends, has the patches write their points
 * and adds the caps; a regional pass normally keeps windows and faces. The loop arrays written by
 * setupTessFaces are what tessellateCaps reads, so they must match the current pieces.
 */
#include "YqnSplineSurfSetKit.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>

#include <algorithm>

#include "YqnFacesUtil.h"
#include "YqnFullPath.h"
#include "YqnMessage.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnSplineSurfBezKit.h"

SO_KIT_SOURCE(YqnSplineSurfSetKit);

namespace {
bool isSurfaceType(int objType) {
  return objType == YqnTarvoKit::SPLINE || objType == YqnTarvoKit::POTTER;
}
}  // namespace

void YqnSplineSurfSetKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineSurfSetKit, YqnTarvoKit, "YqnTarvoKit");
}

YqnSplineSurfSetKit::YqnSplineSurfSetKit() {
  SO_KIT_CONSTRUCTOR(YqnSplineSurfSetKit);
  SO_KIT_ADD_FIELD(isJoinEndsU, (0));
  SO_KIT_ADD_FIELD(isJoinEndsV, (0));
  SO_KIT_ADD_FIELD(partSides, (1));
  SO_KIT_ADD_FIELD(partTopCap, (1));
  SO_KIT_ADD_FIELD(partBotCap, (1));
  SO_KIT_ADD_FIELD(pieceIx, (0));
  SO_KIT_ADD_FIELD(isHole, (0));
  SO_KIT_ADD_FIELD(numSurfU, (0));
  SO_KIT_ADD_FIELD(numSurfV, (0));
  SO_KIT_ADD_FIELD(numCtrlPtsRow, (0));
  SO_KIT_ADD_FIELD(pieceFacesIx, (0));
  SO_KIT_ADD_FIELD(pieceTessRow, (0));
  // The macros leave one zero in each field, which would read as a record for piece 0. Emptying a
  // field also clears its default flag, so the flag is set again after it.
  pieceFacesIx.setNum(0);
  pieceTessRow.setNum(0);
  pieceFacesIx.setDefault(TRUE);
  pieceTessRow.setDefault(TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(ctrlCoordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(splineSurfList, SoGroup, TRUE, this, \x0, YqnSplineSurfKit,
                                TRUE);
  SO_KIT_INIT_INSTANCE();
  setPart("coordinate3", new SoCoordinate3);
  setPart("shape", new SoIndexedTriangleStripSet);
}

YqnSplineSurfSetKit::~YqnSplineSurfSetKit() {}

// ---- patches ----------------------------------------------------------------

int YqnSplineSurfSetKit::getNumSplineSurf() {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineSurfList", FALSE);
  return list ? list->getNumChildren() : 0;
}

// Gives the name of the first thing that keeps the surface from being complete, or null. Pieces
// without patches are passed over, and numSurfU also stands for a short or zero numSurfV.
const char* YqnSplineSurfSetKit::missingPart() {
  if (const char* part = YqnTarvoKit::missingPart()) return part;
  for (int p = 0; p < pieceIx.getNum(); p++) {
    if (pieceIx[p] < 0) continue;
    if (p >= numSurfU.getNum() || p >= numSurfV.getNum() || numSurfU[p] < 1 || numSurfV[p] < 1) return "numSurfU";
    for (int v = 0; v < numSurfV[p]; v++)
      for (int u = 0; u < numSurfU[p]; u++)
        if (!getSplineSurf(u, v, p)) return "splineSurfList";
  }
  return nullptr;
}

void YqnSplineSurfSetKit::insertSplineSurf(YqnSplineSurfKit* patch, int position) {
  ((SoNodeKitListPart*)getPart("splineSurfList", TRUE))->insertChild(patch, position);
  registerSplineSurf(patch);
}

void YqnSplineSurfSetKit::addSplineSurf(YqnSplineSurfKit* patch) {
  ((SoNodeKitListPart*)getPart("splineSurfList", TRUE))->addChild(patch);
  registerSplineSurf(patch);
}

// pieceIx and the surface counts are left alone here, as in the insert and add calls, so the
// caller must bring them in line with the new list.
void YqnSplineSurfSetKit::removeSplineSurf(int position) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineSurfList", FALSE);
  if (list && position >= 0 && position < list->getNumChildren()) list->removeChild(position);
}

YqnSplineSurfKit* YqnSplineSurfSetKit::getSplineSurf(int u, int v, int piece) {
  if (piece < 0 || piece >= pieceIx.getNum() || pieceIx[piece] < 0) return nullptr;
  // Patches of a piece lie row by row: a start of 6 and 3 patches per row put u = 2, v = 1 at 6 +
  // 3 + 2 = 11. The result is checked against the list alone, so u must stay below numSurfU or it
  // reaches the next row.
  int i = pieceIx[piece] + v * (piece < numSurfU.getNum() ? numSurfU[piece] : 0) + u;
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineSurfList", FALSE);
  if (!list || i < 0 || i >= list->getNumChildren()) return nullptr;
  return (YqnSplineSurfKit*)list->getChild(i);
}

// Only parts that differ are set: setting a part to the node it holds
// would release that node on the way.
void YqnSplineSurfSetKit::registerSplineSurf(YqnSplineSurfKit* patch) {
  for (const char* name : {"ctrlCoordinate3", "coordinate3"}) {
    SoNode* own = getPart(name, TRUE);
    if (patch->getPart(name, FALSE) != own) patch->setPart(name, own);
  }
}

void YqnSplineSurfSetKit::registerSplineScene(SoNode* root) {
  if (!root) return;
  root->ref();
  {
    // The search's paths hold the root too: they go before it is released.
    SbBool searching = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    SoSearchAction search;
    search.setType(YqnSplineSurfSetKit::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    SoBaseKit::setSearchingChildren(searching);
    for (int i = 0; i < search.getPaths().getLength(); i++) {
      YqnSplineSurfSetKit* set = (YqnSplineSurfSetKit*)yqnFullTail(search.getPaths()[i]);
      SoNodeKitListPart* list = (SoNodeKitListPart*)set->getPart("splineSurfList", FALSE);
      for (int p = 0; list && p < list->getNumChildren(); p++)
        set->registerSplineSurf((YqnSplineSurfKit*)list->getChild(p));
    }
  }
  root->unrefNoDelete();
}

SoMFVec3f& YqnSplineSurfSetKit::getCtrl() {
  return ((SoCoordinate3*)getPart("ctrlCoordinate3", TRUE))->point;
}

int YqnSplineSurfSetKit::getTessSteps(int isU) {
  YqnSplineSurfKit* patch = getSplineSurf(0, 0, 0);
  if (!patch) return 0;
  return isU ? patch->numTessStepsU.getValue() : patch->numTessStepsV.getValue();
}

void YqnSplineSurfSetKit::setTessSteps(int steps, int isU) {
  for (int i = 0; i < getNumSplineSurf(); i++) {
    YqnSplineSurfKit* patch =
        (YqnSplineSurfKit*)((SoNodeKitListPart*)getPart("splineSurfList", TRUE))->getChild(i);
    (isU ? patch->numTessStepsU : patch->numTessStepsV) = steps;
  }
  // New step counts change the size of the windows, so the whole surface is laid out again.
  tessellate(nullptr);
}

// ---- grids --------------------------------------------------------------------

// The list index of the first patch of the next piece with patches, or -1.
int YqnSplineSurfSetKit::firstPatchWithPoints(int piece, bool) {
  for (int q = piece + 1; q < pieceIx.getNum(); q++)
    if (pieceIx[q] >= 0) return pieceIx[q];
  return -1;
}

void YqnSplineSurfSetKit::getCtrlRowCol(int piece, int& cols, int& rows) {
  cols = rows = 0;
  YqnSplineSurfKit* first = getSplineSurf(0, 0, piece);
  if (!first) return;
  cols = first->numCtrlPtsRow.getValue();
  int next = firstPatchWithPoints(piece, false);
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineSurfList", TRUE);
  // A piece ends where the next one with patches starts, or at the end of the array, so pieces
  // must lie in the array in order. Twelve columns from 0 to a next start of 60 give 5 rows.
  int end = next >= 0 && next < list->getNumChildren()
                ? ((YqnSplineSurfKit*)list->getChild(next))->startCtrlPts.getValue()
                : getCtrl().getNum();
  rows = cols > 0 ? (end - first->startCtrlPts.getValue()) / cols : 0;
}

void YqnSplineSurfSetKit::getTessRowCol(int piece, int& cols, int& rows) {
  cols = rows = 0;
  YqnSplineSurfKit* first = getSplineSurf(0, 0, piece);
  if (!first) return;
  // These values come from setupTessCoords, so it must have run on the current patches; a row of
  // 20 steps has 21 points.
  cols = first->numTessStepsRow.getValue() + 1;
  int next = firstPatchWithPoints(piece, true);
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineSurfList", TRUE);
  int end = next >= 0 && next < list->getNumChildren()
                ? ((YqnSplineSurfKit*)list->getChild(next))->startTessPts.getValue()
                : ((SoCoordinate3*)getPart("coordinate3", TRUE))->point.getNum();
  rows = (end - first->startTessPts.getValue()) / cols;
}

// ---- tessellation -------------------------------------------------------------

void YqnSplineSurfSetKit::tessellate(SoMFInt32* region) {
  if (!isSurfaceType(type.getValue())) {
    YqnTarvoKit::tessellate(region);
    return;
  }
  // pack returns at once when its flag equals this value, so new points and faces must clear it.
  packed = 0;
  SoNode* strips = getAlternate(SoIndexedTriangleStripSet::getClassTypeId(), 0);
  // A surface read from a file has no loop records yet: it is laid out whole.
  if (!region || strips || (int)pieceLoopIx.size() != pieceIx.getNum()) {
    if (!setupTessCoords()) {
      YqnMessage::report(YqnMessage::REFUSED,
                         "Spline surface would have more than %d points; it is not drawn",
                         (int)YqnSplineSetKit::MAX_POINTS);
      // Nothing is drawn, rather than old faces over windows that moved; the
      // next drag lays the surface out whole again.
      ((SoCoordinate3*)getPart("coordinate3", TRUE))->point.setNum(0);
      setupTessFaces();
      pieceLoopIx.clear();
      geomChanged(this);
      return;
    }
    setupTessFaces();
  }
  // The control points have to meet before the patches read them, or the seam would be built from
  // an old end row.
  joinEnds(region);
  SoMFVec3f& points = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineSurfList", FALSE);
  for (int i = 0; list && i < list->getNumChildren(); i++)
    ((YqnSplineSurfKit*)list->getChild(i))->tessellate(region);
  finishTessellate();
  // Caps come last, as their triangulation reads the finished points.
  tessellateCaps();
  points.touch();
  geomChanged(this);
}

// Counts are computed in 32 bits; a grid past the 16-bit windows of the
// patches is refused instead of wrapping.
int YqnSplineSurfSetKit::setupTessCoords() {
  long total = 0;
  for (int p = 0; p < pieceIx.getNum(); p++) {
    if (pieceIx[p] < 0) continue;
    int nu = p < numSurfU.getNum() ? numSurfU[p] : 0;
    int nv = p < numSurfV.getNum() ? numSurfV[p] : 0;
    // The row width is summed first, from patch row 0, because the starts below depend on it. Two
    // patches of 10 steps in U and two rows of 5 in V make rows of 21 points: the starts are 0,
    // 10, 105 and 115, and the piece takes 21 * 11 = 231.
    long sumU = 0, sumV = 0;
    for (int u = 0; u < nu; u++) {
      int su, sv;
      if (YqnSplineSurfKit* patch = getSplineSurf(u, 0, p)) patch->getNumTessSteps(su, sv), sumU += su;
    }
    for (int v = 0; v < nv; v++) {
      long o = 0;
      int su = 0, sv = 0;
      for (int u = 0; u < nu; u++) {
        YqnSplineSurfKit* patch = getSplineSurf(u, v, p);
        if (!patch) continue;
        long start = total + sumV * (sumU + 1) + o;
        if (start > YqnSplineSetKit::MAX_POINTS || sumU > YqnSplineSetKit::MAX_POINTS) return 0;
        patch->startTessPts = (short)start;
        patch->numTessStepsRow = (short)sumU;
        patch->getNumTessSteps(su, sv);
        o += su;
      }
      // The last patch of the row sets its height, so patches side by side must agree on their V
      // steps.
      sumV += sv;
    }
    total += (sumU + 1) * (sumV + 1);
  }
  // Indices count from 0, so 32768 points still end at index 32767.
  if (total > YqnSplineSetKit::MAX_POINTS + 1L) return 0;
  ((SoCoordinate3*)getPart("coordinate3", TRUE))->point.setNum((int)total);
  return 1;
}

void YqnSplineSurfSetKit::setupTessFaces() {
  SoNode* shapeNode = getPart("shape", FALSE);
  if (!shapeNode || !shapeNode->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) {
    shapeNode = new SoIndexedTriangleStripSet;
    setPart("shape", shapeNode);
  }
  SoMFInt32& index = ((SoIndexedTriangleStripSet*)shapeNode)->coordIndex;
  int n = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point.getNum();
  if (n == 0) {
    index.setNum(0);
    SoNode* strips = getAlternate(SoIndexedTriangleStripSet::getClassTypeId(), 0);
    if (strips) ((SoIndexedTriangleStripSet*)strips)->coordIndex.setNum(0);
    return;
  }
  int pieces = pieceIx.getNum();
  std::vector<int32_t> faces;
  faces.reserve(8L * n);
  firstRowLoops.clear();
  lastRowLoops.clear();
  pieceLoopIx.assign(pieces, -1);
  std::vector<int32_t> ends(pieces, -1), tessRow(pieces, 0);
  bool sides = partSides.getValue() != 0;
  bool joinU = isJoinEndsU.getValue() != 0, joinV = isJoinEndsV.getValue() != 0;
  for (int p = 0; p < pieces; p++) {
    if (pieceIx[p] < 0) continue;
    int cols, rows;
    getTessRowCol(p, cols, rows);
    int start = getSplineSurf(0, 0, p)->startTessPts.getValue();
    pieceLoopIx[p] = (int)firstRowLoops.size();
    tessRow[p] = cols;
    if (p > 0) ends[p - 1] = (int)faces.size();
    for (int r = 0; r + 1 < rows; r++) {
      int rowStart = start + r * cols;
      for (int j = 0; j + 1 < cols; j++) {
        int cur = rowStart + j;
        // On a closed row the last column repeats the first, so the last cell goes back to column
        // 0 and the faces share points across the seam. With 4 columns, cell 2 of row 0 uses point
        // 0 instead of 3.
        int right = joinU && j == cols - 2 ? rowStart : cur + 1;
        // The same in V: with 3 rows of 4 points, the cells of row 1 use points 0 to 3 in place of
        // 8 to 11.
        bool wrapV = joinV && r == rows - 2;
        int up = wrapV ? start + j : cur + cols;
        int upRight = wrapV ? start + j + 1 : right + cols;
        // Each cell is two one-triangle strips in eight entries. For 4 columns the first cell is
        // 0, 4, 1, -1, 1, 4, 5, -1; pack relies on this size and order.
        if (sides) faces.insert(faces.end(), {cur, up, right, -1, right, up, upRight, -1});
        if (r == 0) firstRowLoops.push_back(cur);
        if (r == rows - 2) lastRowLoops.push_back(cur + cols);
      }
      // An open row has a last point of its own, while on a closed one it would repeat the first:
      // 4 columns give the loop 0, 1, 2, 3 when open and 0, 1, 2 when closed.
      if (!joinU) {
        if (r == 0) firstRowLoops.push_back(rowStart + cols - 1);
        if (r == rows - 2) lastRowLoops.push_back(rowStart + 2 * cols - 1);
      }
    }
    // Both arrays grow by the same number of entries per piece, which lets one pieceLoopIx offset
    // serve both.
    firstRowLoops.push_back(-1);
    lastRowLoops.push_back(-1);
  }
  if (pieces > 0) ends[pieces - 1] = (int)faces.size();
  index.setValues(0, (int)faces.size(), faces.data());
  // setValues can lengthen the field but not shorten it, so leftovers of a longer face list are
  // cut off here.
  index.setNum((int)faces.size());
  if (sides) {
    pieceFacesIx.setValues(0, pieces, ends.data());
    pieceFacesIx.setNum(pieces);
    pieceTessRow.setValues(0, pieces, tessRow.data());
    pieceTessRow.setNum(pieces);
  } else {
    pieceFacesIx.setNum(0);
    pieceTessRow.setNum(0);
  }
  if (partBotCap.getValue()) {
    for (int p = 0; p < pieces; p++) {
      if (pieceLoopIx[p] < 0) continue;
      // The far loop is turned round up to its -1, so the two caps are wound in opposite
      // directions.
      auto begin = lastRowLoops.begin() + pieceLoopIx[p];
      std::reverse(begin, std::find(begin, lastRowLoops.end(), -1));
    }
  }
}

void YqnSplineSurfSetKit::joinEnds(SoMFInt32* region) {
  if (!isSurfaceType(type.getValue())) return;
  // With one changed point just the pairs holding it are copied; any other list, or none, copies
  // all. The copy goes from the first row or column to the last, so an edit of the last one is
  // overwritten.
  int sel = region && region->getNum() == 1 ? (*region)[0] : -1;
  SoMFVec3f& ctrl = getCtrl();
  SbVec3f* points = ctrl.startEditing();
  int n = ctrl.getNum();
  for (int p = 0; p < pieceIx.getNum(); p++) {
    if (pieceIx[p] < 0 || p >= numSurfU.getNum() || p >= numSurfV.getNum() ||
        numSurfU[p] * numSurfV[p] <= 0)
      continue;
    int start = getSplineSurf(0, 0, p)->startCtrlPts.getValue();
    int cols, rows;
    getCtrlRowCol(p, cols, rows);
    auto copy = [&](int first, int last) {
      if (first < 0 || last < 0 || first >= n || last >= n) return;
      if (sel == -1 || sel == first || sel == last) points[last] = points[first];
    };
    // For 3 rows of 4 points the V join copies 0 to 8 and the U join 0 to 3 and 8 to 11. With V
    // first, a full copy with both joins leaves corner 11 equal to point 0.
    if (isJoinEndsV.getValue())
      for (int j = 0; j < cols; j++) copy(start + j, start + (rows - 1) * cols + j);
    if (isJoinEndsU.getValue())
      for (int r = 0; r < rows; r++) copy(start + r * cols, start + r * cols + cols - 1);
  }
  ctrl.finishEditing();
}

// The caps follow the side faces: earlier caps are cut away first, so a
// regional tessellation while dragging does not pile them up.
void YqnSplineSurfSetKit::tessellateCaps() {
  SoNode* shapeNode = getPart("shape", FALSE);
  if (!shapeNode || !shapeNode->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) return;
  SoMFInt32& index = ((SoIndexedTriangleStripSet*)shapeNode)->coordIndex;
  int pieces = pieceIx.getNum();
  if (partSides.getValue() && pieceFacesIx.getNum() >= pieces && pieces > 0) {
    // The field holds one end per piece followed by one per cap added earlier, so the entry of the
    // last piece tells where the side faces stop.
    pieceFacesIx.setNum(pieces);
    int end = pieceFacesIx[pieces - 1];
    if (end >= 0 && end < index.getNum()) index.setNum(end);
  } else if (!partSides.getValue()) {
    pieceFacesIx.setNum(0);
    index.setNum(0);
  }
  if (!partTopCap.getValue() && !partBotCap.getValue()) return;
  // Loop offsets of another layout would point at the wrong rows, so no caps are made from them.
  if ((int)pieceLoopIx.size() != pieces) return;
  SoMFVec3f& points = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  for (int p = 0; p < pieces;) {
    if (pieceIx[p] < 0) {
      p++;
      continue;
    }
    // A piece takes the hole pieces straight after it: with isHole 0, 1, 1, 0 piece 0 is capped
    // around 1 and 2, and piece 3 alone.
    int outer = p++;
    std::vector<int> holes;
    for (; p < pieces && p < isHole.getNum() && isHole[p]; p++)
      if (pieceLoopIx[p] >= 0) holes.push_back(p);
    for (int cap = 0; cap < 2; cap++) {
      if (!(cap == 0 ? partTopCap : partBotCap).getValue()) continue;
      const std::vector<int32_t>& loops = cap == 0 ? firstRowLoops : lastRowLoops;
      std::vector<const int32_t*> holeLoops;
      for (int h : holes) holeLoops.push_back(loops.data() + pieceLoopIx[h]);
      int before = index.getNum();
      YqnFacesUtil::triangulate(points, loops.data() + pieceLoopIx[outer], holeLoops.data(),
                                (int)holeLoops.size(), index, 0);
      if (index.getNum() > before) pieceFacesIx.set1Value(pieceFacesIx.getNum(), index.getNum());
    }
  }
}

// ---- packing, duplicates and plain faces -------------------------------------

void YqnSplineSurfSetKit::pack(int flag) {
  if (flag == packed) return;
  SoMFVec3f& points = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  if (isSurfaceType(type.getValue()) && flag && points.getNum() > 0) {
    SoNode* shapeNode = getPart("shape", FALSE);
    if (partSides.getValue() && shapeNode &&
        shapeNode->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) {
      SoMFInt32& index = ((SoIndexedTriangleStripSet*)shapeNode)->coordIndex;
      int32_t* ix = index.startEditing();
      int k = 0;
      for (int p = 0; p < pieceIx.getNum(); p++) {
        if (pieceIx[p] < 0) continue;
        int cols, rows;
        getTessRowCol(p, cols, rows);
        if (cols < 2 || rows < 2) continue;
        // k walks the faces as setupTessFaces wrote them, eight entries per cell. Entries are
        // overwritten and not removed, so the ends in pieceFacesIx remain right.
        int cells = (cols - 1) * (rows - 1);
        if (k + 8 * cells > index.getNum()) break;
        int start = getSplineSurf(0, 0, p)->startTessPts.getValue();
        // A row whose points all coincide is a pole, where one triangle of each adjoining cell has
        // no area.
        auto isPole = [&](int first) {
          for (int j = 1; j < cols; j++)
            if (!points[first + j].equals(points[first], 1e-6f)) return false;
          return true;
        };
        // In the first row of cells that is the first triangle. It is blanked, and the other one
        // starts at one common point for the pole instead of a duplicate per column.
        if (isPole(start)) {
          int pole = ix[k];
          for (int j = 0; j < cols - 1; j++) {
            int32_t* cell = ix + k + 8 * j;
            std::fill(cell, cell + 4, -1);
            cell[4] = pole;
          }
        }
        int lastRow = start + cols * (rows - 1);
        if (isPole(lastRow)) {
          // At the far end the second triangle collapses instead. With 4 columns and 3 rows the
          // last row of cells begins 8 * 3 * 1 = 24 entries on.
          int firstCell = k + 8 * (cols - 1) * (rows - 2);
          int pole = ix[firstCell + 1];
          for (int j = 0; j < cols - 1; j++) {
            int32_t* cell = ix + firstCell + 8 * j;
            std::fill(cell + 4, cell + 8, -1);
            cell[1] = pole;
          }
        }
        k += 8 * cells;
      }
      index.finishEditing();
    }
    for (int i = 0; i < getNumSplineSurf(); i++) {
      SoNode* patch = ((SoNodeKitListPart*)getPart("splineSurfList", TRUE))->getChild(i);
      if (!patch->isOfType(YqnSplineSurfBezKit::getClassTypeId())) continue;
      SoCoordinate3* net = (SoCoordinate3*)((SoBaseKit*)patch)->getPart("bezierCoordinate3", FALSE);
      if (net) net->point.setNum(0);
    }
  }
  YqnTarvoKit::pack(flag);
}

void YqnSplineSurfSetKit::makeDuplicateParts(YqnTarvoKit* source) {
  YqnTarvoKit::makeDuplicateParts(source);
  if (!source->isOfType(YqnSplineSurfSetKit::getClassTypeId())) return;
  YqnSplineSurfSetKit* set = (YqnSplineSurfSetKit*)source;
  // The duplicate takes the source's own control and patch nodes, not copies, so an edit of them
  // through one kit changes the other's data too.
  setPart("ctrlCoordinate3", set->getPart("ctrlCoordinate3", FALSE));
  SoNodeKitListPart* from = (SoNodeKitListPart*)set->getPart("splineSurfList", FALSE);
  if (!from) return;
  SoNodeKitListPart* to = (SoNodeKitListPart*)getPart("splineSurfList", TRUE);
  for (int i = 0; i < from->getNumChildren(); i++) {
    if (i < to->getNumChildren()) to->replaceChild(i, from->getChild(i));
    else to->addChild(from->getChild(i));
  }
}

void YqnSplineSurfSetKit::setIsSplineSurfSet(int on) {
  if (on) {
    if (getNumSplineSurf() == 0) return;
    // tessellate branches on the type, so it has to be set first.
    type = SPLINE;
    tessellate(nullptr);
    return;
  }
  setPart("ctrlCoordinate3", nullptr);
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineSurfList", FALSE);
  // Removing from the back keeps the remaining indices valid.
  for (int i = list ? list->getNumChildren() - 1 : -1; i >= 0; i--) list->removeChild(i);
  SoNode* shapeNode = getPart("shape", FALSE);
  if (shapeNode && shapeNode->isOfType(SoIndexedTriangleStripSet::getClassTypeId()))
    YqnFacesUtil::clean(((SoCoordinate3*)getPart("coordinate3", TRUE))->point,
                        ((SoIndexedTriangleStripSet*)shapeNode)->coordIndex);
  // The mesh itself stays and is plain faces from here on, with no patches to rebuild it from.
  type = FACES;
}
