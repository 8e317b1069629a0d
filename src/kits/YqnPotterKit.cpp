/*
 * Builds a lathe surface from its curves in three steps on each tessellate: computeCtrl sweeps the
 * section's polar points along the profile into one control net, computeSplineSurfSet lays patches
 * over windows of that net, and the base class then works on the patches. The caches vector runs
 * parallel to the section list, and sectionIndex tells which section each profile point uses, an
 * empty one meaning the main section 0 throughout. Code that adds, replaces or drops a section
 * must keep these in step. After setIsPotter(0) the curves are gone and the net stays as last
 * built.
 */
#include "YqnPotterKit.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include <cmath>
#include <cstdio>

#include "YqnMessage.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineSetKit.h"
#include "YqnSplineSurfCatRomKit.h"
#include "YqnUtil.h"

SO_KIT_SOURCE(YqnPotterKit);

void YqnPotterKit::initClass() {
  SO_KIT_INIT_CLASS(YqnPotterKit, YqnSplineSurfSetKit, "YqnSplineSurfSetKit");
}

YqnPotterKit::YqnPotterKit() {
  SO_KIT_CONSTRUCTOR(YqnPotterKit);
  SO_KIT_ADD_FIELD(sectionIndex, (0));
  SO_KIT_ADD_FIELD(profileIndex, (0));
  // The field macro leaves one value in a multiple-value field, so it is emptied here; an empty
  // sectionIndex stands for section 0 at every profile point. Changing the count clears the
  // default flag, which is set again to keep an untouched field out of saved files.
  sectionIndex.setNum(0);
  sectionIndex.setDefault(TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(twist, YqnSplineSetKit, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(section, SoGroup, TRUE, this, \x0, YqnSplineSetKit, TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(profile, SoGroup, TRUE, this, \x0, YqnSplineSetKit, TRUE);
  SO_KIT_INIT_INSTANCE();
  type = POTTER;
}

YqnPotterKit::~YqnPotterKit() {
  // For an object that is still a lathe this also deletes the caches and clears the vector, so the
  // loop below frees nothing twice. Otherwise it returns at once and the loop frees what is left.
  setIsPotter(0);
  for (YqnPotterKitSectionCache* cache : caches) delete cache;
}

namespace {
// Four corners and the first one again make five points in one spline, which closes the outline.
const char* const sectionText =
    "#Inventor V2.1 ascii\n"
    "YqnSplineSetKit {\n"
    "  fields [ SFShort isJoinEnds, SFNode data, SFNode ctrlCoordinate3, SFNode coordinate3,\n"
    "           SFNode splineList ]\n"
    "  isJoinEnds 1\n"
    "  ctrlCoordinate3 DEF +0 Coordinate3 {\n"
    "    point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0, -1 -1 0 ] }\n"
    "  coordinate3 DEF +1 Coordinate3 { }\n"
    "  splineList NodeKitListPart {\n"
    "    containerTypeName \"Group\" childTypeNames \"YqnSplineKit\"\n"
    "    containerNode Group {\n"
    "      YqnSplineCatRomKit {\n"
    "        fields [ SFShort startCtrlPts, SFShort numCtrlPts, SFShort startTessPts,\n"
    "                 SFShort numTessSteps, SFShort isStartNew, SFShort order,\n"
    "                 SFNode ctrlCoordinate3, SFNode coordinate3, SFNode bezierCoordinate3 ]\n"
    "        startCtrlPts 0 numCtrlPts 5 startTessPts 0 numTessSteps 1 isStartNew 0 order 4\n"
    "        ctrlCoordinate3 USE +0\n"
    "        coordinate3 USE +1\n"
    "      } } } }\n";

// A profile's x scales the section's radius and its y gives the height, so two points at x = 1
// keep the section at its own size from y = 1 down to -1.
const char* const profileText =
    "#Inventor V2.1 ascii\n"
    "YqnSplineSetKit {\n"
    "  fields [ SFShort isJoinEnds, SFNode data, SFNode ctrlCoordinate3, SFNode coordinate3,\n"
    "           SFNode splineList ]\n"
    "  ctrlCoordinate3 DEF +0 Coordinate3 { point [ 1 1 0, 1 -1 0 ] }\n"
    "  coordinate3 DEF +1 Coordinate3 { }\n"
    "  splineList NodeKitListPart {\n"
    "    containerTypeName \"Group\" childTypeNames \"YqnSplineKit\"\n"
    "    containerNode Group {\n"
    "      YqnSplineCatRomKit {\n"
    "        fields [ SFShort startCtrlPts, SFShort numCtrlPts, SFShort startTessPts,\n"
    "                 SFShort numTessSteps, SFShort isStartNew, SFShort order,\n"
    "                 SFNode ctrlCoordinate3, SFNode coordinate3, SFNode bezierCoordinate3 ]\n"
    "        startCtrlPts 0 numCtrlPts 2 startTessPts 0 numTessSteps 4 isStartNew 0 order 4\n"
    "        ctrlCoordinate3 USE +0\n"
    "        coordinate3 USE +1\n"
    "      } } } }\n";

// The curve comes back without a reference of its own, for the caller to put into a part or list.
// Text that gives no curve of the right type yields an empty curve instead of null.
YqnSplineSetKit* readCurve(const char* text) {
  SoNode* node = YqnUtil::readString(text);
  if (node && node->isOfType(YqnSplineSetKit::getClassTypeId())) return (YqnSplineSetKit*)node;
  if (node) {
    // A node is deleted when its count falls back to zero, so one of the wrong type is referenced
    // first and then released.
    node->ref();
    node->unref();
  }
  return new YqnSplineSetKit;
}

// Asking with TRUE makes an absent list, so code that only wants the number goes through
// curveCount, which leaves the kit as it was.
SoNodeKitListPart* listOf(SoBaseKit* kit, const char* name) {
  return (SoNodeKitListPart*)kit->getPart(name, TRUE);
}

// The number of curves in the kit's list part, made or not.
int curveCount(SoBaseKit* kit, const char* name) {
  SoNodeKitListPart* list = (SoNodeKitListPart*)kit->getPart(name, FALSE);
  return list ? list->getNumChildren() : 0;
}

// Curve n of the list part (the first when n is out of range), or null.
YqnSplineSetKit* curveAt(SoBaseKit* kit, const char* name, int n) {
  int count = curveCount(kit, name);
  if (count == 0) return nullptr;
  if (n < 0 || n >= count) n = 0;
  return (YqnSplineSetKit*)listOf(kit, name)->getChild(n);
}
}  // namespace

const char* YqnPotterKit::defaultSectionText() { return sectionText; }
const char* YqnPotterKit::defaultProfileText() { return profileText; }

YqnPotterKit* YqnPotterKit::newDefault() {
  YqnPotterKit* kit = new YqnPotterKit;
  // The reference keeps the new kit alive through the changes below, as a passing ref and unref at
  // count zero would delete it. unrefNoDelete then hands it over at count zero.
  kit->ref();
  kit->type = POTTER;
  kit->setProfile(readCurve(profileText), -1);
  kit->setSection(readCurve(sectionText), -1);
  kit->tessellate(nullptr);
  kit->unrefNoDelete();
  return kit;
}

// ---- curves -------------------------------------------------------------------

// A lathe object needs its curves, and its surfaces as well: the operations
// that leave the lathe behind keep the surfaces as the file holds them.
const char* YqnPotterKit::missingPart() {
  if (type.getValue() == POTTER) {
    if (getNumSections() < 1 || !getSection(0)) return "section";
    if (getNumProfiles() < 1 || !getProfile(0)) return "profile";
  }
  return YqnSplineSurfSetKit::missingPart();
}

int YqnPotterKit::getNumProfiles() { return curveCount(this, "profile"); }

YqnSplineSetKit* YqnPotterKit::getProfile(int n) { return curveAt(this, "profile", n); }

void YqnPotterKit::insertProfile(YqnSplineSetKit* curve, int position) {
  SoNodeKitListPart* list = listOf(this, "profile");
  if (position < 0 || position > list->getNumChildren()) position = list->getNumChildren();
  list->insertChild(curve, position);
}

void YqnPotterKit::removeProfile(int position) {
  SoNodeKitListPart* list = listOf(this, "profile");
  if (position >= 0 && position < list->getNumChildren()) list->removeChild(position);
}

void YqnPotterKit::setProfile(YqnSplineSetKit* curve, int position) {
  SoNodeKitListPart* list = listOf(this, "profile");
  // Position -1 replaces the whole list with this one curve, a position in range replaces that
  // curve, and any other appends. Removal runs from the end so that the remaining positions hold.
  if (position == -1) {
    for (int i = list->getNumChildren() - 1; i >= 0; i--) list->removeChild(i);
    list->insertChild(curve, 0);
  } else if (position >= 0 && position < list->getNumChildren()) {
    list->replaceChild(position, curve);
  } else {
    list->addChild(curve);
  }
  // Entries of sectionIndex belong to profile points by position and mean nothing for another
  // curve, so they are dropped together with the local sections they name.
  updateSectionIndex(-1, 1);
}

int YqnPotterKit::getNumSections() { return curveCount(this, "section"); }

YqnSplineSetKit* YqnPotterKit::getSection(int n) { return curveAt(this, "section", n); }

// caches[i] must belong to section i, so a cache is added only where it leaves no gap; computeCtrl
// appends the others. With 3 sections and no caches yet, a fourth section put at position 3 gets
// none here.
void YqnPotterKit::insertSection(YqnSplineSetKit* curve, int position) {
  SoNodeKitListPart* list = listOf(this, "section");
  if (position < 0 || position > list->getNumChildren()) position = list->getNumChildren();
  list->insertChild(curve, position);
  // Sections read from a file have no caches yet; they get theirs later.
  if (position <= (int)caches.size())
    caches.insert(caches.begin() + position, new YqnPotterKitSectionCache(curve));
}

// Drops a section with its cache but leaves sectionIndex alone: updateSectionIndex and
// setLocalSectionIndex renumber the entries themselves, and setSection empties them.
void YqnPotterKit::removeSectionOnly(int position) {
  SoNodeKitListPart* list = listOf(this, "section");
  if (position < 0 || position >= list->getNumChildren()) return;
  list->removeChild(position);
  if (position < (int)caches.size()) {
    delete caches[position];
    caches.erase(caches.begin() + position);
  }
}

void YqnPotterKit::removeSection(int position) { removeSectionOnly(position); }

void YqnPotterKit::setSection(YqnSplineSetKit* curve, int position) {
  SoNodeKitListPart* list = listOf(this, "section");
  if (position == -1) {
    for (int i = list->getNumChildren() - 1; i >= 0; i--) removeSectionOnly(i);
    sectionIndex.setNum(0);
    insertSection(curve, 0);
    return;
  }
  if (position < 0 || position >= list->getNumChildren()) {
    insertSection(curve, -1);
    return;
  }
  list->replaceChild(position, curve);
  if (position < (int)caches.size()) {
    // The old cache holds the polar points of the replaced curve and a pointer to it, so marking
    // it stale would not be enough.
    delete caches[position];
    caches[position] = new YqnPotterKitSectionCache(curve);
  }
}

// Only marks the cache; the next computeCtrl works out the polar points again. A section edited in
// place needs this call, because the cache does not look for changes itself.
void YqnPotterKit::sectionChanged(int n) {
  if (n >= 0 && n < (int)caches.size()) caches[n]->needsUpdate = 1;
}

YqnPotterKitSectionCache* YqnPotterKit::getSectionCache(int n) {
  return n >= 0 && n < (int)caches.size() ? caches[n] : nullptr;
}

YqnSplineSetKit* YqnPotterKit::getAxis() { return (YqnSplineSetKit*)getPart("axis", FALSE); }
void YqnPotterKit::setAxis(YqnSplineSetKit* curve) { setPart("axis", curve); }
int YqnPotterKit::doAxis() { return getAxis() ? 1 : 0; }
YqnSplineSetKit* YqnPotterKit::getTwist() { return (YqnSplineSetKit*)getPart("twist", FALSE); }
void YqnPotterKit::setTwist(YqnSplineSetKit* curve) { setPart("twist", curve); }
int YqnPotterKit::doTwist() { return getTwist() ? 1 : 0; }

void YqnPotterKit::setDoAxis(int on) {
  if (!on) {
    setPart("axis", nullptr);
    return;
  }
  if (getAxis()) return;
  YqnSplineSetKit* axis = new YqnSplineSetKit;
  YqnSplineSetKit* profile = getProfile(0);
  SbBox3f box = profile ? profile->getBBox() : SbBox3f(0, 0, 0, 0, 0, 0);
  // The axis runs down x = 0 from the profile's top to its bottom, (0, 1, 0) to (0, -1, 0) for the
  // built-in profile. That is the direction from which computeCtrl measures its turning, so a new
  // axis asks for no tilt.
  SbVec3f points[2] = {SbVec3f(0, box.getMax()[1], 0), SbVec3f(0, box.getMin()[1], 0)};
  axis->getCtrl().setValues(0, 2, points);
  setPart("axis", axis);
}

void YqnPotterKit::setDoTwist(int on) {
  if (!on) {
    setPart("twist", nullptr);
    return;
  }
  if (getTwist()) return;
  // The profile text is borrowed for its ready-made spline, and its two points are moved to x = 0.
  // computeCtrl reads the x of a twist point as an angle in radians, so a new twist turns nothing
  // until it is edited.
  YqnSplineSetKit* twist = readCurve(profileText);
  SbVec3f points[2] = {SbVec3f(0, 1, 0), SbVec3f(0, -1, 0)};
  twist->getCtrl().setValues(0, 2, points);
  setPart("twist", twist);
}

// ---- local sections -------------------------------------------------------------

int YqnPotterKit::getLocalSectionIndex(SoMFInt32* points) {
  if (!points || points->getNum() == 0) return 0;
  YqnSplineSetKit* profile = getProfile(0);
  int count = profile ? profile->getCtrl().getNum() : 0;
  // An empty index is filled out to one entry per profile point, all naming the main section.
  // setNum leaves new values undefined, so each one is written.
  if (sectionIndex.getNum() == 0) {
    sectionIndex.setNum(count);
    for (int i = 0; i < count; i++) sectionIndex.set1Value(i, 0);
  }
  // The first chosen point that already has a local section decides for the whole choice, and the
  // other chosen points join it.
  int result = 0;
  for (int i = 0; i < points->getNum() && !result; i++) {
    int p = (*points)[i];
    if (p >= 0 && p < sectionIndex.getNum()) result = sectionIndex[p];
  }
  // None of the points had a local section, so a copy of the main one is appended, which keeps the
  // existing numbers valid. With 4 profile points, one section and points 1 and 2 chosen, the copy
  // becomes section 1 and sectionIndex reads 0 1 1 0.
  if (!result) {
    insertSection((YqnSplineSetKit*)YqnUtil::copyNode(getSection(0)), -1);
    result = getNumSections() - 1;
  }
  for (int i = 0; i < points->getNum(); i++) {
    int p = (*points)[i];
    if (p >= 0 && p < sectionIndex.getNum()) sectionIndex.set1Value(p, result);
  }
  return result;
}

void YqnPotterKit::setLocalSectionIndex(SoMFInt32* points, int section) {
  for (int i = 0; points && i < points->getNum(); i++) {
    int p = (*points)[i];
    if (p >= 0 && p < sectionIndex.getNum()) sectionIndex.set1Value(p, section);
  }
  // One pass counts the users of every section; unused ones are dropped
  // and the entries renumbered through a table.
  int sections = getNumSections();
  std::vector<int> users(sections, 0);
  for (int i = 0; i < sectionIndex.getNum(); i++)
    if (sectionIndex[i] >= 0 && sectionIndex[i] < sections) users[sectionIndex[i]]++;
  std::vector<int> renumber(sections, 0);
  // With four sections and entries 0 2 2 3 the users are 1 0 2 1 and the table is 0 -1 1 2;
  // section 1 goes and the entries become 0 1 1 2.
  for (int k = 0, next = 0; k < sections; k++) renumber[k] = users[k] ? next++ : -1;
  // Going from the highest down, a removal does not shift the sections still to be checked.
  for (int k = sections - 1; k >= 0; k--)
    if (!users[k]) removeSectionOnly(k);
  int32_t* entries = sectionIndex.startEditing();
  for (int i = 0; i < sectionIndex.getNum(); i++)
    if (entries[i] >= 0 && entries[i] < sections) entries[i] = renumber[entries[i]];
  sectionIndex.finishEditing();
}

// A point inserted at the front takes the main section, so that every
// entry names an existing section.
void YqnPotterKit::updateSectionIndex(int point, int inserted) {
  if (sectionIndex.getNum() == 0) return;
  // Point -1 stands for the whole profile: the index is emptied and only the main section stays.
  if (point == -1) {
    sectionIndex.setNum(0);
    for (int k = getNumSections() - 1; k >= 1; k--) removeSectionOnly(k);
    return;
  }
  if (!inserted) {
    if (point < 0 || point >= sectionIndex.getNum()) return;
    int e = sectionIndex[point];
    bool shared = false;
    for (int i = 0; i < sectionIndex.getNum(); i++)
      if (i != point && sectionIndex[i] == e) shared = true;
    // A local section used by the removed point alone goes with it, and higher entries move down
    // by one. Removing point 1 from 0 1 2 drops section 1, turns the 2 into 1 and leaves 0 1. The
    // main section stays even when no other point uses it.
    if (e > 0 && !shared) {
      removeSectionOnly(e);
      int32_t* entries = sectionIndex.startEditing();
      for (int i = 0; i < sectionIndex.getNum(); i++)
        if (entries[i] > e) entries[i]--;
      sectionIndex.finishEditing();
    }
    sectionIndex.deleteValues(point, 1);
    return;
  }
  if (point < 0 || point > sectionIndex.getNum()) return;
  // A new point takes the section of the point before it, so a run of points sharing a local
  // section stays whole: inserting at 2 in 0 1 0 gives 0 1 1 0.
  int value = point > 0 ? sectionIndex[point - 1] : 0;
  sectionIndex.insertSpace(point, 1);
  sectionIndex.set1Value(point, value);
}

const char* YqnPotterKit::isLocalSectionOk(YqnSplineSetKit* curve) {
  // The returned text lives in this static buffer, and the next call that finds a problem
  // overwrites it, so a caller that keeps it must copy it.
  static char message[100];
  YqnSplineSetKit* main = getSection(0);
  const char* problem = nullptr;
  if (!curve || !main) return nullptr;
  // The main section supplies the row length and the patch layout for all sections, so a local one
  // must match it in points and splines. The counts are compared first so that the loop can ask
  // both curves for spline i.
  if (curve->getCtrl().getNum() != main->getCtrl().getNum())
    problem = "Local section should have same # points as main section";
  else if (curve->getNumSplines() != main->getNumSplines())
    problem = "Local section should have same # spline pieces as main section";
  else
    for (int i = 0; i < main->getNumSplines() && !problem; i++)
      if (!curve->getSpline(i)->isSimilarType(main->getSpline(i)))
        problem = "Local section should have spline pieces identical to those of the main section";
  if (!problem) return nullptr;
  snprintf(message, sizeof message, "%s", problem);
  return message;
}

// ---- surface ------------------------------------------------------------------

void YqnPotterKit::tessellate(SoMFInt32*) {
  // The net has to exist before patches are laid over it, and both before the base class uses
  // them. A 0 from computeCtrl is passed on so that a refused net also clears the patches.
  if (type.getValue() == POTTER) computeSplineSurfSet(computeCtrl());
  YqnSplineSurfSetKit::tessellate(nullptr);
}

int YqnPotterKit::computeCtrl() {
  YqnSplineSetKit* axis = getAxis();
  YqnSplineSetKit* twist = getTwist();
  if (axis) axis->tessellate(nullptr);
  if (twist) twist->tessellate(nullptr);
  SoMFVec3f& net = getCtrl();
  int sections = getNumSections();
  for (int i = 0; i < sections; i++) {
    // Sections loaded from a file arrive without caches, which are appended here in list order.
    // cache() returns at once for a section that is not marked as changed.
    if ((int)caches.size() == i) caches.push_back(new YqnPotterKitSectionCache(getSection(i)));
    if (i < (int)caches.size()) caches[i]->cache();
  }
  if (caches.empty() || sections == 0) {
    net.setNum(0);
    return 0;
  }
  YqnPotterKitSectionCache* main = caches[0];
  for (int p = 0; p < getNumProfiles(); p++) getProfile(p)->tessellate(nullptr);
  long total = 0;
  // Section piece p is swept along profile p, or along the first profile when there are fewer.
  // Each piece takes profile points times section points, so the built-in tube needs 2 * 5 = 10.
  for (int p = 0; p < main->getNumPieces(); p++) {
    YqnSplineSetKit* profile = getProfile(p);
    if (profile) total += (long)profile->getCtrl().getNum() * main->getPieceLen(p);
  }
  if (total > YqnSplineSetKit::MAX_POINTS) {
    YqnMessage::report(YqnMessage::REFUSED,
                       "Lathe object would have %ld control points, more than %d; it is not "
                       "rebuilt",
                       total, (int)YqnSplineSetKit::MAX_POINTS);
    net.setNum(0);
    return 0;
  }
  net.setNum((int)total);
  SbVec3f* out = net.startEditing();
  int k = 0;
  for (int p = 0; p < main->getNumPieces(); p++) {
    YqnSplineSetKit* profile = getProfile(p);
    if (!profile) continue;
    SoMFVec3f& g = profile->getCtrl();
    const SbBox3f& box = profile->getBBox();
    float top = box.getMax()[1], height = top - box.getMin()[1];
    SbMatrix rotation = SbMatrix::identity();
    SbVec3f tangent(0, -1, 0);
    int len = main->getPieceLen(p);
    if (g.getNum() < 2 || len < 2) continue;
    for (int j = 0; j < g.getNum(); j++) {
      float xj = g[j][0], yj = g[j][1];
      // The height becomes a curve parameter, 0 at the profile's top and 1 at its bottom: with top
      // 1 and height 2, y = 0 gives 0.5. A flat profile has no height to divide by and uses 0.
      float t = yqnNearZero(height) ? 0.0f : (top - yj) / height;
      SbVec3f centre;
      if (axis) {
        SbVec3f along(0, -1, 0);
        axis->evalPoint(t, &centre, &along);
        SbMatrix turn;
        // Only the turn from the previous tangent to this one is added, so the rings follow the
        // axis without spinning about it. Multiplied on the right, it acts after the turns
        // gathered so far. A straight axis pointing down adds none.
        SbRotation(along, tangent).getValue(turn);
        rotation.multRight(turn);
        tangent = along;
      }
      float c = 1, s = 0;
      if (twist) {
        SbVec3f angle(0, 0, 0);
        twist->evalPoint(t, &angle, nullptr);
        c = std::cos(angle[0]);
        s = std::sin(angle[0]);
      }
      // Points past the end of the index use section 0, and an entry without a cache falls back to
      // the main section.
      int si = j < sectionIndex.getNum() ? sectionIndex[j] : 0;
      YqnPotterKitSectionCache* cache = si >= 0 && si < (int)caches.size() ? caches[si] : main;
      int start = cache->getPieceStart(p);
      for (int e = 0; e < len && k < total; e++) {
        // The row length is the main section's, so a section with fewer points gets zeros for the
        // missing ones, which puts them at the centre. The test against total stops writes past
        // the end of the net.
        SbVec3f polar = start + e < (int)cache->polarCtrl.size() ? cache->polarCtrl[start + e]
                                                                  : SbVec3f(0, 0, 0);
        // The profile's x scales the radius while a and b keep the direction. The built-in corner
        // (-1, -1) has r = 1.414, a = -0.707 and b = 0.707, and at profile point (1, 1) it lands
        // on (-1, 1, 1).
        float w = polar[0] * xj, a = polar[1], b = polar[2];
        if (twist) {
          // Both results need the old a and b, hence the temporaries. A quarter turn takes (1, 0)
          // to (0, 1).
          float ta = a * c - b * s, tb = b * c + a * s;
          a = ta;
          b = tb;
        }
        if (axis) {
          SbVec3f turned;
          // The flat ring is tilted about the origin first and then moved to the axis point, which
          // takes the place of the profile's y.
          rotation.multMatrixVec(SbVec3f(w * a, 0, w * b), turned);
          out[k++] = centre + turned;
        } else {
          out[k++] = SbVec3f(w * a, yj, w * b);
        }
      }
    }
  }
  net.finishEditing();
  // Pieces with fewer than two points on a side may have been counted in total but wrote nothing,
  // so the net is cut to the points filled in.
  net.setNum(k);
  net.touch();
  return 1;
}

int YqnPotterKit::computeSplineSurfSet(int ok) {
  YqnPotterKitSectionCache* main = caches.empty() ? nullptr : caches[0];
  // A failed net counts as no pieces: the fields below are emptied, the patches are removed and
  // the result is 0.
  int pieces = ok && main ? main->getNumPieces() : 0;
  pieceIx.setNum(pieces);
  isHole.setNum(pieces);
  numSurfU.setNum(pieces);
  numSurfV.setNum(pieces);
  numCtrlPtsRow.setNum(pieces);
  int total = 0;
  for (int p = 0; p < pieces; p++) {
    YqnSplineSetKit* profile = getProfile(p);
    // A piece makes patches only where both its curves have spline pieces:
    // one without is not drawn.
    if (!profile || profile->getCtrl().getNum() < 2 || main->getPieceLen(p) < 2 || profile->getNumSplines() < 1 ||
        main->getPieceNumSplines(p) < 1) {
      numSurfU.set1Value(p, 0);
      numSurfV.set1Value(p, 0);
      pieceIx.set1Value(p, -1);
      isHole.set1Value(p, 0);
      continue;
    }
    numSurfU.set1Value(p, main->getPieceNumSplines(p));
    numSurfV.set1Value(p, profile->getNumSplines());
    // This is the list position of the piece's first patch, or -1 for a piece without patches. If
    // piece 0 has 4 by 2 splines, piece 1 starts at 8.
    pieceIx.set1Value(p, total);
    total += numSurfU[p] * numSurfV[p];
    isHole.set1Value(p, p > 0 ? 1 : 0);
  }
  // Existing patches are kept and only the difference in number is added or removed, because their
  // windows are set again below.
  SoNodeKitListPart* list = listOf(this, "splineSurfList");
  while (list->getNumChildren() < total) addSplineSurf(new YqnSplineSurfCatRomKit);
  while (list->getNumChildren() > total) list->removeChild(0);
  if (total == 0) return 0;
  // The surface joins around the section only if every section, local ones included, joins its
  // ends.
  int joinU = 1;
  for (int i = 0; i < getNumSections(); i++)
    if (!getSection(i)->isJoinEnds.getValue()) joinU = 0;
  isJoinEndsU = joinU;
  isJoinEndsV = getProfile(0)->isJoinEnds.getValue();
  YqnSplineSetKit* section = getSection(0);
  // A Catmull-Rom spline keeps its order only with more than two control points; anything else
  // counts as straight, order 2. The built-in section with 5 points gives 4, the built-in profile
  // with 2 points gives 2.
  auto orderOf = [](YqnSplineKit* spline) {
    return spline->isOfType(YqnSplineCatRomKit::getClassTypeId()) &&
                   spline->numCtrlPts.getValue() > 2
               ? ((YqnSplineCatRomKit*)spline)->order.getValue()
               : (short)2;
  };
  int o = 0;
  for (int p = 0; p < pieces; p++) {
    if (pieceIx[p] == -1) continue;
    YqnSplineSetKit* profile = getProfile(p);
    int len = main->getPieceLen(p);
    numCtrlPtsRow.set1Value(p, len);
    int v = 0;
    for (int j = 0; j < numSurfV[p]; j++) {
      YqnSplineKit* pi = profile->getSpline(j);
      int u = 0;
      for (int i = 0; i < numSurfU[p]; i++) {
        YqnSplineSurfKit* patch = getSplineSurf(i, j, p);
        YqnSplineKit* sigma = section->getSpline(main->getPieceIx(p) + i);
        if (!patch || !sigma) continue;
        registerSplineSurf(patch);
        // The window starts v rows down and u columns along. Neighbouring splines share an end
        // point, so u and v advance by one less than the point count. With two 4-point splines
        // each way, rows hold 7 points and the last patch starts at o + 3 * 7 + 3 = o + 24.
        patch->startCtrlPts = o + v * len + u;
        patch->numCtrlPtsRow = len;
        patch->numCtrlPtsU = sigma->numCtrlPts.getValue();
        patch->numCtrlPtsV = pi->numCtrlPts.getValue();
        if (patch->isOfType(YqnSplineSurfBezKit::getClassTypeId())) {
          ((YqnSplineSurfBezKit*)patch)->orderU = orderOf(sigma);
          ((YqnSplineSurfBezKit*)patch)->orderV = orderOf(pi);
        }
        patch->numTessStepsU = sigma->numTessSteps.getValue();
        patch->numTessStepsV = pi->numTessSteps.getValue();
        u += sigma->numCtrlPts.getValue() - 1;
      }
      v += pi->numCtrlPts.getValue() - 1;
    }
    o += profile->getCtrl().getNum() * len;
  }
  return 1;
}

// ---- packing, duplicates, leaving the lathe ------------------------------------

void YqnPotterKit::pack(int flag) {
  if (flag == packed) return;
  if (type.getValue() == POTTER && flag) {
    // Only packing goes down to the curves; with flag 0 they are left as they are.
    for (int i = 0; i < getNumSections(); i++) getSection(i)->pack(flag, 1);
    for (int i = 0; i < getNumProfiles(); i++) getProfile(i)->pack(flag, 1);
    if (getTwist()) getTwist()->pack(flag, 1);
  }
  YqnSplineSurfSetKit::pack(flag);
}

void YqnPotterKit::makeDuplicateParts(YqnTarvoKit* source) {
  YqnSplineSurfSetKit::makeDuplicateParts(source);
  if (!source->isOfType(YqnPotterKit::getClassTypeId())) return;
  YqnPotterKit* lathe = (YqnPotterKit*)source;
  for (const char* name : {"profile", "section"}) {
    SoNodeKitListPart* from = listOf(lathe, name);
    SoNodeKitListPart* to = listOf(this, name);
    // The child nodes themselves are handed over, not copies, so both lathes hold the same curves.
    // Sections appended here get their caches in computeCtrl.
    for (int i = 0; i < from->getNumChildren(); i++) {
      if (i < to->getNumChildren()) to->replaceChild(i, from->getChild(i));
      else to->addChild(from->getChild(i));
    }
  }
  setPart("twist", lathe->getTwist());
}

void YqnPotterKit::setIsPotter(int on) {
  // This works one way only: a nonzero argument changes nothing. The net and patches are left
  // alone, and the change of type at the end stops tessellate from rebuilding them out of the
  // removed curves.
  if (on || type.getValue() != POTTER) return;
  for (const char* name : {"profile", "section"}) {
    SoNodeKitListPart* list = (SoNodeKitListPart*)getPart(name, FALSE);
    for (int i = list ? list->getNumChildren() - 1 : -1; i >= 0; i--) list->removeChild(i);
  }
  for (YqnPotterKitSectionCache* cache : caches) delete cache;
  caches.clear();
  setPart("twist", nullptr);
  sectionIndex.setNum(0);
  profileIndex.setNum(0);
  type = SPLINE;
}

void YqnPotterKit::setIsSplineSurfSet(int on) {
  // The lathe state is left first, while type still says POTTER, as setIsPotter does nothing
  // otherwise.
  if (!on) setIsPotter(0);
  YqnSplineSurfSetKit::setIsSplineSurfSet(on);
}
