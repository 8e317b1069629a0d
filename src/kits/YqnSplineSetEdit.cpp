// Editing and evaluating a whole curve: pieces, reversal, fitting, the
// chord-length parameter and midpoint insertion.
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include <algorithm>

#include "YqnMessage.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnUtil.h"

// Keeps the first piece: the first later spline flagged as a new start goes, with all that follow
// it and their control points. This relies on the pieces lying in order in the control points.
void YqnSplineSetKit::delExtraPieces() {
  int count = getNumSplines();
  if (count < 2) return;
  int k = 1;
  while (k < count && !getSpline(k)->isStartNew.getValue()) k++;
  if (k == count) return;
  // Read before the removal, which may delete the spline.
  int start = getSpline(k)->startCtrlPts.getValue();
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineList", TRUE);
  // Removing from the back keeps the remaining indices valid.
  for (int i = count - 1; i >= k; i--) list->removeChild(i);
  SoMFVec3f& ctrl = getCtrl();
  if (start < ctrl.getNum()) ctrl.deleteValues(start);
}

void YqnSplineSetKit::addSplinePiece(YqnSplineSetKit* other) {
  if (!other || other->getNumSplines() == 0) return;
  SoMFVec3f& ctrl = getCtrl();
  SoMFVec3f& more = other->getCtrl();
  int base = ctrl.getNum();
  // Checked before anything is altered, so a refusal leaves both curves as they were.
  if (base + more.getNum() > MAX_POINTS) {
    YqnMessage::report(YqnMessage::REFUSED,
                       "Curve would have %d control points, more than %d; the piece is not added",
                       base + more.getNum(), (int)MAX_POINTS);
    return;
  }
  ctrl.setValues(base, more.getNum(), more.getValues(0));
  int count = other->getNumSplines();
  for (int i = 0; i < count; i++) {
    YqnSplineKit* spline = other->getSpline(i);
    // With 7 points here already, a window starting at 3 now starts at 10. It is the other set's
    // own spline that is changed, so its window no longer fits that set's points.
    spline->startCtrlPts = spline->startCtrlPts.getValue() + base;
    // Marks the gap, so that the curve is not joined to the piece before it.
    if (i == 0) spline->isStartNew = 1;
    addSpline(spline);
  }
}

void YqnSplineSetKit::reverse() {
  SoMFVec3f& ctrl = getCtrl();
  std::vector<SbVec3f> points(ctrl.getValues(0), ctrl.getValues(0) + ctrl.getNum());
  std::reverse(points.begin(), points.end());
  if (!points.empty()) ctrl.setValues(0, (int)points.size(), points.data());
  int count = getNumSplines();
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineList", TRUE);
  std::vector<YqnSplineKit*> splines;
  for (int i = 0; i < count; i++) {
    splines.push_back(getSpline(i));
    // replaceChild drops the list's reference to the spline it replaces; without this one, a
    // spline waiting for its new place could be deleted.
    splines.back()->ref();
  }
  for (int i = 0; i < count; i++) list->replaceChild(i, splines[count - 1 - i]);
  int s = 0;
  for (YqnSplineKit* spline : splines) spline->unref();
  for (int i = 0; i < count; i++) {
    YqnSplineKit* spline = getSpline(i);
    spline->startCtrlPts = s;
    // Splines in a piece share their joint: lengths of 3 and 4 points start at 0 and 2. A flagged
    // spline was the first of its piece and is now its last, so the next one starts a point
    // further on.
    s += spline->numCtrlPts.getValue() - 1;
    if (spline->isStartNew.getValue()) s++;
  }
  tessellate(nullptr);
}

void YqnSplineSetKit::transform(const SbVec3f& offset, float size) {
  SoMFVec3f& ctrl = getCtrl();
  SbBox3f bounds;
  YqnUtil::computeBBoxCoords(ctrl, bounds);
  float dx, dy, dz;
  bounds.getSize(dx, dy, dz);
  SbVec3f centre = bounds.getCenter();
  // Extents of 4, 2 and 0 give m = 2, the flat z being passed over; size 6 then scales by 3.
  float m = yqnNearZero(dx) ? 1.0f : dx;
  if (!yqnNearZero(dy) && dy <= m) m = dy;
  if (!yqnNearZero(dz) && dz <= m) m = dz;
  // A factor of zero, as from size 0, means moving without scaling, so the curve does not collapse
  // to a point.
  float f = yqnNearZero(m) ? 0.0f : size / m;
  SbVec3f* p = ctrl.startEditing();
  for (int i = 0; i < ctrl.getNum(); i++) {
    // Scaled about its own centre, then moved onto the offset.
    SbVec3f v = yqnNearZero(f) ? p[i] - centre : (p[i] - centre) * f;
    p[i] = v + offset;
  }
  ctrl.finishEditing();
  // Both caches were worked out from the old points; they are renewed when next asked for.
  boxStale = paramStale = true;
}

// A spline whose window holds fewer tessellated points than segments maps
// every point to its first control point or, past it, to the next one.
int YqnSplineSetKit::getNearestCtrlAfterTessPt(int t) {
  int count = getNumSplines();
  int numTess = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point.getNum();
  if (count == 0 || t < 0 || t >= numTess) return -1;
  // Finds the last spline starting at or before t, so a shared point counts as the later spline's
  // first.
  int s = 1;
  while (s < count && getSpline(s)->startTessPts.getValue() <= t) s++;
  YqnSplineKit* spline = getSpline(s - 1);
  int end = s < count ? getSpline(s)->startTessPts.getValue() : numTess - 1;
  int segs = spline->numCtrlPts.getValue() - 1;
  int q = segs > 0 ? (end - spline->startTessPts.getValue()) / segs : 0;
  int d = t - spline->startTessPts.getValue();
  // Rounds up to the next control point: with q = 4, d = 4 gives step 1 and d = 5 gives (5 + 3) /
  // 4 = 2.
  int step = q > 0 ? (d + q - 1) / q : (d > 0 ? 1 : 0);
  return spline->startCtrlPts.getValue() + std::min(step, std::max(segs, 0));
}

// Gives the last spline starting at or before k, so at a joint the one whose segment begins there.
// The set must hold a spline, and their starts must ascend.
YqnSplineKit* YqnSplineSetKit::splineOfCtrl(int k) {
  int count = getNumSplines();
  int s = 1;
  while (s < count && getSpline(s)->startCtrlPts.getValue() <= k) s++;
  return getSpline(s - 1);
}

void YqnSplineSetKit::computeCacheParam() {
  // Tangents of curved splines are read from their Bezier nets, which tessellation brings up to
  // date.
  tessellate(nullptr);
  SoMFVec3f& ctrl = getCtrl();
  int n = ctrl.getNum();
  params.assign(n, 0.0f);
  tangents.assign(n, SbVec3f(0, 0, 0));
  // Bounds of the pieces: 0, the start of each further piece, then n. Each piece gets its own
  // parameter from 0 to 1.
  std::vector<int> starts(1, 0);
  for (int i = 1; i < getNumSplines(); i++)
    if (getSpline(i)->isStartNew.getValue()) starts.push_back(getSpline(i)->startCtrlPts.getValue());
  starts.push_back(n);
  for (size_t p = 0; p + 1 < starts.size(); p++) {
    int a = starts[p], b = std::min(starts[p + 1], n);
    if (a >= b) continue;
    params[a] = 0.0f;
    for (int k = a + 1; k < b; k++) params[k] = params[k - 1] + (ctrl[k] - ctrl[k - 1]).length();
    // Chords of 1 and 3 sum to 0, 1, 4 and become 0, 0.25, 1. The last is set to exactly 1, even
    // when the total is zero.
    float total = params[b - 1];
    float scale = yqnNearZero(total) ? 0.0f : 1.0f / total;
    for (int k = a + 1; k < b - 1; k++) params[k] *= scale;
    params[b - 1] = 1.0f;
    for (int k = a; k < b && getNumSplines() > 0; k++) {
      // No segment starts at a piece's last point, so its tangent is taken at the end of the
      // segment before.
      bool last = k == b - 1;
      int start = last ? k - 1 : k;
      if (start < 0) continue;
      splineOfCtrl(start)->evalPoint(start, last ? 1.0f : 0.0f, nullptr, &tangents[k]);
    }
  }
  paramStale = false;
}

void YqnSplineSetKit::getCacheParam(const std::vector<float>*& p,
                                    const std::vector<SbVec3f>*& t) {
  if (paramStale) computeCacheParam();
  // These point at the members themselves, so what the caller sees changes at the next
  // recomputation.
  p = &params;
  t = &tangents;
}

const SbBox3f& YqnSplineSetKit::getBBox() {
  if (boxStale) {
    // Bounds the control points, not the drawn curve, which may bulge beyond them.
    YqnUtil::computeBBoxCoords(getCtrl(), box);
    boxStale = false;
  }
  return box;
}

void YqnSplineSetKit::getCtrlInterval(float u, YqnSplineKit*& spline, int& ctrlIx) {
  if (paramStale) computeCacheParam();
  int n = (int)params.size();
  int k = 1;
  while (k < n && !(u - params[k] < -1e-6f)) k++;
  // With parameters 0, 0.25, 1, u = 0.25 gives point 1. At u = 1 the search runs off the end and
  // the last segment is taken; fewer than two points give a negative index, which evalPoint
  // refuses.
  ctrlIx = k < n ? k - 1 : n - 2;
  spline = getNumSplines() > 0 ? splineOfCtrl(ctrlIx) : nullptr;
}

void YqnSplineSetKit::evalPoint(float u, SbVec3f* point, SbVec3f* tangent) {
  YqnSplineKit* spline;
  int c;
  getCtrlInterval(u, spline, c);
  if (!spline || c < 0 || c + 1 >= (int)params.size()) return;
  float a = params[c], b = params[c + 1];
  // Turns u into the segment's own parameter: between 0.25 and 1, u = 0.625 gives 0.5.
  float f = yqnNearZero(b - a) ? 0.0f : (u - a) / (b - a);
  spline->evalPoint(c, f, point, tangent);
}

// All midpoints are taken on the curve as it stands and inserted in one
// sweep, so the work grows with the curve, not with the selection times the
// curve. A selected pair across the gap between two pieces, and repeated
// selections, insert nothing more.
int YqnSplineSetKit::subdivide(SoMFInt32* selected) {
  SoMFVec3f& ctrl = getCtrl();
  int n = ctrl.getNum(), count = getNumSplines();
  if (n == 0 || count == 0 || !selected) return 1;
  // Marking drops repeats and indices out of range, and lets the next loop list the inserts in
  // ascending order, which the sweep and upper_bound below need.
  std::vector<char> marked(n, 0);
  for (int i = 0; i < selected->getNum(); i++) {
    int k = (*selected)[i];
    if (k >= 0 && k < n) marked[k] = 1;
  }
  std::vector<int> inserts;
  for (int k = 1; k < n; k++) {
    if (!marked[k] || !marked[k - 1]) continue;
    YqnSplineKit* spline = splineOfCtrl(k - 1);
    // Point k - 1 ends its spline and no other starts there, so the pair spans a gap.
    if (k - 1 >= spline->startCtrlPts.getValue() + spline->numCtrlPts.getValue() - 1) continue;
    inserts.push_back(k);
  }
  if (inserts.empty()) return 1;
  if (n + (int)inserts.size() > MAX_POINTS) {
    YqnMessage::report(YqnMessage::REFUSED,
                       "Curve would have %d control points, more than %d; no points were inserted",
                       n + (int)inserts.size(), (int)MAX_POINTS);
    return 1;
  }
  // Brings the nets up to date before the midpoints are read from them.
  tessellate(nullptr);
  std::vector<SbVec3f> mids(inserts.size());
  for (size_t m = 0; m < inserts.size(); m++)
    splineOfCtrl(inserts[m] - 1)->evalPointLen(inserts[m] - 1, 0.5f, &mids[m], nullptr);
  std::vector<SbVec3f> points;
  points.reserve(n + inserts.size());
  size_t m = 0;
  for (int i = 0; i < n; i++) {
    if (m < inserts.size() && inserts[m] == i) points.push_back(mids[m++]);
    points.push_back(ctrl[i]);
  }
  // Window changes: a spline gains the points inserted inside it and moves
  // by those inserted at or before its start.
  std::vector<int> starts(count), added(count, 0);
  // Copied first, because the loop that moves the windows overwrites the fields.
  for (int s = 0; s < count; s++) starts[s] = getSpline(s)->startCtrlPts.getValue();
  for (int k : inserts) {
    int s = count - 1;
    while (s > 0 && starts[s] > k - 1) s--;
    added[s]++;
  }
  for (int s = 0; s < count; s++) {
    YqnSplineKit* spline = getSpline(s);
    // Counts the inserts at or before the old start. For two splines of 4 points starting at 0 and
    // 3, inserts 2 and 5 give windows of 5 points starting at 0 and 4.
    int before = int(std::upper_bound(inserts.begin(), inserts.end(), starts[s]) - inserts.begin());
    spline->startCtrlPts = starts[s] + before;
    spline->numCtrlPts = spline->numCtrlPts.getValue() + added[s];
  }
  ctrl.setValues(0, (int)points.size(), points.data());
  // Runs after both windows and points are replaced, since either alone would not fit the other.
  tessellate(nullptr);
  return 1;
}
