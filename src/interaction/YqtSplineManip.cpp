/*
 * Lets the user edit a set of splines through its control points, and redraws the curve after each
 * change. Mouse and key events are turned into edits here, while the box manipulator handles
 * selection and dragging and reports back through static callbacks. Both ways end in dataChanged,
 * which tessellates the set, tells the owner and rebuilds the markers where the splines changed.
 * whichPart finds what lies under the cursor and leaves the place for a new point in insertIndex,
 * which the adding, deleting and highlighting code reads, so it has to run after projectMouse and
 * before them.
 */
#include "YqtSplineManip.h"

#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoTransform.h>

#include "YqnSplineCatRomKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnUtil.h"
#include "YqtBoxManip.h"
#include "YqxGrid.h"

SO_NODE_SOURCE(YqtSplineManip);

// Must run before the first manipulator is created, as for any Inventor node class.
void YqtSplineManip::initClass() { SO_NODE_INIT_CLASS(YqtSplineManip, SoSeparator, "Separator"); }

// Extending the ends is a kind of adding, so addEnds is dropped when add is off. The pointers the
// callbacks test start out null, because the box manipulator gets those callbacks before the
// highlight is built.
YqtSplineManip::YqtSplineManip(SoGroup* r, YqnSplineSetKit* s, SoTransform* x, int boxSel,
                               int add, int ends, int big, int splineDefault, int newSplines,
                               int newPieces, int most, ChangedCB changed, void* data,
                               int continuous, int shareEvents, YqtXYZText* xyzText)
    : root(r), set(s ? s : new YqnSplineSetKit), xform(x), boxSelect(boxSel), allowAdd(add),
      addEnds(add ? ends : 0), bigMarkers(big), allowNewSplines(newSplines),
      allowNewPieces(newPieces), maxPoints(most), changedCB(changed), userData(data),
      continuousNotify(continuous), finishCB(nullptr), finishData(nullptr),
      defaultType(splineDefault ? SPLINE : LINE), numSteps(1), insertIndex(-1),
      lineTessIndex(-1), lastChange(ALL_DATA), lastChangeIndex(-1), changedPoint(-1),
      startMarkers(nullptr), rubberLine(nullptr) {
  SO_NODE_CONSTRUCTOR(YqtSplineManip);
  // The set and the box manipulator are held by references of our own, given back in the
  // destructor.
  set->ref();
  // A new coordinate node holds one point at the origin: a new set has none.
  if (!s) set->getCtrl().setNum(0);
  selection.setNum(0);
  // An existing curve overrides splineDefault: new splines take the type of its last one.
  if (set->getNumSplines() > 0)
    defaultType = getSplineType(set->getSpline(set->getNumSplines() - 1));
  numSteps = set->getNumSteps();

  SoCoordinate3* ctrlNode = (SoCoordinate3*)set->getPart("ctrlCoordinate3", TRUE);
  boxManip = new YqtBoxManip(root, ctrlNode, xform, shareEvents, bigMarkers, boxSelect, this,
                             boxSelectionCB, boxValueChangedCB, 1, vertSelectionCB,
                             vertValueChangedCB, 1, 1, xyzText);
  boxManip->ref();
  addChild(boxManip);
  // Drawn in the object's space, as the box manipulator draws its markers.
  localToGlobal = YqtBoxManip::addMarkerSpace(this, root, xform);
  lineKit = new SoShapeKit;
  SoLineSet* line = new SoLineSet;
  line->numVertices.setValue(-1);
  lineKit->setPart("shape", line);
  // Shares the set's node of tessellated points, so each tessellation shows without copying.
  lineKit->setPart("coordinate3", set->getPart("coordinate3", TRUE));
  lineKit->set("material { diffuseColor 1.0 1.0 1.0 } drawStyle { lineWidth 1 }");
  addChild(lineKit);
  addChild(hltBuildScene());

  // Points that came without a spline are all covered by one, or there would be nothing to
  // tessellate.
  if (ctrlNode->point.getNum() > 0 && set->getNumSplines() == 0) {
    YqnSplineKit* spline = newSpline(defaultType, 0, ctrlNode->point.getNum());
    set->addSpline(spline);
  }
  // Tessellated before the markers are built, since they read where each spline begins among the
  // tessellated points.
  set->tessellate(nullptr);
  hltBuildMarkers();
}

// The line and the highlight are held as children and go with them.
YqtSplineManip::~YqtSplineManip() {
  boxManip->unref();
  set->unref();
}

SoMFVec3f& YqtSplineManip::ctrl() { return set->getCtrl(); }
int YqtSplineManip::numCtrl() { return set->getCtrl().getNum(); }

YqtSplineManip::splineType YqtSplineManip::getSplineType(YqnSplineKit* spline) {
  // A null spline counts as a line.
  return spline && spline->isOfType(YqnSplineCatRomKit::getClassTypeId()) ? SPLINE : LINE;
}

void YqtSplineManip::setFinishCallback(FinishCB callback, void* data) {
  finishCB = callback;
  finishData = data;
}

// ---- reports -----------------------------------------------------------------

void YqtSplineManip::dataChanged(changeType change, SoMFInt32* points, int notify) {
  // The kind and index of the change are stored before the callback, so that the owner can ask for
  // them from within it. changedPoint serves one report only and is reset for the next.
  lastChange = change;
  lastChangeIndex = change == ADD_PTS || change == DEL_PTS ? changedPoint : -1;
  changedPoint = -1;
  // A silent change also keeps the set from notifying while it is tessellated; the earlier setting
  // is put back afterwards.
  SbBool was = set->enableNotify(notify ? TRUE : FALSE);
  set->tessellate(points);
  set->enableNotify(was);
  // Called after tessellation, so the owner finds the new curve already in place.
  if (notify && changedCB) changedCB(userData, this);
  // Moving or joining points leaves the splines' first indices as they were, so the markers stay
  // valid.
  if (change != MOVE_PTS && change != JOIN_ENDS) hltBuildMarkers();
}

void YqtSplineManip::boxSelectionCB(void* data, SoMFInt32*& list) {
  YqtSplineManip* self = (YqtSplineManip*)data;
  // No list means that nothing is selected.
  if (list)
    self->selection.copyFrom(*list);
  else
    self->selection.setNum(0);
}

// A box drag reports the selection; the owner hears of it while the drag goes
// on only with continuous notification.
void YqtSplineManip::boxValueChangedCB(void* data, SoMFInt32*& list) {
  YqtSplineManip* self = (YqtSplineManip*)data;
  // A change reported when no drag is going on is the final one: it always reaches the owner and
  // is followed by the finish callback.
  int ended = !self->boxManip->isDragging();
  self->dataChanged(MOVE_PTS, list, self->continuousNotify || ended);
  if (ended) self->endOfDrag();
}

void YqtSplineManip::vertSelectionCB(void* data, int& index) {
  YqtSplineManip* self = (YqtSplineManip*)data;
  // This is the index that delVert deletes while a vertex is located.
  self->insertIndex = index;
  self->hltClear();
}

void YqtSplineManip::vertValueChangedCB(void* data, int& index) {
  ((YqtSplineManip*)data)->vertValueChanged(index);
}

void YqtSplineManip::vertValueChanged(int index) {
  if (index < 0 || index >= numCtrl()) return;
  insertIndex = index;
  // On a joined curve the opposite end follows the dragged one. Both go into the list, so that the
  // curve is recomputed around each.
  int partner = moveJoinEnds(index);
  SoMFInt32 moved;
  moved.setNum(0);
  moved.set1Value(0, index);
  if (partner >= 0) moved.set1Value(1, partner);
  int ended = !boxManip->isDragging();
  dataChanged(MOVE_PTS, &moved, continuousNotify || ended);
  if (ended) endOfDrag();
}

void YqtSplineManip::endOfDrag() {
  if (finishCB) finishCB(finishData);
}

// ---- events ------------------------------------------------------------------

static bool isDeleteKey(const SoEvent* event) {
  return SO_KEY_PRESS_EVENT(event, BACKSPACE) || SO_KEY_PRESS_EVENT(event, DELETE) ||
         SO_KEY_PRESS_EVENT(event, D);
}

// With no box active, keys act on the point at the cursor, and the mouse locates or adds points;
// with a box, they act on its selection. Only the keys are consumed: mouse events still go down to
// the children, where the box manipulator needs them.
void YqtSplineManip::handleEvent(SoHandleEventAction* action) {
  const SoEvent* event = action->getEvent();
  int handled = 0;
  if (!boxManip->isBoxActive()) {
    if (isDeleteKey(event)) {
      delVert(action);
      handled = 1;
    } else if (SO_KEY_PRESS_EVENT(event, J)) {
      // J closes the curve, Shift+J opens it.
      joinEnds(!event->wasShiftDown(), 1);
      handled = 1;
    } else if (boxManip->getLocatedVertex() < 0) {
      if (event->isOfType(SoLocation2Event::getClassTypeId()))
        locateVert(action);
      else if (SO_MOUSE_PRESS_EVENT(event, BUTTON1))
        addVert(action);
      else if (!SO_MOUSE_RELEASE_EVENT(event, BUTTON1))
        hltClear();
    }
  } else if (SO_KEY_PRESS_EVENT(event, F)) {
    subdivide(nullptr);
    handled = 1;
  } else if (isDeleteKey(event)) {
    delVerts(nullptr, 0);
    handled = 1;
  }
  if (handled)
    action->setHandled();
  else
    SoSeparator::handleEvent(action);
}

void YqtSplineManip::projectMouse(SoHandleEventAction* action, SbVec3f& result) {
  boxManip->projectMouse(action, result);
}

void YqtSplineManip::locateVert(SoHandleEventAction* action) {
  // The order counts: whichPart needs the projected cursor, and hltLocate the indices whichPart
  // sets.
  projectMouse(action, cursorPoint);
  hltLocate(action, whichPart(action));
}

// 0 nothing, 1 a control point, 2 the curve; sets where a new point goes.
int YqtSplineManip::whichPart(SoHandleEventAction* action) {
  // A located control point wins over the curve running through it.
  if (boxManip->getLocatedVertex() >= 0) {
    insertIndex = boxManip->getLocatedVertex();
    return 1;
  }
  // A segment is named by its far end, so 0 names none, and the callers can read the point before
  // it without a further check.
  int tess = -1;
  SoVertexShape* line = (SoVertexShape*)lineKit->getPart("shape", TRUE);
  if (YqnUtil::getSelectedPart(action, nullptr, line, nullptr, tess) == YqnUtil::LINE &&
      tess > 0) {
    lineTessIndex = tess;
    insertIndex = set->getNearestCtrlAfterTessPt(tess);
    return 2;
  }
  int n = numCtrl();
  if (n == 0) {
    insertIndex = -1;
  } else if (n == 1) {
    insertIndex = 1;
  } else {
    // Squared distances, so the start is chosen only when the cursor is nearer to it by a factor
    // of about 0.45. At distances 4 and 10, 16 < 20 gives 0; at 5 and 10, 25 is too much and the
    // point goes to the end.
    SbVec3f v0 = cursorPoint - ctrl()[0], v1 = cursorPoint - ctrl()[n - 1];
    float d0 = v0.dot(v0);
    float d1 = v1.dot(v1);
    insertIndex = d0 < 0.2f * d1 ? 0 : n;
  }
  return 0;
}

void YqtSplineManip::snapToLine(SoHandleEventAction* action, const SbVec3f& a, const SbVec3f& b,
                                SbVec3f& out) {
  const SbViewVolume& volume = SoViewVolumeElement::get(action->getState());
  SbVec2s size = action->getViewportRegion().getViewportSizePixels();
  SbVec3f aw, bw, as, bs;
  localToGlobal.multVecMatrix(a, aw);
  localToGlobal.multVecMatrix(b, bw);
  volume.projectToScreen(aw, as);
  volume.projectToScreen(bw, bs);
  SbVec2f cursor = action->getEvent()->getNormalizedPosition(action->getViewportRegion());
  // Normalized positions are scaled to pixels, so that a window that is not square does not
  // distort the lengths.
  auto pixels = [&](float x, float y) { return SbVec2f(x * size[0], y * size[1]); };
  SbVec2f c = pixels(cursor[0], cursor[1]);
  float da = (c - pixels(as[0], as[1])).length();
  float db = (c - pixels(bs[0], bs[1])).length();
  float sum = da + db;
  // The place on the segment is the cursor's share of the screen distances: 30 pixels from a and
  // 90 from b give t = 0.25. If both ends lie under the cursor the sum is zero, and a is taken.
  float t = sum > -1.0e-6f && sum < 1.0e-6f ? 0.0f : da / sum;
  if (t < 1.0e-6f) t = 0.0f;
  if (t > 1.0f - 1.0e-6f) t = 1.0f;
  out = a + (b - a) * t;

  SbVec3f g;
  YqxGrid::snap(out, g, 0);
  SbVec3f d = g - out;
  // Already on the grid, the point is kept as it is.
  if (d[0] > -1.0e-6f && d[0] < 1.0e-6f && d[1] > -1.0e-6f && d[1] < 1.0e-6f &&
      d[2] > -1.0e-6f && d[2] < 1.0e-6f)
    return;
  // Slide along the segment to the nearer of the x and y grid lines through g.
  SbVec3f ab = b - a;
  float len2 = ab.dot(ab);
  // A segment without length has nowhere to slide.
  if (len2 <= 0.0f) return;
  SbVec3f best = out;
  float bestDist = -1.0f;
  // Take a segment from (0,0) to (10,5), the point (5.2,2.6) and g = (5,3). The line y = 3 meets
  // the segment at (6,3), the line x = 5 at (5,2.5); the second is nearer to the point and is
  // taken.
  for (int axis = 0; axis < 2; axis++) {
    SbVec3f dir(0, 0, 0);
    dir[axis] = 1;
    // Closest point of the segment to the line g + s * dir.
    SbVec3f w = a - g;
    float bb = ab.dot(dir), dd = 1.0f, e = ab.dot(ab);
    float p = ab.dot(w), q = dir.dot(w);
    float denom = e * dd - bb * bb;
    // A zero denominator means that the segment runs parallel to the grid line; its start is then
    // the candidate.
    float s = denom > 1.0e-12f ? (bb * q - dd * p) / denom : 0.0f;
    // Clamped, so that the result stays between a and b.
    s = s < 0 ? 0 : (s > 1 ? 1 : s);
    SbVec3f on = a + ab * s;
    float dist = (on - out).dot(on - out);
    // A negative bestDist means no candidate yet, so the first axis always sets one.
    if (bestDist < 0 || dist < bestDist) {
      best = on;
      bestDist = dist;
    }
  }
  out = best;
}

// ---- owner's settings --------------------------------------------------------

void YqtSplineManip::setLineMaterial(const char* material) {
  SbString text("material { ");
  // Null leaves an empty description, which changes no field.
  text += material ? material : "";
  text += " }";
  lineKit->set((char*)text.getString());
}

void YqtSplineManip::setLineWidth(int width) {
  ((SoDrawStyle*)lineKit->getPart("drawStyle", TRUE))->lineWidth = (float)width;
}

void YqtSplineManip::setMarkerSize(float size) {
  boxManip->setMarkerSize(size);
  if (startMarkers) ((SoDrawStyle*)startMarkers->getPart("drawStyle", TRUE))->pointSize = size;
}

// The object's own line set is emptied so that it draws no line beside this one. Its material and
// draw style are shared, not copied, so a later setLineWidth changes the object's style as well.
void YqtSplineManip::setLineSet(SoShapeKit* object) {
  if (!object) return;
  SoNode* shape = object->getPart("shape", FALSE);
  if (shape && shape->isOfType(SoLineSet::getClassTypeId())) ((SoLineSet*)shape)->numVertices.setNum(0);
  if (SoNode* material = object->getPart("material", FALSE)) lineKit->setPart("material", material);
  if (SoNode* style = object->getPart("drawStyle", FALSE)) lineKit->setPart("drawStyle", style);
}

void YqtSplineManip::getLineSet(SoShapeKit* object) {
  // The shape node is shared too, so the object follows the split into pieces; its coordinates are
  // not set here.
  if (object) object->setPart("shape", lineKit->getPart("shape", TRUE));
}

void YqtSplineManip::setXYZText(YqtXYZText* text) { boxManip->setXYZText(text); }

void YqtSplineManip::setDOF(int x, int y, int z, int applyToDragger) {
  boxManip->setDOF(x, y, z, applyToDragger);
}

const int* YqtSplineManip::getDOF() const { return boxManip->getDOF(); }
bool YqtSplineManip::isDOFConstrained() const { return boxManip->isDOFConstrained(); }

void YqtSplineManip::setAllowAdd(int on) {
  allowAdd = on;
  // Switching adding back on does not bring addEnds back.
  if (!on) addEnds = 0;
}

// The tessellated points of the drawn curve, not the control points, which ctrl() gives.
SoCoordinate3* YqtSplineManip::getCoords() {
  return (SoCoordinate3*)set->getPart("coordinate3", TRUE);
}

int YqtSplineManip::getNumSteps() {
  // Asking also refreshes numSteps, which newSpline gives to the next curved spline.
  numSteps = set->getNumSteps();
  return numSteps;
}
