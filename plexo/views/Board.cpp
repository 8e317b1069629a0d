#include "views/Board.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "irisgl/gl.h"
#include "shell/ProgramState.h"
#include "shell/WindowManager.h"
#include "store/MaterialServices.h"
#include "store/Records.h"
#include "materials/BoardDefinitions.h"
#include "shell/PendingServices.h"
#include "tools/CleanUp.h"
#include "views/DisplaySettings.h"

int LoadsOfColours = 0;
int FastTexture = 0;
int ItsAVGX = 0;
int TextureAvailable = 0;
int ClipPlanesAvailable = 0;
int TwoSideLightingAvailable = 0;
int DoSubDivide = 0;
int Moving = 0;

float Lighting[] = {AMBIENT, 0.2f, 0.2f, 0.2f, LMNULL};
float LightingTwo[] = {AMBIENT, 0.5f, 0.5f, 0.5f, TWOSIDE, 1.0f, LMNULL};
float WhiteLight[] = {LCOLOR, 1, 1, 1, POSITION, 1, 1, 1, 0, LMNULL};
float GreyLight[] = {LCOLOR, 0.5f, 0.5f, 0.5f, POSITION, 1, 1, 1, 0, LMNULL};

namespace {

int blendingAvailable = 0;
int smoothLinesAvailable = 0;
int alphaFunctionAvailable = 0;
int realityOrVGXT = 0;

int lineSmoothing = 0;
int blending = 0;
int subdividing = 0;
int largestZRead = 0;
long largestZ = 0;

struct Mask {
  Screencoord left, right, bottom, top;
};
Mask masks[16];
int maskDepth = 0;

const unsigned short PatternRows[9][4] = {
    {0x0000, 0x0000, 0x0000, 0x0000},  // 3
    {0, 0, 0, 0},                      // 4 (rows set below)
    {0x8888, 0x0000, 0x2222, 0x0000},  // 5
    {0x8888, 0x2222, 0x8888, 0x2222},  // 6
    {0xAAAA, 0x1111, 0xAAAA, 0x4444},  // 7
    {0xAAAA, 0x5555, 0xAAAA, 0x5555},  // 8
    {0xAAAA, 0xDDDD, 0xAAAA, 0x7777},  // 9
    {0xAAAA, 0xFFFF, 0xAAAA, 0xFFFF},  // 10
    {0xEEEE, 0xFFFF, 0xBBBB, 0xFFFF},  // 11
};

struct BuiltInMaterial {
  float ambient[3], diffuse[3], specular[3];
};
const BuiltInMaterial Metals[7] = {
    {{0.3f, 0, 0}, {0.5f, 0.1f, 0.1f}, {0.8f, 0.3f, 0.3f}},          // mat_red_metal
    {{0, 0.3f, 0}, {0.1f, 0.5f, 0.1f}, {0.3f, 0.8f, 0.3f}},          // mat_green_metal
    {{0.3f, 0.3f, 0}, {0.5f, 0.5f, 0.1f}, {0.8f, 0.8f, 0.3f}},       // mat_yellow_metal
    {{0, 0, 0.3f}, {0.1f, 0.1f, 0.5f}, {0.3f, 0.3f, 0.8f}},          // mat_blue_metal
    {{0.3f, 0, 0.3f}, {0.5f, 0.1f, 0.5f}, {0.8f, 0.3f, 0.8f}},       // mat_magenta_metal
    {{0, 0.3f, 0.3f}, {0.1f, 0.5f, 0.5f}, {0.3f, 0.8f, 0.8f}},       // mat_cyan_metal
    {{0.3f, 0.3f, 0.3f}, {0.5f, 0.5f, 0.5f}, {0.8f, 0.8f, 0.8f}},    // mat_grey_metal
};

void DefinePatterns() {
  for (int n = 3; n <= 11; ++n) {
    unsigned short rows[16];
    for (int r = 0; r < 16; ++r) rows[r] = PatternRows[n - 3][r % 4];
    if (n == 4) {
      for (unsigned short &row : rows) row = 0;
      rows[0] = rows[8] = 0x1000;
      rows[6] = rows[14] = 0x0010;
    }
    defpattern(short(n), 16, rows);
  }
}

void DefineMetals() {
  for (int i = 0; i < 7; ++i) {
    const BuiltInMaterial &m = Metals[i];
    float props[] = {AMBIENT,  m.ambient[0],  m.ambient[1],  m.ambient[2],
                     DIFFUSE,  m.diffuse[0],  m.diffuse[1],  m.diffuse[2],
                     SPECULAR, m.specular[0], m.specular[1], m.specular[2],
                     SHININESS, 50, LMNULL};
    lmdef(DEFMATERIAL, short(i + 1), 0, props);
  }
}

}  // namespace

void SussGraphicsStuff() {
  if (getgdesc(GD_BITS_NORM_ZBUFFER) == 0) {
    fprintf(stderr, "Sorry, Plexo needs a zbuffer....\a\n");
    exit(666);
  }
  int bits = getgdesc(GD_BITS_NORM_DBL_RED);
  LoadsOfColours = bits > 4 || (bits == 4 && getgdesc(GD_DITHER) != 0);
  char version[64] = {0};
  gversion(version);
  FastTexture = !strstr(version, "GL4DXG") && !strstr(version, "GL4DLG") &&
                !strstr(version, "GL4DNP");
  ItsAVGX = strstr(version, "GL4DVGX-") != nullptr;
  smoothLinesAvailable = getgdesc(GD_LINESMOOTH_RGB);
  TextureAvailable = getgdesc(GD_TEXTURE);
  blendingAvailable = getgdesc(GD_BLEND);
  ClipPlanesAvailable = getgdesc(GD_CLIPPLANES) != 0 && !DeveloperMachine;
  TwoSideLightingAvailable = getgdesc(GD_LIGHTING_TWOSIDE);
  alphaFunctionAvailable = getgdesc(GD_AFUNCTION);
  if (alphaFunctionAvailable)
    realityOrVGXT = strstr(version, "GL4DRE") != nullptr || strstr(version, "GL4DVGXT") != nullptr;
}

void InitGraphics() {
  mmode(MVIEWING);
  backface(FALSE);
  zbuffer(FALSE);
  DefinePatterns();
  DefineMetals();
  if (TextureAvailable) tevdef(1, 0x101, nullptr);
}

void SetLighting() {
  mmode(MVIEWING);
  pushmatrix();
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(identity);
  lmdef(DEFLMODEL, 1, 0, TwoSideLightingAvailable ? LightingTwo : Lighting);
  lmbind(LMODEL, 1);
  lmdef(DEFLIGHT, 1, 0, WhiteLight);
  lmdef(DEFLIGHT, 2, 0, GreyLight);
  lmbind(LIGHT0, 1);
  popmatrix();
  if (MaterialsNeedDefining) {
    RedefineMaterials();
    MaterialsNeedDefining = 0;
  }
  if (TextureAvailable) {
    mmode(MTEXTURE);
    loadmatrix(identity);
    mmode(MVIEWING);
  }
}

void NormalLight() { lmbind(LIGHT0, 1); }

void DimLight() { lmbind(LIGHT0, 2); }

void cls(unsigned colour) { czclear(colour, getgdesc(GD_ZMAX)); }

void Subpixelling(int on) { subpixel(on ? TRUE : FALSE); }

void LineAntialiasing(int on) {
  if (ItsARealityEngine && MultiSampling) return;
  if (on) {
    if (smoothLinesAvailable) {
      linesmooth(SML_ON | SML_SMOOTHER);
      blendfunction(BF_SA, BF_ONE);
    }
    lineSmoothing = 1;
  } else if (lineSmoothing) {
    linesmooth(SML_OFF);
    blendfunction(BF_ONE, BF_ZERO);
    lineSmoothing = 0;
  }
}

void Blending(int on) {
  if (on && !blending) {
    blending = 1;
    if (blendingAvailable) {
      blendfunction(BF_SA, BF_MSA);
      if (MultiSampling) msalpha(0);
    }
  } else if (!on && blending) {
    blending = 0;
    if (!blendingAvailable) {
      setpattern(0);
    } else {
      blendfunction(BF_ONE, BF_ZERO);
      if (MultiSampling) msalpha(2);
    }
  }
}

void TextureBlending(int on) {
  if (MultiSampling || !alphaFunctionAvailable) return;
  Blending(1);
  if (on) {
    if (realityOrVGXT) {
      afunction(64, AF_GREATER);
    } else {
      afunction(0, AF_NOTEQUAL);
    }
  } else {
    afunction(0, AF_ALWAYS);
  }
}

int ScreenDoorPattern(float alpha) {
  if (alpha >= 1.0f) return 0;
  if (alpha <= 0.0f) return 1;
  int pattern = int(8 * alpha + 5);
  return pattern > 11 ? 11 : pattern;  // 0.875 and above: the densest defined door
}

void BindMaterial(Material *material) {
  if (!material) return;
  lmbind(MATERIAL, short(material->GLIndex));
  if (!blendingAvailable && blending) setpattern(short(ScreenDoorPattern(material->Alpha)));
}

void BindTexture(Texture *texture) {
  if (!texture) {
    tevbind(TV_ENV0, 0);
    texbind(TX_TEXTURE_0, 0);
    if (subdividing) {
      scrsubdivide(0, nullptr);
      subdividing = 0;
    }
    return;
  }
  tevbind(TV_ENV0, 1);
  texbind(TX_TEXTURE_0, texture->GLIndex);
  if (DoSubDivide) {
    if (!largestZRead) {
      largestZ = getgconfig(GC_ZMAX);
      largestZRead = 1;
    }
    float params[3];
    if (!ObjectIsolated && Moving) {
      params[0] = float(largestZ / 10000);
      params[1] = 12.0f;
    } else {
      params[0] = float(largestZ / 100000);
      params[1] = 6.0f;
    }
    params[2] = 0.0f;
    scrsubdivide(1, params);
    subdividing = 1;
  }
}

int PushScrmask(int x, int y, int width, int height) {
  if (maskDepth == 16) {
    ErrorMessage("Scrmask stack overflow!");
    exit(666);
  }
  Mask &saved = masks[maskDepth++];
  getscrmask(&saved.left, &saved.right, &saved.bottom, &saved.top);
  int right = x + width - 1, top = y + height - 1;
  if (saved.right < x || saved.top < y || top < saved.bottom || right < saved.left) return 0;
  scrmask(Screencoord(x > saved.left ? x : saved.left),
          Screencoord(right < saved.right ? right : saved.right),
          Screencoord(y > saved.bottom ? y : saved.bottom),
          Screencoord(top < saved.top ? top : saved.top));
  return 1;
}

void PopScrmask() {
  if (maskDepth == 0) {
    ErrorMessage("Scrmask stack underflow!");
    exit(666);
  }
  const Mask &saved = masks[--maskDepth];
  scrmask(saved.left, saved.right, saved.bottom, saved.top);
}
