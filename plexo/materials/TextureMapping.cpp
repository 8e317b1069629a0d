/*
 * Writes a texture coordinate into every bead of the given polygons, either from a fixed square or
 * from the bead's vertex position taken through a matrix. The functions overwrite beads in place
 * and keep no old values, so the caller takes its undo copy first. Cylindrical mapping needs the
 * frame that CylinderFrame computes, and it uses the vertices' Work field as scratch space.
 */
#include "materials/TextureMapping.h"

#include <cmath>
#include <cstring>

#include "toolkit/Maths.h"

const float TextureSquare[4][2] = {{0, 0}, {0.99f, 0}, {0.99f, 0.99f}, {0, 0.99f}};

namespace {

// Every bead of the ring once, from the first.
template <typename Visit>
void EachBead(Polygon *polygon, Visit visit) {
  // A polygon without beads is skipped. The walk stops at a null Next as well as on returning to
  // the first bead, so open and closed chains both work.
  PolygonBead *bead = polygon->FirstBead;
  if (!bead) return;
  do {
    visit(bead);
    bead = bead->Next;
  } while (bead && bead != polygon->FirstBead);
}

void Give(Polygon *polygon, Texture *texture, Material *material) {
  polygon->Texture = texture;
  polygon->TextureMaterial = material;
}

// Without a texture the aspect is 1, which leaves v unscaled.
float AspectOf(const Texture *texture) { return texture ? texture->Aspect : 1.0f; }

}  // namespace

void PaintSquare(Polygon *polygon, int rotation, Texture *texture, Material *material) {
  int k = 0;
  EachBead(polygon, [&](PolygonBead *bead) {
    // With rotation 1, beads 0 to 3 get corners 1, 2, 3, 0. The modulo also wraps k for a polygon
    // with more than four beads.
    const float *corner = TextureSquare[(rotation + k++) % 4];
    bead->TextureCoord[0] = corner[0];
    bead->TextureCoord[1] = corner[1];
  });
  Give(polygon, texture, material);
}

// The normal is turned but not moved, and only the relative size of its components matters, so it
// need not have unit length. A zero normal fails every comparison and ends as MinusZ.
CubeFace CubicFace(const float *normal, const double *m) {
  double n[3] = {normal[0], normal[1], normal[2]}, turned[3];
  RotateVector(n, m, turned);
  double x = std::fabs(turned[0]), y = std::fabs(turned[1]), z = std::fabs(turned[2]);
  if (x > std::fmax(y, z)) return turned[0] > 0 ? PlusX : MinusX;
  if (y > std::fmax(x, z)) return turned[1] > 0 ? PlusY : MinusY;
  return turned[2] > 0 ? PlusZ : MinusZ;
}

void ApplyPositionedMapping(Polygon *const *polygons, int count, const double *m, double s, bool cubic,
                            Texture *texture, Material *material) {
  float aspect = AspectOf(texture);
  for (int i = 0; i < count; i++) {
    Polygon *polygon = polygons[i];
    Give(polygon, texture, material);
    polygon->Flags &= ~1;
    // Planar mapping is the PlusZ case for every polygon: u and v stay the grid's X and Y.
    CubeFace face = cubic ? CubicFace(polygon->Normal, m) : PlusZ;
    EachBead(polygon, [&](PolygonBead *bead) {
      double p[3];
      TransformCoordinate(bead->Vertex->Coordinate, m, p);
      double u = p[0], v = p[1];
      // The signs of u keep the texture from being mirrored when a face is seen from outside in a
      // right-handed frame. The four side faces all take v from Z, so the texture stands upright
      // on them.
      switch (face) {
        case PlusX: u = p[1]; v = p[2]; break;
        case MinusX: u = -p[1]; v = p[2]; break;
        case PlusY: u = -p[0]; v = p[2]; break;
        case MinusY: u = p[0]; v = p[2]; break;
        case PlusZ: break;
        case MinusZ: u = -p[0]; break;
      }
      // One grid square spans one texture width: with s = 2, a bead at 3 gets u = 1.5.
      bead->TextureCoord[0] = float(u / s);
      bead->TextureCoord[1] = float(v / s * aspect);
    });
  }
}

void CylinderFrame(Polygon *firstSelected, const double *gridInverse, double *frame) {
  // The bounds start inverted, so with no beads low stays above high and the centre remains (0,
  // 0).
  double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
  for (Polygon *polygon = firstSelected; polygon; polygon = polygon->NextSelected)
    EachBead(polygon, [&](PolygonBead *bead) {
      double p[3];
      TransformCoordinate(bead->Vertex->Coordinate, gridInverse, p);
      for (int i = 0; i < 2; i++) {
        low[i] = std::fmin(low[i], p[i]);
        high[i] = std::fmax(high[i], p[i]);
      }
    });
  double centre[2] = {0, 0};
  if (low[0] <= high[0])
    for (int i = 0; i < 2; i++) centre[i] = (low[i] + high[i]) / 2;
  // With row vectors the grid inverse acts first and the shift second. Beads from X = 2 to 6 have
  // centre 4 and are moved by -4.
  MultMatrix(gridInverse, TranslationMatrix(-centre[0], -centre[1], 0), frame);
}

void ApplyCylindricalMapping(Polygon *firstSelected, const double *frame, double s, double repeat, double stretch,
                             Texture *texture, Material *material) {
  for (Polygon *polygon = firstSelected; polygon; polygon = polygon->NextSelected) {
    Give(polygon, texture, material);
    bool low = false, high = false;
    EachBead(polygon, [&](PolygonBead *bead) {
      // Cleared before the axis test below, so that a mark left by earlier use cannot shift a bead
      // on the axis.
      bead->Vertex->Work = 0;
      double p[3];
      TransformCoordinate(bead->Vertex->Coordinate, frame, p);
      if (p[0] == 0 && p[1] == 0) {
        bead->TextureCoord[0] = bead->TextureCoord[1] = 0;
        return;
      }
      // Only angles beyond 90 degrees either way count towards the seam, so a polygon across angle
      // 0 is left alone. With repeat 8, beads at 170 and -170 degrees get u = 3.78 and -3.78; the
      // second then becomes 4.22, next to the first.
      double a = std::atan2(p[1], p[0]);
      if (a < -M_PI / 2) {
        bead->Vertex->Work = 1;
        low = true;
      } else if (a > M_PI / 2) {
        high = true;
      }
      bead->TextureCoord[0] = float(a / (2 * M_PI) * repeat);
      bead->TextureCoord[1] = float(p[2] / s / stretch);
    });
    // Across the seam: the marked side goes once round further.
    if (low && high)
      EachBead(polygon, [&](PolygonBead *bead) {
        if (bead->Vertex->Work == 1) bead->TextureCoord[0] += float(repeat);
      });
  }
}
