/*
 * Turns a section curve into polar points and splits its splines into pieces, so that a sweep can
 * scale and turn the section without repeating that work. The getters read what cache() last
 * stored together with the live curve, so cache() must run after a change.
 */
#include <Inventor/fields/SoMFVec3f.h>

#include <cmath>

#include "YqnPotterKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"

YqnPotterKitSectionCache::YqnPotterKitSectionCache(YqnSplineSetKit* section)
    : needsUpdate(1), sectionKit(section) {
  cache();
}

YqnPotterKitSectionCache::~YqnPotterKitSectionCache() {}

void YqnPotterKitSectionCache::cache() {
  if (!needsUpdate || !sectionKit) return;
  sectionKit->tessellate(nullptr);
  SoMFVec3f& ctrl = sectionKit->getCtrl();
  polarCtrl.resize(ctrl.getNum());
  for (int i = 0; i < ctrl.getNum(); i++) {
    float x = ctrl[i][0], y = ctrl[i][1];
    float r = std::sqrt(x * x + y * y);
    // A point at the centre has no direction, and zeros avoid dividing by r. Elsewhere (3, 4)
    // gives (5, 0.6, -0.8).
    if (yqnNearZero(r)) polarCtrl[i].setValue(r, 0, 0);
    else polarCtrl[i].setValue(r, x / r, -y / r);
  }
  pieceFirstSpline.clear();
  int count = sectionKit->getNumSplines();
  if (count > 0) pieceFirstSpline.push_back(0);
  for (int i = 1; i < count; i++)
    if (sectionKit->getSpline(i)->isStartNew.getValue()) pieceFirstSpline.push_back(i);
  needsUpdate = 0;
}

int YqnPotterKitSectionCache::getPieceIx(int piece) {
  return piece >= 0 && piece < getNumPieces() ? pieceFirstSpline[piece] : 0;
}

int YqnPotterKitSectionCache::getPieceStart(int piece) {
  YqnSplineKit* spline = sectionKit->getSpline(getPieceIx(piece));
  return spline ? spline->startCtrlPts.getValue() : 0;
}

int YqnPotterKitSectionCache::getPieceLen(int piece) {
  // A piece ends where the next begins, the last one at the final control point.
  int end = piece + 1 < getNumPieces() ? getPieceStart(piece + 1) : (int)polarCtrl.size();
  return end - getPieceStart(piece);
}

int YqnPotterKitSectionCache::getPieceNumSplines(int piece) {
  int end = piece + 1 < getNumPieces() ? pieceFirstSpline[piece + 1] : sectionKit->getNumSplines();
  return end - getPieceIx(piece);
}
