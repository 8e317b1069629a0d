// The host services that depend on the number format: built once for the
// floating-point host (rlddf) and once with RLDDI_FIXED for the 16.16
// fixed-point host (rlddi). The clipper cuts a triangle in clip space against
// the viewport (-w <= x, y <= w, 0 <= z <= w), projects the new vertices like
// the transform does and draws the pieces as a fan through the renderer.
#include <cmath>
#include <cstring>

#include "rlhost/rlddi.h"

namespace {

#ifdef RLDDI_FIXED
// Provides the number-format services, with real and value as the bridge between the host's format
// and the doubles the clipper works in. The clipper passes a polygon through six planes in turn,
// each pass reading the points the last one left, and planeDistance decides which side a point is
// on. Nothing is kept between calls: new vertices live on the clipper's stack and leave it only
// through the two callbacks.
double real(RLDDIValue v, int fraction = 16) { return std::ldexp(double(v), -fraction); }
RLDDIValue value(double v, int fraction = 16) { return RLDDIValue(std::lround(std::ldexp(v, fraction))); }
const int DepthFraction = 24;
#else
double real(RLDDIValue v, int = 16) { return v; }
RLDDIValue value(double v, int = 16) { return RLDDIValue(v); }
const int DepthFraction = 16;
#endif

struct ClipVertex {
  double x, y, z, w;
  DdiTLVertex* vertex;
};

// Each plane adds at most one corner to a convex polygon, so a triangle reaches at most 3 + 6 = 9
// points.
const int MaxPoints = 12;

// Zero or more is inside; x = -3 with w = 2 gives -1 for plane 0, outside on the left.
double planeDistance(const ClipVertex& p, int plane) {
  switch (plane) {
    case 0: return p.w + p.x;
    case 1: return p.w - p.x;
    case 2: return p.w + p.y;
    case 3: return p.w - p.y;
    case 4: return p.z;
    default: return p.w - p.z;
  }
}

}  // namespace

extern "C" {

// Zero and negative input give 0 instead of a division by zero or a NaN.
RLDDIValue RLDDIFInvSqrt(RLDDIValue x) {
#ifdef RLDDI_FIXED
  double v = real(x);
  if (v <= 0) return 0;
  return value(1.0 / std::sqrt(v));
#else
  return x > 0 ? 1.0f / std::sqrt(x) : 0.0f;
#endif
}

float RLDDITextureDiff(uint32_t from, uint32_t to, int wrap) {
  float a, b;
  std::memcpy(&a, &from, 4);
  std::memcpy(&b, &to, 4);
  float d = b - a;
  // From 0.9 to 0.1 the plain difference is -0.8; floor(-0.3) is -1, which leaves 0.2.
  if (wrap == 16) d -= std::floor(d + 0.5f);
  return d;
}

int RLDDIClipTriangle(DdiModule* module, DdiViewport* viewport, int, int, DdiTriangle* triangle, void*,
                      DdiRenderer renderer, DdiInterpolator interpolator) {
  // These vertices die on return, so the renderer must finish with them during its call.
  DdiTLVertex made[MaxPoints * 6];
  int madeCount = 0;
  ClipVertex points[MaxPoints], next[MaxPoints];
  int count = 3;
  for (int i = 0; i < 3; ++i) {
    DdiTLVertex* v = triangle->v[i];
    points[i] = ClipVertex{real(v->cx), real(v->cy), real(v->cz), real(v->w), v};
  }
  for (int plane = 0; plane < 6 && count > 0; ++plane) {
    int out = 0;
    for (int i = 0; i < count; ++i) {
      const ClipVertex& a = points[i];
      const ClipVertex& b = points[(i + 1) % count];
      double da = planeDistance(a, plane), db = planeDistance(b, plane);
      if (da >= 0) next[out++] = a;
      if ((da >= 0) != (db >= 0) && out < MaxPoints && madeCount < MaxPoints * 6) {
        // The signs differ here, so the divisor is never zero; da = 1 and db = -3 give t = 0.25.
        double t = da / (da - db);
        DdiTLVertex* v = &made[madeCount++];
        *v = *a.vertex;
        ClipVertex p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t, v};
        // Position and flags are set before the interpolator runs; without one, the other
        // attributes stay those copied from a.
        v->cx = value(p.x), v->cy = value(p.y), v->cz = value(p.z), v->w = value(p.w);
        v->clipFlags = 0;
        double sx = real(viewport->scaleX) * p.x / p.w + viewport->width / 2.0 + viewport->x;
        double sy = viewport->height / 2.0 + viewport->y - real(viewport->scaleY) * p.y / p.w;
        v->sx = value(sx);
        v->sy = value(sy);
        v->sz = value(p.z / p.w, DepthFraction);
        if (interpolator) {
#ifdef RLDDI_FIXED
          interpolator(nullptr, module, v, a.vertex, b.vertex, value(t), value(1.0));
#else
          interpolator(nullptr, module, v, a.vertex, b.vertex, float(da), float(da - db));
#endif
        }
        next[out++] = p;
      }
    }
    std::memcpy(points, next, sizeof(ClipVertex) * out);
    count = out;
  }
  if (count < 3) return 0;
  DdiTriangle pieces[MaxPoints];
  // Five corners give three triangles: 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < count; ++i)
    pieces[i - 1] = DdiTriangle{{points[0].vertex, points[i].vertex, points[i + 1].vertex},
                                triangle->colour, triangle->specular};
  renderer(module, 0, 0, count - 2, sizeof(DdiTriangle), pieces);
  return count - 2;
}

}  // extern "C"
