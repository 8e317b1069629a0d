// DirectDraw as the driver uses it, over plain memory: one DirectDraw object
// owns an arena standing for the card's video memory; surfaces are carved from
// it, so their addresses relate to each other as on the card (the primary
// surface first). Lock can be told to answer "still drawing" a few times.
#pragma once

#include "rlhost/win32.h"

enum : HRESULT {
  DD_OK = 0,
  DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021C),
  DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C),
  DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057),
  DDERR_GENERIC = static_cast<HRESULT>(0x80004005),
};

enum : DWORD {
  DDSD_CAPS = 0x1,
  DDSD_HEIGHT = 0x2,
  DDSD_WIDTH = 0x4,
  DDSD_ZBUFFERBITDEPTH = 0x40,
  DDSCAPS_BACKBUFFER = 0x4,
  DDSCAPS_PRIMARYSURFACE = 0x200,
  DDSCAPS_ZBUFFER = 0x20000,
  DDSCL_NORMAL = 0x8,
};

struct DDPIXELFORMAT {
  DWORD dwSize, dwFlags, dwFourCC, dwRGBBitCount;
  DWORD dwRBitMask, dwGBitMask, dwBBitMask, dwRGBAlphaBitMask;
};
struct DDSCAPS {
  DWORD dwCaps;
};
struct DDSURFACEDESC {
  DWORD dwSize, dwFlags, dwHeight, dwWidth;
  LONG lPitch;
  DWORD dwBackBufferCount, dwZBufferBitDepth, dwAlphaBitDepth, dwReserved;
  void* lpSurface;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

class IDirectDrawClipper {
 public:
  virtual ~IDirectDrawClipper() = default;
  virtual DWORD AddRef() = 0;
  virtual DWORD Release() = 0;
  virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
};

class IDirectDrawSurface {
 public:
  virtual ~IDirectDrawSurface() = default;
  virtual DWORD AddRef() = 0;
  virtual DWORD Release() = 0;
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, void* event) = 0;
  virtual HRESULT Unlock(void* surfaceData) = 0;
  virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                      void* effects) = 0;
  virtual HRESULT Flip(IDirectDrawSurface* override, DWORD flags) = 0;
  virtual HRESULT GetCaps(DDSCAPS* caps) = 0;
  virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
};

class IDirectDraw {
 public:
  virtual ~IDirectDraw() = default;
  virtual DWORD AddRef() = 0;
  virtual DWORD Release() = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer) = 0;
  virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) = 0;
};

extern "C" HRESULT DirectDrawCreate(void* guid, IDirectDraw** directDraw, void* outer);
