// The device module: the two creation exports, the DirectDraw surfaces, the
// 8-bit palette or the RGB map, and the device's service entry (present,
// clear, textures, surface facts).
#include "kestrel.h"

// Builds the driver record that the host holds as a module and answers the host's requests on it.
// RLDDIWinCreateDriver2 makes the DirectDraw objects and hands them to RLDDIDDrawCreateDriver2,
// which takes its own references, reads the surfaces and prepares either a palette or an RGB map.
// From then on requests enter through deviceService, and codes it does not handle go on through
// ddiForward. lastDriver is set when a driver's surfaces are examined; texture creation and the
// colour cube work on that driver, not on the module being served.
GlintDriver* lastDriver = nullptr;
// Outlives a single driver: it is set when the module constructors are requested and copied into
// rgbMode by the next driver created.
int32_t rgbModel = 0;

namespace {

int deviceService(DdiModule* module, unsigned code, int arg, void* data);

// Also takes half-built records: the record was allocated zeroed, so whatever creation did not
// reach is still null and is skipped.
void destroyDriver(DdiModule* module) {
  auto* d = reinterpret_cast<GlintDriver*>(module);
  // Cleared only if it names this driver, since a newer one may have replaced it.
  if (lastDriver == d) lastDriver = nullptr;
  if (d->palette) RLDDIDestroyPalette(d->palette);
  if (d->rgbMap) RLDDIDestroyRGBMap(d->rgbMap);
  if (d->sparePixmap1) RLDDIDestroyPixmap(d->sparePixmap1);
  if (d->sparePixmap2) RLDDIDestroyPixmap(d->sparePixmap2);
  for (IDirectDrawSurface* s : {d->primary, d->back, d->depthSurface, d->spareSurface})
    if (s) s->Release();
  if (d->ddraw) d->ddraw->Release();
  if (d->hPalette) DeleteObject(d->hPalette);
  if (d->logPalette) ddiFree(d->logPalette);
  if (d->spareBlock) ddiFree(d->spareBlock);
  if (d->spareLibrary) FreeLibrary(d->spareLibrary);
  ddiFree(d);
}

// Width and height of the driver-made depth surface.
void depthSurfaceSize(int bits, int screenWidth, int clientWidth, int clientHeight, DWORD* w, DWORD* h) {
  // On an 8-bit screen the surface gets twice the window's rows, or half the screen's width and
  // four times the rows if the window is wider than that half. On a 1024-wide screen a 640 x 480
  // window gets 512 x 1920 and a 400 x 300 window gets 400 x 600.
  if (bits == 8 && screenWidth / 2 < clientWidth) {
    *w = DWORD(screenWidth / 2), *h = DWORD(clientHeight * 4);
  } else if (bits == 8) {
    *w = DWORD(clientWidth), *h = DWORD(clientHeight * 2);
  } else {
    *w = DWORD(clientWidth), *h = DWORD(clientHeight);
  }
}

// Also describes texture surfaces, which createTexture requests as depth surfaces with the
// screen's bit count. The flags name the fields that are filled in, so a new field needs its flag
// too.
void describeDepth(DDSURFACEDESC* desc, DWORD width, DWORD height, DWORD bits) {
  std::memset(desc, 0, sizeof *desc);
  desc->dwSize = sizeof *desc;
  desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_ZBUFFERBITDEPTH;
  desc->dwWidth = width;
  desc->dwHeight = height;
  desc->ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
  desc->dwZBufferBitDepth = bits;
}

bool screenFacts(IDirectDrawSurface* primary, int* width, int* bits) {
  DDSURFACEDESC desc;
  // The lock is taken only for the description it returns, and has to be undone before the surface
  // is used again.
  if (glintLock(primary, &desc) != DD_OK) return false;
  *width = int(desc.dwWidth);
  *bits = int(desc.ddpfPixelFormat.dwRGBBitCount);
  primary->Unlock(nullptr);
  return true;
}

void paletteEntryHook(void* driver, int index, int red, int green, int blue) {
  auto* d = static_cast<GlintDriver*>(driver);
  // The hook acts only on 8-bit screens that have a logical palette, and drops indices outside it.
  if (d->depth != 8 || !d->logPalette || index < 0 || index >= d->logPalette->palNumEntries) return;
  PALETTEENTRY& e = d->logPalette->palPalEntry[index];
  e = PALETTEENTRY{uint8_t(red), uint8_t(green), uint8_t(blue), PC_RESERVED};
  // The GDI palette must follow the logical copy. The screen changes only when update sees
  // paletteDirty and realises the palette.
  SetPaletteEntries(d->hPalette, UINT(index), 1, &e);
  d->paletteDirty = 1;
}

bool setUpGdiPalette(GlintDriver* d) {
  HDC dc = GetDC(nullptr);
  int entries = GetDeviceCaps(dc, SIZEPALETTE);
  // LOGPALETTE already contains one entry, so this is one more than needed. A count of zero or
  // less still gives a valid size.
  unsigned bytes = unsigned(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (entries > 0 ? entries : 1));
  d->logPalette = static_cast<LOGPALETTE*>(ddiAllocZeroed(bytes));
  bool ok = d->logPalette != nullptr;
  if (ok) {
    d->logPalette->palVersion = 0x300;
    d->logPalette->palNumEntries = uint16_t(entries);
    // The palette starts as a copy of the system's colours; fewer entries than asked for counts as
    // failure.
    if (int(GetSystemPaletteEntries(dc, 0, UINT(entries), d->logPalette->palPalEntry)) < entries) {
      ddiRaise(RLDDI_ERR_DIRECTDRAW);
      ok = false;
    }
  }
  if (ok) {
    d->hPalette = CreatePalette(d->logPalette);
    if (!d->hPalette) {
      ddiRaise(RLDDI_ERR_DIRECTDRAW);
      ok = false;
    }
  }
  if (ok) {
    // Left set although the palette is realised here, so the first update realises it again in the
    // window's own context.
    d->paletteDirty = 1;
    UnrealizeObject(d->hPalette);
    SelectPalette(dc, d->hPalette, 0);
    RealizePalette(dc);
  }
  // Reached on failure too, so the screen context is given back on each path.
  ReleaseDC(nullptr, dc);
  return ok;
}

// Needs setUpGdiPalette to have run, because it reads the system colours from logPalette.
bool setUpHostPalette(GlintDriver* d) {
  d->palette = RLDDICreatePalette(256);
  if (!d->palette) return false;
  d->palette->driver = d;
  const PALETTEENTRY* system = d->logPalette->palPalEntry;
  for (int i = 0; i < 10; ++i) RLDDIPaletteSetColour(d->palette, i, system[i].peRed, system[i].peGreen, system[i].peBlue);
  // Entries 10 to 245 are released for the host to hand out, 236 in all. The ten at each end keep
  // the system's colours.
  for (int i = 245; i >= 10; --i) RLDDIPaletteFreeColour(d->palette, i);
  for (int i = 246; i < 256; ++i)
    RLDDIPaletteSetColour(d->palette, i, system[i].peRed, system[i].peGreen, system[i].peBlue);
  d->paletteDirty = 1;
  // Installed last, so the entries set above, which were just read from the system, are not
  // written back through the hook.
  d->palette->setEntry = paletteEntryHook;
  return true;
}

// Takes the back surface's facts and the chip's base addresses.
bool examineSurfaces(GlintDriver* d) {
  // Set before the first lock that can fail; destroyDriver clears it again if creation is
  // abandoned.
  lastDriver = d;
  DDSURFACEDESC desc;
  if (glintLock(d->back, &desc) != DD_OK) return false;
  driverWidth(d) = int32_t(desc.dwWidth);
  driverHeight(d) = int32_t(desc.dwHeight);
  d->pitch = desc.lPitch;
  d->depth = int32_t(desc.ddpfPixelFormat.dwRGBBitCount);
  d->redMask = desc.ddpfPixelFormat.dwRBitMask;
  d->greenMask = desc.ddpfPixelFormat.dwGBitMask;
  d->blueMask = desc.ddpfPixelFormat.dwBBitMask;
  d->back->Unlock(nullptr);
  if (glintLock(d->primary, &desc) != DD_OK) return false;
  // The address is kept after the unlock as the origin from which createTexture measures texture
  // offsets.
  d->frameBase = uintptr_t(desc.lpSurface);
  d->primary->Unlock(nullptr);
  if (glintLock(d->depthSurface, &desc) != DD_OK) return false;
  d->depthBase = uintptr_t(desc.lpSurface) - 0x100000;
  d->depthSurface->Unlock(nullptr);
  // Other depths, such as 24, make creation fail. The division by depth / 8 in createTexture
  // relies on this, as it is then 1, 2 or 4.
  return d->depth == 8 || d->depth == 16 || d->depth == 32;
}

// Fills entries 64 to 191 with 4 reds, 8 greens and 4 blues. Red 2, green 5, blue 1 lands in entry
// 64 + 64 + 20 + 1 = 149 with the colour 170, 182, 85.
void loadColourCube(GlintDriver* d) {
  for (int r = 0; r < 4; ++r)
    for (int g = 0; g < 8; ++g)
      for (int b = 0; b < 4; ++b) paletteEntryHook(d, 64 + 32 * r + 4 * g + b, 85 * r, 255 * g / 7, 85 * b);
}

void update(GlintDriver* d, int count, const RECT* rects) {
  if (d->depth == 8 && d->hPalette) {
    HDC dc = GetDC(d->hwnd);
    // The window's context is fetched anew for each update, so the palette has to be selected
    // again even when no entry has changed.
    UnrealizeObject(d->hPalette);
    SelectPalette(dc, d->hPalette, 0);
    if (d->paletteDirty) {
      RealizePalette(dc);
      d->paletteDirty = 0;
    }
    ReleaseDC(d->hwnd, dc);
  }
  // Mode 2 copies rectangles to the screen and mode 1 flips the whole surface, ignoring them. With
  // other modes nothing is shown.
  if (d->updateMode == 2) {
    // The viewport's corner in screen coordinates. With the client area at 100, 50 and the
    // viewport at 8, 8, a source corner of 10, 10 goes to 118, 68.
    POINT origin{d->viewport.x, d->viewport.y};
    ClientToScreen(d->hwnd, &origin);
    // A null list copies nothing, whatever the count says.
    for (int i = 0; i < count && rects; ++i) {
      RECT source = rects[i];
      auto moved = [](LONG v, LONG by) {
        int64_t sum = int64_t(v) + by;  // the application's corners may lie anywhere
        return LONG(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
      };
      RECT dest{moved(source.left, origin.x), moved(source.top, origin.y), moved(source.right, origin.x),
                moved(source.bottom, origin.y)};
      // Repeats while the blitter is busy; any other result, errors included, ends the wait.
      while (d->primary->Blt(&dest, d->back, &source, 0, nullptr) == DDERR_WASSTILLDRAWING) {
      }
    }
  } else if (d->updateMode == 1) {
    d->primary->Flip(nullptr, 0);
  }
  d->bufferParity ^= 1;
}

void clear(GlintDriver* d, int count, const RECT* rects) {
  const DdiViewport& v = d->viewport;
  // Chip work stands between glintEnter and glintLeave, so a return added in between would have to
  // leave first.
  glintEnter(d);
  glintWindowBases(d);
  RECT whole{v.x, v.y, v.x + v.width, v.y + v.height};
  // Without a window or a list, the whole viewport is cleared once and the caller's count is
  // ignored.
  if (!d->hwnd || !rects) count = 1, rects = &whole;
  // Only depth follows the rectangles; the background below is drawn over the whole viewport. With
  // no background set, just depth is cleared.
  for (int i = 0; i < count; ++i) glintDepthClear(d, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  if (d->background) {
    auto* image = static_cast<GlintTexture*>(d->background->image);
    if (!image) {
      uint32_t c = d->background->colour;
      // Swaps red and blue and sets the top byte: 0x00112233 becomes 0xFF332211.
      uint32_t chip = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
      glintFlatFill(d, chip, whole.left, whole.top, whole.right, whole.bottom);
    } else if (image->source->width == v.width && image->source->height == v.height) {
      // An image of exactly the viewport's size is copied pixel for pixel; other sizes are drawn
      // as a texture into the viewport's rectangle.
      glintWritePixels(d, image->source, 0, 0, v.width, v.height, v.x, v.y);
    } else {
      int32_t rect[4] = {whole.left, whole.top, whole.right, whole.bottom};
      glintTexturedRect(d, image, rect, 0, 0);
    }
  }
  glintLeave(d);
}

GlintTexture* createTexture(RLDDIPixmap* pixmap) {
  GlintDriver* d = lastDriver;
  // Without a driver, or with a pixmap the uploads cannot read, there is no texture and nothing to
  // undo.
  if (!d || !glintPixmapReadable(pixmap)) return nullptr;
  auto* t = static_cast<GlintTexture*>(ddiAllocZeroed(sizeof(GlintTexture)));
  if (!t) return nullptr;
  // The pixmap is borrowed, not copied. clear reads its size and pixels again, so it must outlive
  // its use as a background.
  t->source = pixmap;
  DDSURFACEDESC desc;
  describeDepth(&desc, DWORD(pixmap->width), DWORD(pixmap->height), DWORD(d->depth));
  if (d->ddraw->CreateSurface(&desc, &t->surface, nullptr) != DD_OK) {
    ddiRaise(RLDDI_ERR_TEXTURE_SURFACE);
    ddiFree(t);
    return nullptr;
  }
  if (glintLock(t->surface, &desc) != DD_OK) {
    ddiRaise(RLDDI_ERR_DIRECTDRAW);
    t->surface->Release();
    ddiFree(t);
    return nullptr;
  }
  t->surface->Unlock(nullptr);
  // The offset counts screen pixels, not bytes: at 16 bits, a surface 0x200000 bytes past
  // frameBase gets 0x100000.
  t->pixelOffset = uint32_t((uintptr_t(desc.lpSurface) - d->frameBase) / unsigned(d->depth / 8));
  // Outside RGB mode nothing is uploaded here and resident keeps the 0 from the zeroed allocation.
  if (d->rgbMode && d->regs) {
    glintEnter(d);
    glintWriteReg(d, 0x156, t->pixelOffset);
    // glintPixmapReadable let only 8 or 32 bits through, so the other branch means 8-bit indices.
    if (pixmap->bitsPerPixel == 32) glintSendTexels32(d, pixmap);
    else glintSendIndexTexels(d, pixmap, nullptr, 0);
    t->resident = 1;
    glintLeave(d);
  }
#ifdef RLDDI_FIXED
  // Both factors are 16.16 and the shift takes out the extra 16 bits: a width of 64 becomes
  // 1024.0.
  t->widthScaled = fxMul(pixmap->width << 16, 16 << 16, 16);
  t->heightScaled = fxMul(pixmap->height << 16, 16 << 16, 16);
#else
  t->widthScaled = float(pixmap->width) * 16.0f;
  t->heightScaled = float(pixmap->height) * 16.0f;
#endif
  // Rounded up, so a width of 100 gives 7, as for 128.
  t->widthLog2 = glintCeilLog2(pixmap->width);
  t->heightLog2 = glintCeilLog2(pixmap->height);
  t->keyed = 0;
  return t;
}

// Has to outlive the call, because DDI_CHOOSE_TEXTURE_FORMAT hands its address to the caller.
const RLDDIPixmap DefaultTextureFormat = {0, 0, 1, 1, 32, 1, 0, nullptr, 0, 0xFF, 0xFF00, 0xFF0000, 0, 0, nullptr};

int deviceService(DdiModule* module, unsigned code, int arg, void* data) {
  auto* d = reinterpret_cast<GlintDriver*>(module);
  switch (code) {
    case DDI_FILL_FUNCTIONS: {
      auto* table = static_cast<DdiFunctionTable*>(data);
      // The listed slots share one function, which tells the requests apart by code. The other
      // slots keep what they held.
      for (unsigned slot : {0u, 2u, 16u, 17u, 18u, 19u, 20u, 22u, 23u, 24u, 26u, 29u, 30u, 31u})
        table->slot[slot] = deviceService;
      return DDI_OK;
    }
    case DDI_GET_MODULE_CONSTRUCTORS: {
      auto* c = static_cast<DdiModuleConstructors*>(data);
      c->transform = glintCreateTransform;
      c->rasteriser = glintCreateRasteriser;
      c->lighting = arg == 1 ? glintCreateRgbLighting : glintCreateRampLighting;
      rgbModel = arg == 1 ? 1 : 0;
      // An 8-bit driver that already exists gets the colour cube at once; its own rgbMode does not
      // change.
      if (arg == 1 && lastDriver && lastDriver->depth == 8) loadColourCube(lastDriver);
      return DDI_OK;
    }
    case DDI_ACKNOWLEDGE:
      return DDI_OK;
    case DDI_SET_VIEWPORT: {
      auto* v = static_cast<const DdiViewport*>(data);
      // Checked before the copy, so a refused viewport leaves the old one in force.
      if (!glintViewportFits(v)) return DDI_ERR_BAD_VIEWPORT;
      d->viewport = *v;
      return module->next ? ddiForward(module, code, arg, data) : DDI_OK;
    }
    case DDI_GET_COLOUR_TABLE:
      *static_cast<RLDDIColourTable**>(data) = d->rgbMode ? &d->rgbMap->colours : &d->palette->colours;
      return DDI_OK;
    case DDI_CREATE_RAMP_MAP: {
      RLDDIColourTable* table = nullptr;
      // Asks itself, so that the choice between RGB map and palette is made in one place.
      deviceService(module, DDI_GET_COLOUR_TABLE, 0, &table);
      RLDDIIndirectColourmap* colours = table ? RLDDICreateIndirectColourmap(table, 4096) : nullptr;
      RLDDIRampmap* map = nullptr;
      if (colours) {
        // Points into the colour map, so it is valid only until that map is freed in
        // DDI_DESTROY_RAMP_MAP.
        d->indexMap = RLDDIIndirectColourmapGetMap(colours);
        map = RLDDICreateRampmap(colours);
      }
      *static_cast<RLDDIRampmap**>(data) = map;
      return map ? DDI_OK : DDI_ERR_NO_RAMP_MAP;
    }
    case DDI_DESTROY_RAMP_MAP: {
      auto* map = static_cast<RLDDIRampmap*>(data);
      if (!map) return DDI_OK;
      // Read before the ramp map is destroyed, as this is the way back to the colour map under it.
      auto* colours = reinterpret_cast<RLDDIIndirectColourmap*>(map->target);
      RLDDIDestroyRampmap(map);
      // A later ramp map may have set indexMap since, and then it must stay.
      if (colours && colours->map == d->indexMap) d->indexMap = nullptr;
      ddiFree(colours);
      return DDI_OK;
    }
    case DDI_GET_INDEX_MAP:
      *static_cast<int32_t**>(data) = d->indexMap;
      return DDI_OK;
    case DDI_UPDATE:
      update(d, arg, static_cast<const RECT*>(data));
      return DDI_OK;
    case DDI_CLEAR:
      clear(d, arg, static_cast<const RECT*>(data));
      return DDI_OK;
    case DDI_GET_SURFACE_INFO: {
      auto* words = static_cast<uint32_t*>(data);
      words[0] = uint32_t(driverWidth(d)), words[1] = uint32_t(driverHeight(d)), words[2] = uint32_t(d->depth);
      words[3] = d->redMask, words[4] = d->greenMask, words[5] = d->blueMask;
      words[6] = 1, words[7] = 1;
      // The eight words fill bytes 0 to 31, so the byte fields start at 32. Byte 32 is 0 in the
      // fixed-point build and 1 in the floating-point one.
      auto* bytes = reinterpret_cast<uint8_t*>(data);
#ifdef RLDDI_FIXED
      bytes[32] = 0;
#else
      bytes[32] = 1;
#endif
      bytes[33] = 2;
      return DDI_OK;
    }
    case DDI_SET_BACKGROUND:
      // Only the pointer is kept, and clear reads the record each time. It must stay valid until
      // another background, or null, is set.
      d->background = static_cast<DdiBackground*>(data);
      return DDI_OK;
    case DDI_CHOOSE_TEXTURE_FORMAT: {
      auto** format = static_cast<const RLDDIPixmap**>(data);
      const RLDDIPixmap* p = *format;
      // One layout is accepted: true colour, 32 bits, red in the lowest byte. A null or different
      // proposal is replaced by the default.
      if (!(p && p->trueColour && p->bitsPerPixel == 32 && p->redMask == 0xFF && p->greenMask == 0xFF00 &&
            p->blueMask == 0xFF0000))
        *format = &DefaultTextureFormat;
      return DDI_OK;
    }
    case DDI_CREATE_TEXTURE: {
      auto* request = static_cast<DdiTextureRequest*>(data);
      request->texture = createTexture(request->pixmap);
      return request->texture ? int(DDI_OK) : int(RLDDI_ERR_TEXTURE_SURFACE);
    }
    case DDI_DESTROY_TEXTURE: {
      auto* t = static_cast<GlintTexture*>(data);
      if (t) {
        // The source pixmap is not freed, since the texture only borrowed it.
        if (t->surface) t->surface->Release();
        ddiFree(t);
      }
      return DDI_OK;
    }
    case DDI_TEXTURE_NOTIFY:
      return DDI_OK;
    case DDI_SET_TEXTURE_KEY: {
      auto* key = static_cast<DdiTextureKey*>(data);
      auto* t = static_cast<GlintTexture*>(key->texture);
      t->keyed = key->keyed;
      t->keyColour = key->colour;
      return DDI_OK;
    }
    default:
      return ddiForward(module, code, arg, data);
  }
}

}  // namespace

// Destroys a driver that failed half-way: the record and what it holds.
static DdiModule* failCreation(GlintDriver* d) {
  destroyDriver(&d->header);
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) DdiModule* RLDDIDDrawCreateDriver2(
    int* status, int, HWND window, IDirectDraw* ddraw, IDirectDrawSurface* primary, IDirectDrawSurface* back,
    IDirectDrawSurface* depthSurface, int, int updateMode) {
  *status = 0;
  // Zeroed memory is what lets destroyDriver clean up after a failure at any later step.
  auto* d = static_cast<GlintDriver*>(ddiAllocZeroed(sizeof(GlintDriver)));
  if (!d) return nullptr;
  d->header.destroy = destroyDriver;
  d->header.service = deviceService;
  d->updateMode = updateMode;
  d->rgbMode = rgbModel;
  if (!depthSurface) {
    int screenWidth, bits;
    // ddraw, primary and back are not stored yet, so a failure here does not release references
    // that were never taken.
    if (!screenFacts(primary, &screenWidth, &bits)) return failCreation(d);
    RECT client{};
    GetClientRect(window, &client);
    DDSURFACEDESC desc;
    DWORD w, h;
    depthSurfaceSize(bits, screenWidth, client.right, client.bottom, &w, &h);
    describeDepth(&desc, w, h, 16);
    if (ddraw->CreateSurface(&desc, &d->depthSurface, nullptr) != DD_OK) {
      ddiRaise(RLDDI_ERR_DIRECTDRAW);
      return failCreation(d);
    }
  } else {
    // A surface passed in gets a reference of its own, so destroyDriver can release it just like
    // one made here.
    depthSurface->AddRef();
    d->depthSurface = depthSurface;
  }
  ddraw->AddRef();
  d->ddraw = ddraw;
  primary->AddRef();
  d->primary = primary;
  back->AddRef();
  d->back = back;
  // Has to come before the palette and colour set-up, which depend on the depth and masks it
  // reads.
  if (!examineSurfaces(d)) return failCreation(d);
  // Deeper screens are always in RGB mode; an 8-bit one keeps the choice copied from rgbModel.
  if (d->depth > 8) d->rgbMode = 1;
  if (d->depth == 8) {
    if (!setUpGdiPalette(d) || !setUpHostPalette(d)) return failCreation(d);
  } else {
    d->rgbMap = RLDDICreateRGBMap(d->redMask, d->greenMask, d->blueMask);
    if (!d->rgbMap) return failCreation(d);
  }
  if (!glintAllocateContext(d)) return failCreation(d);
  d->hwnd = window;
  return &d->header;
}

extern "C" __attribute__((visibility("default"))) DdiModule* RLDDIWinCreateDriver2(HWND window, int unused,
                                                                                 int* status, unsigned width,
                                                                                 unsigned height) {
  IDirectDraw* ddraw = nullptr;
  IDirectDrawSurface *primary = nullptr, *back = nullptr, *depth = nullptr;
  IDirectDrawClipper* clipper = nullptr;
  DdiModule* driver = nullptr;
  DDSURFACEDESC desc;
  DDSCAPS caps;
  int screenWidth = 0, bits = 0;
  DWORD w, h;
  // Releases whatever has been made so far and returns null. It also serves as the normal clean-up
  // at the end, where its result is ignored.
  auto fail = [&](bool report) -> DdiModule* {
    if (report) ddiRaise(RLDDI_ERR_DIRECTDRAW);
    if (clipper) clipper->Release();
    for (IDirectDrawSurface* s : {depth, back, primary})
      if (s) s->Release();
    if (ddraw) ddraw->Release();
    return nullptr;
  };
  if (DirectDrawCreate(nullptr, &ddraw, nullptr) != DD_OK) return fail(true);
  if (ddraw->SetCooperativeLevel(window, DDSCL_NORMAL) != DD_OK) return fail(true);
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (ddraw->CreateSurface(&desc, &primary, nullptr) != DD_OK || primary->GetCaps(&caps) != DD_OK)
    return fail(true);
  if (!screenFacts(primary, &screenWidth, &bits)) return fail(false);
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER;
  desc.dwWidth = width;
  desc.dwHeight = height;
  if (ddraw->CreateSurface(&desc, &back, nullptr) != DD_OK || back->GetCaps(&caps) != DD_OK) return fail(true);
  depthSurfaceSize(bits, screenWidth, int(width), int(height), &w, &h);
  describeDepth(&desc, w, h, 16);
  if (ddraw->CreateSurface(&desc, &depth, nullptr) != DD_OK || depth->GetCaps(&caps) != DD_OK) return fail(true);
  // Tying the clipper to the window confines the copies made in update to the window's visible
  // part.
  if (ddraw->CreateClipper(0, &clipper, nullptr) != DD_OK || clipper->SetHWnd(0, window) != DD_OK ||
      primary->SetClipper(clipper) != DD_OK)
    return fail(true);
  // The final 2 is the update mode, so drivers made here copy to the screen and never flip.
  driver = RLDDIDDrawCreateDriver2(status, unused, window, ddraw, primary, back, depth, 0, 2);
  clipper->Release();
  // Cleared so that the call to fail below does not release the clipper a second time.
  clipper = nullptr;
  fail(false);  // drops our own references: the driver holds its own
  if (driver) reinterpret_cast<GlintDriver*>(driver)->hwnd = window;
  return driver;
}
