// Raster fonts: glyph tables and bitmaps registered by number, the character
// position (transformed like a vertex when it is set) and text drawing with
// the colour current at the time of drawing.
#include "State.h"

#include <cmath>

namespace irisgl {

// Null when the window's font number has no definition; the callers then measure 0 or draw
// nothing.
static const FontDef* currentFont(WindowRec* w) {
  auto it = state().fonts.find(w->fontNumber);
  return it == state().fonts.end() ? nullptr : &it->second;
}

// The position in window pixels of an object point, or false when it lies
// outside the clipping volume.
static bool project(WindowRec* w, float x, float y, float z, float& wx, float& wy) {
  // Points are row vectors, so the translation sits in elements 12 to 14.
  Mat t = currentTransform(w);
  float clip[4];
  for (int j = 0; j < 4; ++j)
    clip[j] = x * t.m[j] + y * t.m[4 + j] + z * t.m[8 + j] + t.m[12 + j];
  // Points at or behind the eye are refused before the divisions by clip[3] below.
  if (clip[3] <= 0) return false;
  // The small slack keeps a point lying exactly on the edge from being lost to rounding.
  for (int j = 0; j < 3; ++j)
    if (std::fabs(clip[j]) > clip[3] * 1.0001f) return false;
  float width = float(w->view[1] - w->view[0] + 1), height = float(w->view[3] - w->view[2] + 1);
  // Maps -1 to 1 onto the viewport: with limits 0 to 399, a clip x of 0 gives 200.
  wx = w->view[0] + (clip[0] / clip[3] + 1) * width / 2;
  wy = w->view[2] + (clip[1] / clip[3] + 1) * height / 2;
  return true;
}

}  // namespace irisgl

using namespace irisgl;

void defrasterfont(short n, short height, short nc, const Fontchar chars[], short nr,
                   const unsigned short raster[]) {
  // An empty font is allowed, and chars may be null for it.
  if (n <= 0 || nc < 0 || (nc > 0 && !chars)) return;
  FontDef font;
  font.height = height;
  font.chars.assign(chars, chars + nc);
  font.bitmaps.resize(nc);
  for (int c = 0; c < nc; ++c) {
    Fontchar& g = font.chars[c];
    // The raster pads rows to 16-bit words, the stored bitmap only to bytes: a glyph 17 pixels
    // wide reads 2 words and keeps 3 bytes per row.
    int words = (g.w + 15) / 16, bytes = (g.w + 7) / 8;
    // Only the size is cleared for such a glyph. Its advance width stays, so text around it keeps
    // its spacing.
    if (g.w == 0 || g.h == 0 || !raster || g.offset + words * g.h > nr) {
      g.w = g.h = 0;  // a glyph outside the raster draws nothing
      continue;
    }
    std::vector<unsigned char>& bits = font.bitmaps[c];
    bits.resize(size_t(bytes) * g.h);
    for (int row = 0; row < g.h; ++row)
      for (int b = 0; b < bytes; ++b) {
        unsigned short word = raster[g.offset + row * words + b / 2];
        // The high byte goes first because glBitmap takes the leftmost pixel from the top bit of
        // the first byte.
        bits[row * bytes + b] = (b % 2 == 0) ? (word >> 8) : (word & 0xff);
      }
  }
  state().fonts[n] = std::move(font);
}

void font(short n) {
  if (WindowRec* w = currentWindow()) w->fontNumber = n;
}

int32_t getfont() {
  WindowRec* w = currentWindow();
  return w ? w->fontNumber : 0;
}

void cmov(Coord x, Coord y, Coord z) {
  WindowRec* w = currentWindow();
  if (!w) return;
  // The point is transformed now, so later matrix changes do not move the text. If it is clipped,
  // charstr draws nothing until another cmov succeeds.
  w->rasterValid = project(w, x, y, z, w->rasterX, w->rasterY);
}

void cmov2(Coord x, Coord y) { cmov(x, y, 0); }

void cmov2i(Icoord x, Icoord y) { cmov(float(x), float(y), 0); }

int32_t strwidth(const char* text) {
  WindowRec* w = currentWindow();
  const FontDef* f = w ? currentFont(w) : nullptr;
  if (!f || !text) return 0;
  int32_t width = 0;
  // Read as unsigned so that codes above 127 index the table instead of turning negative. Codes
  // beyond the table add no width.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    if (*c < f->chars.size()) width += f->chars[*c].width;
  return width;
}

int32_t getheight() {
  WindowRec* w = currentWindow();
  const FontDef* f = w ? currentFont(w) : nullptr;
  return f ? f->height : 0;
}

int32_t getdescender() {
  WindowRec* w = currentWindow();
  const FontDef* f = w ? currentFont(w) : nullptr;
  // Finds the deepest reach below the baseline: a yoff of -3 counts as 3. Glyphs without pixels
  // are ignored, and the result is not below 0.
  int32_t descender = 0;
  if (f)
    for (const Fontchar& g : f->chars)
      if (g.h > 0 && -g.yoff > descender) descender = -g.yoff;
  return descender;
}

void charstr(const char* text) {
  WindowRec* w = currentWindow();
  const FontDef* f = w ? currentFont(w) : nullptr;
  if (!f || !text || !w->rasterValid) return;
  float start = w->rasterX;
  // The position moves past the text even without a context, so the next charstr continues where
  // this one ends.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    if (*c < f->chars.size()) w->rasterX += f->chars[*c].width;
  if (!w->context) return;
  bool layer = w->drawMode == PUPDRAW || w->drawMode == OVERDRAW;
  // glWindowPos bypasses the viewport, so the shifts of applyViewport have to be repeated here.
  float ox = 0, oy = 0;
  if (layer && !w->fullScreen) {
    ox = float(w->x);
    oy = float(w->y);
  } else if (!layer && w->fullScreen) {
    ox = float(-w->x);
    oy = float(-w->y);
  }
  // Bitmap fragments would be textured like any others, so texturing is suspended to keep the
  // plain text colour.
  GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
  if (textured) glDisable(GL_TEXTURE_2D);
  // Setting the raster position also latches the current colour for the bitmaps that follow. They
  // advance the position themselves.
  glWindowPos2f(start + ox, w->rasterY + oy);
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (*c >= f->chars.size()) continue;
    const Fontchar& g = f->chars[*c];
    const std::vector<unsigned char>& bits = f->bitmaps[*c];
    // The offsets are negated because glBitmap subtracts its origin from the raster position. An
    // empty glyph passes a null bitmap and still advances by its width.
    glBitmap(g.w, g.h, float(-g.xoff), float(-g.yoff), float(g.width), 0,
             bits.empty() ? nullptr : bits.data());
  }
  if (textured) glEnable(GL_TEXTURE_2D);
  markChanged(w);
}
