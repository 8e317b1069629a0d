/*
 * Sets up the IRIS GL state the views draw with and switches its lights, materials and textures.
 * InitGraphics defines the seven metals as materials 1 to 7. SetLighting defines the light model
 * and two lights, between which NormalLight and DimLight choose by rebinding the single slot
 * LIGHT0. BindTexture keeps its own note of whether screen subdivision is on, so that binding no
 * texture can switch it off again.
 */
#include "views/Board.h"

#include "irisgl/gl.h"
#include "toolkit/ProgramState.h"
#include "toolkit/WindowManager.h"
#include "store/MaterialServices.h"
#include "store/Records.h"
#include "store/CleanUp.h"
#include "store/DisplaySettings.h"
#include "views/ViewHooks.h"

int DoSubDivide = 0;
int Moving = 0;

float Lighting[] = {AMBIENT, 0.2f, 0.2f, 0.2f, LMNULL};
float LightingTwo[] = {AMBIENT, 0.5f, 0.5f, 0.5f, TWOSIDE, 1.0f, LMNULL};
float WhiteLight[] = {LCOLOR, 1, 1, 1, POSITION, 1, 1, 1, 0, LMNULL};
float GreyLight[] = {LCOLOR, 0.5f, 0.5f, 0.5f, POSITION, 1, 1, 1, 0, LMNULL};

namespace {

int subdividing = 0;
// The depth range is asked of the board once, at the first subdivided texture, and kept in
// largestZ.
int largestZRead = 0;
long largestZ = 0;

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

void DefineMetals() {
  for (int i = 0; i < 7; ++i) {
    const BuiltInMaterial &m = Metals[i];
    float props[] = {AMBIENT,  m.ambient[0],  m.ambient[1],  m.ambient[2],
                     DIFFUSE,  m.diffuse[0],  m.diffuse[1],  m.diffuse[2],
                     SPECULAR, m.specular[0], m.specular[1], m.specular[2],
                     SHININESS, 50, LMNULL};
    // Numbers start at 1 because binding index 0 means no material in GL.
    lmdef(DEFMATERIAL, short(i + 1), 0, props);
  }
}

}  // namespace

void InitGraphics() {
  mmode(MVIEWING);
  backface(FALSE);
  zbuffer(FALSE);
  DefineScreenDoors();
  DefineMetals();
  if (TextureAvailable) tevdef(1, 0x101, nullptr);
}

void SetLighting() {
  mmode(MVIEWING);
  pushmatrix();
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // GL transforms a light's position by the matrix current at lmbind, so the identity fixes the
  // light relative to the eye.
  loadmatrix(identity);
  lmdef(DEFLMODEL, 1, 0, TwoSideLightingAvailable ? LightingTwo : Lighting);
  lmbind(LMODEL, 1);
  lmdef(DEFLIGHT, 1, 0, WhiteLight);
  lmdef(DEFLIGHT, 2, 0, GreyLight);
  lmbind(LIGHT0, 1);
  popmatrix();
  if (MaterialsNeedDefining) {
    ViewHooks.RedefineMaterials();
    MaterialsNeedDefining = 0;
  }
  if (TextureAvailable) {
    mmode(MTEXTURE);
    loadmatrix(identity);
    // Back to the viewing matrix, or later matrix calls would change the texture matrix.
    mmode(MVIEWING);
  }
}

void NormalLight() { lmbind(LIGHT0, 1); }

void DimLight() { lmbind(LIGHT0, 2); }

void BindMaterial(Material *material) {
  // With no material the previous one stays bound.
  if (!material) return;
  lmbind(MATERIAL, short(material->GLIndex));
  if (ScreenDoorsForBlending()) setpattern(short(ScreenDoorPattern(material->Alpha)));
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
      // The division is in whole numbers: a largest depth of 8388607 gives 838 here and 83 in the
      // other case.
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
