// DirectDraw over memory. A DirectDraw object owns one arena standing for the
// card's memory: the primary surface (the screen) sits at its start, every
// other surface is carved from the rest, so surface addresses keep their
// distances as on the card. Z-buffer surfaces take the bits per pixel they ask
// for; others take the screen's.
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "rlhost/host.h"

namespace rlhost {
namespace {

// Implements the DirectDraw interfaces so that a driver's pixels land in ordinary memory where
// callers can inspect them. DirectDrawCreate makes the object that maps the arena; CreateSurface
// hands out pieces of it in rising order, and Lock and Blt work directly on those bytes. Reference
// counts tie the lifetimes together: a surface holds its DirectDraw object and its clipper, so the
// arena outlives the surfaces. The counters are shared by all surfaces until reset() clears them.
// The display must be configured before DirectDrawCreate, because the constructor sizes the
// primary area from it.
const size_t ArenaBytes = size_t(64) << 20;
int stillDrawingTotal = 0, flips = 0, blits = 0;
// Appended by the surface constructor and left alone by the destructor, so released surfaces stay
// listed until reset().
std::vector<SurfaceFacts> surfaces;

class MemoryDirectDraw;

class MemoryClipper : public IDirectDrawClipper {
 public:
  DWORD AddRef() override { return ++refs_; }
  // The creator holds the first reference. The count is copied into left because no member may be
  // read once the object has deleted itself.
  DWORD Release() override {
    DWORD left = --refs_;
    if (!left) delete this;
    return left;
  }
  HRESULT SetHWnd(DWORD, HWND window) override {
    window_ = window;
    return DD_OK;
  }

 private:
  DWORD refs_ = 1;
  HWND window_ = nullptr;
};

class MemorySurface : public IDirectDrawSurface {
 public:
  MemorySurface(MemoryDirectDraw* owner, uint8_t* memory, int width, int height, int bits,
                DWORD caps);
  ~MemorySurface() override;
  DWORD AddRef() override { return ++refs_; }
  DWORD Release() override {
    DWORD left = --refs_;
    if (!left) delete this;
    return left;
  }
  // A pending "still drawing" answer is spent before desc is checked. With stillDrawing_ at 2, two
  // calls are refused and the third fills desc.
  HRESULT Lock(RECT*, DDSURFACEDESC* desc, DWORD, void*) override {
    if (stillDrawing_ > 0) {
      --stillDrawing_;
      ++stillDrawingTotal;
      return DDERR_WASSTILLDRAWING;
    }
    if (!desc) return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_CAPS;
    desc->dwWidth = DWORD(width_);
    desc->dwHeight = DWORD(height_);
    desc->lPitch = pitch_;
    desc->lpSurface = memory_;
    desc->ddpfPixelFormat.dwSize = sizeof desc->ddpfPixelFormat;
    desc->ddpfPixelFormat.dwRGBBitCount = DWORD(bits_);
    // Z-buffers keep the zero masks left by memset, since their bits are not colours.
    if (!(caps_ & DDSCAPS_ZBUFFER))
      pixelMasks(bits_, &desc->ddpfPixelFormat.dwRBitMask, &desc->ddpfPixelFormat.dwGBitMask,
                 &desc->ddpfPixelFormat.dwBBitMask);
    desc->ddsCaps.dwCaps = caps_;
    return DD_OK;
  }
  HRESULT Unlock(void*) override { return DD_OK; }
  HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD, void*) override {
    auto* from = static_cast<MemorySurface*>(source);
    // Bad arguments return before any counter is touched. The depths must be equal because rows
    // are copied as raw bytes without conversion.
    if (!from || !destRect || !sourceRect || from->bits_ != bits_) return DDERR_INVALIDPARAMS;
    if (stillDrawing_ > 0) {
      --stillDrawing_;
      ++stillDrawingTotal;
      return DDERR_WASSTILLDRAWING;
    }
    ++blits;
    // Rectangles of any corners: the rows and columns both surfaces hold.
    int64_t w = std::min(int64_t(sourceRect->right) - sourceRect->left, int64_t(destRect->right) - destRect->left);
    int64_t h = std::min(int64_t(sourceRect->bottom) - sourceRect->top, int64_t(destRect->bottom) - destRect->top);
    // Rows and columns count from the rectangles' corners, and nothing is stretched: the smaller
    // size wins. A 100-wide copy from source left 0 to destination left -10 gives firstCol 10 and
    // lastCol 100, so 90 columns go from source column 10 to destination column 0.
    int64_t firstRow = std::max<int64_t>({0, -int64_t(sourceRect->top), -int64_t(destRect->top)});
    int64_t lastRow = std::min({h, from->height_ - int64_t(sourceRect->top), height_ - int64_t(destRect->top)});
    int64_t firstCol = std::max<int64_t>({0, -int64_t(sourceRect->left), -int64_t(destRect->left)});
    int64_t lastCol = std::min({w, from->width_ - int64_t(sourceRect->left), width_ - int64_t(destRect->left)});
    // A negative width would turn into a huge size_t in run. Rows need no such test, as their loop
    // simply does not start.
    if (firstCol >= lastCol) return DD_OK;
    size_t bytes = size_t(bits_ / 8), run = size_t(lastCol - firstCol) * bytes;
    for (int64_t row = firstRow; row < lastRow; ++row) {
      int64_t sy = sourceRect->top + row, dy = destRect->top + row;
      int64_t sx = sourceRect->left + firstCol, dx = destRect->left + firstCol;
      std::memcpy(memory_ + dy * pitch_ + dx * int64_t(bytes), from->memory_ + sy * from->pitch_ + sx * int64_t(bytes),
                  run);
    }
    return DD_OK;
  }
  HRESULT Flip(IDirectDrawSurface*, DWORD) override {
    ++flips;
    return DD_OK;
  }
  HRESULT GetCaps(DDSCAPS* caps) override {
    if (!caps) return DDERR_INVALIDPARAMS;
    caps->dwCaps = caps_;
    return DD_OK;
  }
  HRESULT SetClipper(IDirectDrawClipper* clipper) override {
    // The new clipper is referenced before the old one is released, so setting the same clipper
    // again cannot delete it in between.
    if (clipper) clipper->AddRef();
    if (clipper_) clipper_->Release();
    clipper_ = clipper;
    return DD_OK;
  }

  uint8_t* memory() const { return memory_; }
  int pitch() const { return pitch_; }
  // Refusals still to be given; Lock and Blt count it down, and setStillDrawing writes it from
  // outside the class.
  int stillDrawing_ = 0;

 private:
  DWORD refs_ = 1;
  MemoryDirectDraw* owner_;
  uint8_t* memory_;
  int width_, height_, bits_, pitch_;
  DWORD caps_;
  IDirectDrawClipper* clipper_ = nullptr;
};

class MemoryDirectDraw : public IDirectDraw {
 public:
  MemoryDirectDraw() {
    void* memory = mmap(nullptr, ArenaBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    arena_ = memory == MAP_FAILED ? nullptr : static_cast<uint8_t*>(memory);
    const Display& screen = display();
    // A 640x480 screen at 8 bits takes 307200 bytes, exactly 75 pages, so the first carved surface
    // starts there.
    used_ = align(size_t(screen.width) * screen.height * (screen.bitsPerPixel / 8));
  }
  ~MemoryDirectDraw() override {
    if (arena_) munmap(arena_, ArenaBytes);
  }
  bool ok() const { return arena_ != nullptr; }
  DWORD AddRef() override { return ++refs_; }
  DWORD Release() override {
    DWORD left = --refs_;
    if (!left) delete this;
    return left;
  }
  HRESULT SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }
  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void*) override {
    if (!desc || !surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    const Display& screen = display();
    DWORD caps = desc->ddsCaps.dwCaps;
    // A primary surface takes its size from the display, not from desc, and leaves used_ alone:
    // asking twice gives two surfaces over the same memory.
    if (caps & DDSCAPS_PRIMARYSURFACE) {
      *surface = new MemorySurface(this, arena_, screen.width, screen.height, screen.bitsPerPixel, caps);
      return DD_OK;
    }
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || !desc->dwWidth ||
        !desc->dwHeight)
      return DDERR_INVALIDPARAMS;
    int bits = screen.bitsPerPixel;
    if ((caps & DDSCAPS_ZBUFFER) && (desc->dwFlags & DDSD_ZBUFFERBITDEPTH)) bits = int(desc->dwZBufferBitDepth);
    if (bits != 8 && bits != 16 && bits != 32) return DDERR_INVALIDPARAMS;
    // Rows are padded to 4 bytes, so 641 pixels at 8 bits take 644. The surface constructor
    // repeats this formula, and the two must agree or rows would run past the space reserved here.
    size_t pitch = (size_t(desc->dwWidth) * (bits / 8) + 3) & ~size_t(3);
    size_t bytes = align(pitch * desc->dwHeight);
    // The 8192 limits also turn away sizes whose byte product could have wrapped, and keep the
    // casts to int below in range.
    if (desc->dwWidth > 8192 || desc->dwHeight > 8192 || used_ + bytes > ArenaBytes)
      return DDERR_OUTOFVIDEOMEMORY;
    *surface = new MemorySurface(this, arena_ + used_, int(desc->dwWidth), int(desc->dwHeight), bits, caps);
    // Space is only ever added: releasing a surface returns nothing to the arena, which goes away
    // as a whole.
    used_ += bytes;
    return DD_OK;
  }
  HRESULT CreateClipper(DWORD, IDirectDrawClipper** clipper, void*) override {
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = new MemoryClipper;
    return DD_OK;
  }

 private:
  static size_t align(size_t bytes) { return (bytes + 4095) & ~size_t(4095); }
  DWORD refs_ = 1;
  uint8_t* arena_;
  size_t used_;
};

MemorySurface::MemorySurface(MemoryDirectDraw* owner, uint8_t* memory, int width, int height, int bits,
                             DWORD caps)
    : owner_(owner), memory_(memory), width_(width), height_(height), bits_(bits),
      pitch_(int((size_t(width) * (bits / 8) + 3) & ~size_t(3))), caps_(caps) {
  // Keeps the arena mapped while this surface exists, even if the caller has already released the
  // DirectDraw object.
  owner_->AddRef();
  surfaces.push_back(SurfaceFacts{width, height, bits, caps});
}

MemorySurface::~MemorySurface() {
  if (clipper_) clipper_->Release();
  // Comes last, since it may delete the owner and unmap the memory behind this surface.
  owner_->Release();
}

}  // namespace

// Replaces any count still pending rather than adding to it. The cast is unchecked, so the surface
// must be one made by CreateSurface above.
void setStillDrawing(IDirectDrawSurface* surface, int count) {
  static_cast<MemorySurface*>(surface)->stillDrawing_ = count;
}
int stillDrawingAnswers() { return stillDrawingTotal; }
void* surfaceMemory(IDirectDrawSurface* surface, int* pitch) {
  auto* memory = static_cast<MemorySurface*>(surface);
  if (pitch) *pitch = memory->pitch();
  return memory->memory();
}
int flipCount() { return flips; }
const std::vector<SurfaceFacts>& createdSurfaces() { return surfaces; }
int bltCount() { return blits; }

// Defined in gdi.cpp and not declared in host.h, hence the declaration here.
void resetGdi();

// Restores the default display too, so a caller wanting another screen must configure it after
// this call. The live block and open device context counts are kept, as they follow objects that
// may still be held.
void reset() {
  resetGdi();
  raisedErrors().clear();
  messageBoxes().clear();
  clearRegisterLog();
  setRegisterLogging(true);
  setInputSpace(256);
  failAllocationsAfter(-1);
  stillDrawingTotal = flips = blits = 0;
  surfaces.clear();
  configureDisplay(Display());
}

}  // namespace rlhost

extern "C" HRESULT DirectDrawCreate(void*, IDirectDraw** directDraw, void*) {
  if (!directDraw) return DDERR_INVALIDPARAMS;
  auto* created = new rlhost::MemoryDirectDraw;
  if (!created->ok()) {
    // A constructor cannot return a failed mapping, so ok() reports it; this drops the one
    // reference and deletes the object.
    created->Release();
    *directDraw = nullptr;
    return DDERR_OUTOFVIDEOMEMORY;
  }
  *directDraw = created;
  return DD_OK;
}
