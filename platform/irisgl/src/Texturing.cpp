// Texturing: two-dimensional textures defined by index from byte images,
// texture environments, and texture-coordinate generation. A polygon is
// textured while both a texture and an environment are bound.
#include "State.h"

namespace irisgl {

// Keeps texture and environment definitions in the shared state by index, and the two bound
// indices in each window's record. Defining a texture turns its image into RGBA bytes, and the
// OpenGL texture is made from them once a window with a context is at hand. The definition and
// binding calls end in applyTexturingEnable, which works out from the records whether the window
// textures, so definitions and bindings may come in either order. Coordinate generation goes
// straight to OpenGL and leaves no record.
static GLint filterFor(int value, bool minification) {
  switch (value) {
    case TX_POINT: return GL_NEAREST;
    case TX_BILINEAR: case TX_BICUBIC: case TX_SHARPEN: return GL_LINEAR;
    case TX_MIPMAP_POINT: return minification ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    case TX_MIPMAP_LINEAR: return minification ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR;
    case TX_MIPMAP_BILINEAR: return minification ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    case TX_MIPMAP_TRILINEAR: return minification ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    default: return minification ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
  }
}

// Needs a current context. A name that is already set means the texture exists, so repeated calls
// cost nothing. The new texture is left bound.
static void upload(TextureDef& t) {
  if (t.name || t.rgba.empty()) return;
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  // Must be set before glTexImage2D, since it is the loading of level 0 that builds the smaller
  // levels.
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrapT);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.rgba.data());
  t.rgba.clear();
  t.rgba.shrink_to_fit();
}

void applyTexturingEnable(WindowRec* w) {
  if (!w->context) return;
  State& s = state();
  auto texture = s.textures.find(w->texture);
  // Index 0 means nothing bound. An index bound before its definition leaves texturing off until a
  // later call here finds it.
  bool on = w->texture && w->textureEnv && texture != s.textures.end() &&
            s.textureEnvs.count(w->textureEnv);
  if (on) {
    // Catches textures defined while no window had a context: their pixels are still waiting in
    // the record.
    upload(texture->second);
    glBindTexture(GL_TEXTURE_2D, texture->second.name);
    int mode = s.textureEnvs[w->textureEnv];
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
              mode == TV_DECAL ? GL_DECAL : mode == TV_BLEND ? GL_BLEND : GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

}  // namespace irisgl

using namespace irisgl;

void texdef2d(int32_t index, int32_t components, int32_t width, int32_t height,
              const void* image, int32_t np, const float props[]) {
  if (index <= 0 || components < 1 || components > 4 || width <= 0 || height <= 0 || !image)
    return;
  if (width > 8192 || height > 8192) return;
  State& s = state();
  TextureDef& t = s.textures[index];
  // The old name has to be deleted first, because the reset on the next line forgets it.
  if (t.name && live) glDeleteTextures(1, &t.name);
  t = TextureDef();
  t.width = width;
  t.height = height;
  t.components = components;
  const unsigned char* bytes = static_cast<const unsigned char*>(image);
  // Rows are padded to whole 4-byte words: 5 pixels of 3 components take 15 bytes, and (15 + 3) /
  // 4 * 4 gives 16.
  size_t rowLength = (size_t(width) * components + 3) / 4 * 4;
  t.rgba.resize(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = bytes + y * rowLength + size_t(x) * components;
      unsigned char* q = &t.rgba[(size_t(y) * width + x) * 4];
      // Components lie in memory from the last to the first: the bytes 10, 20, 30 of a
      // three-component pixel are blue 10, green 20, red 30. With two or four components the alpha
      // comes first; otherwise it is 255.
      switch (components) {
        case 1: q[0] = q[1] = q[2] = p[0]; q[3] = 255; break;
        case 2: q[0] = q[1] = q[2] = p[1]; q[3] = p[0]; break;
        case 3: q[0] = p[2]; q[1] = p[1]; q[2] = p[0]; q[3] = 255; break;
        default: q[0] = p[3]; q[1] = p[2]; q[2] = p[1]; q[3] = p[0]; break;
      }
    }
  // Pairs of token and value, ended by a 0 token or by np. With np of 0 or less only the 0 token
  // ends the list. A last token without its value, such as the third of np = 3, reads as 0.
  for (int i = 0; props && (np <= 0 || i < np);) {
    int token = int(props[i]);
    if (token == 0) break;
    float value = (np <= 0 || i + 1 < np) ? props[i + 1] : 0;
    switch (token) {
      case TX_MINFILTER: t.minFilter = filterFor(int(value), true); break;
      case TX_MAGFILTER: t.magFilter = filterFor(int(value), false); break;
      case TX_WRAP: t.wrapS = t.wrapT = int(value) == TX_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT; break;
      case TX_WRAP_S: t.wrapS = int(value) == TX_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT; break;
      case TX_WRAP_T: t.wrapT = int(value) == TX_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT; break;
      default: break;  // internal formats and the rest: the board chooses
    }
    i += 2;
  }
  WindowRec* w = currentWindow();
  if (w && w->context) {
    upload(t);
    // The upload left this texture bound, so the window's own binding has to be put back; it may
    // also be the index just redefined.
    applyTexturingEnable(w);
  }
}

void texbind(int32_t target, int32_t index) {
  WindowRec* w = currentWindow();
  if (!w || target != TX_TEXTURE_0) return;
  w->texture = index;
  applyTexturingEnable(w);
}

void tevdef(int32_t index, int32_t np, const float props[]) {
  if (index <= 0) return;
  int mode = TV_MODULATE;
  for (int i = 0; props && (np <= 0 || i < np); ++i) {
    int token = int(props[i]);
    if (token == 0) break;
    if (token == TV_MODULATE || token == TV_DECAL || token == TV_BLEND) mode = token;
    // Steps over the four colour values, so that a 0.0 among them does not end the list. With the
    // loop's own step, a TV_COLOR at 0 leads on to the token at 5.
    if (token == TV_COLOR) i += 4;
  }
  state().textureEnvs[index] = mode;
  WindowRec* w = currentWindow();
  if (w && w->textureEnv == index) applyTexturingEnable(w);
}

void tevbind(int32_t target, int32_t index) {
  WindowRec* w = currentWindow();
  if (!w || target != TV_ENV0) return;
  w->textureEnv = index;
  applyTexturingEnable(w);
}

// Choosing a generation mode does not switch generation on; that takes a separate TG_ON. A null
// params leaves the plane as it was.
void texgen(int32_t coord, int32_t mode, const float params[]) {
  WindowRec* w = currentWindow();
  if (!w || !w->context || (coord != TX_S && coord != TX_T)) return;
  GLenum which = coord == TX_S ? GL_S : GL_T;
  GLenum enable = coord == TX_S ? GL_TEXTURE_GEN_S : GL_TEXTURE_GEN_T;
  switch (mode) {
    case TG_OFF: glDisable(enable); break;
    case TG_ON: glEnable(enable); break;
    case TG_SPHEREMAP: glTexGeni(which, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); break;
    case TG_LINEAR:
      glTexGeni(which, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
      if (params) glTexGenfv(which, GL_OBJECT_PLANE, params);
      break;
    case TG_CONTOUR:
      // OpenGL transforms an eye plane by the inverse of the modelview matrix in force at this
      // call, so the matrix must be set up first. The object plane above is stored as given.
      glTexGeni(which, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
      if (params) glTexGenfv(which, GL_EYE_PLANE, params);
      break;
    default: break;
  }
}
