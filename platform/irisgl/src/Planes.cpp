// Colours and planes: the current RGB colour of the normal planes, the
// colour indices of the pop-up and overlay planes with their colour maps,
// switching between the planes, and clearing.
#include "State.h"

namespace irisgl {

static bool inLayer(const WindowRec* w) { return w->drawMode == PUPDRAW || w->drawMode == OVERDRAW; }

// Anything but PUPDRAW gives the overlay, so callers must know that a layer is current.
static Layer& layerOf(WindowRec* w) { return w->drawMode == PUPDRAW ? state().pup : state().over; }

// The colour is recorded whatever the planes, as clear takes it from colourNow. While a polygon is
// being gathered, gatherColour keeps the colour with its vertices and OpenGL is not called.
void setGLColour(WindowRec* w, const float* rgba) {
  for (int i = 0; i < 4; ++i) w->colourNow[i] = rgba[i];
  if (w->context && !inLayer(w) && !gatherColour(rgba)) glColor4fv(rgba);
}

static void applyIndexColour(WindowRec* w) {
  if (!w->context) return;
  // A layer has 16 colours and only the low four bits count: 17 draws with entry 1. Index 0 gets
  // alpha 0 whatever its map entry says, and the others get 1.
  int index = w->colourIndex & 15;
  const float* c = layerOf(w).map[index];
  float rgba[4] = {c[0], c[1], c[2], index ? 1.0f : 0.0f};
  if (!gatherColour(rgba)) glColor4fv(rgba);
}

// The layers take plain colour: no lighting, texturing, z-buffer, blending,
// clipping or colour mask. Patterns and line styles still apply.
void enterPlanes(WindowRec* w, int mode) {
  // Read before drawMode is overwritten, since it tells whether there are saved attributes to pop.
  bool wasLayer = inLayer(w);
  bool toLayer = mode == PUPDRAW || mode == OVERDRAW;
  w->drawMode = mode;
  if (!w->context) return;
  // Popping comes before pushing, so a move from one layer to the other first restores the normal
  // planes' state and saves that again, not the layer's.
  if (wasLayer) glPopAttrib();
  if (toLayer) {
    // These groups cover everything switched off below, both masks and the current colour. The
    // enable group also holds the two stipples, so a pop can bring back old settings; they are set
    // from the window again further down.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_TEXTURE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_COLOR_MATERIAL);
    for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    applyIndexColour(w);
  }
  // The pattern and line style belong to the window, whatever the planes.
  if (w->pattern) {
    glEnable(GL_POLYGON_STIPPLE);
  } else {
    glDisable(GL_POLYGON_STIPPLE);
  }
  if (w->lineStyle) {
    glEnable(GL_LINE_STIPPLE);
  } else {
    glDisable(GL_LINE_STIPPLE);
  }
  bindDrawTarget(w);
}

}  // namespace irisgl

using namespace irisgl;

void drawmode(int32_t mode) {
  WindowRec* w = currentWindow();
  if (!w || mode == w->drawMode) return;
  if (mode != NORMALDRAW && mode != PUPDRAW && mode != OVERDRAW) mode = NORMALDRAW;
  // An unknown mode has just become NORMALDRAW, which may already be current.
  if (mode == w->drawMode) return;
  enterPlanes(w, mode);
}

int32_t getdrawmode() {
  WindowRec* w = currentWindow();
  return w ? w->drawMode : NORMALDRAW;
}

// The lowest byte is red and the highest alpha: 0xff0000ff becomes (1, 0, 0, 1), opaque red.
void cpack(uint32_t abgr) {
  WindowRec* w = currentWindow();
  if (!w) return;
  float c[4] = {(abgr & 0xff) / 255.0f, ((abgr >> 8) & 0xff) / 255.0f,
                ((abgr >> 16) & 0xff) / 255.0f, ((abgr >> 24) & 0xff) / 255.0f};
  setGLColour(w, c);
}

void c3f(const float rgb[3]) {
  WindowRec* w = currentWindow();
  if (!w) return;
  float c[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
  setGLColour(w, c);
}

void c4f(const float rgba[4]) {
  if (WindowRec* w = currentWindow()) setGLColour(w, rgba);
}

// Components run from 0 to 255, and the alpha is 1.
void c3i(const int32_t rgb[3]) {
  WindowRec* w = currentWindow();
  if (!w) return;
  float c[4] = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
  setGLColour(w, c);
}

void RGBcolor(short red, short green, short blue) {
  int32_t rgb[3] = {red, green, blue};
  c3i(rgb);
}

// The index is kept in the normal planes too, where it draws nothing; enterPlanes applies it on
// entering a layer.
void color(Colorindex index) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->colourIndex = index;
  if (inLayer(w)) applyIndexColour(w);
}

// The maps belong to the shared state and not to the window, so a change reaches every window that
// draws in that layer. It is ignored in the normal planes and for an index above 15.
void mapcolor(Colorindex index, short red, short green, short blue) {
  WindowRec* w = currentWindow();
  if (!w || !inLayer(w) || index > 15) return;
  float* c = layerOf(w).map[index];
  c[0] = red / 255.0f;
  c[1] = green / 255.0f;
  c[2] = blue / 255.0f;
  if (w->colourIndex == index) applyIndexColour(w);
}

// Clears with the current colour or index and leaves the z-buffer alone. OpenGL applies the colour
// mask to a clear as well.
void clear() {
  WindowRec* w = currentWindow();
  if (!w || !w->context) return;
  if (inLayer(w)) {
    int index = w->colourIndex & 15;
    const float* c = layerOf(w).map[index];
    glClearColor(c[0], c[1], c[2], index ? 1.0f : 0.0f);
  } else {
    glClearColor(w->colourNow[0], w->colourNow[1], w->colourNow[2], w->colourNow[3]);
  }
  glClear(GL_COLOR_BUFFER_BIT);
  markChanged(w);
}

void zclear() {
  WindowRec* w = currentWindow();
  if (!w || !w->context || inLayer(w)) return;
  // Set each time, because czclear may have left another depth behind.
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void czclear(uint32_t abgr, int32_t z) {
  WindowRec* w = currentWindow();
  if (!w || !w->context || inLayer(w)) return;
  glClearColor((abgr & 0xff) / 255.0f, ((abgr >> 8) & 0xff) / 255.0f,
               ((abgr >> 16) & 0xff) / 255.0f, ((abgr >> 24) & 0xff) / 255.0f);
  // Maps z from 0 to 0x7fffff onto OpenGL's 0 to 1, so 0x7fffff gives 1, the far end. Values
  // outside are clamped.
  double depth = double(z) / 0x7fffff;
  glClearDepth(depth < 0 ? 0 : depth > 1 ? 1 : depth);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  markChanged(w);
}
