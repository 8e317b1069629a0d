/*
 * Holds a run of splines over two shared point arrays and turns control points into the
 * tessellated points of a curve. registerSpline gives each spline the set's own coordinate nodes,
 * so the splines read and write the same arrays through their index windows. A call of tessellate
 * with null first has layout place the windows and size the output, then lets each spline fill its
 * part; with a change list the windows stay as they are. Adding, inserting or replacing splines
 * and setting step counts tessellate nothing, so a full pass must follow them.
 */
#include "YqnSplineSetKit.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLabel.h>

#include <algorithm>

#include "YqnMessage.h"
#include "YqnSplineBezKit.h"
#include "YqnSplineCatRomKit.h"
#include "YqnFullPath.h"
#include "YqnUtil.h"

SO_KIT_SOURCE(YqnSplineSetKit);

void YqnSplineSetKit::initClass() {
  SO_KIT_INIT_CLASS(YqnSplineSetKit, SoBaseKit, "BaseKit");
}

YqnSplineSetKit::YqnSplineSetKit() : boxStale(true), paramStale(true) {
  SO_KIT_CONSTRUCTOR(YqnSplineSetKit);
  SO_KIT_ADD_FIELD(isJoinEnds, (0));
  SO_KIT_ADD_CATALOG_ENTRY(data, SoLabel, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(ctrlCoordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(coordinate3, SoCoordinate3, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(splineList, SoGroup, TRUE, this, \x0, YqnSplineKit, TRUE);
  SO_KIT_INIT_INSTANCE();
}

YqnSplineSetKit::YqnSplineSetKit(SoCoordinate3* ctrl, int makeSpline, int linear)
    : YqnSplineSetKit() {
  // The fresh kit has a reference count of zero, and a ref and unref pair while its parts are set
  // would delete it. The count taken here is given back at the end without deleting, so the caller
  // gets the kit at zero.
  ref();
  setPart("ctrlCoordinate3", ctrl);
  if (ctrl->point.getNum() == 1) {
    ctrl->point.setNum(0);
  } else if (makeSpline) {
    if (ctrl->point.getNum() > MAX_POINTS) {
      // The spline's 16-bit count cannot span them: no spline is made, and
      // the points stay as they are.
      YqnMessage::report(YqnMessage::REFUSED,
                         "Curve has %d control points, more than %d; it is not made",
                         ctrl->point.getNum(), (int)MAX_POINTS);
    } else {
      YqnSplineKit* spline = linear ? new YqnSplineKit : new YqnSplineCatRomKit;
      spline->numCtrlPts = ctrl->point.getNum();
      addSpline(spline);
    }
    tessellate(nullptr);
  }
  unrefNoDelete();
}

YqnSplineSetKit::~YqnSplineSetKit() {}

// ---- list -----------------------------------------------------------------

int YqnSplineSetKit::getNumSplines() {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineList", FALSE);
  return list ? list->getNumChildren() : 0;
}

YqnSplineKit* YqnSplineSetKit::getSpline(int n) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineList", FALSE);
  if (!list || n < 0 || n >= list->getNumChildren()) return nullptr;
  return (YqnSplineKit*)list->getChild(n);
}

void YqnSplineSetKit::addSpline(YqnSplineKit* spline) {
  ((SoNodeKitListPart*)getPart("splineList", TRUE))->addChild(spline);
  registerSpline(spline);
}

void YqnSplineSetKit::insertSpline(YqnSplineKit* spline, int position) {
  ((SoNodeKitListPart*)getPart("splineList", TRUE))->insertChild(spline, position);
  registerSpline(spline);
}

void YqnSplineSetKit::replaceSpline(YqnSplineKit* old, YqnSplineKit* spline) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)getPart("splineList", TRUE);
  int at = list->findChild(old);
  if (at < 0) return;
  list->replaceChild(at, spline);
  registerSpline(spline);
}

// A part set again to the node it already holds would be released on the
// way, so only parts that differ are set.
void YqnSplineSetKit::registerSpline(YqnSplineKit* spline) {
  for (const char* name : {"ctrlCoordinate3", "coordinate3"}) {
    SoNode* own = getPart(name, TRUE);
    if (spline->getPart(name, FALSE) != own) spline->setPart(name, own);
  }
}

void YqnSplineSetKit::registerSplineScene(SoNode* root) {
  if (!root) return;
  root->ref();
  {
    // The search's paths hold the root too: they go before it is released.
    SbBool searching = SoBaseKit::isSearchingChildren();
    // Kits hide their inner nodes from a search unless this global flag is on; the earlier value
    // is put back right after the search.
    SoBaseKit::setSearchingChildren(TRUE);
    SoSearchAction search;
    search.setType(YqnSplineSetKit::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    SoBaseKit::setSearchingChildren(searching);
    SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); i++) {
      YqnSplineSetKit* set = (YqnSplineSetKit*)yqnFullTail(paths[i]);
      for (int s = 0; s < set->getNumSplines(); s++) set->registerSpline(set->getSpline(s));
    }
  }
  root->unrefNoDelete();
}

SoMFVec3f& YqnSplineSetKit::getCtrl() {
  return ((SoCoordinate3*)getPart("ctrlCoordinate3", TRUE))->point;
}

// ---- tessellation -------------------------------------------------------------

// The windows are 16-bit: when the tessellated points would not fit, every
// curved spline's steps are halved until they do, with a message; a curve
// with too many control points even when straight is not tessellated.
void YqnSplineSetKit::layout() {
  // Joined splines share their joint point, while a new piece needs one of its own. Splines of 30
  // and 20 steps start at 0 and 30 and need 51 points; if the second begins a piece they start at
  // 0 and 31 and need 52.
  SoMFVec3f& tess = ((SoCoordinate3*)getPart("coordinate3", TRUE))->point;
  int count = getNumSplines();
  for (bool warned = false;;) {
    long total = 0;
    for (int i = 0; i < count; i++) {
      total += getSpline(i)->getNumTessSteps();
      if (i + 1 < count && getSpline(i + 1)->isStartNew.getValue()) total++;
    }
    if (total + 1 <= MAX_POINTS) break;
    bool lowered = false;
    for (int i = 0; i < count; i++) {
      YqnSplineKit* spline = getSpline(i);
      // The halved count is written into the field and so outlasts this pass. Integer halving goes
      // 7, 3, 1 and stops there, so the loop ends either with a fit or with nothing left to lower.
      if (spline->numTessSteps.getValue() > 1) {
        spline->numTessSteps = spline->numTessSteps.getValue() / 2;
        lowered = true;
      }
    }
    if (!lowered) {
      YqnMessage::report(YqnMessage::REFUSED,
                         "Curve would have %ld points, more than %d; it is not drawn", total + 1,
                         (int)MAX_POINTS);
      for (int i = 0; i < count; i++) getSpline(i)->startTessPts = 0;
      tess.setNum(0);
      return;
    }
    if (!warned)
      YqnMessage::report(YqnMessage::LOWERED,
                         "Curve would have %ld points, more than %d; its steps were lowered",
                         total + 1, (int)MAX_POINTS);
    warned = true;
  }
  int t = 0;
  for (int i = 0; i < count; i++) {
    YqnSplineKit* spline = getSpline(i);
    spline->startTessPts = t;
    t += spline->getNumTessSteps();
    if (i + 1 < count && getSpline(i + 1)->isStartNew.getValue()) t++;
  }
  // With no steps there is no curve, and the array is emptied rather than left with a single
  // point.
  tess.setNum(t > 0 ? t + 1 : 0);
}

void YqnSplineSetKit::tessellate(SoMFInt32* changed) {
  SoCoordinate3* tessNode = (SoCoordinate3*)getPart("coordinate3", TRUE);
  if (!changed) layout();
  for (int i = 0; i < getNumSplines(); i++) getSpline(i)->tessellate(changed);
  tessNode->point.touch();
  boxStale = paramStale = true;
}

void YqnSplineSetKit::pack(int doPack, int) {
  if (!doPack) {
    tessellate(nullptr);
    return;
  }
  for (int i = 0; i < getNumSplines(); i++) {
    YqnSplineKit* spline = getSpline(i);
    if (!spline->isOfType(YqnSplineBezKit::getClassTypeId())) continue;
    // Asking without creation avoids making a net just to empty it. The tessellated points are
    // untouched, so the curve keeps its shape while packed.
    SoCoordinate3* net = (SoCoordinate3*)spline->getPart("bezierCoordinate3", FALSE);
    if (net) net->point.setNum(0);
  }
}

// ---- pieces and steps -------------------------------------------------------

int YqnSplineSetKit::getNumSplinePieces() {
  int pieces = 1;
  for (int i = 1; i < getNumSplines(); i++)
    if (getSpline(i)->isStartNew.getValue()) pieces++;
  return pieces;
}

int YqnSplineSetKit::getPieceIx(int piece) {
  int count = getNumSplines();
  // Piece 0 is answered even for an empty list, which is why getPieceNumCtrl checks the index
  // against the count. With isStartNew set on splines 2 and 4, piece 1 gives 2, piece 2 gives 4
  // and piece 3 gives -1.
  if (piece == 0) return 0;
  if (count < 2 || piece < 0) return -1;
  int seen = 0;
  for (int i = 1; i < count; i++)
    if (getSpline(i)->isStartNew.getValue() && ++seen == piece) return i;
  return -1;
}

int YqnSplineSetKit::getPieceNumCtrl(int piece) {
  int first = getPieceIx(piece);
  if (first < 0 || first >= getNumSplines()) return 0;
  int next = getPieceIx(piece + 1);
  // The last piece reaches to the end of the control array: with starts at 0 and 7 and 12 points,
  // the pieces have 7 and 5.
  int end = next < 0 ? getCtrl().getNum() : getSpline(next)->startCtrlPts.getValue();
  return end - getSpline(first)->startCtrlPts.getValue();
}

int YqnSplineSetKit::getNumSteps() {
  int most = 1;
  for (int i = 0; i < getNumSplines(); i++)
    most = std::max(most, (int)getSpline(i)->numTessSteps.getValue());
  return most;
}

int YqnSplineSetKit::getNumSteps1() {
  int most = 1;
  for (int i = 0; i < getNumSplines(); i++) {
    YqnSplineKit* spline = getSpline(i);
    int segs = spline->numCtrlPts.getValue() - 1;
    // Steps per segment: 4 control points and 30 steps give 30 / 3 = 10. A spline with fewer than
    // two points is passed over, since one point would mean a division by zero.
    if (segs > 0) most = std::max(most, spline->getNumTessSteps() / segs);
  }
  return most;
}

void YqnSplineSetKit::setNumSteps(int n) {
  for (int i = 0; i < getNumSplines(); i++)
    if (getSpline(i)->isOfType(YqnSplineCatRomKit::getClassTypeId())) getSpline(i)->numTessSteps = n;
}

// A count of 1 means straight segments and is kept, unlike in setNumSteps; plain splines are
// skipped by both.
void YqnSplineSetKit::setNumSteps1(int n) {
  for (int i = 0; i < getNumSplines(); i++) {
    YqnSplineKit* spline = getSpline(i);
    if (spline->isOfType(YqnSplineCatRomKit::getClassTypeId()) &&
        spline->numTessSteps.getValue() != 1)
      spline->numTessSteps = n;
  }
}

void YqnSplineSetKit::setNumStepsPiece(int piece, int n) {
  int first = getPieceIx(piece);
  int end = getPieceIx(piece + 1);
  // No next piece means that this one runs to the end of the list. Here splines of any type take
  // the new count.
  if (end < 0) end = getNumSplines();
  for (int i = std::max(first, 0); i < end; i++) getSpline(i)->numTessSteps = n;
}
