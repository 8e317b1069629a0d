// Drawing state of a window: viewport and screen mask, shading, line width
// and styles, fill patterns (screen doors), z-buffer, colour write mask,
// back-face removal, blending, alpha test, smoothing, clip planes and depth
// cueing; and the initial state of a new window.
#include "State.h"

#include <algorithm>

namespace irisgl {

// For setters that keep their value only in the OpenGL context and so have nothing to do without
// one. Setters that also record the value in the window use currentWindow and test the context
// themselves.
static WindowRec* liveWindow() {
  WindowRec* w = currentWindow();
  return w && w->context ? w : nullptr;
}

static void applyPattern(WindowRec* w) {
  auto it = state().patterns.find(w->pattern);
  w->emptyPattern = false;
  // Pattern 0 and undefined numbers both mean a solid fill.
  if (w->pattern == 0 || it == state().patterns.end()) {
    glDisable(GL_POLYGON_STIPPLE);
    return;
  }
  // Some drivers take an empty stipple for none: such fills are skipped.
  w->emptyPattern = true;
  for (unsigned short row : it->second)
    if (row) w->emptyPattern = false;
  // The 16 x 16 pattern tiles the 32 x 32 stipple; rows from the bottom,
  // the leftmost pixel in the top bit.
  GLubyte stipple[128];
  for (int row = 0; row < 32; ++row) {
    unsigned short bits = it->second[row % 16];
    for (int half = 0; half < 2; ++half) {
      // Each row is written twice across and comes back 16 rows higher. Row 3 with bits 0x8001
      // fills bytes 12 to 15 with 80 01 80 01, and row 19 gets the same.
      stipple[row * 4 + half * 2] = GLubyte(bits >> 8);
      stipple[row * 4 + half * 2 + 1] = GLubyte(bits & 0xff);
    }
  }
  glPolygonStipple(stipple);
  glEnable(GL_POLYGON_STIPPLE);
}

static void applyLineStyle(WindowRec* w) {
  auto it = state().lineStyles.find(w->lineStyle);
  if (w->lineStyle == 0 || it == state().lineStyles.end()) {
    glDisable(GL_LINE_STIPPLE);
    return;
  }
  // Our bit 15 is the first pixel; OpenGL starts from bit 0.
  unsigned short bits = it->second, reversed = 0;
  // For example 0xF000, a dash on the first four pixels, becomes 0x000F.
  for (int i = 0; i < 16; ++i)
    if (bits & (1u << i)) reversed |= static_cast<unsigned short>(1u << (15 - i));
  // OpenGL accepts repeat factors from 1 to 256, so lineRepeat is clamped here and stays as given
  // in the window.
  glLineStipple(std::max(1, std::min(256, w->lineRepeat)), reversed);
  glEnable(GL_LINE_STIPPLE);
}

// Gives a window its starting state. Without a context only the records are filled in; the OpenGL
// calls are skipped.
void resetDrawingState(WindowRec* w) {
  w->matrixMode = MSINGLE;
  w->single.entries.assign(1, Mat::identity());
  w->viewing.entries.assign(1, Mat::identity());
  w->projection.entries.assign(1, Mat::identity());
  w->textureMatrix.entries.assign(1, Mat::identity());
  // Limits are inclusive, hence the - 1. They must be set before bindDrawTarget below, which
  // applies them.
  w->view = {0, w->width - 1, 0, w->height - 1};
  w->mask = w->view;
  cueing = false;
  if (w->context) {
    // Rows of pixel data are packed to whole bytes with no padding. charstr relies on this: a
    // glyph 9 pixels wide has 2 bytes per row, which the default alignment of 4 would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A fragment at the same depth as the stored one passes, so the later drawing wins.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    // Normals are lit at unit length whatever the matrix scales them by.
    glEnable(GL_NORMALIZE);
    glDisable(GL_DITHER);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glColor4f(0, 0, 0, 1);
  }
  w->colourNow[0] = w->colourNow[1] = w->colourNow[2] = 0;
  w->colourNow[3] = 1;
  if (w->context) bindDrawTarget(w);
  // The half-pixel margin puts whole coordinates on pixel centres: at width 400 the range is -0.5
  // to 399.5, and x 0 falls in the middle of the first pixel.
  ortho2(-0.5f, w->width - 0.5f, -0.5f, w->height - 0.5f);
  // The projection stack starts with the same mapping as the single matrix.
  w->projection.top() = w->single.top();
  loadMatricesToGL(w);
}

}  // namespace irisgl

using namespace irisgl;

void viewport(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->view = {left, right, bottom, top};
  // Setting the viewport also resets the screen mask, so a narrower mask has to be set after it
  // with scrmask.
  w->mask = w->view;
  if (w->context) applyViewport(w);
}

void getviewport(Screencoord* left, Screencoord* right, Screencoord* bottom, Screencoord* top) {
  WindowRec* w = currentWindow();
  std::array<int, 4> v = w ? w->view : std::array<int, 4>{0, 0, 0, 0};
  if (left) *left = Screencoord(v[0]);
  if (right) *right = Screencoord(v[1]);
  if (bottom) *bottom = Screencoord(v[2]);
  if (top) *top = Screencoord(v[3]);
}

void pushviewport() {
  // View and mask are saved as a pair, so popviewport also brings back a mask set by scrmask.
  if (WindowRec* w = currentWindow()) w->viewStack.push_back({w->view, w->mask});
}

void popviewport() {
  WindowRec* w = currentWindow();
  // Popping an empty stack leaves viewport and mask as they are.
  if (!w || w->viewStack.empty()) return;
  w->view = w->viewStack.back().first;
  w->mask = w->viewStack.back().second;
  w->viewStack.pop_back();
  if (w->context) applyViewport(w);
}

void scrmask(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top) {
  WindowRec* w = currentWindow();
  if (!w) return;
  // Only the clipping box changes; the viewport, and with it the mapping of coordinates, stays.
  w->mask = {left, right, bottom, top};
  if (w->context) applyViewport(w);
}

void getscrmask(Screencoord* left, Screencoord* right, Screencoord* bottom, Screencoord* top) {
  WindowRec* w = currentWindow();
  std::array<int, 4> m = w ? w->mask : std::array<int, 4>{0, 0, 0, 0};
  if (left) *left = Screencoord(m[0]);
  if (right) *right = Screencoord(m[1]);
  if (bottom) *bottom = Screencoord(m[2]);
  if (top) *top = Screencoord(m[3]);
}

void shademodel(int32_t mode) {
  if (liveWindow()) glShadeModel(mode == FLAT ? GL_FLAT : GL_SMOOTH);
}

void linewidth(short width) {
  WindowRec* w = currentWindow();
  if (!w) return;
  // Zero and negative widths become 1, which keeps glLineWidth from raising an error.
  w->lineWidth = std::max<short>(1, width);
  if (w->context) glLineWidth(float(w->lineWidth));
}

short getlwidth() {
  WindowRec* w = currentWindow();
  return short(w ? w->lineWidth : 1);
}

void deflinestyle(short n, Linestyle pattern) {
  // Style 0 stands for the solid line in applyLineStyle and cannot be redefined.
  if (n == 0) return;
  state().lineStyles[n] = pattern;
  WindowRec* w = liveWindow();
  // OpenGL holds its own copy of the stipple, so redefining the style in use must send it again.
  if (w && w->lineStyle == n) applyLineStyle(w);
}

void setlinestyle(short n) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->lineStyle = n;
  if (w->context) applyLineStyle(w);
}

void lsrepeat(int32_t factor) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->lineRepeat = factor;
  if (w->context) applyLineStyle(w);
}

void defpattern(short n, short size, const unsigned short* rows) {
  // Only 16 x 16 patterns are taken, and number 0 stays the solid fill. The rows are copied, so
  // the caller's array need not live on.
  if (n == 0 || !rows || size != 16) return;
  state().patterns[n] = std::vector<unsigned short>(rows, rows + 16);
  WindowRec* w = liveWindow();
  if (w && w->pattern == n) applyPattern(w);
}

void setpattern(short n) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->pattern = n;
  if (w->context) applyPattern(w);
}

int32_t getpattern() {
  WindowRec* w = currentWindow();
  return w ? w->pattern : 0;
}

void zbuffer(Boolean on) {
  if (!liveWindow()) return;
  if (on) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

void zfunction(int32_t func) {
  // func is used as an offset from GL_NEVER, so the ZF_ values must start at 0 and follow OpenGL's
  // order of comparisons.
  if (liveWindow() && func >= ZF_NEVER && func <= ZF_ALWAYS) glDepthFunc(GL_NEVER + func);
}

void zwritemask(uint32_t mask) {
  // OpenGL's depth mask is all or nothing: any set bit allows writing.
  if (liveWindow()) glDepthMask(mask ? GL_TRUE : GL_FALSE);
}

void wmpack(uint32_t mask) {
  // OpenGL masks whole channels, so any bit set in a byte opens its channel. The lowest byte is
  // red: 0x00000f00 writes all of green and nothing else.
  if (liveWindow())
    glColorMask((mask & 0xff) != 0, (mask & 0xff00) != 0, (mask & 0xff0000) != 0,
                (mask & 0xff000000) != 0);
}

void lsetdepth(int32_t near_, int32_t far_) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->depthNear = near_;
  w->depthFar = far_;
  if (!w->context) return;
  // Maps 0 to 0x7fffff onto 0 to 1 and clamps the rest: 0x400000 gives about 0.5, -5 gives 0. Near
  // may be greater than far, which reverses the depth direction.
  auto unit = [](int32_t z) { return std::min(1.0, std::max(0.0, double(z) / 0x7fffff)); };
  glDepthRange(unit(near_), unit(far_));
}

// OpenGL has a single cull setting for both flags, so backface and frontface each record their own
// and let this work out the combination.
static void applyCulling(WindowRec* w) {
  if (!w->context) return;
  if (!w->cullBack && !w->cullFront) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glCullFace(w->cullBack && w->cullFront ? GL_FRONT_AND_BACK
             : w->cullBack               ? GL_BACK
                                         : GL_FRONT);
  glEnable(GL_CULL_FACE);
}

void backface(Boolean on) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->cullBack = on != 0;
  applyCulling(w);
}

void frontface(Boolean on) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->cullFront = on != 0;
  applyCulling(w);
}

// Factors 2 and 3 mean the colour of the other side: the destination's when used for the source,
// the source's when used for the destination. Unknown numbers count as one.
static GLenum blendFactor(int32_t factor, bool source) {
  switch (factor) {
    case BF_ZERO: return GL_ZERO;
    case BF_ONE: return GL_ONE;
    case 2: return source ? GL_DST_COLOR : GL_SRC_COLOR;
    case 3: return source ? GL_ONE_MINUS_DST_COLOR : GL_ONE_MINUS_SRC_COLOR;
    case BF_SA: return GL_SRC_ALPHA;
    case BF_MSA: return GL_ONE_MINUS_SRC_ALPHA;
    case BF_DA: return GL_DST_ALPHA;
    case BF_MDA: return GL_ONE_MINUS_DST_ALPHA;
    default: return GL_ONE;
  }
}

void blendfunction(int32_t sfactor, int32_t dfactor) {
  if (!liveWindow()) return;
  // One times the source plus zero times the destination is plain replacement, so blending is
  // turned off.
  if (sfactor == BF_ONE && dfactor == BF_ZERO) {
    glDisable(GL_BLEND);
    return;
  }
  glBlendFunc(blendFactor(sfactor, true), blendFactor(dfactor, false));
  glEnable(GL_BLEND);
}

void afunction(int32_t ref, int32_t func) {
  if (!liveWindow() || func < AF_NEVER || func > AF_ALWAYS) return;
  if (func == AF_ALWAYS) {
    glDisable(GL_ALPHA_TEST);
    return;
  }
  // The reference is clamped to 0 to 255 and scaled to 0 to 1, so 128 becomes about 0.502. func is
  // an offset from GL_NEVER, as in zfunction.
  glAlphaFunc(GL_NEVER + func, std::min(255, std::max(0, int(ref))) / 255.0f);
  glEnable(GL_ALPHA_TEST);
}

void linesmooth(uint32_t mode) {
  if (!liveWindow()) return;
  if (mode & SML_ON) {
    glHint(GL_LINE_SMOOTH_HINT, (mode & SML_SMOOTHER) ? GL_NICEST : GL_DONT_CARE);
    glEnable(GL_LINE_SMOOTH);
  } else {
    glDisable(GL_LINE_SMOOTH);
  }
}

// OpenGL always positions with subpixel accuracy and corrects texture
// perspective itself; the compatibility switches have nothing to change.
void subpixel(Boolean) {}
void scrsubdivide(int32_t, const float[]) {}
void glcompat(int32_t, int32_t) {}

void depthcue(Boolean on) {
  WindowRec* w = currentWindow();
  if (!w) return;
  w->depthCue = on != 0;
  // cueing repeats the current window's flag outside the window record, so both must change
  // together.
  cueing = w->depthCue;
}

void lRGBrange(short rmin, short gmin, short bmin, short rmax, short gmax, short bmax,
               int32_t znear, int32_t zfar) {
  WindowRec* w = currentWindow();
  if (!w) return;
  // Colours are stored as fractions, 51 becoming 0.2, and are not clamped here. The depth limits
  // stay in the caller's units.
  w->cueMin[0] = rmin / 255.0f;
  w->cueMin[1] = gmin / 255.0f;
  w->cueMin[2] = bmin / 255.0f;
  w->cueMax[0] = rmax / 255.0f;
  w->cueMax[1] = gmax / 255.0f;
  w->cueMax[2] = bmax / 255.0f;
  w->cueNear = znear;
  w->cueFar = zfar;
}

void clipplane(int32_t index, int32_t mode, const float params[4]) {
  if (!liveWindow() || index < 0 || index > 5) return;
  GLenum plane = GL_CLIP_PLANE0 + index;
  if (mode == CP_DEFINE && params) {
    GLdouble equation[4] = {params[0], params[1], params[2], params[3]};
    // OpenGL transforms the equation by the inverse of the modelview matrix in force at this call,
    // so the matrix must be loaded first; later changes do not move the plane. Defining a plane
    // does not switch it on, which takes a CP_ON call.
    glClipPlane(plane, equation);
  } else if (mode == CP_ON) {
    glEnable(plane);
  } else if (mode == CP_OFF) {
    glDisable(plane);
  }
}
