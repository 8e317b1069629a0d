// The ramp (colour-index) model's lighting module and its colour cache.
#pragma once

#include "kestrel.h"

struct RampLitPalette;

struct RampUserLink {
  RampUserLink* next;
  RampUserLink** link;
  RampLitPalette* target;
};

struct RampCacheEntry {
  RampCacheEntry* hashNext;
  RampCacheEntry** hashLink;
  RampCacheEntry* listNext;
  RampCacheEntry** listLink;
  RampCacheEntry* sharers;
  int32_t idleFrames;
  RLDDIRamp* ramp;
  RampUserLink* users;
  int32_t ownsRamp;
  int32_t stale;
  RLDDIValue ambientKey;
  int32_t viewportId;
  DdiMaterial material;
};

// One lit variant of a textured material: per texture palette colour j, the
// first palette index of its ramp (bases[j]) and its cache entry.
struct RampLitPalette {
  RLDDIValue ambient;
  uint32_t specularKey;
  int32_t viewportId;
  int32_t valid;
  int32_t shades;
  int32_t count;  // texture palette colours
  RampCacheEntry** entries;
  int32_t bases[1];  // n bases, then the n entry pointers
};

struct RampLightModule;

struct RampTexture {
  RLDDIPixmap* source;
  uint32_t key[3];
  RampLightModule* module;
  int32_t shiftU, shiftV, widthLog2;
  int32_t litCount;
  RampLitPalette** litPalettes;
  GlintTexture* deviceTexture;
};

const int RampBatch = 1024;
const int RampBuckets = 257;

struct RampLightModule {
  DdiModule header;
  int32_t lightCount;
  const DdiLight* lights;
  RLDDIValue accumulators[RampBatch][2];  // diffuse and specular
  RLDDIRampmap* rampMap;
  RLDDIValue ambient;
  int32_t viewportId;
  RampCacheEntry* ownerList;
  RampCacheEntry* idleList;
  RampCacheEntry* buckets[RampBuckets];
};

// The colour cache.
RampCacheEntry* rampFindEntry(RampLightModule* m, const DdiMaterial* material);
RLDDIRamp* rampAcquire(RampLightModule* m, RampCacheEntry* e);
int rampLookup(RampLightModule* m, const DdiMaterial* material, uint32_t* colour, int32_t* shades,
               int32_t* litIndex);
int rampAddUser(RampCacheEntry* e, RampLitPalette* p);
void rampRemoveUser(RampCacheEntry* e, RampLitPalette* p);
void rampInvalidateUsers(RampCacheEntry* e);
void rampAge(RampLightModule* m);
void rampCollect(RampLightModule* m);
void rampFreeAll(RampLightModule* m);
int rampDistance(const DdiMaterial* a, const DdiMaterial* b);

// The light terms, in floats (kestrelf) or integers with 256 as full
// intensity (kestreli).
bool rampFastLight(const DdiLight& light);  // one directional light, 0 < intensity <= 1
void rampAddLight(RampLightModule* m, const DdiLight& light, const DdiLightRequest* r, int first, int count,
                  bool specular);
// The colour word for accumulated intensities in a ramp of `shades` entries.
uint32_t rampShade(uint32_t base, RLDDIValue diffuse, RLDDIValue specularSum, int shades, bool specular);
uint32_t rampFastShade(uint32_t base, const RLDDIValue* normal, const DdiLight& light, const DdiMaterial* material,
                       int shades, bool specular);
