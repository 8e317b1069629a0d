// Triangle lists with vertices outside the viewport: unclipped runs go to the
// renderer as they stand, each triangle with a vertex outside goes alone to
// the host's clipper, which makes new vertices through an interpolator.
#include "values.h"

// Goes through the list once and keeps drawing order: a pending run is drawn before the clipped
// triangle that ends it. Triangles lie `stride` bytes apart, so addresses are worked out in bytes
// and not by indexing. The interpolators further down fill in new vertices at numerator /
// denominator of the way between two old ones: packed colours byte by byte, texture coordinates as
// single values that may wrap, and the last one calls both.
void glintClipTriangleList(DdiModule* module, int count, int stride, DdiTriangle* first, void* executeData,
                           DdiRenderer renderer, DdiInterpolator interpolator) {
  auto* r = reinterpret_cast<GlintRasteriser*>(module);
  int pending = 0;
  DdiTriangle* runStart = first;
  for (int i = 0; i < count; ++i) {
    auto* t = reinterpret_cast<DdiTriangle*>(reinterpret_cast<char*>(first) + size_t(i) * size_t(stride));
    if (t->v[0]->clipFlags || t->v[1]->clipFlags || t->v[2]->clipFlags) {
      if (pending > 0) renderer(module, 0, 0, pending, stride, runStart);
      pending = 0;
      // With five triangles and only index 2 outside, the renderer gets two from index 0, the
      // clipper gets one, and the next run starts at index 3. After a final clipped triangle this
      // points past the list, but pending is 0 and it is not used.
      runStart = reinterpret_cast<DdiTriangle*>(reinterpret_cast<char*>(t) + stride);
      RLDDIClipTriangle(module, &r->viewport, 0, 0, t, executeData, renderer, interpolator);
    } else {
      ++pending;
    }
  }
  if (pending > 0) renderer(module, 0, 0, pending, stride, runStart);
}

namespace {

#ifdef RLDDI_FIXED
int32_t lerpChannel(int32_t from, int32_t to, RLDDIValue numerator, RLDDIValue denominator) {
  return fxLerp(from, to - from, numerator, denominator);
}
#else
int32_t lerpChannel(int32_t from, int32_t to, RLDDIValue numerator, RLDDIValue denominator) {
  float step = float(to - from) * numerator / denominator;
  // The negated test also catches NaN from 0 / 0, which must not reach the integer cast below.
  if (!(step > -256.0f && step < 256.0f)) step = 0;  // numerator / denominator was no fraction
  // The cast drops the fraction: 10 to 20 at 1/4 gives a step of 2.5 and a result of 12.
  return from + int32_t(step);
}
#endif

uint32_t lerpWord(uint32_t from, uint32_t to, RLDDIValue numerator, RLDDIValue denominator, bool alpha) {
  uint32_t out = 0;
  // Without alpha the loop starts at bit 16, so the top byte of the result stays 0.
  for (int shift = alpha ? 24 : 16; shift >= 0; shift -= 8) {
    int32_t c = lerpChannel(int32_t(from >> shift & 0xFF), int32_t(to >> shift & 0xFF), numerator, denominator);
    // The mask keeps a channel that left 0 to 255 from spilling into its neighbours.
    out |= (uint32_t(c) & 0xFF) << shift;
  }
  return out;
}

RLDDIValue lerpTexture(RLDDIValue from, RLDDIValue to, bool wrap, RLDDIValue numerator, RLDDIValue denominator) {
#ifdef RLDDI_FIXED
  auto difference = int32_t(uint32_t(to) - uint32_t(from));
  // Keeping the low 16 bits as a signed number takes the short way round: 0.9 to 0.1 becomes +0.2
  // instead of -0.8.
  if (wrap) difference = int32_t(int16_t(uint16_t(difference & 0xFFFF)));
  return fxLerp(from, difference, numerator, denominator);
#else
  uint32_t a, b;
  std::memcpy(&a, &from, 4);
  std::memcpy(&b, &to, 4);
  return from + RLDDITextureDiff(a, b, wrap ? 16 : 0) * numerator / denominator;
#endif
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* glintLerpColours(void*, DdiModule*, DdiTLVertex* out, DdiTLVertex* from, DdiTLVertex* to,
                       RLDDIValue numerator, RLDDIValue denominator) {
  out->colour = lerpWord(from->colour, to->colour, numerator, denominator, true);
  out->specular = lerpWord(from->specular, to->specular, numerator, denominator, false);
  return out;
}

void* glintLerpTexCoords(void*, DdiModule* module, DdiTLVertex* out, DdiTLVertex* from, DdiTLVertex* to,
                         RLDDIValue numerator, RLDDIValue denominator) {
  const DdiRenderState* state = reinterpret_cast<GlintRasteriser*>(module)->currentState;
  // With no current state, neither coordinate wraps.
  bool wrapU = state && state->wrapU, wrapV = state && state->wrapV;
  out->u = lerpTexture(from->u, to->u, wrapU, numerator, denominator);
  out->v = lerpTexture(from->v, to->v, wrapV, numerator, denominator);
  return out;
}

void* glintLerpColoursTex(void* context, DdiModule* module, DdiTLVertex* out, DdiTLVertex* from, DdiTLVertex* to,
                          RLDDIValue numerator, RLDDIValue denominator) {
  glintLerpColours(context, module, out, from, to, numerator, denominator);
  return glintLerpTexCoords(context, module, out, from, to, numerator, denominator);
}
