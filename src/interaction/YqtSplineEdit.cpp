// The spline manipulator's edits of the curve: points added and deleted,
// splines split, appended and removed, ends joined, types and steps changed,
// each structural edit recorded as one undo step.
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoEvent.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLabel.h>

#include <algorithm>
#include <vector>

#include "YqnMessage.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqtBoxManip.h"
#include "YqtSplineManip.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqxGrid.h"

// ---- undo ---------------------------------------------------------------------

YqtUndoData* YqtSplineManip::makeUndo(const char* label) {
  // The step is built before the curve is touched, so that its copies[0] holds the state to go
  // back to. It is only created here: the caller hands it to YqtUndo::set, or deletes it as
  // setSplineType does when nothing changed.
  return new YqtUndoNode(label, set, nullptr, genericUndoCB, this, 1, 1, 1, 0);
}

// Call this before the first change of an edit, and once for a compound one: the inner delVert and
// delSpline record nothing themselves, so a whole list of deletions comes back in one undo.
void YqtSplineManip::recordUndo(const char* label) { YqtUndo::set(makeUndo(label), 0); }

// The step's snapshot of the curve goes back into the set.
void YqtSplineManip::genericUndoCB(void* data, YqtUndoData* step) {
  YqtSplineManip* self = (YqtSplineManip*)data;
  YqtUndoNode* node = (YqtUndoNode*)step;
  // Without a copy there is nothing to restore, and the curve stays as it is.
  if (node->copies.getLength() == 0) return;
  YqnSplineSetKit* snapshot = (YqnSplineSetKit*)node->copies[0];
  YqnSplineSetKit* set = self->set;
  // The live set is refilled rather than replaced, because the line kit, the start markers and the
  // box manipulator hold its coordinate nodes.
  set->isJoinEnds = snapshot->isJoinEnds.getValue();
  SoLabel* label = (SoLabel*)snapshot->getPart("data", FALSE);
  if (label) ((SoLabel*)set->getPart("data", TRUE))->label = label->label.getValue();
  set->getCtrl().copyFrom(snapshot->getCtrl());
  // The list is emptied from the end and refilled with copies, so the snapshot's own splines stay
  // out of the live set.
  SoNodeKitListPart* list = (SoNodeKitListPart*)set->getPart("splineList", TRUE);
  while (list->getNumChildren() > 0) list->removeChild(list->getNumChildren() - 1);
  for (int i = 0; i < snapshot->getNumSplines(); i++)
    set->addSpline((YqnSplineKit*)snapshot->getSpline(i)->copy());
  // The vertex manipulator may sit on a point that the restored curve no longer has, so it is
  // detached before the curve is tessellated and reported.
  self->boxManip->detachVertManip();
  self->dataChanged(ALL_DATA, nullptr, 1);
  self->boxManip->resetBox(0);
}

// ---- helpers --------------------------------------------------------------------

// A later spline starts where its predecessor ends, unless it begins a piece.
void YqtSplineManip::updateSplineStartCtrlPts(int s, int delta) {
  // Spline s gains or loses delta points, and every later window slides by as much. With windows
  // 0..3 and 3..6, a delta of +1 on the first gives 0..4 and 4..7. The points themselves are
  // inserted or deleted by the caller.
  YqnSplineKit* spline = set->getSpline(s);
  if (!spline) return;
  spline->numCtrlPts = spline->numCtrlPts.getValue() + delta;
  for (int i = s + 1; i < set->getNumSplines(); i++)
    set->getSpline(i)->startCtrlPts = set->getSpline(i)->startCtrlPts.getValue() + delta;
}

// Where two splines meet, the earlier one is returned and `second` gets the later one; otherwise
// `second` is -1. With starts 0, 3 and 6, point 3 gives spline 0 and second 1, point 4 gives
// spline 1, and point 7 falls through to the last spline. The search relies on starts in ascending
// order. An empty set gives -1.
int YqtSplineManip::getSplineContainingVert(int v, int& second) {
  second = -1;
  int count = set->getNumSplines();
  if (count == 0) return -1;
  if (v == 0) return 0;
  for (int i = 1; i < count; i++) {
    int start = set->getSpline(i)->startCtrlPts.getValue();
    if (start >= v) {
      if (start == v) second = i;
      return i - 1;
    }
  }
  return count - 1;
}

// Counts the splines up to s that begin a piece. Spline 0 is in piece 0 whatever its flag says, so
// flags 0, 0, 1, 0 put spline 3 in piece 1.
int YqtSplineManip::pieceOfSpline(int s) {
  int piece = 0;
  for (int i = 1; i <= s && i < set->getNumSplines(); i++)
    if (set->getSpline(i)->isStartNew.getValue()) piece++;
  return piece;
}

int YqtSplineManip::allowAddEnds() {
  if (!addEnds) return 0;
  // A joined curve of more than three points has no free end to extend. The limit matches the one
  // in moveJoinEnds, which leaves shorter curves open.
  return !(set->isJoinEnds.getValue() && numCtrl() > 3);
}

// Keeps each piece closed: the moved end takes its partner along.
int YqtSplineManip::moveJoinEnds(int moved) {
  // Returns the index of the point that was moved along, or -1 if there was none, so that
  // vertValueChanged can report both points as moved.
  if (!set->isJoinEnds.getValue() || numCtrl() <= 3) return -1;
  SoMFVec3f& points = ctrl();
  int pieces = set->getNumSplinePieces();
  for (int p = 0; p < pieces; p++) {
    int first = set->getSpline(set->getPieceIx(p))->startCtrlPts.getValue();
    int last = first + set->getPieceNumCtrl(p) - 1;
    // A piece of one point has no second end to bring along, and a window running past the points
    // must not be written to.
    if (last <= first || last >= numCtrl()) continue;
    if (moved == last) {
      points.set1Value(first, points[last]);
      return first;
    }
    // With -1 no end was dragged, and the first point decides: the last one is put on it.
    if (moved == -1 || moved == first) {
      points.set1Value(last, points[first]);
      return last;
    }
  }
  return -1;
}

// The new node carries no reference yet; it belongs to whoever puts it into the set. A straight
// spline needs one step per segment, a curved one takes the current numSteps.
YqnSplineKit* YqtSplineManip::newSpline(splineType type, int start, int count) {
  YqnSplineKit* spline;
  if (type == SPLINE) {
    spline = new YqnSplineCatRomKit;
    spline->numTessSteps = numSteps;
  } else {
    spline = new YqnSplineKit;
    spline->numTessSteps = 1;
  }
  spline->startCtrlPts = start;
  spline->numCtrlPts = count;
  return spline;
}

// A position outside the list, such as -1, appends. The windows of the other splines are not
// adjusted here, so the caller shifts them itself.
YqnSplineKit* YqtSplineManip::addSpline(splineType type, int position, int start, int count) {
  YqnSplineKit* spline = newSpline(type, start, count);
  if (position < 0 || position >= set->getNumSplines())
    set->addSpline(spline);
  else
    set->insertSpline(spline, position);
  return spline;
}

// ---- adding -----------------------------------------------------------------------

void YqtSplineManip::addVert(SoHandleEventAction* action) {
  const SoEvent* event = action->getEvent();
  // Ctrl asks for a new piece and, where new splines are allowed, for a new spline with it; Shift
  // asks for a new spline in the same piece.
  int newPiece = allowNewPieces && event->wasCtrlDown();
  int newSplineToo = allowNewSplines && (newPiece || event->wasShiftDown());
  // The cursor must be projected first, since whichPart compares cursorPoint with the curve's
  // ends. It in turn sets the insertIndex and lineTessIndex used below.
  projectMouse(action, cursorPoint);
  int part = whichPart(action);
  // A click on the curve may insert a point even where the ends may not be extended; a click in
  // empty space needs allowAddEnds, and one on a control point adds nothing.
  if (!allowAdd || !(allowAddEnds() || part == 2) || !below(numCtrl()) || part == 1) return;
  // whichPart leaves -1 for an empty curve, whose first point goes in at 0.
  if (insertIndex == -1) insertIndex = 0;
  SbVec3f position;
  if (part == 2) {
    SoMFVec3f& tess = getCoords()->point;
    snapToLine(action, tess[lineTessIndex - 1], tess[lineTessIndex], position);
  } else {
    YqxGrid::snap(cursorPoint, position, 0);
  }
  addVert(insertIndex, position, newSplineToo, newPiece);
  hltClear();
}

void YqtSplineManip::addVert(int index, const SbVec3f& position, int splitOrAppend, int newPiece) {
  int n = numCtrl();
  // Checked before the undo step is recorded, so a refused point leaves no step.
  if (n + 1 > YqnSplineSetKit::MAX_POINTS) {
    YqnMessage::report(YqnMessage::REFUSED, "Curve would have %d control points, more than %d; the point is not added",
                       n + 1, (int)YqnSplineSetKit::MAX_POINTS);
    return;
  }
  // A first point has no spline to join, so one is made for it.
  if (n == 0 || set->getNumSplines() == 0) splitOrAppend = 1;
  recordUndo(splitOrAppend ? "Add Spline" : "Add Spline Pt");
  // A new piece goes after all existing points, wherever the cursor was.
  if (newPiece) index = n;
  index = std::max(0, std::min(index, n));
  int second;
  // Looked up before the insertion, while the splines' windows still match the points.
  int containing = getSplineContainingVert(index, second);
  ctrl().insertSpace(index, 1);
  ctrl().set1Value(index, position);
  if (!splitOrAppend && !newPiece) {
    // Plain insertion: the containing spline grows by one. At a shared point that is the earlier
    // spline, so with windows 0..3 and 3..6 a point put in at 3 makes them 0..4 and 4..7.
    updateSplineStartCtrlPts(containing, +1);
  } else if (index == 0) {
    // In front of the curve every window moves up by one, and the new spline covers the new point
    // and the old first one: 0..3 becomes 1..4 behind a new 0..1. The old first spline now
    // continues the new one, so it begins no piece.
    for (int i = 0; i < set->getNumSplines(); i++)
      set->getSpline(i)->startCtrlPts = set->getSpline(i)->startCtrlPts.getValue() + 1;
    YqnSplineKit* first = addSpline(defaultType, 0, 0, 1);
    if (set->getNumSplines() > 1) set->getSpline(1)->isStartNew = 0;
    if (n + 1 > 1) first->numCtrlPts = 2;
  } else if (index < n) {
    // The new point splits its spline; both halves share it.
    updateSplineStartCtrlPts(containing, +1);
    YqnSplineKit* spline = set->getSpline(containing);
    // Read after the window has grown. A window 0..3 with a point put in at 2 has count 5; it is
    // cut to 3 points, 0..2, and the rest starts at 2 with 0 + 5 - 2 = 3 points, 2..4.
    int start = spline->startCtrlPts.getValue(), count = spline->numCtrlPts.getValue();
    spline->numCtrlPts = index - start + 1;
    YqnSplineKit* rest = addSpline(getSplineType(spline), containing + 1, index,
                                   start + count - index);
    // newSpline used the current default steps; the second half must be as fine as the first.
    rest->numTessSteps = spline->numTessSteps.getValue();
  } else if (newPiece) {
    YqnSplineKit* piece = addSpline(defaultType, -1, n, 1);
    // The very first spline begins the curve anyway, so only a later one carries the flag.
    piece->isStartNew = n > 0 ? 1 : 0;
  } else {
    // Appending shares the old last point: with four points before, the new spline starts at 3 and
    // has 2 points.
    addSpline(defaultType, -1, n - 1, 2);
  }
  moveJoinEnds(-1);
  // Set just before the report, because dataChanged takes it over into lastChangeIndex and resets
  // it.
  changedPoint = index;
  dataChanged(ADD_PTS, nullptr, 1);
}

// ---- deleting -----------------------------------------------------------------------

// In empty space the point before the cursor goes: the last one when the
// cursor is nearer the end, none when nearer the start.
void YqtSplineManip::delVert(SoHandleEventAction* action) {
  if (!allowAdd) return;
  int n = numCtrl();
  int index = insertIndex;
  if (boxManip->getLocatedVertex() < 0) {
    projectMouse(action, cursorPoint);
    int part = whichPart(action);
    // Off the curve, insertIndex is n or 0, which gives the last point or -1, and -1 is turned
    // away below. On the curve it is the control point after the place clicked.
    index = part == 0 ? insertIndex - 1 : insertIndex;
  }
  if (index < 0 || index >= n) return;
  if (!allowAddEnds() && (index == 0 || index == n - 1)) return;
  // The other delVert can still back out after its own checks, so the points are kept for
  // comparison. The step is taken off again only if points and spline count are unchanged and it
  // is still the one YqtUndo returns.
  SoMFVec3f before;
  before.copyFrom(ctrl());
  int splines = set->getNumSplines();
  YqtUndoData* step = makeUndo("Delete Spline Pt");
  YqtUndo::set(step, 0);
  delVert(index, 0);
  // A refused deletion leaves no step behind.
  if (numCtrl() == n && set->getNumSplines() == splines && ctrl() == before &&
      YqtUndo::getData(1, -1) == step)
    YqtUndo::resetData(1, (int)YqtUndo::getList(1)->size() - 1);
  hltClear();
}

void YqtSplineManip::delVert(int index, int wholeSpline) {
  int n = numCtrl();
  if (n < 2 || !allowAdd || index < 0 || index >= n) return;
  if (!allowAddEnds() && (index == 0 || index == n - 1)) return;
  // Detached before the points change, so that it does not stay on an index that is going away.
  boxManip->detachVertManip();
  int second;
  int s = getSplineContainingVert(index, second);
  if (s < 0) return;
  // The first spline may shrink to one point. A later one has to keep two, since its first point
  // is normally the one its predecessor ends on.
  auto tooShort = [&](int i) { return set->getSpline(i)->numCtrlPts.getValue() <= (i == 0 ? 1 : 2); };
  // A shared point is taken from the later spline, unless only the earlier
  // one can lose it without going whole (whole splines keep shared points).
  if (second >= 0 && !(tooShort(second) && !tooShort(s) && !wholeSpline)) s = second;
  YqnSplineKit* spline = set->getSpline(s);
  int whole = wholeSpline || tooShort(s);
  if (set->isJoinEnds.getValue()) {
    // A curve stays closed only above three points, so five is the least that can lose one and
    // still be joined. In a later piece with fewer than five, the whole spline goes instead.
    if (n < 5) return;
    int piece = pieceOfSpline(s);
    if (piece > 0 && set->getPieceNumCtrl(piece) < 5) whole = 1;
  }
  if (whole) {
    delSpline(s);
    return;
  }
  ctrl().deleteValues(index, 1);
  // When a shared point goes, both splines meet at the point after it: windows 0..3 and 3..6
  // without point 3 become 0..3 and 3..5.
  updateSplineStartCtrlPts(s, -1);
  changedPoint = index;
  dataChanged(DEL_PTS, nullptr, 1);
}

// A spline's first point goes with it unless an earlier spline of its piece
// ends there; its last point unless a later spline of the piece begins there.
// Inside a piece the first point goes and the neighbours meet at the last, so
// the curve stays one line.
void YqtSplineManip::delSpline(int i) {
  int count = set->getNumSplines();
  YqnSplineKit* spline = set->getSpline(i);
  if (!spline) return;
  int first = spline->startCtrlPts.getValue();
  int last = first + spline->numCtrlPts.getValue() - 1;
  int beginsPiece = i == 0 || spline->isStartNew.getValue();
  YqnSplineKit* next = i + 1 < count ? set->getSpline(i + 1) : nullptr;
  int endsPiece = !next || next->isStartNew.getValue();
  int from = first, to = last;
  // For a middle spline 3..6, points 3 to 5 go and the old point 6 becomes 3, just where the
  // previous window ends.
  if (!beginsPiece && !endsPiece) {
    to = last - 1;
  } else {
    if (!beginsPiece) from = first + 1;
    if (!endsPiece) to = last - 1;
  }
  // Without addEnds the curve's first and last points are held back from the range, which can
  // leave it empty; `removed` is then 0.
  if (!addEnds) {
    if (i == 0) from = std::max(from, 1);
    if (i == count - 1) to = std::min(to, numCtrl() - 2);
  }
  int removed = std::max(0, to - from + 1);
  if (removed) ctrl().deleteValues(from, removed);
  // A single index is reported only when exactly one point went.
  changedPoint = removed == 1 ? from : -1;
  for (int k = i + 1; k < count; k++)
    set->getSpline(k)->startCtrlPts = set->getSpline(k)->startCtrlPts.getValue() - removed;
  // An end point kept without addEnds is handed to the neighbour of its piece,
  // so that no point is left outside every spline.
  int keptFirst = from > first && beginsPiece, keptLast = to < last && endsPiece;
  // A spline that is a piece by itself has no neighbour to take the kept points, so it stays with
  // a smaller window: five points lose the middle three and leave a count of 2.
  if (beginsPiece && endsPiece && (keptFirst || keptLast)) {
    spline->numCtrlPts = spline->numCtrlPts.getValue() - removed;
    dataChanged(DEL_PTS, nullptr, 1);
    return;
  }
  // With windows 0..3 and 3..6, deleting the second removes points 4 and 5; the kept end is now 4,
  // and the previous window grows to 0..4.
  if (keptLast && i > 0) {
    YqnSplineKit* previous = set->getSpline(i - 1);
    previous->numCtrlPts = previous->numCtrlPts.getValue() + 1;
  }
  if (keptFirst && next) {
    // The mirrored case: deleting the first of 0..3 and 3..6 removes 1 and 2, and the next spline
    // is pulled back from 1 to 0 with 5 points.
    next->startCtrlPts = first;
    next->numCtrlPts = next->numCtrlPts.getValue() + 1;
  }
  if (allowAddEnds() || count > 1) {
    // The start of a piece passes to the next spline, or it would run on from the piece before.
    // The first spline of the set carries no flag.
    if (next && beginsPiece && !next->isStartNew.getValue()) next->isStartNew = i == 0 ? 0 : 1;
    if (i == 0 && next) next->isStartNew = 0;
    ((SoNodeKitListPart*)set->getPart("splineList", TRUE))->removeChild(i);
  } else {
    // The sole spline stays in the list, shortened, where allowAddEnds does not permit its
    // removal.
    spline->numCtrlPts = std::max(0, spline->numCtrlPts.getValue() - removed);
  }
  dataChanged(DEL_PTS, nullptr, 1);
}

void YqtSplineManip::delVerts(SoMFInt32* points, int wholePieces) {
  if (wholePieces) selectVerts(nullptr, 0, 1);
  SoMFInt32 list;
  // A private copy, so that the loop does not depend on the selection staying the same while
  // points go.
  list.copyFrom(points ? *points : selection);
  if (list.getNum() == 0) return;
  recordUndo("Delete Spline Pts");
  // Backwards, so that in an ascending list the indices still to come stay valid: of 2 and 5,
  // point 5 goes first. The range is checked again each time because a deletion can take a whole
  // spline.
  for (int k = list.getNum() - 1; k >= 0; k--)
    if (list[k] >= 0 && list[k] < numCtrl()) delVert(list[k], 0);
  moveJoinEnds(-1);
  set->tessellate(nullptr);
  boxManip->resetBox(0);
  selection.setNum(0);
}

// Without addEnds the curve's two ends stay.
void YqtSplineManip::clear() {
  recordUndo("Clear spline");
  // From the end, since delSpline takes entries out of the list and would shift those still to be
  // visited.
  for (int i = set->getNumSplines() - 1; i >= 0; i--) delSpline(i);
  set->isJoinEnds = 0;
  dataChanged(ALL_DATA, nullptr, 1);
  boxManip->resetBox(0);
}

// ---- other edits ----------------------------------------------------------------------

void YqtSplineManip::joinEnds(int join, int notify) {
  recordUndo("Join Ends");
  // Set before moveJoinEnds, which does nothing while the flag is off. Opening the curve leaves
  // the points where they are.
  set->isJoinEnds = join ? 1 : 0;
  moveJoinEnds(-1);
  dataChanged(JOIN_ENDS, nullptr, notify);
}

int YqtSplineManip::getJoinEnds() { return set->isJoinEnds.getValue(); }

void YqtSplineManip::subdivide(SoMFInt32* points) {
  if (!allowAdd) return;
  recordUndo("Finer Region");
  // The set gets a copy, so that the selection itself is not handed over for change.
  SoMFInt32 chosen;
  chosen.copyFrom(points ? *points : selection);
  set->subdivide(&chosen);
  boxManip->reselectBox();
  dataChanged(ADD_PTS, nullptr, 1);
}

// For moves made by the program: the curve is tessellated again, but no undo step is recorded and
// the owner's callback is not called.
void YqtSplineManip::moveVert(int index, const SbVec3f& position) {
  if (index < 0 || index >= numCtrl()) return;
  insertIndex = index;
  ctrl().set1Value(index, position);
  SoMFInt32 moved;
  moved.setValue(index);
  dataChanged(MOVE_PTS, &moved, 0);
}

void YqtSplineManip::selectVerts(SoMFInt32* points, int add, int wholePieces) {
  SoMFInt32 list;
  list.copyFrom(points ? *points : selection);
  if (wholePieces) {
    std::vector<int32_t> widened;
    // Each piece is widened once, however many of its points are listed: with a piece 4..7, the
    // list 5, 6 becomes 4, 5, 6, 7.
    std::vector<char> taken(set->getNumSplinePieces(), 0);
    for (int k = 0; k < list.getNum(); k++) {
      int second;
      int s = getSplineContainingVert(list[k], second);
      if (s < 0) continue;
      int piece = pieceOfSpline(s);
      if (taken[piece]) continue;
      taken[piece] = 1;
      int first = set->getSpline(set->getPieceIx(piece))->startCtrlPts.getValue();
      for (int v = first; v < first + set->getPieceNumCtrl(piece); v++)
        if (widened.empty() || widened.back() != v) widened.push_back(v);
    }
    list.setNum((int)widened.size());
    if (!widened.empty()) list.setValues(0, (int)widened.size(), widened.data());
  }
  boxManip->selectCoords(&list, add);
}

// A replaced spline keeps its window, its steps and whether it begins a piece.
void YqtSplineManip::setSplineType(splineType type) {
  // Kept even when nothing is selected, as the type of splines added later.
  defaultType = type;
  if (selection.getNum() == 0 || !allowAdd) return;
  // Built before the first replacement but registered only after a real change; otherwise it is
  // still ours to delete.
  YqtUndoData* step = makeUndo("Line/Spline");
  int changed = 0;
  for (int k = 0; k < selection.getNum(); k++) {
    int v = selection[k];
    // The last spline starting at or before v is taken, so a shared point changes the later
    // spline: with starts 0 and 3, point 3 picks spline 1.
    int s = 0;
    for (int i = 0; i < set->getNumSplines(); i++)
      if (set->getSpline(i)->startCtrlPts.getValue() <= v) s = i;
    YqnSplineKit* old = set->getSpline(s);
    // This also passes over a spline already replaced for an earlier point of the selection.
    if (!old || getSplineType(old) == type) continue;
    YqnSplineKit* replacement =
        newSpline(type, old->startCtrlPts.getValue(), old->numCtrlPts.getValue());
    replacement->isStartNew = old->isStartNew.getValue();
    set->replaceSpline(old, replacement);
    changed = 1;
  }
  if (!changed) {
    delete step;
    return;
  }
  YqtUndo::set(step, 0);
  dataChanged(ALL_DATA, nullptr, 1);
}

void YqtSplineManip::setNumSteps(int n) {
  // Kept for curved splines made later. Without a selection every piece gets the new steps,
  // otherwise only the pieces holding selected points.
  numSteps = n;
  std::vector<char> pieces(set->getNumSplinePieces(), selection.getNum() ? 0 : 1);
  for (int k = 0; k < selection.getNum(); k++) {
    int second;
    int s = getSplineContainingVert(selection[k], second);
    if (s >= 0) pieces[pieceOfSpline(s)] = 1;
  }
  for (int p = 0; p < (int)pieces.size(); p++)
    if (pieces[p]) set->setNumStepsPiece(p, n);
  dataChanged(ALL_DATA, nullptr, 1);
}
