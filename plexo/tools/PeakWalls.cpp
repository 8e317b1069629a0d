/*
 * Builds the geometry for raising polygons to a point or lifting them on walls, then changes its
 * height while the tool runs. A start function takes the undo copy, adds the new vertices and
 * polygons and flags the bases, which CollectBases gathers. Each moving vertex keeps its
 * height-zero position in SavedCoordinate, so an update works from there and never adds to the
 * previous height. Bases are moved in and out of the object as capping changes. The matching end
 * function must run last, to drop the pointers and the bases left outside the object.
 */
#include "tools/PeakWalls.h"

#include <cstdio>
#include <vector>

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "store/StoreHooks.h"

int CapBottoms = 0;
int Peaking = 0;

namespace {

// Model length of one ruler unit: with 0.5 here, a ruler value of 3 gives a height of 1.5.
double gridSquare = 1;
// UpdatePeakHeight goes back to this before growing the radius again, so a lowered peak lets the
// sphere shrink, though not below its size at the start.
double oldObjectRadius = 0;
// Every base of the running tool, whether it is linked into the object or not.
std::vector<Polygon *> bases;
// Bases outside the object, chained through their own Next and Prev. While they are here, no list
// of the object reaches them.
Polygon *removedBases = nullptr;
// Set while the bases are out, so that a second RemoveBases does not unlink them again.
int basesOut = 0;
// Peak: each apex with the normal it rises along, also chained through
// DetachChain from `apexes`.
struct Apex {
  Vertex *vertex;
  // A copy of the normal, because CollectBases later reverses the polygon it came from.
  float direction[3];
};
std::vector<Apex> peaked;
Vertex *apexes = nullptr;
std::vector<Polygon *> lifted;

std::vector<Polygon *> SelectedPolygons() {
  std::vector<Polygon *> selected;
  for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) selected.push_back(p);
  return selected;
}

void MakeTopLevel(Polygon *p) {
  if (!p->Parent) return;
  UnlinkPolygon(p);
  LinkPolygon(p, nullptr);
}

void RemoveBases() {
  if (basesOut) return;
  basesOut = 1;
  for (Polygon *base : bases) {
    UnlinkPolygon(base);  // keeps its SubObject, where it goes back
    base->Prev = nullptr;
    base->Next = removedBases;
    if (removedBases) removedBases->Prev = base;
    removedBases = base;
  }
}

void RestoreBases() {
  SubObject *selected = *SelectedSubObject();
  basesOut = 0;
  // Next is read before LinkPolygon puts the base into another list. The selected sub-object is
  // switched for each base so that it returns to its own, and is put back after the loop.
  while (removedBases) {
    Polygon *base = removedBases;
    removedBases = base->Next;
    base->Next = base->Prev = nullptr;
    if (base->SubObject) *SelectedSubObject() = base->SubObject;
    LinkPolygon(base, nullptr);
  }
  *SelectedSubObject() = selected;
}

// Relies on the start function having cleared all flags before setting those of the bases. The
// bases are gathered before any is relinked, as unlinking would break the walk along Next.
void CollectBases() {
  bases.clear();
  for (Polygon *p = *FirstPolygon(); p; p = p->Next)
    if (p->Flag) bases.push_back(p);
  for (Polygon *base : bases) {
    base->Selected = SelectionsSolid;
    UnlinkPolygon(base);
    LinkPolygon(base, nullptr);
    // The base has the facing of the raised polygon until now; turned round, it closes the
    // underside.
    ReversePolygon(base);
  }
  removedBases = nullptr;
  basesOut = 0;
  if (!CapBottoms) RemoveBases();
}

// Bases linked into the object stay there and are only forgotten; those taken out are disposed of.
void FreeBases() {
  bases.clear();
  basesOut = 0;
  while (removedBases) {
    Polygon *next = removedBases->Next;
    LosePolygon(removedBases);
    removedBases = next;
  }
}

void CountSubPolygon(Polygon *, void *count) { ++*static_cast<size_t *>(count); }

struct LiftStep {
  double height;
  // The number of polygons counted beforehand, which `lifted` must not exceed.
  size_t room;
  int overflow;
};

// Gives each sub-polygon vertices of its own, since each one moves along its own normal. A vertex
// with one use left is moved in place; otherwise the bead gets a copy and the count drops. With
// three uses, all in lifted polygons, the first two get copies (3 to 2 to 1) and the third moves
// the original.
void LiftSubPolygon(Polygon *sub, void *data) {
  LiftStep *step = static_cast<LiftStep *>(data);
  for (PolygonBead *b = sub->FirstBead; b; b = b->Next) {
    Vertex *v = b->Vertex;
    double moved[3];
    for (int i = 0; i < 3; i++) moved[i] = v->Coordinate[i] + sub->Normal[i] * step->height;
    if (v->UseCount < 2) {
      for (int i = 0; i < 3; i++) {
        v->SavedCoordinate[i] = v->Coordinate[i];
        v->Coordinate[i] = moved[i];
      }
    } else {
      v->UseCount--;
      Vertex *n = AddVertex(moved[0], moved[1], moved[2]);
      for (int i = 0; i < 3; i++) n->SavedCoordinate[i] = v->Coordinate[i];
      b->Vertex = n;
    }
  }
  if (lifted.size() < step->room) {
    lifted.push_back(sub);
  } else {
    step->overflow = 1;
  }
}

}  // namespace

int StartPeak(double square, int *skipped) {
  CleanUpIfStale();
  SubObject *remembered = *SelectedSubObject();
  gridSquare = square;
  *skipped = 0;
  if (!SomePolygonsSelected()) return 0;
  std::vector<Polygon *> selected = SelectedPolygons();
  size_t n = 0;
  // Counts only polygons without children, the ones that can be peaked.
  for (Polygon *p : selected) n += !p->FirstChild;
  // Nothing to peak changes nothing, not even the undo copy.
  if (n == 0) {
    TellUser(68);
    return 0;
  }
  Peaking = 1;
  CopyCurrentObject();
  DeselectAllVertices();
  ClearAllPolygonFlags();
  apexes = nullptr;
  peaked.clear();
  for (Polygon *p : selected) {
    if (p->FirstChild) {
      p->Selected = 0;
      *skipped = 1;
      continue;
    }
    MakeTopLevel(p);
    double c[3] = {0, 0, 0};
    float uv[2] = {0, 0};
    int corners = 0;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next, corners++)
      for (int i = 0; i < 3; i++) {
        c[i] += b->Vertex->Coordinate[i];
        if (i < 2) uv[i] += b->TextureCoord[i];
      }
    // A polygon without beads has no centre, and going on would divide by zero.
    if (!corners) continue;
    for (int i = 0; i < 3; i++) c[i] /= corners;
    for (float &t : uv) t /= float(corners);
    // The apex starts one grid square above the average of the corners. For corners (0,0,0),
    // (2,0,0), (2,2,0), (0,2,0), normal +z and a square of 0.5, the saved centre is (1,1,0) and
    // the apex (1,1,0.5).
    Vertex *apex = AddVertex(c[0] + p->Normal[0] * square, c[1] + p->Normal[1] * square,
                             c[2] + p->Normal[2] * square);
    for (int i = 0; i < 3; i++) apex->SavedCoordinate[i] = c[i];
    apex->Work = int(peaked.size());
    peaked.push_back({apex, {p->Normal[0], p->Normal[1], p->Normal[2]}});
    *SelectedSubObject() = p->SubObject;
    p->Lighting = Lit;
    // One triangle for each edge, from the apex to a corner and the next, the last edge wrapping
    // to the first bead; a four-sided polygon gives four.
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      PolygonBead *s = b->Next ? b->Next : p->FirstBead;
      PolygonBead *ring = nullptr;
      PolygonBead *top = AddPolygonBead(&ring, apex);
      top->TextureCoord[0] = uv[0];
      top->TextureCoord[1] = uv[1];
      CopyPolygonBeadInfo(AddPolygonBead(&ring, b->Vertex), b);
      CopyPolygonBeadInfo(AddPolygonBead(&ring, s->Vertex), s);
      Polygon *triangle = AddPolygon(ring, nullptr);
      CopyPolygonInfo(triangle, p);
      triangle->Selected = SelectionsSolid;
    }
    apex->DetachChain = apexes;
    apexes = apex;
    // The original polygon itself becomes the base.
    p->Flag = 1;
  }
  CollectBases();
  CheckIntegrity();
  oldObjectRadius = (*CurrentObject())->Radius;
  *SelectedSubObject() = remembered;
  *PolygonSelectionChanged() = 1;
  return 1;
}

void UpdatePeakHeight(double squares) {
  Object *object = *CurrentObject();
  object->Radius = oldObjectRadius;
  double d = squares * gridSquare;
  for (const Apex &a : peaked) {
    double *c = a.vertex->Coordinate;
    for (int i = 0; i < 3; i++) c[i] = a.vertex->SavedCoordinate[i] + a.direction[i] * d;
    // A tall apex grows the object's sphere.
    ChangeObjectRadius(c[0], c[1], c[2]);
  }
  // The sides tilt as the apex moves, so their normals have to be calculated again.
  object->NormalsOK = 0;
}

int StartLift(double square) {
  CleanUpIfStale();
  // Lighting, material and sub-object are changed for each polygon so that its walls take them on,
  // hence the values saved here and put back after the loop.
  int lighting = CurrentLighting;
  Material *material = *CurrentMaterial();
  SubObject *remembered = *SelectedSubObject();
  gridSquare = square;
  if (!SomePolygonsSelected()) return 0;
  Peaking = 0;
  std::vector<Polygon *> tops;
  size_t count = 0;
  // Only the topmost selected polygons get walls; their sub-polygons ride along. The count covers
  // both, so a polygon with two sub-polygons adds 3.
  for (Polygon *p : SelectedPolygons())
    if (NoParentSelected(p)) {
      tops.push_back(p);
      count++;
      ScanSubPolygons(p, CountSubPolygon, &count);
    }
  lifted.clear();
  lifted.reserve(count);
  CopyCurrentObject();
  ClearAllPolygonFlags();
  LiftStep step{square, count, 0};
  for (Polygon *p : tops) {
    MakeTopLevel(p);
    // Each top gets new corners, even where two tops share an old one, so neighbours rise
    // separately with walls between them. CopyLink leads back to the old corner, which the walls
    // and the base need below.
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      Vertex *old = b->Vertex;
      Vertex *n = AddVertex(old->Coordinate[0] + p->Normal[0] * square, old->Coordinate[1] + p->Normal[1] * square,
                            old->Coordinate[2] + p->Normal[2] * square);
      for (int i = 0; i < 3; i++) n->SavedCoordinate[i] = old->Coordinate[i];
      n->CopyLink = old;
      b->Vertex = n;
    }
    ScanSubPolygons(p, LiftSubPolygon, &step);
    *SelectedSubObject() = p->SubObject;
    CurrentLighting = Lit;
    p->Lighting = Lit;
    *CurrentMaterial() = p->NormalMaterial;
    PolygonBead *baseRing = nullptr;
    // Each wall runs top, bottom, next bottom, next top. The base ring gathers the old corners in
    // the same pass, so a square top yields four walls and one base.
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      PolygonBead *s = b->Next ? b->Next : p->FirstBead;
      PolygonBead *ring = nullptr;
      AddPolygonBead(&ring, b->Vertex);
      AddPolygonBead(&ring, b->Vertex->CopyLink);
      AddPolygonBead(&ring, s->Vertex->CopyLink);
      AddPolygonBead(&ring, s->Vertex);
      AddPolygon(ring, nullptr)->Selected = SelectionsSolid;
      CopyPolygonBeadInfo(AddPolygonBead(&baseRing, b->Vertex->CopyLink), b);
    }
    AddPolygon(baseRing, nullptr)->Flag = 1;
    if (lifted.size() < count) {
      lifted.push_back(p);
    } else {
      step.overflow = 1;
    }
  }
  CurrentLighting = lighting;
  *CurrentMaterial() = material;
  *SelectedSubObject() = remembered;
  // Checked once the current settings are back in place. Every counted polygon must have been
  // recorded, or UpdateLiftHeight would leave some behind.
  if (step.overflow || lifted.size() != count) {
    // Never past the counted list: report, undo and do not start.
    fprintf(stderr, "\n\n\nPlexo: internal error\nPolygon lift buffer overflow!\n");
    lifted.clear();
    Undo();
    return 0;
  }
  CollectBases();
  CheckIntegrity();
  oldObjectRadius = (*CurrentObject())->Radius;
  *SelectedSubObject() = remembered;
  *PolygonSelectionChanged() = 1;
  return 1;
}

// Needs every vertex of a lifted polygon to belong to that polygon alone, as StartLift arranges; a
// shared one would end up at the height of whichever polygon came last.
void UpdateLiftHeight(double squares) {
  double d = squares * gridSquare;
  for (Polygon *p : lifted)
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      double *c = b->Vertex->Coordinate;
      for (int i = 0; i < 3; i++) c[i] = b->Vertex->SavedCoordinate[i] + p->Normal[i] * d;
      ChangeObjectRadius(c[0], c[1], c[2]);
    }
  *NormalsOK() = 0;
}

// Call after CapBottoms has changed: nonzero puts the bases back, zero takes them out.
void ChangeCapping() {
  if (CapBottoms) {
    RestoreBases();
  } else {
    RemoveBases();
  }
  StoreHooks.DirtyModelWindows();
}

void EndPeak() {
  peaked.clear();
  apexes = nullptr;
  FreeBases();
  DeselectAllPolygons();
}

// Clearing ConnectionsOK makes the next clean-up rebuild the vertex uses, which the lift changed
// by hand.
void EndLift() {
  lifted.clear();
  FreeBases();
  *ConnectionsOK() = 0;
}

int BaseCount() { return int(bases.size()); }
// The index must be from 0 to BaseCount() - 1, and the pointer is good only until the tool ends.
Polygon *Base(int i) { return bases[size_t(i)]; }
