// The ramp lighting module: monochrome lights give each vertex a diffuse and
// a specular intensity, which pick a shade inside the material's ramp; the
// colour cache supplies the ramps. Textures of the ramp model are wrapped so
// that each of their palette colours is lit as a material of its own.
#include "ramp.h"
#include "values.h"

namespace {

// Strides count bytes, hence the char pointer; vertices may carry more than the fields read here.
inline const RLDDIValue* vertexAt(const DdiLightRequest* r, int i) {
  return reinterpret_cast<const RLDDIValue*>(static_cast<const char*>(r->input) + size_t(i) * r->inputStride);
}
// Word 0 of an output vertex is the colour and word 1 the index of the lit palette.
inline uint32_t* outputAt(const DdiLightRequest* r, int i) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(r->output) + size_t(i) * r->outputStride);
}

// Lights count vertices into the request's output. If the lookup fails, the output is left
// untouched.
void lightVertices(RampLightModule* m, int count, const DdiLightRequest* r) {
  const DdiMaterial* mat = r->material;
  uint32_t base;
  int32_t shades, lit;
  if (!rampLookup(m, mat, &base, &shades, &lit)) return;
  for (int i = 0; i < count; ++i) outputAt(r, i)[1] = uint32_t(lit);
  bool specular = (mat->specular & 0xFFFFFF) != 0;
  // With one shade or no lights there is nothing to select, and each vertex gets the start of the
  // ramp, where fill puts the ambient share if there is a gradient.
  if (shades == 1 || m->lightCount <= 0 || !m->lights) {
    for (int i = 0; i < count; ++i) outputAt(r, i)[0] = base;
    return;
  }
  if (m->lightCount == 1 && rampFastLight(m->lights[0])) {
    for (int i = 0; i < count; ++i)
      outputAt(r, i)[0] = rampFastShade(base, vertexAt(r, i), m->lights[0], mat, shades, specular);
    return;
  }
  // The accumulators hold 1024 vertices, so 2500 are done as 1024, 1024 and 452. They are cleared
  // for each batch because rampAddLight adds to them, indexing from 0 while it reads vertices from
  // first.
  for (int first = 0; first < count; first += RampBatch) {
    int n = count - first < RampBatch ? count - first : RampBatch;
    std::memset(m->accumulators, 0, sizeof(m->accumulators[0]) * size_t(n));
    for (int l = 0; l < m->lightCount; ++l) rampAddLight(m, m->lights[l], r, first, n, specular);
    for (int i = 0; i < n; ++i)
      outputAt(r, first + i)[0] = rampShade(base, m->accumulators[i][0], m->accumulators[i][1], shades, specular);
  }
}

// Tells whether the material can be drawn with the ramps it already has; it acquires none. A
// positive answer counts as a use and resets the idle counts. For an unknown plain material,
// rampFindEntry still creates an entry.
int checkRamps(RampLightModule* m, const DdiMaterial* mat) {
  if (!mat->texture) {
    RampCacheEntry* e = rampFindEntry(m, mat);
    if (!e || !e->ramp) return 0;
    e->idleFrames = 0;
    return 1;
  }
  auto* t = static_cast<RampTexture*>(mat->texture);
  for (int k = 0; k < t->litCount; ++k) {
    RampLitPalette* p = t->litPalettes[k];
    if (p->ambient != m->ambient || p->specularKey != mat->specular || p->viewportId != m->viewportId ||
        p->shades != mat->mode)
      continue;
    if (!p->valid) return 0;
    // The whole palette is tested before a count is reset, so a failed check does not keep part of
    // it alive.
    for (int j = 0; j < p->count; ++j)
      if (!p->entries[j] || !p->entries[j]->ramp) return 0;
    for (int j = 0; j < p->count; ++j) p->entries[j]->idleFrames = 0;
    return 1;
  }
  return 0;
}

RampTexture* createTexture(RampLightModule* m, RLDDIPixmap* pixmap) {
  if (!glintPixmapReadable(pixmap)) return nullptr;
  auto* t = static_cast<RampTexture*>(ddiAllocZeroed(sizeof(RampTexture)));
  if (!t) return nullptr;
  t->source = pixmap;
  t->module = m;
  t->widthLog2 = glintCeilLog2(pixmap->width);
  // The shift is 16 less the rounded-up log2 of the size: widths 256 and 200 both give log2 8 and
  // shift 8.
  t->shiftU = 16 - t->widthLog2;
  t->shiftV = 16 - glintCeilLog2(pixmap->height);
  // The next module in the chain makes its own texture. If it leaves the request empty,
  // deviceTexture stays null and the wrapper is still returned.
  DdiTextureRequest request{pixmap, nullptr};
  ddiForward(&m->header, DDI_CREATE_TEXTURE, 0, &request);
  t->deviceTexture = static_cast<GlintTexture*>(request.texture);
  return t;
}

void destroyTexture(RampLightModule* m, RampTexture* t) {
  for (int k = 0; k < t->litCount; ++k) {
    RampLitPalette* p = t->litPalettes[k];
    // Cache entries outlive the texture, so their links to this palette must go before the palette
    // is freed.
    for (int j = 0; j < p->count; ++j)
      if (p->entries[j]) rampRemoveUser(p->entries[j], p);
    ddiFree(p);
  }
  ddiFree(t->litPalettes);
  if (t->deviceTexture) ddiForward(&m->header, DDI_DESTROY_TEXTURE, 0, t->deviceTexture);
  ddiFree(t);
}

// Moves each lit palette to the entries for the new colours without a full rebuild. Ramps and
// bases are not touched here; the closing loop of rampLookup acquires and stores them at the next
// use.
void paletteChanged(RampLightModule* m, RampTexture* t) {
  const RLDDIPixmap* source = t->source;
  for (int k = 0; k < t->litCount; ++k) {
    RampLitPalette* p = t->litPalettes[k];
    for (int j = 0; j < p->count && j < source->paletteSize; ++j) {
      RampCacheEntry* old = p->entries[j];
      if (!old) continue;
      // Starting from the old entry's material keeps specular, power, emissive and mode; only the
      // colour changes.
      DdiMaterial copy = old->material;
      const uint8_t* c = source->palette + 4 * j;
      copy.diffuse = copy.ambient = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
      RampCacheEntry* fresh = rampFindEntry(m, &copy);
      // An unchanged colour finds the same entry and keeps its link.
      if (!fresh || fresh == old) continue;
      rampRemoveUser(old, p);
      p->entries[j] = fresh;
      rampAddUser(fresh, p);
    }
  }
}

const RLDDIPixmap DefaultRampFormat = {0, 0, 1, 1, 8, 0, 0, nullptr, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, nullptr};

// Serves the ramp requests and forwards the rest along the chain. The cast relies on header being
// the first member of RampLightModule.
int rampService(DdiModule* module, unsigned code, int arg, void* data) {
  auto* m = reinterpret_cast<RampLightModule*>(module);
  switch (code) {
    case DDI_FILL_FUNCTIONS: {
      // The request is not handled by this switch, so it goes on to the next module, which may
      // fill in rampMap. While that stays null, the lighting and lookup requests skip their work.
      rampService(module, DDI_CREATE_RAMP_MAP, 0, &m->rampMap);
      auto* table = static_cast<DdiFunctionTable*>(data);
      for (unsigned slot : {0u, 2u, 4u, 7u, 8u, 20u, 22u, 26u, 28u, 29u, 30u, 31u, 32u, 33u})
        table->slot[slot] = rampService;
      table->slot[9] = table->slot[10] = rampService;
      return DDI_OK;
    }
    case DDI_ACKNOWLEDGE:
      if (m->rampMap) {
        // Entries point to ramps of the map, so they are freed before the map is destroyed.
        rampFreeAll(m);
        rampService(module, DDI_DESTROY_RAMP_MAP, 0, m->rampMap);
        m->rampMap = nullptr;
      }
      return DDI_OK;
    case DDI_SET_VIEWPORT: {
      // The check comes first, so a rejected viewport leaves the current id in place. The id is
      // part of the key for cache entries and lit palettes.
      if (!glintViewportFits(static_cast<const DdiViewport*>(data))) return DDI_ERR_BAD_VIEWPORT;
      m->viewportId = arg;
      return module->next ? ddiForward(module, code, arg, data) : DDI_OK;
    }
    case DDI_SET_LIGHTS:
      m->lightCount = arg;
      // Only the pointer is kept, so the array must stay valid until the vertices have been lit.
      m->lights = static_cast<const DdiLight*>(data);
      return DDI_OK;
    case DDI_LIGHT_VERTICES:
      if (m->rampMap) lightVertices(m, arg, static_cast<const DdiLightRequest*>(data));
      return DDI_OK;
    case DDI_CONSTANT_COLOUR: {
      auto* r = static_cast<const DdiLightRequest*>(data);
      uint32_t base;
      int32_t shades, lit;
      if (m->rampMap && rampLookup(m, r->material, &base, &shades, &lit))
        for (int i = 0; i < arg; ++i) outputAt(r, i)[0] = base, outputAt(r, i)[1] = uint32_t(lit);
      return DDI_OK;
    }
    case DDI_CHECK_RAMPS:
      return m->rampMap ? checkRamps(m, static_cast<const DdiMaterial*>(data)) : 0;
    // The order of requests matters: a clear ages the entries, drawing resets those in use, and an
    // update then takes ramps from the rest. An update between clear and drawing would strip ramps
    // still wanted.
    case DDI_UPDATE:
      if (m->rampMap) rampCollect(m);
      return ddiForward(module, code, arg, data);
    case DDI_CLEAR:
      rampAge(m);
      return ddiForward(module, code, arg, data);
    case DDI_CHOOSE_TEXTURE_FORMAT: {
      auto** format = static_cast<const RLDDIPixmap**>(data);
      // Only an 8-bit palette format is accepted as it stands, because texture lighting works per
      // palette colour.
      if (!*format || (*format)->trueColour || (*format)->bitsPerPixel != 8) *format = &DefaultRampFormat;
      return DDI_OK;
    }
    case DDI_SET_AMBIENT: {
#ifdef RLDDI_FIXED
      // The top byte becomes a 16.16 fraction: 0x80 gives 128 << 8 = 32768, or 0.5. The largest
      // value is 255/256, so fill keeps some diffuse range.
      m->ambient = int32_t((uint32_t(arg) >> 24) << 8);
#else
      m->ambient = float(uint32_t(arg) >> 24) / 256.0f;
#endif
      int result = ddiForward(module, code, arg, data);
      // Ambient is already stored here, so a chain in which nobody serves the request still counts
      // as success.
      return result == DDI_ERR_UNSERVED ? DDI_OK : result;
    }
    case DDI_CREATE_TEXTURE: {
      auto* request = static_cast<DdiTextureRequest*>(data);
      request->texture = createTexture(m, request->pixmap);
      return request->texture ? int(DDI_OK) : int(RLDDI_ERR_TEXTURE_SURFACE);
    }
    case DDI_DESTROY_TEXTURE:
      if (data) destroyTexture(m, static_cast<RampTexture*>(data));
      return DDI_OK;
    case DDI_TEXTURE_NOTIFY:
      // Only notifications with bit value 2 set lead to a palette update.
      if ((arg & 2) && data && m->rampMap) paletteChanged(m, static_cast<RampTexture*>(data));
      return DDI_OK;
    case DDI_SET_TEXTURE_KEY: {
      auto* key = static_cast<DdiTextureKey*>(data);
      auto* t = static_cast<RampTexture*>(key->texture);
      t->key[0] = key->extra, t->key[1] = uint32_t(key->keyed), t->key[2] = key->colour;
      return DDI_OK;
    }
    case DDI_LOOKUP_COLOUR: {
      auto* lookup = static_cast<DdiColourLookup*>(data);
      if (!m->rampMap || !rampLookup(m, lookup->material, &lookup->colour, &lookup->shades, &lookup->litIndex))
        return 0;
      return DDI_OK;
    }
    default:
      return ddiForward(module, code, arg, data);
  }
}

// The entries go first, since freeing them needs the buckets inside the module.
void destroyRamp(DdiModule* module) {
  auto* m = reinterpret_cast<RampLightModule*>(module);
  rampFreeAll(m);
  ddiFree(m);
}

}  // namespace

// The zeroed block already stands for empty lists and buckets, no lights and no ramp map. The map
// is requested with DDI_FILL_FUNCTIONS.
DdiModule* glintCreateRampLighting(int arg1, int arg2) {
  auto* m = static_cast<RampLightModule*>(ddiAllocZeroed(sizeof(RampLightModule)));
  if (!m) return nullptr;
  m->header.createArg1 = arg1;
  m->header.createArg2 = arg2;
  m->header.destroy = destroyRamp;
  m->header.service = rampService;
  return &m->header;
}
