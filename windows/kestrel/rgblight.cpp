// The RGB lighting module: directional, point and spot lights summed per
// vertex in batches of 1024, combined with the material's colours into a
// colour word and a specular word. kestrelf computes in floats; kestreli in
// integers with 12-bit fractions for geometry and 0..255 colours.
#include <cmath>

#include "values.h"

namespace {

// Lights vertices in batches: every light of the list adds its share to a row of sums per vertex,
// and a second pass turns the sums into output words. Lights and ambient arrive in earlier service
// calls and stay in the module until replaced. Each build has its own addLight and writeOutputs
// with the same contract, while the batching, the ambient base and the service are shared. The
// sums must be cleared before each batch, since the lights only add to them.
const int Batch = 1024;

// The header comes first because the service casts a DdiModule pointer to this struct and back.
struct GlintRgbLighting {
  DdiModule header;
  int32_t lightCount;
  // Borrowed, not copied: the array must stay valid for as long as vertices are lit with it.
  const DdiLight* lights;
#ifdef RLDDI_FIXED
  // Columns 0 to 2 sum the diffuse light and 3 to 5 the specular, on a scale where 255 is full.
  int32_t accumulators[Batch][6];
#else
  // Same columns as in the integer build, but 1.0 is full.
  float accumulators[Batch][6];
#endif
  // Held as 0..255, not 0..1, in both builds.
  float ambient[3];
};

// The stride is in bytes. Values 0 to 2 of a vertex are its normal, 3 to 5 its position.
inline const RLDDIValue* vertexAt(const DdiLightRequest* r, int i) {
  return reinterpret_cast<const RLDDIValue*>(static_cast<const char*>(r->input) + size_t(i) * r->inputStride);
}
inline uint32_t* outputAt(const DdiLightRequest* r, int i) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(r->output) + size_t(i) * r->outputStride);
}
inline int clampChannel(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); }
// Channel 0 is red, 2 is blue: for 0x80402010, channel 1 shifts by 8 and gives 0x20.
inline int channelOf(uint32_t word, int c) { return int(word >> (16 - 8 * c) & 0xFF); }

#ifdef RLDDI_FIXED
// Products of application values of any size fit 128 bits.
typedef __int128 Wide;
// 1.0 becomes 4096, so a product of two such values has 24 fraction bits, which is the scale dot
// returns.
inline int32_t geometry(RLDDIValue v) { return v >> 4; }  // 16.16 -> 12 fraction bits
inline Wide dot(const int32_t* a, const int32_t* b) { return Wide(a[0]) * b[0] + Wide(a[1]) * b[1] + Wide(a[2]) * b[2]; }
// Rounds to nearest: 1.0 gives 255 and 0.5 gives 128.
inline int lightColour(RLDDIValue c) { return int((int64_t(c) * 255 + 32768) >> 16); }
// 1/sqrt of a value with 24 fraction bits, 12 fraction bits out.
int32_t invSqrt24(Wide d2) {
  // Below 4.0 (0x4000 with 12 fraction bits) the table is indexed directly. Above, the 16.16
  // routine is used and cut to 12 bits: 16.0 gives 0.25, which is 0x400.
  Wide n = d2 >> 12;
  if (n < 0x4000) return ddiInvSqrtTable[n];
  return RLDDIFInvSqrt(int32_t(d2 >> 8)) >> 4;
}

// Adds one light to the sums of n vertices. Vertices are indexed from first, sums from 0, as the
// sums hold a single batch. A vertex the light does not reach is skipped and keeps what earlier
// lights gave it; an unknown light type adds nothing.
void addLight(GlintRgbLighting* m, const DdiLight& l, const DdiLightRequest* r, int first, int n, bool specular) {
  int colour[3] = {lightColour(l.red), lightColour(l.green), lightColour(l.blue)};
  int32_t pos[3] = {geometry(l.position[0]), geometry(l.position[1]), geometry(l.position[2])};
  int32_t half[3] = {geometry(l.halfway[0]), geometry(l.halfway[1]), geometry(l.halfway[2])};
  int32_t spot[3] = {geometry(l.spotDirection[0]), geometry(l.spotDirection[1]), geometry(l.spotDirection[2])};
  const uint8_t* table = r->material->specularTable;
  for (int i = 0; i < n; ++i) {
    const RLDDIValue* v = vertexAt(r, first + i);
    int32_t normal[3] = {geometry(v[0]), geometry(v[1]), geometry(v[2])};
    Wide f;  // 24 fraction bits
    // Carries the attenuation to the specular term, which does not go through f.
    Wide scale = Wide(1) << 24;  // of the light colour, 24 fraction bits
    if (l.type == DDI_LIGHT_DIRECTIONAL || l.type == DDI_LIGHT_PARALLEL) {
      // These lights use position as a direction and have no falloff.
      f = dot(normal, pos);
    } else if (l.type == DDI_LIGHT_POINT || l.type == DDI_LIGHT_SPOT) {
      int32_t L[3] = {pos[0] - geometry(v[3]), pos[1] - geometry(v[4]), pos[2] - geometry(v[5])};
      Wide d2 = dot(L, L);
      // A vertex exactly at the light has no direction to it, and the divisions below would fail.
      if (d2 <= 0) continue;
      Wide nl = dot(normal, L);
      Wide a0 = l.attenuation[0], a1 = l.attenuation[1], a2 = l.attenuation[2];
      if (l.type == DDI_LIGHT_SPOT) {
        if (d2 > (Wide(l.rangeSquared) * 256)) continue;
        // The root is taken of a sixteenth of the squared distance, giving 4/d. At distance 2 that
        // is 2.0, and a quarter of it is 1/d = 0.5. The cosine is divided by 4 only after its
        // product, which keeps two more bits.
        Wide i4 = invSqrt24(d2 >> 4);
        // Negated because L runs from the vertex to the light while the spot direction runs the
        // other way.
        Wide cosS = -((dot(spot, L) * i4) >> 12) / 4;
        Wide inv = i4 / 4;
        // A zero inverse distance must go here, since the denominator divides by it.
        if (!inv || cosS <= (Wide(l.outerCos) * 256)) continue;
        Wide inner = Wide(l.innerCos) * 256;
        Wide k = cosS > inner ? (Wide(1) << 24) : (Wide(1) << 24) - (((inner - cosS) * l.penumbra) >> 16);
        // a0 + a1*d + a2*d*d in 16.16, with d had by dividing by 1/d: at distance 2, inv is 2048
        // and an a1 of 1.0 becomes 65536 * 4096 / 2048 = 131072, or 2.0.
        Wide denominator = (a1 * 4096 / inv) + ((a2 * d2) >> 24) + a0;
        if (denominator <= 0) continue;
        f = ((nl * inv) >> 12) * 65536 / denominator;
        f = (f * k) >> 24;
        scale = k;
      } else if (a1 == 0 && a2 == 0) {
        if (a0 <= 0) continue;
        f = ((nl * invSqrt24(d2)) >> 12) * 65536 / a0;
        // 1/a0 with 24 fraction bits: an a0 of 2.0 is 2^17, and 2^40 / 2^17 = 2^23, one half.
        scale = (Wide(1) << 40) / a0;
      } else if (a0 == 0 && a2 == 0) {
        // N.L/d over a1*d is N.L/(a1*d*d), so no root is needed.
        f = (nl * (Wide(1) << 24) / d2) * 65536 / a1;
        scale = (Wide(1) << 40) / a1;
      } else {
        Wide inv = invSqrt24(d2);
        // Far away the inverse distance can round to 0; the linear term is then left out rather
        // than divided by zero.
        Wide denominator = (inv ? a1 * 4096 / inv : 0) + ((a2 * d2) >> 24) + a0;
        if (denominator <= 0) continue;
        f = ((nl * inv) >> 12) * 65536 / denominator;
      }
    } else {
      return;
    }
    // Drops faces turned away and also light under 1/256, which the shift to 8 fraction bits would
    // make 0.
    if (f <= 0xFFFF) continue;
    int32_t* acc = m->accumulators[i];
    Wide f8 = f >> 16;
    // With f at one half, f8 is 128 and a full channel adds 255 * 128 >> 8 = 127.
    for (int c = 0; c < 3; ++c) acc[c] = glintWrapAdd(acc[c], int64_t((colour[c] * f8) >> 8));
    if (!specular) continue;
    Wide h = dot(normal, half);
    if (h <= 0xFFFF) continue;
    Wide index = h >> 16;
    // Normals longer than one can push the index past the end, so the table needs entries 0 to
    // 256.
    if (index > 256) index = 256;
    Wide s = (Wide(table[index]) * scale) >> 24;
    for (int c = 0; c < 3; ++c) acc[3 + c] = glintWrapAdd(acc[3 + c], int64_t((colour[c] * s) >> 8));
  }
}

void writeOutputs(GlintRgbLighting* m, const DdiLightRequest* r, int first, int n, const int* base, uint32_t alpha,
                  bool specular) {
  const DdiMaterial* mat = r->material;
  for (int i = 0; i < n; ++i) {
    const int32_t* acc = m->accumulators[i];
    uint32_t* out = outputAt(r, first + i);
    int rgb[3];
    // With a texture, diffuse light goes to word 0 and specular to word 1, and material colours
    // are not multiplied in. Without one, both are merged into word 0 and word 1 is not written.
    if (mat->texture) {
      for (int c = 0; c < 3; ++c) rgb[c] = clampChannel(int64_t(base[c]) + acc[c]);
      uint32_t spec = 0;
      if (specular) spec = alpha << 24 | uint32_t(clampChannel(acc[3])) << 16 | uint32_t(clampChannel(acc[4])) << 8 |
                           uint32_t(clampChannel(acc[5]));
      out[1] = spec;
    } else {
      for (int c = 0; c < 3; ++c) {
        // A diffuse channel of 200 under a sum of 127 gives 25400 >> 8 = 99, plus the base.
        int64_t value = ((channelOf(mat->diffuse, c) * int64_t(acc[c])) >> 8) + base[c];
        if (specular) value += (channelOf(mat->specular, c) * int64_t(acc[3 + c])) >> 8;
        rgb[c] = clampChannel(value);
      }
    }
    out[0] = alpha << 24 | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
  }
}
#else
inline float dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void addLight(GlintRgbLighting* m, const DdiLight& l, const DdiLightRequest* r, int first, int n, bool specular) {
  const float colour[3] = {l.red, l.green, l.blue};
  const uint8_t* table = r->material->specularTable;
  for (int i = 0; i < n; ++i) {
    const float* v = vertexAt(r, first + i);
    const float* normal = v;
    // lightScale belongs to the diffuse sum, scale to the specular. A spot sets only scale, as its
    // f already holds k and would otherwise be dimmed twice.
    float f, scale = 1.0f, lightScale = 1.0f;
    if (l.type == DDI_LIGHT_DIRECTIONAL || l.type == DDI_LIGHT_PARALLEL) {
      f = dot(normal, l.position);
    } else if (l.type == DDI_LIGHT_POINT || l.type == DDI_LIGHT_SPOT) {
      float L[3] = {l.position[0] - v[3], l.position[1] - v[4], l.position[2] - v[5]};
      float d2 = dot(L, L);
      if (d2 <= 0) continue;
      float a0 = l.attenuation[0], a1 = l.attenuation[1], a2 = l.attenuation[2];
      if (l.type == DDI_LIGHT_SPOT) {
        if (d2 > l.rangeSquared) continue;
        float i4 = RLDDIFInvSqrt(d2 / 16.0f);
        float cosS = -dot(l.spotDirection, L) * i4 / 4.0f;
        float inv = i4 / 4.0f;
        // Written as a negated test so that a NaN cosine is skipped as well.
        if (!(cosS > l.outerCos)) continue;
        // Full inside the inner cone, then a straight fall: with innerCos 0.9, penumbra 5 and a
        // cosine of 0.8, k is 1 - 0.1 * 5 = 0.5.
        float k = cosS > l.innerCos ? 1.0f : 1.0f - (l.innerCos - cosS) * l.penumbra;
        f = dot(normal, L) * inv / (a1 / inv + a2 * d2 + a0) * k;
        scale = k;
      } else if (a1 == 0 && a2 == 0) {
        f = dot(normal, L) * RLDDIFInvSqrt(d2);
        lightScale = scale = 1.0f / a0;
      } else if (a0 == 0 && a2 == 0) {
        f = dot(normal, L) / d2;
        lightScale = scale = 1.0f / a1;
      } else {
        float inv = RLDDIFInvSqrt(d2);
        f = dot(normal, L) * inv / (a1 / inv + a2 * d2 + a0);
      }
    } else {
      return;
    }
    // Skips NaN along with faces turned away, so one bad vertex value cannot spoil the sum.
    if (!(f > 0)) continue;
    float* acc = m->accumulators[i];
    for (int c = 0; c < 3; ++c) acc[c] += colour[c] * lightScale * f;
    if (!specular) continue;
    float h = dot(normal, l.halfway);
    if (!(h > 0)) continue;
    int index = h >= 1.0f ? 256 : toInteger(256.0f * h);  // N.H of any size: 256 at most
    float s = float(table[index]) / 256.0f;
    for (int c = 0; c < 3; ++c) acc[3 + c] += colour[c] * scale * s;
  }
}

void writeOutputs(GlintRgbLighting* m, const DdiLightRequest* r, int first, int n, const int* base, uint32_t alpha,
                  bool specular) {
  const DdiMaterial* mat = r->material;
  for (int i = 0; i < n; ++i) {
    const float* acc = m->accumulators[i];
    uint32_t* out = outputAt(r, first + i);
    int rgb[3];
    if (mat->texture) {
      for (int c = 0; c < 3; ++c) rgb[c] = clampChannel(int64_t(base[c]) + toFixed8(acc[c]));
      uint32_t spec = 0;
      if (specular)
        spec = alpha << 24 | uint32_t(clampChannel(toFixed8(acc[3]))) << 16 |
               uint32_t(clampChannel(toFixed8(acc[4]))) << 8 | uint32_t(clampChannel(toFixed8(acc[5])));
      out[1] = spec;
    } else {
      for (int c = 0; c < 3; ++c) {
        // The channel is 0..255 and the sum about 0..1: 200 * 0.5 + a base of 10 gives 110.
        float value = float(channelOf(mat->diffuse, c)) * acc[c] + float(base[c]);
        if (specular) value += float(channelOf(mat->specular, c)) * acc[3 + c];
        rgb[c] = clampChannel(glintTruncate(value));
      }
    }
    out[0] = alpha << 24 | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
  }
}
#endif

// Copies the material's diffuse word, alpha included, to every vertex and clears the specular
// word. Lights, ambient and the input vertices play no part.
void constantColour(int count, const DdiLightRequest* r) {
  for (int i = 0; i < count; ++i) {
    uint32_t* out = outputAt(r, i);
    out[0] = r->material->diffuse;
    out[1] = 0;
  }
}

// Works out what is the same for all vertices, the base colour and alpha, and then runs the
// batches. Alpha comes from the diffuse word and is not changed by light.
void lightVertices(GlintRgbLighting* m, int count, const DdiLightRequest* r, bool specular) {
  const DdiMaterial* mat = r->material;
  int base[3];
  for (int c = 0; c < 3; ++c) {
    int amb = glintTruncate(m->ambient[c]);
    // Ambient 128 with a material ambient of 200 and emissive of 10 gives (25600 >> 8) + 10 = 110.
    // A textured material takes the ambient as it is.
    base[c] = mat->texture ? amb : ((amb * channelOf(mat->ambient, c)) >> 8) + channelOf(mat->emissive, c);
  }
  uint32_t alpha = mat->diffuse >> 24;
  // Without lights the base is the whole answer, and the sums are neither cleared nor read.
  if (m->lightCount <= 0 || !m->lights) {
    for (int i = 0; i < count; ++i) {
      uint32_t* out = outputAt(r, i);
      out[0] = alpha << 24 | uint32_t(clampChannel(base[0])) << 16 | uint32_t(clampChannel(base[1])) << 8 |
               uint32_t(clampChannel(base[2]));
      out[1] = 0;
    }
    return;
  }
  // 2500 vertices run as 1024, 1024 and 452.
  for (int first = 0; first < count; first += Batch) {
    int n = count - first < Batch ? count - first : Batch;
    // Clears only the rows this batch uses; rows left from the batch before would be added in
    // again.
    std::memset(m->accumulators, 0, sizeof(m->accumulators[0]) * size_t(n));
    for (int l = 0; l < m->lightCount; ++l) addLight(m, m->lights[l], r, first, n, specular);
    writeOutputs(m, r, first, n, base, alpha, specular);
  }
}

int rgbLightingService(DdiModule* module, unsigned code, int arg, void* data) {
  auto* m = reinterpret_cast<GlintRgbLighting*>(module);
  switch (code) {
    case DDI_FILL_FUNCTIONS: {
      auto* table = static_cast<DdiFunctionTable*>(data);
      // Each of these slots leads back to this one service, which tells the calls apart by code.
      for (unsigned slot : {0u, 2u, 7u, 8u, 9u, 10u, 28u}) table->slot[slot] = rgbLightingService;
      return DDI_OK;
    }
    case DDI_ACKNOWLEDGE:
      return DDI_OK;
    case DDI_SET_LIGHTS:
      m->lightCount = arg;
      m->lights = static_cast<const DdiLight*>(data);
      return DDI_OK;
    case DDI_LIGHT_VERTICES: {
      auto* r = static_cast<const DdiLightRequest*>(data);
      // Mode 1 skips lighting altogether. A specular colour of zero saves the specular work for
      // every light and vertex.
      if (r->material->mode == 1) constantColour(arg, r);
      else lightVertices(m, arg, r, r->material->specular != 0);
      return DDI_OK;
    }
    case DDI_CONSTANT_COLOUR:
      constantColour(arg, static_cast<const DdiLightRequest*>(data));
      return DDI_OK;
    case DDI_CHECK_RAMPS:
      return 1;
    case DDI_SET_AMBIENT: {
      // Unpacks red from bits 16 to 23, green and blue below: 0x804020 becomes 128, 64, 32.
      m->ambient[0] = float(arg >> 16 & 0xFF);
      m->ambient[1] = float(arg >> 8 & 0xFF);
      m->ambient[2] = float(arg & 0xFF);
      int result = ddiForward(module, code, arg, data);
      // The ambient is already stored, so a chain where no other module serves the call still
      // counts as success.
      return result == DDI_ERR_UNSERVED ? DDI_OK : result;
    }
    default:
      return ddiForward(module, code, arg, data);
  }
}

}  // namespace

DdiModule* glintCreateRgbLighting(int arg1, int arg2) {
  // Zeroed memory means no lights and black ambient, so lighting works before either has been set.
  auto* m = static_cast<GlintRgbLighting*>(ddiAllocZeroed(sizeof(GlintRgbLighting)));
  if (!m) return nullptr;
  m->header.createArg1 = arg1;
  m->header.createArg2 = arg2;
  m->header.destroy = glintFreeModule;
  m->header.service = rgbLightingService;
  return &m->header;
}
