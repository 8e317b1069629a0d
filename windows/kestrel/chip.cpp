// The accelerator itself: its context through the display driver's escape,
// the register window, the bracket around chip work, the register
// initialisation and the operations of the device module (rectangles, flat
// fill, depth clear, window bases, texel uploads).
#include "kestrel.h"
#include "ramp.h"

namespace {

const int GlintEscape = 15677;
// Register tag of each shadow word, indexed by ShadowIndex, so the order here must follow that
// enum.
const uint32_t ShadowTags[SH_COUNT] = {0x110, 0x111, 0x118, 0x150, 0x157, 0x134, 0x131,
                                       0x130, 0x105, 0x103, 0x102, 0x0B2, 0x0B1};

// Packs the request into a zeroed 14-byte block: the sub-function in bytes 0 and 1, the argument
// in bytes 2 to 5. The result is handed back unjudged, because its meaning differs: a count that
// must be positive for sub-function 1, a selector for sub-function 8.
int escape(uint16_t subFunction, uint32_t argument, int outputSize, void* output) {
  char input[14] = {};
  std::memcpy(input, &subFunction, 2);
  std::memcpy(input + 2, &argument, 4);
  HDC dc = GetDC(nullptr);
  int result = ExtEscape(dc, GlintEscape, sizeof input, input, outputSize, static_cast<char*>(output));
  ReleaseDC(nullptr, dc);
  return result;
}

// The row length as a sum of at most three powers of two from 32 up: any
// other width cannot be addressed.
bool widthSupported(int pixels) {
  // 640 is 512 + 128 and 800 is 512 + 256 + 32, so both pass; 480 needs four powers (256 + 128 +
  // 64 + 32) and fails.
  return pixels > 0 && (pixels & 31) == 0 && __builtin_popcount(unsigned(pixels)) <= 3;
}

// Brings registers and shadow words to a known start, so that later code can change single bits in
// a shadow and write the whole word. Needs mapped registers and runs between glintEnter and
// glintLeave.
bool initialiseRegisters(GlintDriver* d) {
  uint32_t* sh = d->shadow;
  // Turns the pitch from bytes to pixels; the test on the depth keeps the divisor from being 0.
  int pixels = d->depth >= 8 ? d->pitch / (d->depth / 8) : 0;
  for (int i = 0; i < 3; ++i) {
    d->partialProducts[i] = glintPartialProduct(pixels, i + 1);
    if (d->partialProducts[i] < 0) return false;  // no such entry: the creation fails
  }
  for (uint32_t tag : {0x034u, 0x0D2u, 0x0D0u, 0x130u, 0x131u, 0x134u, 0x105u}) glintWriteReg(d, tag, 0);
  // Three entries of three bits each. For 640 pixels they are 5, 3 and 0, giving 5 + 24 = 29. The
  // same word goes into the frame buffer, depth and texture map settings below.
  uint32_t pp = uint32_t(d->partialProducts[0] | d->partialProducts[1] << 3 | d->partialProducts[2] << 6);
  glintWriteReg(d, 0x033, uint32_t(driverWidth(d)) | uint32_t(driverHeight(d)) << 16);
  glintWriteReg(d, 0x030, 0);
  sh[SH_FB_READ] = pp;
  glintWriteShadow(d, SH_FB_READ);
  glintWriteReg(d, 0x152, 0);
  glintWriteReg(d, 0x151, 0);
  glintWriteReg(d, 0x104, 0xFFFFFFFF);
  sh[SH_FB_WRITE] |= 1;
  glintWriteShadow(d, SH_FB_WRITE);
  sh[SH_DEPTH_WRITE] &= ~1u;
  glintWriteShadow(d, SH_DEPTH_WRITE);
  glintWriteReg(d, 0x158, 0xFFFFFFFF);
  glintWriteReg(d, 0x180, 0xC00);
  glintWriteReg(d, 0x181, 0);
  sh[SH_DEPTH_READ] = (pp & ~0x50000u) | 0x20000 | 0x200 | 0x400;
  glintWriteShadow(d, SH_DEPTH_READ);
  glintWriteReg(d, 0x112, 0);
  sh[SH_DEPTH_FORMAT] &= ~0xFu;
  glintWriteShadow(d, SH_DEPTH_FORMAT);
  glintWriteReg(d, 0x119, sh[SH_DEPTH_FORMAT]);
  glintWriteShadow(d, SH_DEPTH_WRITE);
  // Bit 0 stays clear here; glintDrawingModes sets it later.
  sh[SH_DEPTH_MODE] = (((sh[SH_DEPTH_MODE] | 0x2) & ~0x60u) | 0x10) & ~0xCu & ~1u;
  glintWriteShadow(d, SH_DEPTH_MODE);
  sh[SH_STENCIL] &= ~1u;
  glintWriteShadow(d, SH_STENCIL);
  sh[SH_WINDOW] = (sh[SH_WINDOW] | 0x10) & ~0x40000u;
  glintWriteShadow(d, SH_WINDOW);
  glintWriteReg(d, 0x039, 0);
  if (d->depth == 8 || d->depth == 16) {
    uint32_t size = d->depth == 8 ? 0 : 1;
    glintWriteReg(d, 0x15A, size);
    glintWriteReg(d, 0x15B, size);
  }
  // At 16 bits per pixel order, format and dither are all 1, which gives 0x405.
  sh[SH_DITHER] = (uint32_t(d->colourOrder) << 10 | uint32_t(d->colourFormat) << 2 | uint32_t(d->ditherEnable)) & ~2u;
  glintWriteShadow(d, SH_DITHER);
  sh[SH_TEXTURE_FORMAT] = uint32_t(d->colourFormat) | 0x10 | 0x20;
  glintWriteShadow(d, SH_TEXTURE_FORMAT);
  if (d->depth == 8) sh[SH_TEXTURE_MAP] &= ~0x180000u;
  if (d->depth == 16) sh[SH_TEXTURE_MAP] = (sh[SH_TEXTURE_MAP] | 0x80000) & ~0x100000u;
  // Only the row-length bits and the 0x70000 field are replaced; the depth bits chosen just above
  // survive.
  sh[SH_TEXTURE_MAP] = (sh[SH_TEXTURE_MAP] & ~0x70000u & ~0x1FFu) | pp;
  glintWriteShadow(d, SH_TEXTURE_MAP);
  glintWriteReg(d, 0x0B3, 0);
  sh[SH_ALPHA_BLEND] = uint32_t(d->colourFormat) << 8 | uint32_t(d->colourOrder) << 13;
  glintWriteShadow(d, SH_ALPHA_BLEND);
  return true;
}

}  // namespace

// Tries again while the surface is busy and returns any other result. The description is reset on
// each try because Lock needs dwSize filled in. After DD_OK the caller owes an Unlock on the same
// surface.
HRESULT glintLock(IDirectDrawSurface* surface, DDSURFACEDESC* desc) {
  HRESULT result;
  do {
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    result = surface->Lock(nullptr, desc, 0, nullptr);
  } while (result == DDERR_WASSTILLDRAWING);
  return result;
}

void glintWriteShadow(GlintDriver* d, ShadowIndex which) { glintWriteReg(d, ShadowTags[which], d->shadow[which]); }

// Entry 1, 2 or 3; -1 for any other entry number.
int glintPartialProduct(int pixelsPerRow, int entry) {
  if (entry < 1 || entry > 3) return -1;
  int found = 0;
  // Counts set bits from the top. For 640, entry 1 finds bit 9 and gives 5, entry 2 finds bit 7
  // and gives 3, entry 3 finds nothing and gives 0. Bits below 5 also give 0.
  for (int k = 31; k >= 0; --k)
    if (uint32_t(pixelsPerRow) & (1u << k))
      if (++found == entry) return k >= 5 ? k - 4 : 0;
  return 0;
}

// The steps depend on each other: the handle is needed to switch context, the switch yields the
// selector, and the selector yields the register mapping that initialiseRegisters writes through.
// The colour settings come first because that initialisation reads them.
bool glintAllocateContext(GlintDriver* d) {
  d->colourOrder = 1;
  if (d->depth == 8) {
    d->colourFormat = d->rgbMode ? 11 : 14;
    d->ditherEnable = d->rgbMode ? 1 : 0;
  } else if (d->depth == 16) {
    d->colourFormat = 1, d->ditherEnable = 1;
  } else {
    d->colourFormat = 0, d->ditherEnable = 0;
  }
  uint32_t handle = 0;
  if (escape(1, 0, 4, &handle) <= 0) {
    MessageBoxA(nullptr, "Can't allocate context", "Glint", MB_OK);
    return false;
  }
  d->contextHandle = handle;
  int selector = escape(8, handle, 0, nullptr);
  if (selector == 0) {
    MessageBoxA(nullptr, "Can't switch context", "Glint", MB_OK);
    return false;
  }
  // The selector's low 16 bits form the upper half of a 16:16 address with offset 0, which
  // MapSLFix turns into a linear pointer.
  d->regs = static_cast<volatile uint32_t*>(MapSLFix(DWORD(uint16_t(selector)) << 16));
  if (!d->regs) return false;
  int pixels = d->depth >= 8 ? d->pitch / (d->depth / 8) : 0;
  if (!widthSupported(pixels) || driverWidth(d) > 2047 || driverHeight(d) > 1023 || driverWidth(d) < 1 ||
      driverHeight(d) < 1) {
    MessageBoxA(nullptr, "Unsupported surface size", "Glint", MB_OK);
    d->regs = nullptr;
    return false;
  }
  glintEnter(d);
  bool ok = initialiseRegisters(d);
  glintLeave(d);
  return ok;
}

// Opens the bracket around chip work: the primary surface is locked first, then this driver's
// context is selected. Each call needs a matching glintLeave, which releases the lock.
void glintEnter(GlintDriver* d) {
  DDSURFACEDESC desc;
  glintLock(d->primary, &desc);
  if (escape(8, d->contextHandle, 0, nullptr) == 0)
    MessageBoxA(nullptr, "Can't switch context", "Glint", MB_OK);
}

void glintLeave(GlintDriver* d) { d->primary->Unlock(nullptr); }

// Locks each surface just long enough to learn its address, then writes its distance from the
// base: in pixels for the back buffer, in 16-bit units for depth. At 16 bits per pixel, 0x96000
// bytes become 0x4B000. If the depth lock fails, the back buffer's base has already been written.
int glintWindowBases(GlintDriver* d) {
  DDSURFACEDESC desc;
  if (glintLock(d->back, &desc) != DD_OK) return RLDDI_ERR_DIRECTDRAW;
  glintWriteReg(d, 0x156, uint32_t((uintptr_t(desc.lpSurface) - d->frameBase) / unsigned(d->depth / 8)));
  d->back->Unlock(nullptr);
  if (glintLock(d->depthSurface, &desc) != DD_OK) return RLDDI_ERR_DIRECTDRAW;
  glintWriteReg(d, 0x117, uint32_t((uintptr_t(desc.lpSurface) - d->depthBase) / 2));
  d->depthSurface->Unlock(nullptr);
  return 0;
}

// Columns and the first row are written shifted up by 16 bits, so column 10 becomes 0xA0000; the
// row count is a plain integer. Callers follow with their own command in register 0x007.
void glintTrapezoid(GlintDriver* d, int x0, int x1, int y, int rows) {
  glintWriteReg(d, 0x005, 0x10000);
  glintWriteReg(d, 0x001, 0);
  glintWriteReg(d, 0x003, 0);
  glintWriteReg(d, 0x000, uint32_t(x0) << 16);
  glintWriteReg(d, 0x002, uint32_t(x1) << 16);
  glintWriteReg(d, 0x004, uint32_t(y) << 16);
  glintWriteReg(d, 0x006, uint32_t(rows));
}

void glintRectangle(GlintDriver* d, int x0, int y0, int x1, int y1) {
  // The bottom corner is exclusive: rows 10 to 30 give 20. Unsigned subtraction wraps for extreme
  // corners, where signed subtraction would be undefined.
  glintTrapezoid(d, x0, x1, y0, int(uint32_t(y1) - uint32_t(y0)));  // the row count word of any corners
  glintWriteReg(d, 0x007, 0x40);
}

// Unlike the fills below, this leaves its changes in the shadows, so a later fill saves and
// restores these modes.
void glintDrawingModes(GlintDriver* d) {
  uint32_t* sh = d->shadow;
  sh[SH_DEPTH_READ] = ((sh[SH_DEPTH_READ] & ~0x200u) | 0x400) & ~0x30000u;
  glintWriteShadow(d, SH_DEPTH_READ);
  glintWriteReg(d, 0x118, 1);
  sh[SH_DEPTH_MODE] = (((sh[SH_DEPTH_MODE] & ~0x40u) | 0x30) & ~0xCu) | 1;
  glintWriteShadow(d, SH_DEPTH_MODE);
}

// Draws the rectangle with bit 0 of the logic, depth mode and depth write words off, then puts all
// five shadows and their registers back. Register 0x0FC is left at 1; texelSetUp sets it to 0 for
// uploads.
void glintFlatFill(GlintDriver* d, uint32_t colour, int x0, int y0, int x1, int y1) {
  uint32_t* sh = d->shadow;
  glintWriteReg(d, 0x0FC, 1);
  glintWriteReg(d, 0x0FD, colour);
  // The order here differs from the write order below; the restore after the rectangle relies on
  // these positions.
  uint32_t saved[5] = {sh[SH_FB_WRITE], sh[SH_LOGIC], sh[SH_DEPTH_MODE], sh[SH_DEPTH_WRITE], sh[SH_DEPTH_READ]};
  sh[SH_FB_WRITE] |= 1;
  sh[SH_LOGIC] &= ~1u;
  sh[SH_DEPTH_MODE] &= ~1u;
  sh[SH_DEPTH_WRITE] &= ~1u;
  sh[SH_DEPTH_READ] &= ~0x400u;
  const ShadowIndex order[5] = {SH_LOGIC, SH_FB_WRITE, SH_DEPTH_MODE, SH_DEPTH_WRITE, SH_DEPTH_READ};
  for (ShadowIndex s : order) glintWriteShadow(d, s);
  glintRectangle(d, x0, y0, x1, y1);
  sh[SH_FB_WRITE] = saved[0], sh[SH_LOGIC] = saved[1], sh[SH_DEPTH_MODE] = saved[2];
  sh[SH_DEPTH_WRITE] = saved[3], sh[SH_DEPTH_READ] = saved[4];
  for (ShadowIndex s : order) glintWriteShadow(d, s);
}

// The counterpart of glintFlatFill: bit 0 of the frame buffer write word goes off and that of the
// depth write word goes on. Four shadows are saved before they change and written back after the
// rectangle.
void glintDepthClear(GlintDriver* d, int x0, int y0, int x1, int y1) {
  uint32_t* sh = d->shadow;
  uint32_t fbWrite = sh[SH_FB_WRITE], logic = sh[SH_LOGIC];
  sh[SH_FB_WRITE] &= ~1u;
  sh[SH_LOGIC] &= ~1u;
  glintWriteShadow(d, SH_LOGIC);
  glintWriteShadow(d, SH_FB_WRITE);
  glintWriteReg(d, 0x135, 0xFFFF);
  uint32_t depthMode = sh[SH_DEPTH_MODE], depthWrite = sh[SH_DEPTH_WRITE];
  // Bits 4 to 6 are all set, bits 2 and 3 become binary 10, and bit 0 is on, whatever the mode was
  // before.
  sh[SH_DEPTH_MODE] = ((sh[SH_DEPTH_MODE] | 0x70) & ~0x4u) | 0x8 | 0x1;
  sh[SH_DEPTH_WRITE] |= 1;
  glintWriteShadow(d, SH_DEPTH_MODE);
  glintWriteShadow(d, SH_DEPTH_WRITE);
  glintRectangle(d, x0, y0, x1, y1);
  sh[SH_FB_WRITE] = fbWrite, sh[SH_LOGIC] = logic, sh[SH_DEPTH_MODE] = depthMode, sh[SH_DEPTH_WRITE] = depthWrite;
  glintWriteShadow(d, SH_LOGIC);
  glintWriteShadow(d, SH_FB_WRITE);
  glintWriteShadow(d, SH_DEPTH_MODE);
  glintWriteShadow(d, SH_DEPTH_WRITE);
}

namespace {

// Prepares an upload as a rectangle of the texture's size; the caller must then send width times
// height texels to register 0x0FE. The shadow changes made here are not undone.
void texelSetUp(GlintDriver* d, int width, int height) {
  glintWriteReg(d, 0x0FC, 0);
  d->shadow[SH_FB_READ] &= ~0x600u;
  glintWriteShadow(d, SH_FB_READ);
  d->shadow[SH_FB_WRITE] |= 1;
  glintWriteShadow(d, SH_FB_WRITE);
  glintWriteReg(d, 0x134, 0);
  glintTrapezoid(d, 0, width, 0, height);  // rows count from the window base
  glintWriteReg(d, 0x007, 0x1040);
}

const uint8_t* rowOf(const RLDDIPixmap* source, int row) {
  return static_cast<const uint8_t*>(source->pixels) + size_t(source->bytesPerLine) * size_t(row);
}

}  // namespace

// Checks a pixmap before its rows are read. The 8192 limit keeps width times 4 within 32768, and
// the last test also refuses a negative row length. A null palette passes only with size 0.
bool glintPixmapReadable(const RLDDIPixmap* p) {
  if (!p || !p->pixels || p->width < 1 || p->height < 1 || p->width > 8192 || p->height > 8192) return false;
  if (p->bitsPerPixel != 8 && p->bitsPerPixel != 32) return false;
  if (p->paletteSize < 0 || p->paletteSize > 256 || (p->paletteSize > 0 && !p->palette)) return false;
  return p->bytesPerLine >= p->width * (p->bitsPerPixel / 8);
}

void glintSendTexels32(GlintDriver* d, const RLDDIPixmap* source) {
  texelSetUp(d, source->width, source->height);
  for (int row = 0; row < source->height; ++row) {
    const uint8_t* at = rowOf(source, row);
    for (int col = 0; col < source->width; ++col, at += 4) {
      uint32_t word;
      // Copied bytewise because a row need not start on a 4-byte boundary.
      std::memcpy(&word, at, 4);
      glintWriteReg(d, 0x0FE, word);
    }
  }
  glintWriteReg(d, 0x156, 0);
}

void glintSendIndexTexels(GlintDriver* d, const RLDDIPixmap* source, const int32_t* lookup, int lookupCount) {
  texelSetUp(d, source->width, source->height);
  glintWait(d, 16);
  for (int row = 0; row < source->height; ++row) {
    const uint8_t* at = rowOf(source, row);
    for (int col = 0; col < source->width; ++col) {
      int index = at[col];
      uint32_t word = uint32_t(index);
      if (lookup) {
        // An index beyond the table falls back to entry 0, so a lookup needs at least one entry.
        // With 64 entries, index 200 reads entry 0. Only the low 12 bits of the entry select from
        // indexMap: 0x1005 picks element 5.
        int32_t entry = lookup[index < lookupCount ? index : 0];
        word = uint32_t(d->indexMap[entry & 0xFFF]);
      }
      glintStore(d, 0x0FE, word);
    }
  }
  glintWriteReg(d, 0x156, 0);
}

// Points the window base at the texture's own offset, so that the upload rectangle lands in
// texture memory, and marks the texture resident at the end.
void glintLoadTexture(GlintDriver* d, void* hostTexture) {
  auto* ramp = static_cast<RampTexture*>(hostTexture);
  GlintTexture* t = ramp->deviceTexture;
  RLDDIPixmap* source = t->source;
  glintWriteReg(d, 0x0B0, t->pixelOffset);
  glintWriteReg(d, 0x156, t->pixelOffset);
  if (source->bitsPerPixel == 32) {
    glintSendTexels32(d, source);
  } else if (ramp->litCount > 0 && d->indexMap && ramp->litPalettes[0]->count > 0) {
    // The conditions above matter here: the lookup path reads indexMap and may fall back to the
    // palette's entry 0.
    const RampLitPalette* lit = ramp->litPalettes[0];
    glintSendIndexTexels(d, source, lit->bases, lit->count);
  } else {
    // Not lit yet: the indices as they are, until a lit palette reloads it.
    glintSendIndexTexels(d, source, nullptr, 0);
  }
  // The senders leave register 0x156 at 0; this gives it the back buffer's base again, or later
  // drawing would go to the wrong place.
  glintWindowBases(d);
  t->resident = 1;
}
