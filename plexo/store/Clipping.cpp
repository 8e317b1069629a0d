/*
 * Clips polygons by outcodes, one boundary at a time. MakeClipPolygon copies a model polygon into
 * a ring of beads, and the three public clip functions pass such a ring to ClipToRegion, which
 * accepts it, rejects it or hands it to ClipPolygonToRegion for repeated passes. Each region reads
 * its own fields of the bead: Eye, Coordinate or Screen. The caller has to fill those fields
 * before the matching clip, and the bounds come from the globals below.
 */
#include "store/Clipping.h"

#include "store/RecordLife.h"
#include "toolkit/Maths.h"

int WorkAreaClipping = 0;
double WorkAreaLeft = 0, WorkAreaRight = 0, WorkAreaFront = 0, WorkAreaBack = 0,
       WorkAreaBottom = 0, WorkAreaTop = 0;
int DragLeft = 0, DragRight = 0, DragTop = 0, DragBottom = 0;
int SelectPerspective = 0;
int DoObjectTransform = 0;
// Read by MakeClipPolygon only while DoObjectTransform is non-zero, so fill it before setting that
// flag.
float ObjectTransformation[16];

namespace {

// Visible points have negative eye z. Keeping the plane just short of zero means that no kept bead
// has a depth of zero.
const float FrontPlane = -0.00001f;
enum Region { Front = 0, WorkArea = 1, Drag = 2 };

// Sets one bit for each boundary the bead lies beyond. The comparisons are strict and made in
// float, so a bead placed exactly on a boundary by Interpolate counts as inside it.
int CodeOf(const PolyClipBead *b, int region) {
  int code = 0;
  switch (region) {
    case Front:
      if (b->Eye[2] > FrontPlane) code |= 1;
      break;
    case WorkArea: {
      const float *c = b->Coordinate;
      if (c[0] < float(WorkAreaLeft)) code |= 1;
      if (c[0] > float(WorkAreaRight)) code |= 2;
      if (c[1] < float(WorkAreaFront)) code |= 4;
      if (c[1] > float(WorkAreaBack)) code |= 8;
      if (c[2] < float(WorkAreaBottom)) code |= 16;
      if (c[2] > float(WorkAreaTop)) code |= 32;
      break;
    }
    default:
      if (b->Screen[0] < float(DragLeft)) code |= 1;
      if (b->Screen[0] > float(DragRight)) code |= 2;
      if (b->Screen[1] > float(DragTop)) code |= 4;
      if (b->Screen[1] < float(DragBottom)) code |= 8;
  }
  return code;
}

// An orCode of 0 means that all beads are inside; a non-zero andCode means that all lie beyond one
// common boundary. Codes 1 and 5 give an andCode of 1 and are rejected, while 1 and 4 give 5 and 0
// and need clipping. Callers test for an empty ring first.
void SetClipCodes(PolyClipBead *ring, int region, int *orCode, int *andCode) {
  *orCode = 0;
  *andCode = ~0;
  for (PolyClipBead *b = ring; b; b = b->Next) {
    b->Outcode = CodeOf(b, region);
    *orCode |= b->Outcode;
    *andCode &= b->Outcode;
  }
}

// The field a boundary lies on, and its value.
float *Field(PolyClipBead *b, int region, int bit, float *value) {
  switch (region) {
    case Front:
      *value = FrontPlane;
      return &b->Eye[2];
    case WorkArea: {
      static const int axis[6] = {0, 0, 1, 1, 2, 2};
      // The order must match the bits set in CodeOf: code 8 is bit 3, which gives WorkAreaBack on
      // axis 1.
      const double bounds[6] = {WorkAreaLeft, WorkAreaRight, WorkAreaFront,
                                WorkAreaBack, WorkAreaBottom, WorkAreaTop};
      *value = float(bounds[bit]);
      return &b->Coordinate[axis[bit]];
    }
    default: {
      static const int axis[4] = {0, 0, 1, 1};
      const int bounds[4] = {DragLeft, DragRight, DragTop, DragBottom};
      *value = float(bounds[bit]);
      return &b->Screen[axis[bit]];
    }
  }
}

// The code must not be 0, or the loop would find no bit to stop at. Code 12 gives bit 2.
int LowestBit(int code) {
  int bit = 0;
  while (!(code & (1 << bit))) ++bit;
  return bit;
}

// The fields of a region's space, as one float array view.
void CopyFields(PolyClipBead *to, const PolyClipBead *from, int region) {
  // Only the fields of this region are carried over, so values in a later space, such as Screen
  // after a front clip, have to be worked out after the clip.
  switch (region) {
    case Front:
      for (int i = 0; i < 3; ++i) to->Eye[i] = from->Eye[i];
      break;
    case WorkArea:
      for (int i = 0; i < 3; ++i) to->Coordinate[i] = from->Coordinate[i];
      for (int i = 0; i < 3; ++i) to->Normal[i] = from->Normal[i];
      to->TextureCoord[0] = from->TextureCoord[0];
      to->TextureCoord[1] = from->TextureCoord[1];
      break;
    default:
      to->Screen[0] = from->Screen[0];
      to->Screen[1] = from->Screen[1];
  }
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

void Interpolate(PolyClipBead *to, PolyClipBead *p, PolyClipBead *n, int region, int bit) {
  float value;
  float pa = *Field(p, region, bit, &value);
  float na = *Field(n, region, bit, &value);
  // The two beads lie on opposite sides of the boundary, so the divisor is not zero. With pa 2, na
  // 6 and value 5, t is 0.75. The boundary field is then overwritten with the exact value, because
  // rounding in Lerp could leave the new bead just outside.
  float t = (value - pa) / (na - pa);
  switch (region) {
    case Front:
      for (int i = 0; i < 3; ++i) to->Eye[i] = Lerp(p->Eye[i], n->Eye[i], t);
      break;
    case WorkArea:
      for (int i = 0; i < 3; ++i) to->Coordinate[i] = Lerp(p->Coordinate[i], n->Coordinate[i], t);
      for (int i = 0; i < 3; ++i) to->Normal[i] = Lerp(p->Normal[i], n->Normal[i], t);
      for (int i = 0; i < 2; ++i)
        to->TextureCoord[i] = Lerp(p->TextureCoord[i], n->TextureCoord[i], t);
      break;
    default:
      for (int i = 0; i < 2; ++i) to->Screen[i] = Lerp(p->Screen[i], n->Screen[i], t);
  }
  *Field(to, region, bit, &value) = value;
}

// Cuts a non-empty ring against a single boundary and frees the old ring. The boundary is the
// lowest bit of the first bead if that bead is outside, otherwise the lowest bit of the first
// outside bead met on the walk.
PolyClipBead *ClipPolygonToBoundary(PolyClipBead *ring, int region) {
  int bit = ring->Outcode ? LowestBit(ring->Outcode) : -1;
  bool inside = ring->Outcode == 0;
  PolyClipBead *first = nullptr, *last = nullptr;
  auto append = [&](PolyClipBead *b) {
    b->Next = nullptr;
    if (last) {
      last->Next = b;
    } else {
      first = b;
    }
    last = b;
  };
  // Also fixes the boundary for the rest of the pass the first time it meets a bead with a code.
  auto outside = [&](PolyClipBead *b) {
    if (bit < 0) {
      if (!b->Outcode) return false;
      bit = LowestBit(b->Outcode);
    }
    return (b->Outcode & (1 << bit)) != 0;
  };
  for (PolyClipBead *p = ring; p; p = p->Next) {
    PolyClipBead *n = p->Next ? p->Next : ring;
    // An inside bead is copied, and a cut is added where the edge to the next bead leaves. An edge
    // that comes back in adds only a cut, since its end bead is copied on the next step; an edge
    // wholly outside adds nothing.
    if (inside) {
      PolyClipBead *copy = NewPolyClipBead();
      CopyFields(copy, p, region);
      append(copy);
      if (outside(n)) {
        PolyClipBead *cut = NewPolyClipBead();
        Interpolate(cut, p, n, region, bit);
        append(cut);
        inside = false;
      }
    } else if (!outside(n)) {
      PolyClipBead *cut = NewPolyClipBead();
      Interpolate(cut, p, n, region, bit);
      append(cut);
      inside = true;
    }
  }
  // The old ring must last until here, as the closing edge reads its first bead again.
  FreeClippedPolygon(ring);
  return first;
}

PolyClipBead *ClipPolygonToRegion(PolyClipBead *ring, int region) {
  for (;;) {
    ring = ClipPolygonToBoundary(ring, region);
    if (!ring) return nullptr;
    int orCode, andCode;
    // New beads have no codes yet, and a cut made on one boundary can still lie beyond another, so
    // the codes are taken afresh after each pass.
    SetClipCodes(ring, region, &orCode, &andCode);
    if (!orCode) return ring;
    if (andCode) {
      FreeClippedPolygon(ring);
      return nullptr;
    }
  }
}

// The shared entry: trivial accept, trivial reject, else clip. `cut` tells
// whether the ring was changed.
PolyClipBead *ClipToRegion(PolyClipBead *ring, int region, bool *cut) {
  *cut = false;
  if (!ring) return nullptr;
  int orCode, andCode;
  SetClipCodes(ring, region, &orCode, &andCode);
  if (!orCode) return ring;
  *cut = true;
  if (andCode) {
    FreeClippedPolygon(ring);
    return nullptr;
  }
  return ClipPolygonToRegion(ring, region);
}

}  // namespace

PolyClipBead *MakeClipPolygon(Polygon *polygon, int textured) {
  PolyClipBead *first = nullptr, *last = nullptr;
  for (PolygonBead *b = polygon->FirstBead; b; b = b->Next) {
    PolyClipBead *c = NewPolyClipBead();
    c->Next = nullptr;
    for (int i = 0; i < 3; ++i) c->Coordinate[i] = float(b->Vertex->Coordinate[i]);
    // Smooth polygons use the normal of each bead; other kinds give every bead the polygon's
    // normal.
    const float *normal = polygon->Lighting == Smooth ? b->Normal : polygon->Normal;
    for (int i = 0; i < 3; ++i) c->Normal[i] = normal[i];
    c->TextureCoord[0] = textured ? b->TextureCoord[0] : 0;
    c->TextureCoord[1] = textured ? b->TextureCoord[1] : 0;
    if (DoObjectTransform) {
      float p[3], n[3];
      Transform3df(c->Coordinate, ObjectTransformation, p);
      Rotate3df(c->Normal, ObjectTransformation, n);
      // The matrix may scale, so the turned normal is brought back to unit length.
      Normalisef(n);
      for (int i = 0; i < 3; ++i) c->Coordinate[i] = p[i], c->Normal[i] = n[i];
    }
    if (last) {
      last->Next = c;
    } else {
      first = c;
    }
    last = c;
  }
  return first;
}

PolyClipBead *ClipPolygonToFrontClipPlane(PolyClipBead *ring) {
  if (!SelectPerspective) return ring;
  bool cut;
  return ClipToRegion(ring, Front, &cut);
}

PolyClipBead *ClipPolygonToWorkArea(PolyClipBead *ring) {
  if (!WorkAreaClipping) return ring;
  bool cut;
  ring = ClipToRegion(ring, WorkArea, &cut);
  // Interpolation shortens normals: halfway between (1,0,0) and (0,1,0) lies (0.5,0.5,0), of
  // length about 0.71. An uncut ring keeps its normals as they were.
  if (cut)
    for (PolyClipBead *b = ring; b; b = b->Next) Normalisef(b->Normal);
  return ring;
}

// The box needs DragLeft <= DragRight and DragBottom <= DragTop; with either pair swapped every
// bead is outside.
PolyClipBead *ClipPolygonToDragBox(PolyClipBead *ring) {
  bool cut;
  return ClipToRegion(ring, Drag, &cut);
}
