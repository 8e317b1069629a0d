// The accelerator driver's records and the routines its modules share. The
// same sources build kestrelf (floating point) and, with RLDDI_FIXED,
// kestreli (16.16 fixed point).
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "rlhost/ddraw.h"
#include "rlhost/rlddi.h"
#include "rlhost/win32.h"

// ---- host hooks, copied when the library is loaded ----
extern int (*ddiMalloc)(void** result, unsigned bytes);
extern int (*ddiRealloc)(void** block, unsigned bytes);
extern void (*ddiFree)(void* block);
extern void (*ddiRaise)(int error);
extern int32_t* ddiInvSqrtTable;

void* ddiAllocZeroed(unsigned bytes);
int ddiForward(DdiModule* module, unsigned code, int arg, void* data);

// ---- float to fixed: add a bias double, keep the low 32 bits ----
inline int32_t biasConvert(double value, double bias) {
  double sum = value + bias;
  uint64_t bits;
  std::memcpy(&bits, &sum, 8);
  return int32_t(uint32_t(bits));
}
inline int32_t toInteger(double v) { return biasConvert(v, 4503603922337792.0); }  // 2^52 + 2^32
inline int32_t toFixed8(double v) { return biasConvert(v, 17596481011712.0); }     // 2^44 + 2^32
inline int32_t toFixed16(double v) { return biasConvert(v, 73014444032.0); }       // 2^36 + 2^32
inline int32_t toFixed24(double v) { return biasConvert(v, 402653184.0); }         // 1.5 x 2^28
inline int32_t toFixed30(double v) { return biasConvert(v, 6291456.0); }           // 1.5 x 2^22

// ---- application numbers of any size ----
// A float as an int: truncated as a cast in range, saturated beyond, 0 for NaN.
inline int32_t glintTruncate(double v) {
  if (!(v == v)) return 0;
  return v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? -2147483647 - 1 : int32_t(v);
}
// 32-bit sums wrap as the chip's adders do.
inline int32_t glintWrapAdd(int32_t a, int64_t b) { return int32_t(uint32_t(a) + uint32_t(uint64_t(b))); }

// ---- fixed-point helpers with a 64-bit intermediate ----
int32_t fxMul(int32_t a, int32_t b, int shift);   // (a * b) >> shift
int32_t fxMulDiv(int32_t a, int32_t b, int32_t c);  // a * b / c
int32_t fxDiv(int32_t a, int32_t b, int shift);   // (a << shift) / b
int32_t fxLerp(int32_t from, int32_t difference, int32_t numerator, int32_t denominator);

// ---- records ----
struct GlintTexture {
  RLDDIPixmap* source;
  uint32_t pixelOffset;
  IDirectDrawSurface* surface;
  RLDDIValue widthScaled, heightScaled;  // size x 16
  int32_t widthLog2, heightLog2;
  int32_t keyed;
  uint32_t keyColour;
  int32_t resident;
};

// Registers kept in shadow words, in the order of the driver record.
enum ShadowIndex {
  SH_DEPTH_READ,      // 0x110
  SH_DEPTH_FORMAT,    // 0x111
  SH_DEPTH_WRITE,     // 0x118
  SH_FB_READ,         // 0x150
  SH_FB_WRITE,        // 0x157
  SH_DEPTH_MODE,      // 0x134
  SH_STENCIL,         // 0x131
  SH_WINDOW,          // 0x130
  SH_LOGIC,           // 0x105
  SH_DITHER,          // 0x103
  SH_ALPHA_BLEND,     // 0x102
  SH_TEXTURE_FORMAT,  // 0x0B2
  SH_TEXTURE_MAP,     // 0x0B1
  SH_COUNT
};


struct GlintDriver {
  DdiModule header;  // createArg1/createArg2 hold width and height
  IDirectDraw* ddraw;
  IDirectDrawSurface *primary, *back, *depthSurface, *spareSurface;
  int32_t rgbMode;
  int32_t depth;
  int32_t pitch;
  int32_t updateMode;
  void* spareBlock;
  uint32_t redMask, greenMask, blueMask;
  RLDDIPalette* palette;
  RLDDIRGBMap* rgbMap;
  int32_t* indexMap;
  HPALETTE hPalette;
  int32_t paletteDirty;
  LOGPALETTE* logPalette;
  RLDDIPixmap *sparePixmap1, *sparePixmap2;
  HMODULE spareLibrary;
  // chip state
  uint32_t contextHandle;
  volatile uint32_t* regs;
  uintptr_t frameBase;
  uintptr_t depthBase;
  uint32_t shadow[SH_COUNT];
  uint32_t textureSizeShadow;  // 0x0CE
  uint32_t textureAddressModeShadow;  // 0x070
  int32_t bufferParity;
  int32_t partialProducts[3];
  int32_t colourFormat, colourOrder, ditherEnable;
  DdiViewport viewport;
  DdiBackground* background;
  HWND hwnd;
};


inline int32_t& driverWidth(GlintDriver* d) { return d->header.createArg1; }
inline int32_t& driverHeight(GlintDriver* d) { return d->header.createArg2; }

extern GlintDriver* lastDriver;
extern int32_t rgbModel;

// ---- chip (register window) ----
inline void glintWait(GlintDriver* d, uint32_t space) {
  while (d->regs[8] < space) {
  }
}
inline void glintStore(GlintDriver* d, uint32_t tag, uint32_t value) { d->regs[512 + tag] = value; }
inline void glintWriteReg(GlintDriver* d, uint32_t tag, uint32_t value) {
  glintWait(d, 1);
  glintStore(d, tag, value);
}
void glintWriteShadow(GlintDriver* d, ShadowIndex which);
bool glintAllocateContext(GlintDriver* d);
void glintEnter(GlintDriver* d);
void glintLeave(GlintDriver* d);
int glintWindowBases(GlintDriver* d);
// The edges of an axis-aligned trapezoid: x0 to x1 from row y, `rows` rows.
void glintTrapezoid(GlintDriver* d, int x0, int x1, int y, int rows);
void glintRectangle(GlintDriver* d, int x0, int y0, int x1, int y1);
// Depth read, write and test modes for drawing triangles and rectangles.
void glintDrawingModes(GlintDriver* d);
void glintFlatFill(GlintDriver* d, uint32_t colour, int x0, int y0, int x1, int y1);
void glintDepthClear(GlintDriver* d, int x0, int y0, int x1, int y1);
// Texel uploads of a whole pixmap, row by row through its bytesPerLine:
// 32-bit words as they are, or 8-bit indices each through `lookup` (of
// `lookupCount` entries; an index beyond it takes entry 0) and the index map,
// or without a lookup as the index word itself.
void glintSendTexels32(GlintDriver* d, const RLDDIPixmap* source);
void glintSendIndexTexels(GlintDriver* d, const RLDDIPixmap* source, const int32_t* lookup, int lookupCount);
// A pixmap the uploads can read: pixels, a size, 8 or 32 bits, rows long
// enough, a palette of at most 256 colours.
bool glintPixmapReadable(const RLDDIPixmap* pixmap);
void glintLoadTexture(GlintDriver* d, void* hostTexture);
int glintPartialProduct(int pixelsPerRow, int entry);
HRESULT glintLock(IDirectDrawSurface* surface, DDSURFACEDESC* desc);

// ---- modules ----
DdiModule* glintCreateTransform(int arg1, int arg2);
DdiModule* glintCreateRasteriser(int arg1, int arg2);
DdiModule* glintCreateRgbLighting(int arg1, int arg2);
DdiModule* glintCreateRampLighting(int arg1, int arg2);
void glintFreeModule(DdiModule* module);

struct GlintRasteriser {
  DdiModule header;
  int32_t quality[3];
  DdiViewport viewport;
  // Copies: the application may free or reuse its records once a call ends.
  DdiRenderState state;          // the last state instruction of this execute
  DdiRenderState overrideState;  // valid while hasOverride
  int32_t hasOverride;
  DdiRenderState* currentState;  // &overrideState, &state or null
  struct {
    DdiRenderer renderer;
    DdiInterpolator interpolator;
  } renderers[4];
};

inline GlintDriver* rasteriserDriver(DdiModule* module) {
  DdiModule* next = module->next;
  return next ? reinterpret_cast<GlintDriver*>(next->next) : nullptr;
}

void glintFlatTriangles(DdiModule* module, int, int, int count, int stride, DdiTriangle* first);
void glintSmoothTriangles(DdiModule* module, int, int, int count, int stride, DdiTriangle* first);
void glintClipTriangleList(DdiModule* module, int count, int stride, DdiTriangle* first, void* executeData,
                           DdiRenderer renderer, DdiInterpolator interpolator);
extern "C" void* glintLerpColours(void* context, DdiModule* module, DdiTLVertex* out, DdiTLVertex* from,
                       DdiTLVertex* to, RLDDIValue numerator, RLDDIValue denominator);
void* glintLerpTexCoords(void* context, DdiModule* module, DdiTLVertex* out, DdiTLVertex* from,
                         DdiTLVertex* to, RLDDIValue numerator, RLDDIValue denominator);
void* glintLerpColoursTex(void* context, DdiModule* module, DdiTLVertex* out, DdiTLVertex* from,
                          DdiTLVertex* to, RLDDIValue numerator, RLDDIValue denominator);
void glintTexturedRect(GlintDriver* d, GlintTexture* texture, int32_t* rect, int depthFlag, int32_t depth);
void glintWritePixels(GlintDriver* d, const RLDDIPixmap* image, int x0, int y0, int x1, int y1, int destX,
                      int destY);

// The tallest viewport the set-up's reciprocal table covers.
const int GlintMaxLines = 2048;
bool glintViewportFits(const DdiViewport* viewport);

// Log2 rounded up: the smallest k with 2^k >= size.
int glintCeilLog2(int size);
