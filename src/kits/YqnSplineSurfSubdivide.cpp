// Finer spline surfaces: control rows and columns inserted at the arc-length
// midpoints of the row and column curves around the selected points.
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include "YqnMessage.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnSplineSurfKit.h"
#include "YqnSplineSurfSetKit.h"

// Makes one spline for each patch of the first piece along the chosen direction, all over one
// shared point list. The curve is held by a reference while it is filled and goes back with a
// count of zero, so the caller must ref it before use.
YqnSplineSetKit* YqnSplineSurfSetKit::makeSplineSetKit(int index, int isU) {
  YqnSplineSetKit* curve = new YqnSplineSetKit;
  curve->ref();
  SoMFVec3f& ctrl = getCtrl();
  int rowLen = numCtrlPtsRow.getNum() ? numCtrlPtsRow[0] : 0;
  if (rowLen <= 0) {
    curve->unrefNoDelete();
    return curve;
  }
  int rowCount = ctrl.getNum() / rowLen;
  SoMFVec3f& points = curve->getCtrl();
  if (isU) {
    if (index >= 0 && index < rowCount) points.setValues(0, rowLen, ctrl.getValues(index * rowLen));
  } else if (index >= 0 && index < rowLen) {
    points.setNum(rowCount);
    for (int j = 0; j < rowCount; j++) points.set1Value(j, ctrl[index + j * rowLen]);
  }
  int start = 0;
  int count = isU ? (numSurfU.getNum() ? numSurfU[0] : 0) : (numSurfV.getNum() ? numSurfV[0] : 0);
  for (int i = 0; i < count; i++) {
    YqnSplineSurfKit* patch = isU ? getSplineSurf(i, 0, 0) : getSplineSurf(0, i, 0);
    if (!patch) break;
    YqnSplineKit* spline = patch->newSplineKit(isU);
    int n = isU ? patch->numCtrlPtsU.getValue() : patch->numCtrlPtsV.getValue();
    spline->startCtrlPts = start;
    spline->numCtrlPts = n;
    // Neighbouring patches share their end point, so the next one starts on the last point of this
    // one: two patches of 4 points start at 0 and 3 and use 7 points.
    start += n - 1;
    curve->addSpline(spline);
  }
  curve->tessellate(nullptr);
  curve->unrefNoDelete();
  return curve;
}

// Only the first piece is refined; a surface without a row length, or
// whose new grid would not fit the 16-bit windows, stays as it is.
int YqnSplineSurfSetKit::subdivide(SoMFInt32* region, int doRows, int doCols) {
  if (type.getValue() != SPLINE) return YqnTarvoKit::subdivide(region, doRows, doCols);
  SoMFVec3f& ctrl = getCtrl();
  // The row and column steps read these first entries and divide by the row length without testing
  // them again.
  if (ctrl.getNum() == 0 || !numSurfU.getNum() || !numSurfV.getNum() ||
      numSurfU[0] * numSurfV[0] == 0 || !numCtrlPtsRow.getNum() || numCtrlPtsRow[0] <= 0)
    return 1;
  std::vector<int> rows, cols;
  getSelRowCol(numCtrlPtsRow[0], region, rows, cols, 1);
  int rowLen = numCtrlPtsRow[0], rowCount = ctrl.getNum() / rowLen;
  // An upper bound, since the steps skip numbers outside the net. A net 7 points wide with 4 rows,
  // given one column and two rows, counts 8 * 6 = 48.
  long grown = (long)(rowLen + (doCols ? cols.size() : 0)) *
               (rowCount + (doRows ? rows.size() : 0));
  if (grown > YqnSplineSetKit::MAX_POINTS) {
    YqnMessage::report(YqnMessage::REFUSED,
                       "Spline surface would have %ld control points, more than %d; it is not "
                       "refined",
                       grown, (int)YqnSplineSetKit::MAX_POINTS);
    return 1;
  }
  if (doRows) subdivideRows(rows);
  if (doCols) subdivideCols(cols);
  tessellate(nullptr);
  return 1;
}

// A row number r stands for the rows r - 1 and r (from 0): the new row goes
// between them.
int YqnSplineSurfSetKit::subdivideRows(std::vector<int> rows) {
  SoMFVec3f& ctrl = getCtrl();
  int rowLen = numCtrlPtsRow[0], nu = numSurfU[0], nv = numSurfV[0];
  for (size_t i = 0; i < rows.size(); i++) {
    int r = rows[i];
    if (r < 1 || r >= ctrl.getNum() / rowLen) continue;
    int v = 0, sum = 0;
    for (; v < nv; v++) {
      sum += getSplineSurf(0, v, 0)->numCtrlPtsV.getValue();
      if (sum > r) break;
    }
    if (v == nv) v = nv - 1;
    std::vector<SbVec3f> row(rowLen);
    for (int j = 0; j < rowLen; j++) {
      // Built anew for each point, because an earlier round may have changed the net and the patch
      // counts. The whole row is evaluated before it is inserted, while net and patches still
      // agree.
      YqnSplineSetKit* curve = makeSplineSetKit(j, 0);
      curve->ref();
      YqnSplineKit* spline = curve->getSpline(v);
      if (spline) spline->evalPointLen(r - 1, 0.5f, &row[j], nullptr);
      curve->unref();
    }
    // The new row takes number r and the old row r moves up: with 4 points per row and r = 2, it
    // fills values 8 to 11.
    ctrl.insertSpace(r * rowLen, rowLen);
    ctrl.setValues(r * rowLen, rowLen, row.data());
    // The patches that take the row keep their start and grow by one; those further along V only
    // start one row later.
    for (int w = v; w < nv; w++)
      for (int u = 0; u < nu; u++) {
        YqnSplineSurfKit* patch = getSplineSurf(u, w, 0);
        if (w == v) patch->numCtrlPtsV = patch->numCtrlPtsV.getValue() + 1;
        else patch->startCtrlPts = patch->startCtrlPts.getValue() + rowLen;
      }
    // Later numbers still mean the old rows, so those above r follow the shift: of 2 and 3, the 3
    // becomes 4 once row 2 is in.
    for (size_t k = i + 1; k < rows.size(); k++)
      if (rows[k] > r) rows[k]++;
  }
  ctrl.touch();
  return 1;
}

// Works like subdivideRows, but a new column lengthens every row of the net, so the start of every
// patch is worked out again.
int YqnSplineSurfSetKit::subdivideCols(std::vector<int> cols) {
  SoMFVec3f& ctrl = getCtrl();
  int rowLen = numCtrlPtsRow[0], nu = numSurfU[0], nv = numSurfV[0];
  for (size_t i = 0; i < cols.size(); i++) {
    int k = cols[i];
    int rowCount = ctrl.getNum() / rowLen;
    if (k < 1 || k >= rowLen) continue;
    int u = 0, sum = 0;
    for (; u < nu; u++) {
      sum += getSplineSurf(u, 0, 0)->numCtrlPtsU.getValue();
      if (sum > k) break;
    }
    if (u == nu) u = nu - 1;
    std::vector<SbVec3f> column(rowCount);
    for (int r = 0; r < rowCount; r++) {
      YqnSplineSetKit* curve = makeSplineSetKit(r, 1);
      curve->ref();
      YqnSplineKit* spline = curve->getSpline(u);
      if (spline) spline->evalPointLen(k - 1, 0.5f, &column[r], nullptr);
      curve->unref();
    }
    for (int r = 0; r < rowCount; r++) {
      // The rows before r have already grown by one, hence rowLen + 1, and the rows must be done
      // in ascending order. With rowLen 4 and k = 2, the points go in at 2, then 7.
      ctrl.insertSpace(k + r * (rowLen + 1), 1);
      ctrl.set1Value(k + r * (rowLen + 1), column[r]);
    }
    for (int v = 0; v < nv; v++) {
      YqnSplineSurfKit* patch = getSplineSurf(u, v, 0);
      patch->numCtrlPtsU = patch->numCtrlPtsU.getValue() + 1;
    }
    rowLen++;
    // The next round's makeSplineSetKit splits the net by this field, so it must hold the new
    // length by then.
    numCtrlPtsRow.setValue(rowLen);
    int rowStart = 0;
    for (int v = 0; v < nv; v++) {
      int o = 0;
      YqnSplineSurfKit* last = nullptr;
      for (int w = 0; w < nu; w++) {
        YqnSplineSurfKit* patch = getSplineSurf(w, v, 0);
        patch->numCtrlPtsRow = rowLen;
        // Starts advance by count - 1 both ways because of the shared rows and columns. With 2 by
        // 2 patches of 4 by 4 points and a column added to the first, rowLen is 8 and the starts
        // are 0, 4, 24 and 28.
        patch->startCtrlPts = rowStart * rowLen + o;
        o += patch->numCtrlPtsU.getValue() - 1;
        last = patch;
      }
      if (last) rowStart += last->numCtrlPtsV.getValue() - 1;
    }
    for (size_t m = i + 1; m < cols.size(); m++)
      if (cols[m] > k) cols[m]++;
  }
  ctrl.touch();
  return 1;
}
