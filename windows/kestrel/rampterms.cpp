// The ramp model's light terms: per vertex a diffuse and a specular
// intensity from directional, point and spot lights, and the shade of the
// ramp they select. kestrelf computes in floats; kestreli in integers with
// geometry in 12 fraction bits and 256 as full intensity.
#include "ramp.h"
#include "values.h"

namespace {

inline const RLDDIValue* vertexAt(const DdiLightRequest* r, int i) {
  return reinterpret_cast<const RLDDIValue*>(static_cast<const char*>(r->input) + size_t(i) * r->inputStride);
}
// Both types have a fixed direction, so their terms need no distance, attenuation or cone.
inline bool directional(const DdiLight& l) { return l.type == DDI_LIGHT_DIRECTIONAL || l.type == DDI_LIGHT_PARALLEL; }

}  // namespace

#ifdef RLDDI_FIXED

namespace {

// Products of application values of any size fit 128 bits.
typedef __int128 Wide;
const Wide One24 = Wide(1) << 24;

// 1.0 goes from 65536 to 4096. A product of two such values has 24 fraction bits, the scale of the
// dot products below.
inline int32_t geometry(RLDDIValue v) { return v / 16; }  // 16.16 -> 12 fraction bits
inline Wide dot(const int32_t* a, const int32_t* b) { return Wide(a[0]) * b[0] + Wide(a[1]) * b[1] + Wide(a[2]) * b[2]; }
inline void geometry3(const RLDDIValue* v, int32_t* out) {
  for (int k = 0; k < 3; ++k) out[k] = geometry(v[k]);
}
// 1/sqrt of a 24-fraction-bit value, with 12 fraction bits.
inline Wide invSqrt(Wide d2) {
  // Dividing by 256 gives the 16.16 input of the root. Length 2 has d2 = 4 << 24, x = 262144 and a
  // result of about 2048, which is 0.5. Values too large for 32 bits give 0, and the light then
  // adds nothing.
  Wide x = d2 / 256;
  return x > 0x7FFFFFFF ? 0 : Wide(RLDDIFInvSqrt(int32_t(x))) / 16;
}
// The specular table at N.H (24 fraction bits): 256 = full.
inline Wide table(const DdiMaterial* m, Wide h) {
  // 1.0 is 1 << 24 and gives index 256, so the table needs 257 entries. There is no lower limit
  // here: callers pass only h > 0.
  Wide index = h / 65536;
  return m->specularTable[index > 256 ? 256 : index];
}
inline Wide clamp256(Wide v) { return v < 0 ? 0 : v > 256 ? 256 : v; }
// Without a highlight, full diffuse gives 256 * 3/4 = 192, the end of the diffuse part that fill
// lays out; the highlight lifts the value into the last quarter. For d = 256 and s = 128 the
// result is 128 + 128 * 3/4 = 224.
inline Wide blend(Wide d, Wide s, bool specular) { return specular ? s + (d - d * s / 256) * 3 / 4 : d; }
inline uint32_t addend(Wide v, int shades) {
  // The result has the shade number from bit 8 up, matching the base in the colour word. v = 128
  // with 33 shades gives 128 * 32 = 4096, shade 16.
  return uint32_t(int64_t((Wide(int32_t(v)) * ((Wide(shades) - 1) * 65536)) >> 16));  // shades of any count
}

}  // namespace

// rampFastShade does not clamp its result, so an intensity above 1 could select a shade past the
// end of the ramp.
bool rampFastLight(const DdiLight& l) { return directional(l) && l.intensity > 0 && l.intensity <= 0x10000; }

// Adds one light's share to the accumulators of a batch, which the caller has cleared.
// accumulators[0] belongs to vertex first. Other light types add nothing.
void rampAddLight(RampLightModule* m, const DdiLight& l, const DdiLightRequest* r, int first, int count,
                  bool specular) {
  if (l.type < DDI_LIGHT_POINT || l.type > DDI_LIGHT_PARALLEL) return;
  const Wide I = l.intensity;  // 16.16
  int32_t position[3], half[3], spot[3];
  geometry3(l.position, position);
  geometry3(l.halfway, half);
  geometry3(l.spotDirection, spot);
  const Wide a0 = l.attenuation[0], a1 = l.attenuation[1], a2 = l.attenuation[2];
  for (int i = 0; i < count; ++i) {
    const RLDDIValue* v = vertexAt(r, first + i);
    int32_t N[3], p[3];
    // A vertex starts with its normal, followed by its position.
    geometry3(v, N);
    geometry3(v + 3, p);
    Wide q, scale = I;  // q: 24 fraction bits; scale: 16.16
    if (directional(l)) {
      // For these types the position field serves as the direction towards the light.
      q = dot(N, position);
    } else {
      int32_t L[3] = {position[0] - p[0], position[1] - p[1], position[2] - p[2]};
      Wide d2 = dot(L, L);
      // A vertex exactly at the light has no direction to it, and d2 is a divisor further down.
      if (d2 <= 0) continue;
      Wide nl = dot(N, L);
      if (l.type == DDI_LIGHT_SPOT) {
        if (d2 > Wide(l.rangeSquared) * 256) continue;
        // Dividing d2 by 16 makes the inverse root four times larger, which the division by 4
        // undoes. This lets squared distances 16 times larger fit the 32-bit input of invSqrt.
        Wide rr = invSqrt(d2 / 16) / 4;
        if (rr <= 0) continue;
        // L runs from the vertex to the light while the spot direction points away from the light,
        // hence the minus sign.
        Wide cs = -dot(spot, L) * rr / 4096;
        if (cs <= Wide(l.outerCos) * 256) continue;
        Wide inner = Wide(l.innerCos) * 256;
        // Between the cones the intensity falls linearly. With inner cosine 0.9, penumbra 10 and
        // cs = 0.85, the factor is 1 - 0.05 * 10 = 0.5.
        if (cs <= inner) scale = (One24 - (inner - cs) * l.penumbra / 65536) * I / One24;
        // rr is the inverse distance, so 4096 / rr stands for the distance itself. The sum is in
        // 16.16.
        Wide denominator = a0 + a1 * 4096 / rr + a2 * (d2 / 256) / 65536;
        if (denominator <= 0) continue;
        q = nl * rr / 4096 * 65536 / denominator;
      } else if (a1 == 0 && a2 == 0) {
        if (a0 <= 0) continue;
        // With constant attenuation only, q is the plain cosine and a0 divides the intensity
        // instead.
        q = nl * invSqrt(d2) / 4096;
        scale = I * 65536 / a0;
      } else if (a0 == 0 && a2 == 0) {
        if (a1 <= 0) continue;
        // nl still contains the length of L, so dividing by d2 gives the cosine over the distance
        // without a root.
        q = nl * One24 / d2;
        scale = I * 65536 / a1;
      } else {
        Wide inv = invSqrt(d2);
        if (inv <= 0) continue;
        // The inverse has 12 fraction bits, so 1 << 28 over it is in 16.16: 2048 gives 131072, a
        // length of 2.
        Wide length = (Wide(1) << 28) / inv;  // 16.16
        Wide denominator = a0 + a1 * length / 65536 + a2 * (d2 / 256) / 65536;
        if (denominator <= 0) continue;
        q = nl * inv / 4096 * 65536 / denominator;
      }
    }
    // A surface facing away gets no highlight either.
    if (q <= 0) continue;
    RLDDIValue* acc = m->accumulators[i];
    // q / 65536 brings 24 fraction bits down to 256 as full. A cosine of 0.5 gives 128, and a
    // scale of 0.5 makes it 64.
    acc[0] = glintWrapAdd(acc[0], int64_t(q / 65536 * scale / 65536));
    if (!specular) continue;
    // The halfway vector belongs to the light, so it is the same for each vertex.
    Wide h = dot(N, half);
    if (h > 0) acc[1] = glintWrapAdd(acc[1], int64_t(table(r->material, h) * scale / 65536));
  }
}

// Several lights can add up to more than full intensity. Clamping before the blend keeps the shade
// within the ramp.
uint32_t rampShade(uint32_t base, RLDDIValue diffuse, RLDDIValue specularSum, int shades, bool specular) {
  return base + addend(blend(clamp256(diffuse), clamp256(specularSum), specular), shades);
}

// The direct route for a single light that rampFastLight accepts; it bypasses the accumulators and
// applies the intensity after the blend.
uint32_t rampFastShade(uint32_t base, const RLDDIValue* normal, const DdiLight& l, const DdiMaterial* material,
                       int shades, bool specular) {
  int32_t N[3], D[3], H[3];
  geometry3(normal, N);
  geometry3(l.position, D);
  geometry3(l.halfway, H);
  Wide d = dot(N, D) / 65536;  // 256 = full
  // Facing away selects the first entry of the ramp.
  if (d <= 0) return base;
  Wide h = dot(N, H);
  Wide s = specular && h > 0 ? table(material, h) : 0;
  Wide v = blend(d, s, specular) * l.intensity / 65536;
  return v > 0 ? base + addend(v, shades) : base;
}

#else

namespace {

struct Vec {
  float x, y, z;
};
inline Vec vec(const float* v) { return Vec{v[0], v[1], v[2]}; }
inline float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float table(const DdiMaterial* m, float x) {
  int index = toInteger(256.0f * x);
  // The limits keep the index within the 257 entries that are used.
  index = index < 0 ? 0 : index > 256 ? 256 : index;
  return float(m->specularTable[index]) / 256.0f;
}
inline float clamp1(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// The same split as in the integer version: d = 1 and s = 0.5 give 0.5 * 0.75 + 0.5 = 0.875.
inline float blend(float d, float s, bool specular) { return specular ? (d - s * d) * 0.75f + s : d; }

}  // namespace

bool rampFastLight(const DdiLight& l) { return directional(l) && l.intensity > 0 && l.intensity <= 1; }

// Follows the branches of the integer version with 1 as full intensity.
void rampAddLight(RampLightModule* m, const DdiLight& l, const DdiLightRequest* r, int first, int count,
                  bool specular) {
  if (l.type < DDI_LIGHT_POINT || l.type > DDI_LIGHT_PARALLEL) return;
  const float I = l.intensity;
  const Vec position = vec(l.position), half = vec(l.halfway), spot = vec(l.spotDirection);
  const float a0 = l.attenuation[0], a1 = l.attenuation[1], a2 = l.attenuation[2];
  for (int i = 0; i < count; ++i) {
    const float* v = vertexAt(r, first + i);
    Vec N = vec(v), p = vec(v + 3);
    float q, scale = I;
    if (directional(l)) {
      q = dot(N, position);
    } else {
      Vec L{position.x - p.x, position.y - p.y, position.z - p.z};
      float d2 = dot(L, L);
      // Written as a negation so that a NaN is skipped as well as zero.
      if (!(d2 > 0)) continue;
      if (l.type == DDI_LIGHT_SPOT) {
        if (d2 > l.rangeSquared) continue;
        // The two factors cancel: d2 = 64 gives 1 / sqrt(4) = 0.5, and a quarter of that is 0.125,
        // the inverse of distance 8.
        float rr = RLDDIFInvSqrt(d2 / 16.0f) / 4.0f;
        float cs = -dot(spot, L) * rr;
        if (!(cs > l.outerCos)) continue;
        if (!(cs > l.innerCos)) scale = (1.0f - (l.innerCos - cs) * l.penumbra) * I;
        q = dot(N, L) * rr / (a0 + a1 / rr + a2 * d2);
      } else if (a1 == 0 && a2 == 0) {
        q = dot(N, L) * RLDDIFInvSqrt(d2);
        scale = I / a0;
      } else if (a0 == 0 && a2 == 0) {
        q = dot(N, L) / d2;
        scale = I / a1;
      } else {
        float inv = RLDDIFInvSqrt(d2);
        q = dot(N, L) * inv / (a0 + a1 * (1.0f / inv) + a2 * d2);
      }
    }
    // A NaN fails this test too; once added, it would stay in the vertex's sum for all later
    // lights.
    if (!(q > 0)) continue;
    float* acc = m->accumulators[i];
    acc[0] += q * scale;
    if (!specular) continue;
    float h = dot(N, half);
    if (h > 0) acc[1] += table(r->material, h) * scale;
  }
}

uint32_t rampShade(uint32_t base, float diffuse, float specularSum, int shades, bool specular) {
  return base + uint32_t(toFixed8(blend(clamp1(diffuse), clamp1(specularSum), specular) * (float(shades) - 1.0f)));
}

uint32_t rampFastShade(uint32_t base, const float* normal, const DdiLight& l, const DdiMaterial* material, int shades,
                       bool specular) {
  Vec N = vec(normal);
  float d = dot(N, vec(l.position));
  // Without a highlight the ramp has no specular part, so the diffuse term spans all its shades. A
  // negative d gives a negative v and thus the base.
  if (!specular) {
    float v = d * (float(shades) - 1.0f) * l.intensity;
    return v > 0 ? base + uint32_t(toFixed8(v)) : base;
  }
  if (!(d > 0)) return base;
  float h = dot(N, vec(l.halfway));
  float s = h > 0 ? table(material, h) : 0.0f;
  return base + uint32_t(toFixed8(blend(d, s, true) * (float(shades) - 1.0f) * l.intensity));
}

#endif
