// The ramp colour cache: one entry per distinct material, a ramp of palette
// entries of its own when the ramp map has room, else a share of the ramp of
// the most similar material; entries age frame by frame, hand their ramp on
// when idle and are freed after 30 idle frames.
#include <algorithm>
#include <cstdlib>

#include "ramp.h"
#include "values.h"

namespace {

// The link field holds the address of whatever pointer leads to the entry, a list head or the
// previous entry's listNext. That lets an entry leave the owner list, the idle list or a sharers
// list without knowing which one it is on. The entry must be on no list when pushed.
void listPush(RampCacheEntry** head, RampCacheEntry* e) {
  e->listNext = *head;
  if (*head) (*head)->listLink = &e->listNext;
  *head = e;
  e->listLink = head;
}

// A null listLink means the entry is on no list, and unlinking it again then does nothing.
void listUnlink(RampCacheEntry* e) {
  if (!e->listLink) return;
  *e->listLink = e->listNext;
  if (e->listNext) e->listNext->listLink = e->listLink;
  e->listNext = nullptr;
  e->listLink = nullptr;
}

void hashPush(RampCacheEntry** head, RampCacheEntry* e) {
  e->hashNext = *head;
  if (*head) (*head)->hashLink = &e->hashNext;
  *head = e;
  e->hashLink = head;
}

// Unlike listUnlink, this leaves the entry's own hash fields as they were, so it suits only an
// entry that is freed right afterwards.
void hashUnlink(RampCacheEntry* e) {
  *e->hashLink = e->hashNext;
  if (e->hashNext) e->hashNext->hashLink = e->hashLink;
}

// Below mode 2 there is no gradient for the ambient level to shape. The key is then 0, and one
// entry serves all ambient levels.
RLDDIValue ambientKeyFor(const RampLightModule* m, const DdiMaterial* material) {
  return material->mode >= 2 ? m->ambient : RLDDIValue(0);
}

// The texture pointer is not compared, so a palette colour of a texture and a plain material with
// the same values share one entry.
bool sameMaterial(const DdiMaterial* a, const DdiMaterial* b) {
  return a->diffuse == b->diffuse && a->ambient == b->ambient && a->specular == b->specular &&
         a->emissive == b->emissive && a->mode == b->mode && a->power == b->power;
}

int channel(uint32_t word, int c) { return int(word >> (16 - 8 * c) & 0xFF); }

void setColour(RampLightModule* m, int index, int r, int g, int b) {
  RLDDIColourTarget* target = m->rampMap->target;
  target->setColour(target, index, r, g, b);
}

// Paints the entry's colours into the palette range of its ramp. Call it only for the entry that
// owns the ramp, because sharers see the same palette entries.
void fill(RampLightModule* m, RampCacheEntry* e) {
  const DdiMaterial& mat = e->material;
  int size = e->ramp->size, base = e->ramp->base;
  if (size == 1) {
    setColour(m, base, channel(mat.diffuse, 0), channel(mat.diffuse, 1), channel(mat.diffuse, 2));
    return;
  }
  // With a highlight, three quarters of the ramp run up to the diffuse colour and the last quarter
  // goes on to the specular colour: 32 entries split into 24 and 8. Size 2 is excluded because it
  // would leave one diffuse entry and a division by zero below.
  bool specular = (mat.specular & 0xFFFFFF) != 0 && size > 2;
  int diffuseCount = specular ? 3 * size / 4 : size, specularCount = specular ? size / 4 : 0;
  float A = float(vReal(e->ambientKey));
  for (int i = 0; i < diffuseCount; ++i) {
    // t runs from 0 to 1 - A, so the ramp starts at the ambient share and ends with the full
    // diffuse share added. With A = 0.25 and both ambient and diffuse channels at 200, the first
    // entry is 50 and the last 200.
    float t = float(i) / float(diffuseCount - 1) * (1.0f - A);
    int rgb[3];
    for (int c = 0; c < 3; ++c) {
      // Emissive is added on top of the other two terms, so the sum can pass 255 and is capped
      // below.
      int v = glintTruncate(float(channel(mat.ambient, c)) * A + float(channel(mat.diffuse, c)) * t +
                            float(channel(mat.emissive, c)));
      rgb[c] = v > 255 ? 255 : v;
    }
    setColour(m, base + i, rgb[0], rgb[1], rgb[2]);
  }
  for (int i = 0; i < specularCount; ++i) {
    // A specular part of one entry holds the diffuse colour.
    float u = specularCount > 1 ? float(i) / float(specularCount - 1) : 0.0f;
    int rgb[3];
    for (int c = 0; c < 3; ++c)
      rgb[c] = glintTruncate(float(channel(mat.diffuse, c)) * (1.0f - u) + float(channel(mat.specular, c)) * u);
    setColour(m, base + diffuseCount + i, rgb[0], rgb[1], rgb[2]);
  }
}

// Detaches the entry from the lit palettes that use it, then frees it. The caller deals with the
// hash chain, the lists and the ramp.
void freeEntry(RampCacheEntry* e) {
  while (e->users) {
    RampUserLink* link = e->users;
    RampLitPalette* p = link->target;
    p->valid = 0;
    // Equal texture colours lead to the same entry, so several slots of one palette can hold it
    // although the palette has a single user link.
    for (int j = 0; j < p->count; ++j)
      if (p->entries[j] == e) p->entries[j] = nullptr;
    e->users = link->next;
    ddiFree(link);
  }
  ddiFree(e);
}

}  // namespace

// Adds nine channel differences, at most 9 * 255 = 2295, and the difference of the truncated
// powers: 10.7 against 4.2 adds 6. The power part is limited so that the sum fits an int. Emissive
// and mode do not count.
int rampDistance(const DdiMaterial* a, const DdiMaterial* b) {
  int sum = 0;
  const uint32_t wa[3] = {a->diffuse, a->ambient, a->specular}, wb[3] = {b->diffuse, b->ambient, b->specular};
  for (int w = 0; w < 3; ++w)
    for (int c = 0; c < 3; ++c) sum += std::abs(channel(wa[w], c) - channel(wb[w], c));
  return sum + int(std::min<int64_t>(std::abs(int64_t(glintTruncate(vReal(a->power))) - glintTruncate(vReal(b->power))),
                                     0x7FFFFFFF - sum));
}

// Finds the entry for a material under the current ambient key and viewport, or creates one. A new
// entry starts on the idle list without a ramp, which rampAcquire supplies later. Null means that
// the allocation failed.
RampCacheEntry* rampFindEntry(RampLightModule* m, const DdiMaterial* material) {
  RLDDIValue key = ambientKeyFor(m, material);
  // Only the diffuse word picks the bucket, so materials that differ elsewhere land in one chain
  // and need the full comparison.
  RampCacheEntry** bucket = &m->buckets[material->diffuse % RampBuckets];
  for (RampCacheEntry* e = *bucket; e; e = e->hashNext)
    if (sameMaterial(&e->material, material) && e->ambientKey == key && e->viewportId == m->viewportId) return e;
  auto* e = static_cast<RampCacheEntry*>(ddiAllocZeroed(sizeof(RampCacheEntry)));
  if (!e) return nullptr;
  hashPush(bucket, e);
  listPush(&m->idleList, e);
  e->ambientKey = key;
  e->viewportId = m->viewportId;
  e->material = *material;
  return e;
}

// Marks the entry as used and returns its ramp, finding one if it has none. An entry without a
// ramp must be on the idle list, since it moves from there to the owner list or to an owner's
// sharers.
RLDDIRamp* rampAcquire(RampLightModule* m, RampCacheEntry* e) {
  e->idleFrames = 0;
  if (e->ramp) {
    // rampCollect passes a ramp on without repainting it. The new owner replaces the old colours
    // here, at its first use.
    if (e->ownsRamp && e->stale) {
      e->stale = 0;
      fill(m, e);
    }
    return e->ramp;
  }
  listUnlink(e);
  RLDDIRamp* ramp = RLDDIRampmapAllocate(m->rampMap, e->material.mode);
  if (ramp) {
    e->ramp = ramp;
    e->ownsRamp = 1;
    e->stale = 0;
    fill(m, e);
    listPush(&m->ownerList, e);
    e->sharers = nullptr;
    return ramp;
  }
  // No room: share the nearest owner's ramp, one of the same size when there
  // is one, else any.
  RampCacheEntry *best = nullptr, *bestAnySize = nullptr;
  int bestDistance = 0, bestAnyDistance = 0;
  for (RampCacheEntry* o = m->ownerList; o; o = o->listNext) {
    int d = rampDistance(&o->material, &e->material);
    // The strict comparison keeps the owner met first when distances are equal. Owners from other
    // viewports are candidates too.
    if (o->material.mode == e->material.mode && (!best || d < bestDistance)) best = o, bestDistance = d;
    if (!bestAnySize || d < bestAnyDistance) bestAnySize = o, bestAnyDistance = d;
  }
  if (!best) best = bestAnySize;
  // Nobody owns a ramp, so there is nothing to share. The entry goes back to the idle list and the
  // next lookup tries again.
  if (!best) {
    listPush(&m->idleList, e);
    return nullptr;
  }
  // The sharer is not painted; it shows the owner's colours.
  listPush(&best->sharers, e);
  e->ramp = best->ramp;
  e->ownsRamp = 0;
  return e->ramp;
}

// Returns 0 on success, also when the palette is already a user, and 1 when memory runs out.
int rampAddUser(RampCacheEntry* e, RampLitPalette* p) {
  for (RampUserLink* l = e->users; l; l = l->next)
    if (l->target == p) return 0;
  auto* link = static_cast<RampUserLink*>(ddiAllocZeroed(sizeof(RampUserLink)));
  if (!link) return 1;
  link->target = p;
  link->next = e->users;
  if (e->users) e->users->link = &link->next;
  e->users = link;
  link->link = &e->users;
  return 0;
}

void rampRemoveUser(RampCacheEntry* e, RampLitPalette* p) {
  for (RampUserLink* l = e->users; l; l = l->next)
    if (l->target == p) {
      *l->link = l->next;
      if (l->next) l->next->link = l->link;
      ddiFree(l);
      return;
    }
}

// Palettes marked here look up their entries afresh at the next rampLookup, and until then
// checkRamps reports them as not ready.
void rampInvalidateUsers(RampCacheEntry* e) {
  for (RampUserLink* l = e->users; l; l = l->next) l->target->valid = 0;
}

// For a plain material, colour receives alpha and the ramp base from bit 8 up, leaving the low
// byte for a shade fraction: alpha 0xFF and base 40 give 0xFF002800. For a textured one it
// receives alpha only, and litIndex tells which lit palette holds the bases. Returns 0 on failure.
int rampLookup(RampLightModule* m, const DdiMaterial* material, uint32_t* colour, int32_t* shades,
               int32_t* litIndex) {
  *litIndex = 0;
  if (!material->texture) {
    RampCacheEntry* e = rampFindEntry(m, material);
    if (!e) return 0;
    RLDDIRamp* ramp = rampAcquire(m, e);
    *colour = material->diffuse & 0xFF000000u;
    if (!ramp) {  // no ramp to be had: one constant colour
      *shades = 1;
      return 1;
    }
    *colour |= uint32_t(ramp->base) << 8;
    *shades = ramp->size;
    return 1;
  }
  auto* texture = static_cast<RampTexture*>(material->texture);
  const RLDDIPixmap* source = texture->source;
  int n = source->paletteSize;
  *colour = material->diffuse & 0xFF000000u;
  *shades = material->mode;
  RampLitPalette* p = nullptr;
  int index = 0;
  for (; index < texture->litCount; ++index) {
    RampLitPalette* q = texture->litPalettes[index];
    // The material's diffuse and ambient colours are not part of the match, because each palette
    // colour takes their place below.
    if (q->ambient == m->ambient && q->specularKey == material->specular && q->viewportId == m->viewportId &&
        q->shades == material->mode) {
      p = q;
      break;
    }
  }
  bool fresh = false;
  if (!p) {
    unsigned bytes = unsigned(sizeof(RampLitPalette) + sizeof(int32_t) * size_t(n) + sizeof(RampCacheEntry*) * size_t(n));
    p = static_cast<RampLitPalette*>(ddiAllocZeroed(bytes));
    if (!p) return 0;
    void* grown = texture->litPalettes;
    if (ddiRealloc(&grown, unsigned(sizeof(RampLitPalette*) * size_t(texture->litCount + 1)))) {
      ddiFree(p);
      return 0;
    }
    texture->litPalettes = static_cast<RampLitPalette**>(grown);
    index = texture->litCount++;
    texture->litPalettes[index] = p;
    p->ambient = m->ambient;
    p->specularKey = material->specular;
    p->viewportId = m->viewportId;
    p->shades = material->mode;
    p->count = n;
    // The entry pointers follow the bases, and n & 1 skips one slot for odd n to keep them
    // aligned. With 8-byte pointers and n = 3, the bases start at byte 32 and the pointers at 48,
    // ending at 72 within the 76 bytes requested.
    p->entries = reinterpret_cast<RampCacheEntry**>(p->bases + n + (n & 1));
    fresh = true;
  }
  if (fresh || !p->valid) {
    p->valid = 1;
    // The old links go before new ones are made, so no entry keeps a link to a palette that has
    // stopped listing it.
    for (int j = 0; j < n; ++j)
      if (p->entries[j]) rampRemoveUser(p->entries[j], p), p->entries[j] = nullptr;
    for (int j = 0; j < n; ++j) {
      // Each palette colour becomes an opaque material of its own, its colour used as both diffuse
      // and ambient; bytes 0x10, 0x20, 0x30 give 0xFF102030. Specular, power, emissive and mode
      // come from the textured material.
      DdiMaterial copy = *material;
      const uint8_t* c = source->palette + 4 * j;
      copy.diffuse = copy.ambient = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
      RampCacheEntry* e = rampFindEntry(m, &copy);
      if (!e) return 0;
      p->entries[j] = e;
      if (rampAddUser(e, p)) return 0;
    }
  }
  // This runs for valid palettes as well: it resets the idle counts, so that ramps in use survive
  // rampCollect, and refreshes the bases.
  for (int j = 0; j < n; ++j) {
    RampCacheEntry* e = p->entries[j];
    if (!e) return 0;
    RLDDIRamp* ramp = e->ramp;
    if (ramp) {
      if (e->ownsRamp && e->stale) {
        e->stale = 0;
        fill(m, e);
      }
      e->idleFrames = 0;
    } else {
      ramp = rampAcquire(m, e);
    }
    p->bases[j] = ramp ? ramp->base : 0;
  }
  *litIndex = index;
  return 1;
}

// A lookup sets the count back to 0, so idleFrames tells how many agings have passed since the
// last use. Sharers are on neither module list and are reached through their owner.
void rampAge(RampLightModule* m) {
  for (RampCacheEntry* e = m->ownerList; e; e = e->listNext) {
    if (e->viewportId != m->viewportId) continue;
    ++e->idleFrames;
    for (RampCacheEntry* s = e->sharers; s; s = s->listNext) ++s->idleFrames;
  }
  for (RampCacheEntry* e = m->idleList; e; e = e->listNext)
    if (e->viewportId == m->viewportId) ++e->idleFrames;
}

// Takes ramps from entries unused since the last rampAge, then frees those idle for long. An entry
// without a ramp stays cached for a while, so a returning material finds it again.
void rampCollect(RampLightModule* m) {
  RampCacheEntry* next;
  for (RampCacheEntry* e = m->ownerList; e; e = next) {
    // The successor is read first because the entry may move to the idle list, which reuses
    // listNext.
    next = e->listNext;
    for (RampCacheEntry *s = e->sharers, *after; s; s = after) {
      after = s->listNext;
      if (s->idleFrames > 0) {
        listUnlink(s);
        listPush(&m->idleList, s);
        s->ramp = nullptr;
        rampInvalidateUsers(s);
      }
    }
    if (e->idleFrames <= 0) continue;
    if (e->ramp && e->ownsRamp) {
      // Idle sharers have just been removed, so those left are in use and one of them can inherit
      // the ramp.
      if (!e->sharers) {
        for (int i = 0; i < e->ramp->size; ++i) setColour(m, e->ramp->base + i, 0, 0, 0);
        RLDDIRampmapFree(m->rampMap, e->ramp);
      } else {
        // The heir already points to this ramp, so its base stays the same and the palettes using
        // it remain valid; only the colours need repainting.
        RampCacheEntry* heir = e->sharers;
        listUnlink(heir);
        heir->ownsRamp = 1;
        heir->stale = 1;
        listPush(&m->ownerList, heir);
        // listUnlink advances e->sharers, which is what ends this loop.
        while (e->sharers) {
          RampCacheEntry* s = e->sharers;
          listUnlink(s);
          listPush(&heir->sharers, s);
        }
      }
    }
    listUnlink(e);
    listPush(&m->idleList, e);
    e->ramp = nullptr;
    e->ownsRamp = 0;
    rampInvalidateUsers(e);
  }
  for (RampCacheEntry* e = m->idleList; e; e = next) {
    next = e->listNext;
    // An entry goes once its count reaches 31. Entries on this list hold no ramp, so none has to
    // be returned.
    if (e->idleFrames <= 30) continue;
    hashUnlink(e);
    listUnlink(e);
    freeEntry(e);  // lit palettes that listed it drop it and rebuild when next used
  }
}

// The buckets hold each entry whatever list it is on, so walking them is enough and the list heads
// are simply cleared. The ramps themselves are not returned to the ramp map here.
void rampFreeAll(RampLightModule* m) {
  for (RampCacheEntry*& head : m->buckets)
    while (head) {
      RampCacheEntry* e = head;
      head = e->hashNext;
      freeEntry(e);
    }
  m->ownerList = m->idleList = nullptr;
}
