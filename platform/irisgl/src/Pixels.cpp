// Pixel rectangles: packed colours (red in the lowest byte, alpha in the top
// one) read from and written to window coordinates, ignoring the matrices.
#include "State.h"

#include <algorithm>
#include <cstring>

using namespace irisgl;

namespace {

// Offset of window coordinates in the frame buffer the planes draw into.
void planeOffset(WindowRec* w, bool layer, int& ox, int& oy) {
  ox = oy = 0;
  // A window at x 100 adds 100 for a layer outside full screen and subtracts 100 for the normal
  // planes in full screen. The other two cases need no shift.
  if (layer && !w->fullScreen) {
    ox = w->x;
    oy = w->y;
  } else if (!layer && w->fullScreen) {
    ox = -w->x;
    oy = -w->y;
  }
}

}  // namespace

// Corners may come in either order and both are included: 10 and 19 span 10 pixels. The array must
// hold width * height values, the count returned.
int32_t lrectread(Screencoord x1, Screencoord y1, Screencoord x2, Screencoord y2,
                  uint32_t* pixels) {
  WindowRec* w = currentWindow();
  int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  if (!w || !pixels) return 0;
  int x = std::min(x1, x2), y = std::min(y1, y2);
  if (!w->context) {
    std::memset(pixels, 0, sizeof(uint32_t) * width * height);
    return width * height;
  }
  int ox, oy;
  bool layer = w->readSource == SRC_PUP || w->readSource == SRC_OVER;
  if (layer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, w->layerFbo);
    GLuint texture = w->readSource == SRC_PUP ? state().pup.texture : state().over.texture;
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
  }
  planeOffset(w, layer, ox, oy);
  glReadPixels(x + ox, y + oy, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The read binding was moved to the layer's texture above, so the window's own target is bound
  // again.
  if (layer) bindDrawTarget(w);
  return width * height;
}

void lrectwrite(Screencoord x1, Screencoord y1, Screencoord x2, Screencoord y2,
                const uint32_t* pixels) {
  WindowRec* w = currentWindow();
  if (!w || !w->context || !pixels) return;
  int width = x2 - x1 + 1, height = y2 - y1 + 1;
  // Unlike in lrectread, the corners must be in order; reversed ones draw nothing.
  if (width <= 0 || height <= 0) return;
  int ox, oy;
  planeOffset(w, w->drawMode == PUPDRAW || w->drawMode == OVERDRAW, ox, oy);
  GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
  // OpenGL textures the fragments of glDrawPixels too, which would alter the colours written.
  if (textured) glDisable(GL_TEXTURE_2D);
  // This position is not clipped, so a rectangle starting left of the window still shows its
  // visible part.
  glWindowPos2i(x1 + ox, y1 + oy);
  glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (textured) glEnable(GL_TEXTURE_2D);
  markChanged(w);
}
