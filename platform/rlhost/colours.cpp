// The host's colour objects: the 8-bit palette with its entry states, the RGB
// map of deeper displays, the indirect colour map that stands between ramp
// indices and the pixel values of either, and the ramp map that hands out runs
// of those indices.
#include <cstdlib>
#include <cstring>

#include "rlhost/host.h"
#include "rlhost/rlddi.h"

namespace {

// Turns colours into pixel values and keeps track of who holds which index. A ramp map hands out
// runs of indices; setting a colour for an index goes through indirectSet, which asks the colour
// table behind the map for a pixel and stores it. That table is a palette or an RGB map, reached
// through the allocate and release pointers filled in at creation. The distance computed here, the
// sum of the channel differences, picks the closest palette entry when none is free.
int distance(const RLDDIPaletteEntry& e, int r, int g, int b) {
  return std::abs(e.red - r) + std::abs(e.green - g) + std::abs(e.blue - b);
}

void tell(RLDDIPalette* palette, int index) {
  const RLDDIPaletteEntry& e = palette->entries[index];
  if (palette->setEntry) palette->setEntry(palette->driver, index, e.red, e.green, e.blue);
}

// A pixel for a colour: an entry that already holds it, else a free entry,
// else the nearest colour in use.
uint32_t paletteAllocate(RLDDIColourTable* table, int r, int g, int b) {
  // The cast holds only while the colour table is the first member of RLDDIPalette.
  auto* palette = reinterpret_cast<RLDDIPalette*>(table);
  // The starting best is above the largest possible distance, 3 * 255 = 765, so the first entry in
  // use replaces it.
  int free = -1, nearest = 0, best = 1 << 30;
  for (int i = 0; i < palette->size; ++i) {
    RLDDIPaletteEntry& e = palette->entries[i];
    if (e.state == RLDDI_ENTRY_FREE) {
      if (free < 0) free = i;
      continue;
    }
    int d = distance(e, r, g, b);
    // A reserved entry is not shared even on an exact match, because its colour can be set anew at
    // any time. It still counts as a candidate for the nearest colour.
    if (d == 0 && e.state == RLDDI_ENTRY_SHARED) {
      ++e.users;
      return uint32_t(i);
    }
    if (d < best) best = d, nearest = i;
  }
  if (free < 0) return uint32_t(nearest);
  RLDDIPaletteEntry& e = palette->entries[free];
  e = RLDDIPaletteEntry{uint8_t(r), uint8_t(g), uint8_t(b), RLDDI_ENTRY_SHARED, 1};
  tell(palette, free);
  return uint32_t(free);
}

// Only shared entries are counted down; reserved ones stay until RLDDIPaletteFreeColour. Pixels
// beyond the palette are ignored.
void paletteRelease(RLDDIColourTable* table, uint32_t pixel) {
  auto* palette = reinterpret_cast<RLDDIPalette*>(table);
  if (pixel >= uint32_t(palette->size)) return;
  RLDDIPaletteEntry& e = palette->entries[pixel];
  if (e.state == RLDDI_ENTRY_SHARED && --e.users <= 0) e = RLDDIPaletteEntry{0, 0, 0, RLDDI_ENTRY_FREE, 0};
}

// Fits an 8-bit value to the width of the mask and moves it into place. For mask 0xF800 the shift
// is 11 and the width 5, so 255 becomes 31 and then 0xF800. Wider masks shift the value up
// instead. An empty mask returns early because __builtin_ctz is undefined for 0.
uint32_t channel(int value, uint32_t mask) {
  if (!mask) return 0;
  int shift = __builtin_ctz(mask), bits = __builtin_popcount(mask);
  uint32_t v = bits >= 8 ? uint32_t(value) << (bits - 8) : uint32_t(value) >> (8 - bits);
  return (v << shift) & mask;
}

uint32_t rgbAllocate(RLDDIColourTable* table, int r, int g, int b) {
  auto* map = reinterpret_cast<RLDDIRGBMap*>(table);
  return channel(r, map->redMask) | channel(g, map->greenMask) | channel(b, map->blueMask);
}

// RGB pixels are computed from the masks and take up no entry, so there is nothing to give back.
void rgbRelease(RLDDIColourTable*, uint32_t) {}

void indirectSet(RLDDIColourTarget* target, int index, int r, int g, int b) {
  auto* map = reinterpret_cast<RLDDIIndirectColourmap*>(target);
  if (index < 0 || index >= map->size) return;
  // The old pixel is released first, so that an entry this index alone was using can serve the new
  // colour even in a full palette. The assigned flag is needed because 0 is a valid pixel.
  if (map->assigned[index]) map->table->release(map->table, uint32_t(map->map[index]));
  map->map[index] = int32_t(map->table->allocate(map->table, r, g, b));
  map->assigned[index] = 1;
}

}  // namespace

extern "C" {

RLDDIPalette* RLDDICreatePalette(int size) {
  if (size < 1 || size > 256) return nullptr;
  auto* palette = static_cast<RLDDIPalette*>(std::calloc(1, sizeof(RLDDIPalette)));
  if (!palette) return nullptr;
  palette->colours.allocate = paletteAllocate;
  palette->colours.release = paletteRelease;
  palette->size = size;
  return palette;
}

void RLDDIDestroyPalette(RLDDIPalette* palette) { std::free(palette); }

// Takes the entry over whatever its state was, and reserves it so that paletteAllocate neither
// shares nor reuses it.
void RLDDIPaletteSetColour(RLDDIPalette* palette, int index, int red, int green, int blue) {
  if (!palette || index < 0 || index >= palette->size) return;
  palette->entries[index] = RLDDIPaletteEntry{uint8_t(red), uint8_t(green), uint8_t(blue), RLDDI_ENTRY_RESERVED, 0};
  tell(palette, index);
}

void RLDDIPaletteFreeColour(RLDDIPalette* palette, int index) {
  if (!palette || index < 0 || index >= palette->size) return;
  palette->entries[index] = RLDDIPaletteEntry{0, 0, 0, RLDDI_ENTRY_FREE, 0};
}

RLDDIRGBMap* RLDDICreateRGBMap(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  auto* map = static_cast<RLDDIRGBMap*>(std::calloc(1, sizeof(RLDDIRGBMap)));
  if (!map) return nullptr;
  map->colours.allocate = rgbAllocate;
  map->colours.release = rgbRelease;
  map->redMask = redMask, map->greenMask = greenMask, map->blueMask = blueMask;
  return map;
}

void RLDDIDestroyRGBMap(RLDDIRGBMap* map) { std::free(map); }

// The table is borrowed, not owned, and must outlive the map. A nonzero result from lpRLDDIMalloc
// means failure.
RLDDIIndirectColourmap* RLDDICreateIndirectColourmap(RLDDIColourTable* table, int size) {
  if (!table || size < 1 || size > 4096) return nullptr;
  void* block = nullptr;
  if (lpRLDDIMalloc(&block, sizeof(RLDDIIndirectColourmap))) return nullptr;
  auto* map = static_cast<RLDDIIndirectColourmap*>(block);
  std::memset(map, 0, sizeof *map);
  map->target.setColour = indirectSet;
  map->table = table;
  map->size = size;
  return map;
}

// Points into the map itself: later colour changes show through it, and it is valid only as long
// as the map.
int32_t* RLDDIIndirectColourmapGetMap(RLDDIIndirectColourmap* map) { return map ? map->map : nullptr; }

RLDDIRampmap* RLDDICreateRampmap(RLDDIIndirectColourmap* colours) {
  if (!colours) return nullptr;
  auto* map = static_cast<RLDDIRampmap*>(std::calloc(1, sizeof(RLDDIRampmap)));
  if (!map) return nullptr;
  // Points into the indirect colour map, which must therefore outlive the ramp map.
  map->target = &colours->target;
  map->size = colours->size;
  return map;
}

// Also frees ramps still handed out, so callers must not use theirs afterwards.
void RLDDIDestroyRampmap(RLDDIRampmap* map) {
  if (!map) return;
  while (map->ramps) {
    RLDDIRamp* next = map->ramps->next;
    std::free(map->ramps);
    map->ramps = next;
  }
  std::free(map);
}

// First fit among the gaps between the ramps handed out.
RLDDIRamp* RLDDIRampmapAllocate(RLDDIRampmap* map, int size) {
  if (!map || size < 1) return nullptr;
  // Going through the link rather than the ramp lets a new ramp go in at the head, middle or end
  // in the same way, and keeps the list sorted by base.
  RLDDIRamp** link = &map->ramps;
  int start = 0;
  for (;; link = &(*link)->next) {
    // The gap ends at the next ramp or at the end of the map. With ramps at 0 to 63 and from 100
    // on, a request for 32 finds 100 - 64 = 36 free and gets base 64.
    int end = *link ? (*link)->base : map->size;
    if (end - start >= size) break;
    if (!*link) return nullptr;
    start = (*link)->base + (*link)->size;
  }
  auto* ramp = static_cast<RLDDIRamp*>(std::calloc(1, sizeof(RLDDIRamp)));
  if (!ramp) return nullptr;
  ramp->base = start;
  ramp->size = size;
  ramp->next = *link;
  *link = ramp;
  return ramp;
}

// Unlinking is enough to join the space with its neighbours, since gaps are worked out from the
// list. A ramp that is not in this map is left alone.
void RLDDIRampmapFree(RLDDIRampmap* map, RLDDIRamp* ramp) {
  if (!map || !ramp) return;
  for (RLDDIRamp** link = &map->ramps; *link; link = &(*link)->next)
    if (*link == ramp) {
      *link = ramp->next;
      std::free(ramp);
      return;
    }
}

// Uses delete, unlike the other objects here, so the pixmap must have come from new. Null is
// allowed.
void RLDDIDestroyPixmap(RLDDIPixmap* pixmap) { delete pixmap; }

}  // extern "C"
