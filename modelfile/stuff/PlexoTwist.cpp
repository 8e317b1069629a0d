// The two axis conventions of model files, a quarter turn about x apart, and
// the conversion of a whole model between them.
#include "PlexoInternal.h"

void Twist(real* v) {  // old to new: (x, y, z) becomes (x, -z, y)
  real y = v[1];
  v[1] = -v[2];
  v[2] = y;
}

void Untwist(real* v) {  // new to old: (x, y, z) becomes (x, z, -y)
  real y = v[1];
  v[1] = v[2];
  v[2] = -y;
}

namespace {

typedef void (*TwistFunction)(real*);

void TwistPolygon(MPolygonPtr p, TwistFunction twist) {
  for (; p; p = p->Next) {
    if (p->Lighting == Lit) twist(p->Normal);
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
      twist(b->Coordinate);
      if (p->Lighting == Smooth) twist(b->Normal);
    }
    if (p->Child) TwistPolygon(p->Child, twist);
  }
}

}  // namespace

// Turns the rows, then the columns, of a placement matrix.
void TwistMatrix(MMatrix m, void (*twist)(real*)) {
  for (int r = 0; r < 4; ++r) twist(m[r]);
  for (int c = 0; c < 3; ++c) {
    real column[3] = {m[0][c], m[1][c], m[2][c]};
    twist(column);
    for (int r = 0; r < 3; ++r) m[r][c] = column[r];
  }
}

namespace {

void TwistScene(MBranchPtr b, TwistFunction twist) {
  for (; b; b = b->Down) {
    if (b->Across) TwistScene(b->Across, twist);
    if (b->Obj) TwistMatrix(b->Trans, twist);
  }
}

void ConvertCoordinates(TwistFunction twist) {
  for (PlexoObjectPtr o = CurrentPlexoFile->FirstObject; o; o = o->Next)
    for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) TwistPolygon(s->FirstPolygon, twist);
  for (PlexoObjectPtr o = CurrentPlexoFile->FirstObject; o; o = o->Next)
    for (MLodPtr l = o->FirstLod; l; l = l->Next) l->SwitchOut = -l->SwitchOut;
  TwistScene(CurrentPlexoFile->Scene, twist);
}

}  // namespace

void Plexo_ConvertToNewCoordinates() {
  NeedStartedFile("Plexo_ConvertToNewCoordinates");
  ConvertCoordinates(Twist);
}

void Plexo_ConvertToOldCoordinates() {
  NeedStartedFile("Plexo_ConvertToOldCoordinates");
  ConvertCoordinates(Untwist);
}
