// Triangle set-up: each screen triangle becomes the chip's edge, depth,
// colour and texture registers for one or two trapezoids. The float build
// converts with the bias trick; the fixed build works on 16.16 values (depth
// and texture values with 24 fraction bits) in integers.
#include <algorithm>
#include <cmath>

#include "ramp.h"
#include "values.h"

namespace {

#ifdef RLDDI_FIXED
// Draws a triangle list by sorting each triangle into one of five shapes and writing its texture,
// depth, colour and edge registers. Small helpers hide the number format, float or integer, so the
// shape logic is written once for both builds. classify must succeed first, because it fills the
// Geometry that the writers read, and all gradients are measured from the start of the same long
// edge that writeEdges programs. Registers that hold for the whole list are set once before the
// loop, and the edges come last since they carry the draw command.
typedef int32_t Num;
// 2^24 / n, entry 0 = 0.
struct Reciprocals {
  // Entry 0 stays 0, so a step over no lines comes out as 0 without a test.
  int32_t of[GlintMaxLines + 1];
  Reciprocals() : of() {
    for (int n = 1; n <= GlintMaxLines; ++n) of[n] = int32_t((int64_t(1) << 24) / n);
  }
};
const int32_t* reciprocals() {
  static const Reciprocals table;
  return table.of;
}
int32_t row(RLDDIValue y) { return y >> 16; }
// 3.0 over 4 lines is 196608 * 4194304 >> 24 = 49152, or 0.75. The count must lie in
// 0..GlintMaxLines; classify sees to that.
Num stepY(Num diff, int n) { return int32_t((int64_t(diff) * reciprocals()[n]) >> 24); }
// (diff << 16) / dx, saturated where it would not fit.
Num gradX(Num diff, Num dx) {
  if (dx == 0) return 0;
  // Widened before negating, since the lowest 32-bit value has no positive twin.
  int64_t magnitude = diff < 0 ? -int64_t(diff) : diff;
  int64_t d = dx < 0 ? -int64_t(dx) : dx;
  // The quotient reaches 2^31 once diff is 32768 times dx or more. It is then pinned to the limit
  // whose sign the operands give.
  if ((magnitude >> 15) >= d) return (diff < 0) != (dx < 0) ? int32_t(-0x7FFFFFFF - 1) : 0x7FFFFFFF;
  return int32_t(int64_t(diff) * 65536 / dx);
}
Num edgeX(RLDDIValue x) { return x; }
uint32_t reg16(Num v) { return uint32_t(v); }
uint32_t depth24(Num v) { return uint32_t(v); }
Num depthValue(RLDDIValue z) { return z; }
// Half the channel in 16.16, as in the float build: 255 becomes 127.5.
Num colourValue(uint32_t channel) { return Num(channel << 15); }
uint32_t colourReg(Num v) { return uint32_t(v); }
// Divides directly, avoiding the rounded-down reciprocal that stepY uses.
Num colourStepY(Num diff, int height) { return height ? diff / height : 0; }
Num textureOne() { return 0x1000000; }
// Screen, depth and texture values the set-up's 32-bit differences can take.
bool inRange(int64_t v) { return v > -(int64_t(1) << 30) && v < (int64_t(1) << 30); }
// Values under 2^30 in size differ by less than 2^31, so later subtractions of two of them cannot
// overflow.
bool screenValuesFit(const DdiTLVertex* v) { return inRange(v->sx) && inRange(v->sy) && inRange(v->sz); }
// Texture values (24 fraction bits) less the whole part of the smallest:
// false where they do not fit.
bool textureValues(const RLDDIValue (&in)[3], Num (&out)[3]) {
  // Whole repeats do not change the picture, so removing them keeps the numbers small: 5.25, 5.5
  // and 6.0 become 0.25, 0.5 and 1.0. The mask rounds down for negative values too.
  int64_t floor = std::min(in[0], std::min(in[1], in[2])) & ~int64_t(0xFFFF);
  for (int i = 0; i < 3; ++i) {
    int64_t t = (int64_t(in[i]) - floor) * 256;
    // 2^30 with 24 fraction bits is 64, so a triangle spanning 64 repeats or more is refused.
    if (!inRange(t)) return false;
    out[i] = Num(t);
  }
  return true;
}
Num textureHalf() { return 0x800000; }
// The caller passes the smallest weight as m, so the result is at most 1.0.
Num perspectiveQ(RLDDIValue m, RLDDIValue w) { return w ? int32_t(int64_t(m) * (1 << 24) / w) : 0; }
Num textureTimesQ(Num t, Num q) { return fxMul(t, q, 24); }
uint32_t textureReg(Num v, RLDDIValue scale) { return uint32_t(fxMul(v, scale >> 8, 16)); }
// From 24 to 30 fraction bits: 1.0 becomes 0x40000000.
uint32_t qReg(Num q) { return uint32_t(q) << 6; }
typedef int64_t Area;
Area areaOf(int dyAC, int dyAB, RLDDIValue dxAB, RLDDIValue dxAC) { return int64_t(dyAC) * dxAB - int64_t(dyAB) * dxAC; }
// Not needed in integers, where middleGrad divides by the area itself.
Num ratio(int, Area) { return 0; }
// ((dPB dyAC - dPC dyAB) << 16) / area, saturated.
Num middleGrad(Num dPB, Num dPC, int dyAC, int dyAB, Area area, Num, Num) {
  int64_t q = ((int64_t(dPB) * dyAC - int64_t(dPC) * dyAB) * 65536) / area;
  return q > 0x7FFFFFFF ? 0x7FFFFFFF : q < -0x7FFFFFFF - 1 ? -0x7FFFFFFF - 1 : int32_t(q);
}
#else
typedef float Num;
struct Reciprocals {
  float of[GlintMaxLines + 1];
  Reciprocals() : of() {
    for (int n = 1; n <= GlintMaxLines; ++n) of[n] = 1.0f / float(n);
  }
};
const float* reciprocals() {
  static const Reciprocals table;
  return table.of;
}
int32_t row(RLDDIValue y) { return toInteger(y); }
Num stepY(Num diff, int n) { return diff * reciprocals()[n]; }
// dx is not zero here: the flat shapes that call this get through classify only with a positive
// width.
Num gradX(Num diff, Num dx) { return diff / dx; }
Num edgeX(RLDDIValue x) { return x; }
uint32_t reg16(Num v) { return uint32_t(toFixed16(v)); }
uint32_t depth24(Num v) { return uint32_t(toFixed24(v)); }
Num depthValue(RLDDIValue z) { return z; }
Num colourValue(uint32_t channel) { return float(channel) / 2.0f; }
uint32_t colourReg(Num v) { return uint32_t(toFixed16(v)); }
Num colourStepY(Num diff, int height) { return diff / float(height); }
Num textureOne() { return 1.0f; }
bool screenValuesFit(const DdiTLVertex*) { return true; }
bool textureValues(const RLDDIValue (&in)[3], Num (&out)[3]) {
  Num floor = std::floor(std::min(in[0], std::min(in[1], in[2])));
  for (int i = 0; i < 3; ++i) out[i] = in[i] - floor;
  return true;
}
Num textureHalf() { return 0.5f; }
Num perspectiveQ(RLDDIValue m, RLDDIValue w) { return m / w; }
Num textureTimesQ(Num t, Num q) { return t * q; }
uint32_t textureReg(Num v, RLDDIValue scale) { return uint32_t(toFixed16(scale * v)); }
uint32_t qReg(Num q) { return uint32_t(toFixed30(q)); }
typedef float Area;
Area areaOf(int dyAC, int dyAB, RLDDIValue dxAB, RLDDIValue dxAC) { return float(dyAC) * dxAB - float(dyAB) * dxAC; }
// Worked out once per triangle so that each parameter's gradient costs two products and no
// division.
Num ratio(int dy, Area area) { return float(dy) / area; }
Num middleGrad(Num dPB, Num dPC, int, int, Area, Num rAC, Num rAB) { return dPB * rAC - dPC * rAB; }
#endif

Num absNum(Num v) { return v < 0 ? -v : v; }

// Named after the rows once A is a topmost vertex: A and B share the top row, B and C share the
// bottom row, A and C share the top row, or B or C lies strictly between the other two.
enum Case { FlatTopAB, FlatBottom, FlatTopAC, BMiddle, CMiddle };

struct Geometry {
  Case shape;
  const DdiTLVertex *a, *b, *c;
  // dyBC is negative when C is the middle vertex.
  int yA, yB, yC, dyAB, dyBC, dyAC;
  // Set, like the two ratios, only for the middle shapes; for the flat ones it is uninitialised
  // and must not be read.
  Area area;
  Num rAB, rAC;  // dyAB / area and dyAC / area in the middle cases
};

// Gradients of a parameter given at A, B and C.
struct Gradient {
  // start is the value at the top of the long edge, dy the change per line down that edge, and dx
  // the change per pixel from the long edge towards the short one.
  Num start, dx, dy;
};

// Picks the long edge by shape, in step with writeEdges; change one and the other must follow.
// Colour uses its own division for dy.
Gradient gradient(const Geometry& g, Num pa, Num pb, Num pc, bool colour = false) {
  Gradient r{};
  switch (g.shape) {
    case FlatTopAB:
      r.start = pa;
      r.dx = gradX(pb - pa, edgeX(g.b->sx) - edgeX(g.a->sx));
      r.dy = colour ? colourStepY(pc - pa, g.dyAC) : stepY(pc - pa, g.dyAC);
      break;
    case FlatBottom:
      r.start = pa;
      r.dx = gradX(pb - pc, edgeX(g.b->sx) - edgeX(g.c->sx));
      r.dy = colour ? colourStepY(pc - pa, g.dyAB) : stepY(pc - pa, g.dyAB);
      break;
    case FlatTopAC:
      r.start = pc;
      r.dx = gradX(pa - pc, edgeX(g.a->sx) - edgeX(g.c->sx));
      r.dy = colour ? colourStepY(pb - pc, g.dyAB) : stepY(pb - pc, g.dyAB);
      break;
    case BMiddle:
      r.start = pa;
      // The slope of the plane through the three values. With A at (0,0), B at (4,2) and C at
      // (0,4) the area is 4*4 - 2*0 = 16, and a value equal to x gives (4*4 - 0*2) / 16 = 1 per
      // pixel.
      r.dx = middleGrad(pb - pa, pc - pa, g.dyAC, g.dyAB, g.area, g.rAC, g.rAB);
      r.dy = colour ? colourStepY(pc - pa, g.dyAC) : stepY(pc - pa, g.dyAC);
      break;
    case CMiddle:
      r.start = pa;
      // B and C trade places, which flips the sign: here the long edge is on the right, so dx
      // counts leftwards.
      r.dx = middleGrad(pc - pa, pb - pa, g.dyAB, g.dyAC, g.area, g.rAB, g.rAC);
      r.dy = colour ? colourStepY(pb - pa, g.dyAB) : stepY(pb - pa, g.dyAB);
      break;
  }
  return r;
}

// Moves texture values by whole repeats so that no edge crosses more than
// half a repeat. k1, k2, k3 are the values in the case's order.
void wrapFix(Num& k1, Num& k2, Num& k3) {
  // Two long edges meet in the one value that lies apart; it goes up by one repeat if it is lower,
  // otherwise the other two do. 0.1, 0.9, 0.2 becomes 1.1, 0.9, 1.2. With fewer than two long
  // edges nothing moves.
  const Num half = textureHalf(), one = textureOne();
  if (absNum(k2 - k1) > half && absNum(k3 - k2) > half) {
    if (k2 < k3) k2 += one;
    else k1 += one, k3 += one;
  } else if (absNum(k3 - k2) > half && absNum(k1 - k3) > half) {
    if (k1 <= k3) k1 += one, k2 += one;
    else k3 += one;
  } else if (absNum(k1 - k3) > half && absNum(k2 - k1) > half) {
    if (k2 <= k1) k2 += one, k3 += one;
    else k1 += one;
  }
}

// What is the same for every triangle of one call, filled in before the loop. A null texture means
// untextured, whatever the render state asked for.
struct CallState {
  GlintDriver* d;
  GlintRasteriser* r;
  GlintTexture* texture;
  bool perspective;
  bool wrapU, wrapV;
  uint32_t command;
  bool smooth;
};

// False, writing nothing, where the texture values are out of range.
bool writeTexture(const CallState& s, const Geometry& g) {
  const DdiTLVertex* v[3] = {g.a, g.b, g.c};
  Num u[3], t[3], q[3] = {};
  if (!textureValues({v[0]->u, v[1]->u, v[2]->u}, u) || !textureValues({v[0]->v, v[1]->v, v[2]->v}, t))
    return false;
  // wrapFix acts on the first of its tests that holds, so the order of the values decides the
  // result when all three edges are over half a repeat.
  auto fix = [&](Num* k) {
    if (g.shape == FlatTopAB) wrapFix(k[0], k[1], k[2]);
    else if (g.shape == FlatTopAC) wrapFix(k[2], k[0], k[1]);
    else wrapFix(k[2], k[1], k[0]);
  };
  // Must come before the multiplication by q, after which a whole repeat is no longer the same
  // amount at each vertex.
  if (s.wrapU) fix(u);
  if (s.wrapV) fix(t);
  if (s.perspective) {
    // Dividing by the smallest weight keeps q within 1.0: weights 2, 4 and 8 give 1, 0.5 and 0.25.
    RLDDIValue m = std::min(v[0]->w, std::min(v[1]->w, v[2]->w));
    if (!(m > 0)) return false;  // q = m / w needs weights in front of the eye
    for (int i = 0; i < 3; ++i) {
      q[i] = perspectiveQ(m, v[i]->w);
      // A texture value over its weight changes evenly across the screen, the value itself does
      // not; so the product is interpolated, with q alongside.
      u[i] = textureTimesQ(u[i], q[i]);
      t[i] = textureTimesQ(t[i], q[i]);
    }
  }
  Gradient gu = gradient(g, u[0], u[1], u[2]), gt = gradient(g, t[0], t[1], t[2]);
  RLDDIValue ws = s.texture->widthScaled, hs = s.texture->heightScaled;
  GlintDriver* d = s.d;
  // Enough for the nine stores of the perspective case.
  glintWait(d, 10);
  glintStore(d, 0x071, textureReg(gu.start, ws));
  glintStore(d, 0x074, textureReg(gt.start, hs));
  glintStore(d, 0x072, textureReg(gu.dx, ws));
  glintStore(d, 0x075, textureReg(gt.dx, hs));
  glintStore(d, 0x073, textureReg(gu.dy, ws));
  glintStore(d, 0x076, textureReg(gt.dy, hs));
  if (s.perspective) {
    Gradient gq = gradient(g, q[0], q[1], q[2]);
    glintStore(d, 0x077, qReg(gq.start));
    glintStore(d, 0x078, qReg(gq.dx));
    glintStore(d, 0x079, qReg(gq.dy));
  }
  return true;
}

void writeDepth(GlintDriver* d, const Geometry& g) {
  Gradient z = gradient(g, depthValue(g.a->sz), depthValue(g.b->sz), depthValue(g.c->sz));
  glintWait(d, 6);
  const uint32_t tags[3] = {0x136, 0x138, 0x13A};
  const Num values[3] = {z.start, z.dx, z.dy};
  for (int i = 0; i < 3; ++i) {
    // Signed, so that the shift keeps a falling gradient negative. 0x00123456 splits into 0x1234
    // and, in the top byte of the next register, 0x56.
    int32_t v = int32_t(depth24(values[i]));
    glintStore(d, tags[i], uint32_t(v >> 8));
    glintStore(d, tags[i] + 1, uint32_t(v) << 24);
  }
}

// A flat triangle takes one colour from the triangle itself; a smooth one takes gradients from its
// vertices' colours.
void writeColour(const CallState& s, const Geometry& g, const DdiTriangle* t) {
  GlintDriver* d = s.d;
  if (!s.smooth) {
    uint32_t red, green = 0, blue = 0;
    if (d->rgbMode || !d->indexMap) {
      red = t->colour >> 16 & 0xFF, green = t->colour >> 8 & 0xFF, blue = t->colour & 0xFF;
    } else {
      // Rounds the colour to a map index: 0x1280 + 0x80 = 0x1300, entry 0x13. The mask keeps the
      // index within 0..4095.
      red = uint32_t(d->indexMap[((t->colour + 128) >> 8) & 0xFFF]) & 0xFF;
    }
    // The register has red in the low byte, so 0x112233 is sent as 0xFF332211.
    glintWriteReg(d, 0x0FD, 0xFF000000u | blue << 16 | green << 8 | red);
    return;
  }
  glintWait(d, 10);
  uint32_t tag = 0x0F0;
  // Red, green and blue take three registers each, starting at 0x0F0, 0x0F3 and 0x0F6.
  for (int shift : {16, 8, 0}) {
    Gradient c = gradient(g, colourValue(g.a->colour >> shift & 0xFF), colourValue(g.b->colour >> shift & 0xFF),
                          colourValue(g.c->colour >> shift & 0xFF), true);
    glintStore(d, tag++, colourReg(c.start));
    glintStore(d, tag++, colourReg(c.dx));
    glintStore(d, tag++, colourReg(c.dy));
  }
}

// Classifies the triangle; false when it is not drawn.
bool classify(const DdiTriangle* t, Geometry* g) {
  const DdiTLVertex* v[3] = {t->v[0], t->v[1], t->v[2]};
  if (!screenValuesFit(v[0]) || !screenValuesFit(v[1]) || !screenValuesFit(v[2])) return false;
  int y[3] = {row(v[0]->sy), row(v[1]->sy), row(v[2]->sy)};
  // All three vertices in one row cover no lines.
  if (y[0] == y[1] && y[1] == y[2]) return false;
  int first = 0;
  // Ties matter: rows 5, 5, 9 make the second vertex A and the first C, which is FlatTopAC.
  if (y[1] <= y[0] && y[1] <= y[2]) first = 1;
  else if (y[2] <= y[0] && y[2] <= y[1]) first = 2;
  // The vertices are rotated, not swapped, so the winding survives and the sign tests below can
  // tell which way the triangle faces.
  g->a = v[first], g->b = v[(first + 1) % 3], g->c = v[(first + 2) % 3];
  g->yA = y[first], g->yB = y[(first + 1) % 3], g->yC = y[(first + 2) % 3];
  // Rows of any value: the differences in 64 bits, then only what the
  // reciprocal table covers.
  int64_t dyAB = int64_t(g->yB) - g->yA, dyAC = int64_t(g->yC) - g->yA;
  if (dyAB > GlintMaxLines || dyAC > GlintMaxLines) return false;
  g->dyAB = int(dyAB), g->dyAC = int(dyAC), g->dyBC = g->dyAC - g->dyAB;
  RLDDIValue xA = g->a->sx, xB = g->b->sx, xC = g->c->sx;
  if (g->dyAB == 0) {
    g->shape = FlatTopAB;
    return xB - xA > 0;
  }
  if (g->dyBC == 0) {
    g->shape = FlatBottom;
    // Both edges start at A's x, so a flat-bottomed triangle of one line would have no width.
    return xB - xC > 0 && g->dyAB != 1;
  }
  if (g->dyAC == 0) {
    g->shape = FlatTopAC;
    return xA - xC > 0;
  }
  g->shape = g->dyAB < g->dyAC ? BMiddle : CMiddle;
  // Both products in the area would pull it below zero, so this rejects early what the test below
  // would reject too.
  if (xB < xA && xC > xA) return false;
  g->area = areaOf(g->dyAC, g->dyAB, xB - xA, xC - xA);
  // Besides dropping triangles that face away, this keeps zero out of the divisions by area.
  if (g->area <= 0) return false;
  g->rAB = ratio(g->dyAB, g->area);
  g->rAC = ratio(g->dyAC, g->area);
  return true;
}

// The long edge runs the triangle's full height. The short edge ends at the middle vertex, if
// there is one, and is then replaced for the lines that remain.
void writeEdges(const CallState& s, const Geometry& g) {
  const DdiTLVertex *longStart = g.a, *longEnd = g.c, *shortStart = g.a, *shortEnd = g.b;
  int longLines = g.dyAC, shortLines = g.dyAB;
  switch (g.shape) {
    case FlatTopAB: shortStart = g.b, shortEnd = g.c, shortLines = g.dyAC; break;
    case FlatBottom: longLines = g.dyAB; break;
    case FlatTopAC: longStart = g.c, longEnd = g.b, longLines = g.dyAB; break;
    case BMiddle: break;
    case CMiddle: longEnd = g.b, longLines = g.dyAB, shortEnd = g.c, shortLines = g.dyAC; break;
  }
  GlintDriver* d = s.d;
  glintWait(d, 8);
  glintStore(d, 0x000, reg16(edgeX(longStart->sx)));
  glintStore(d, 0x001, reg16(stepY(edgeX(longEnd->sx) - edgeX(longStart->sx), longLines)));
  glintStore(d, 0x002, reg16(edgeX(shortStart->sx)));
  glintStore(d, 0x003, reg16(stepY(edgeX(shortEnd->sx) - edgeX(shortStart->sx), shortLines)));
  glintStore(d, 0x004, uint32_t(g.yA) << 16);
  glintStore(d, 0x006, uint32_t(shortLines));
  // With A, B and C in rows 10, 14 and 20 the command draws 4 lines, and the continuation below
  // adds 6.
  glintStore(d, 0x007, s.command);
  if (g.shape == BMiddle || g.shape == CMiddle) {
    const DdiTLVertex *from = g.shape == BMiddle ? g.b : g.c, *to = g.shape == BMiddle ? g.c : g.b;
    int lines = g.shape == BMiddle ? g.dyBC : g.yB - g.yC;
    glintWait(d, 3);
    // Only the short edge is reloaded; the long edge carries on from where the first part left it.
    glintStore(d, 0x003, reg16(stepY(edgeX(to->sx) - edgeX(from->sx), lines)));
    glintStore(d, 0x002, reg16(edgeX(from->sx)));
    glintStore(d, 0x00A, uint32_t(lines));
  }
}

// Expects the caller to have entered the driver, as execute does. Settings are read from the
// module once, so they hold for the whole list.
void drawTriangles(DdiModule* module, int count, int stride, DdiTriangle* first, bool smooth) {
  auto* r = reinterpret_cast<GlintRasteriser*>(module);
  GlintDriver* d = rasteriserDriver(module);
  if (!d || !d->regs) return;
  CallState s{d, r, nullptr, false, false, false, 0x40, smooth};
  // The same pointer has two meanings: in RGB mode it is the device texture, otherwise a
  // RampTexture that may hold one.
  void* texture = r->currentState ? r->currentState->texture : nullptr;
  if (texture) {
    if (d->rgbMode) {
      s.texture = static_cast<GlintTexture*>(texture);
    } else {
      s.texture = static_cast<RampTexture*>(texture)->deviceTexture;
      // Has to happen before pixelOffset is read for the register further down.
      if (s.texture && !s.texture->resident) glintLoadTexture(d, texture);
    }
  }
  glintWriteReg(d, 0x0FC, smooth ? 3 : 1);
  glintDrawingModes(d);
  if (!s.texture) {
    // A textured list may have left these on; the shadows save the writes when they are already 0.
    if (d->textureAddressModeShadow != 0) glintWriteReg(d, 0x070, d->textureAddressModeShadow = 0);
    if (d->textureSizeShadow != 0) glintWriteReg(d, 0x0CE, d->textureSizeShadow = 0);
  } else {
    GlintTexture* t = s.texture;
    s.perspective = r->quality[2] != 0;
    uint32_t mode = uint32_t(r->quality[2] & 1) * 2 | 1;
    if (d->textureAddressModeShadow != mode) glintWriteReg(d, 0x070, d->textureAddressModeShadow = mode);
    glintWriteReg(d, 0x0D0, d->rgbMode ? 1 : 7);
    uint32_t size = uint32_t(t->widthLog2 & 0xF) << 9 | uint32_t(t->heightLog2 & 0xF) << 13 | 0xB;
    if (d->textureSizeShadow != size) glintWriteReg(d, 0x0CE, d->textureSizeShadow = size);
    glintWriteReg(d, 0x0B0, t->pixelOffset);
    s.wrapU = r->currentState->wrapU != 0;
    s.wrapV = r->currentState->wrapV != 0;
    s.command = 0x2040;
    if (t->keyed) {
      glintWriteReg(d, 0x0B3, 3);
      glintWriteReg(d, 0x0B4, t->keyColour);
    } else {
      glintWriteReg(d, 0x0B3, 0);
    }
  }
  glintWriteReg(d, 0x0D2, 0);
  glintWriteReg(d, 0x005, 0x10000);
  for (int i = 0; i < count; ++i) {
    // The stride is in bytes, so triangles may sit inside larger records.
    auto* t = reinterpret_cast<DdiTriangle*>(reinterpret_cast<char*>(first) + size_t(i) * size_t(stride));
    Geometry g;
    if (!classify(t, &g)) continue;
    // The texture goes first as the last step that can refuse a triangle; nothing has been written
    // for it by then.
    if (s.texture && !writeTexture(s, g)) continue;
    writeDepth(d, g);
    writeColour(s, g, t);
    writeEdges(s, g);
  }
}

}  // namespace

// The two unnamed numbers are ignored; the unclipped path passes 0 for both.
void glintFlatTriangles(DdiModule* module, int, int, int count, int stride, DdiTriangle* first) {
  drawTriangles(module, count, stride, first, false);
}

void glintSmoothTriangles(DdiModule* module, int, int, int count, int stride, DdiTriangle* first) {
  drawTriangles(module, count, stride, first, true);
}
