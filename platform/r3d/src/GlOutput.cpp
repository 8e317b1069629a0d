// Drawing through GLX and OpenGL: each rendering context draws into a child
// window of the given drawable, made with a double-buffered RGB visual with
// depth, as large as the drawable and resized with the window size that the
// graphics context is given.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Contexts.h"
#include "win32/tvwin.h"

namespace {

// Opens a GLX child window per rendering context and turns state changes and primitives into
// OpenGL calls. Camera, light and material changes wait behind dirty flags: glBegin sends
// whichever are pending, then the model matrix, and only then opens the primitive. currentRC names
// the context GLX has current. The functions that set state, clear, swap or begin a primitive go
// through makeCurrent, while glVertex and glEnd rely on the glBegin before them.
R3dContext* currentRC = nullptr;

// The layer is the program's only OpenGL user: it knows which context is
// current without asking GLX for every primitive.
void makeCurrent(R3dContext* rc) {
  if (currentRC == rc) return;
  glXMakeCurrent(rc->display, rc->window, rc->glx);
  currentRC = rc;
}

// Matrix is stored by rows with the translation in the last column, while OpenGL reads columns.
// The translation in m[3], m[7], m[11] therefore lands in columns[12], [13], [14]. The result
// replaces whichever matrix the current matrix mode selects.
void loadTransposed(const Matrix& m) {
  GLfloat columns[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) columns[4 * c + r] = m[4 * r + c];
  glLoadMatrixf(columns);
}

// The value is compared whole, not tested bit by bit; one that is not listed gives 0, which
// glSetState takes as nothing to switch.
GLenum capability(uint32_t bit) {
  switch (bit) {
    case R3D_TEXTURING: return GL_TEXTURE_2D;
    case R3D_DEPTH: return GL_DEPTH_TEST;
    case R3D_BLENDING: return GL_BLEND;
    case R3D_ALPHA_TEST: return GL_ALPHA_TEST;
    case R3D_DITHER: return GL_DITHER;
    default: return 0;
  }
}

GLenum blendFactor(uint32_t value) {
  switch (value) {
    case R3D_TRANSPARENCY: return GL_SRC_ALPHA;
    case R3D_ONE: return GL_ONE;
    case R3D_SRC_ALPHA: return GL_SRC_ALPHA;
    case R3D_ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ONE;
  }
}

// An outline is an open strip like a line: it closes only if the caller repeats the first vertex.
// Kinds not listed become polygons, which OpenGL draws correctly only when convex.
GLenum primitive(int kind) {
  switch (kind) {
    case G3D_POINTS: return GL_POINTS;
    case G3D_LINE: return GL_LINE_STRIP;
    case G3D_OUTLINE: return GL_LINE_STRIP;
    default: return GL_POLYGON;
  }
}

void sendCamera(G3dContext* gc) {
  R3dContext* rc = gc->rc;
  float right = gc->port[0], left = gc->port[1], bottom = gc->port[2], top = gc->port[3];
  // Both sides still at -1 mean that no port was set, so the whole GL window is used.
  if (right < 0 && left < 0) {
    left = 0;
    right = float(rc->width);
    top = 0;
    bottom = float(rc->height);
  }
  // Either edge may be the smaller one; the viewport needs the lower coordinate and a positive
  // extent.
  int x = int(left < right ? left : right), width = int(left < right ? right - left : left - right);
  int upper = int(top < bottom ? top : bottom), height = int(top < bottom ? bottom - top : top - bottom);
  // Ports count down from the top, OpenGL counts up from the bottom. With a window 100 high, top
  // 10 and bottom 60 give upper 10, height 50 and a viewport y of 40.
  glViewport(x, rc->height - (upper + height), width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Camera X is up x direction, OpenGL's x the other way round.
  double l = -gc->view[0], r = -gc->view[1], t = gc->view[2], b = gc->view[3];
  double n = gc->view[4], f = gc->view[5];
  // OpenGL rejects a view volume without extent, and a frustum also needs positive near and far
  // distances. In those cases the identity loaded above stays as the projection.
  if (l != r && t != b && n != f) {
    if (gc->projection == G3D_ORTHOGRAPHIC) glOrtho(l, r, b, t, n, f);
    else if (n > 0 && f > 0) glFrustum(l, r, b, t, n, f);
  }
  // loadTransposed writes to the selected matrix, so the modelview must be selected again before
  // lights or models are sent.
  glMatrixMode(GL_MODELVIEW);
  gc->cameraDirty = false;
  // Forgetting the loaded model makes glBegin combine the model with the view matrix afresh.
  gc->loadedModel = nullptr;
}

void sendLights(G3dContext* gc) {
  // OpenGL transforms a light position by the modelview matrix in force when it is set. With the
  // view matrix alone loaded, the lights stay fixed in the world instead of moving with the last
  // model.
  loadTransposed(gc->viewMatrix);
  if (gc->lighting) glEnable(GL_LIGHTING);
  else glDisable(GL_LIGHTING);
  for (int i = 0; i < 8; ++i) {
    const Light& light = gc->lights[i];
    GLenum id = GL_LIGHT0 + i;
    if (!light.enabled) {
      glDisable(id);
      continue;
    }
    glEnable(id);
    glLightfv(id, GL_AMBIENT, light.ambient);
    glLightfv(id, GL_DIFFUSE, light.diffuse);
    glLightfv(id, GL_SPECULAR, light.specular);
    // A fourth component of 0, as in the default, makes this a directional light, for which OpenGL
    // ignores the attenuation values.
    glLightfv(id, GL_POSITION, light.direction);
    glLightf(id, GL_CONSTANT_ATTENUATION, light.constant);
    glLightf(id, GL_LINEAR_ATTENUATION, light.linear);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.quadratic);
  }
  gc->lightsDirty = false;
  // The modelview now holds the view alone, so glBegin has to load the model again.
  gc->loadedModel = nullptr;
}

void sendMaterial(G3dContext* gc) {
  if (gc->currentMatt == 1) {
    // While colour material is on, the tracked material values follow the current colour and would
    // override the ones set here.
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, gc->matt[G3D_MATT_AMBIENT]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, gc->matt[G3D_MATT_DIFFUSE]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, gc->matt[G3D_MATT_SPECULAR]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, gc->matt[G3D_MATT_EMISSION]);
    // Shininess is scaled to OpenGL's range of 0 to 128: a stored 0.5 becomes 64.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128 * gc->matt[G3D_MATT_SHININESS][0]);
  } else {
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  }
  gc->mattDirty = false;
}

}  // namespace

namespace r3dimpl {

bool glOpen(R3dContext* rc, HDC dc) {
  Display* display = tvwin::displayOf(dc);
  Window parent = tvwin::drawableOf(dc);
  if (!display || !parent) return false;
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1,
                      GLX_BLUE_SIZE, 1, GLX_DEPTH_SIZE, 16, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  if (!visual) return false;
  XWindowAttributes parentAttributes;
  XGetWindowAttributes(display, parent, &parentAttributes);
  rc->colormap = XCreateColormap(display, parent, visual->visual, AllocNone);
  XSetWindowAttributes set;
  set.colormap = rc->colormap;
  // The GL visual may differ from the parent's in depth; X then refuses to create the window
  // unless a border pixel and a matching colormap are given.
  set.border_pixel = 0;
  // Without a background the server paints nothing on exposure, which avoids a flash before the
  // next swap.
  set.background_pixmap = None;
  set.event_mask = 0;  // pointer and key events go on to the parent
  // X does not accept a window of zero width or height.
  int width = parentAttributes.width > 0 ? parentAttributes.width : 1;
  int height = parentAttributes.height > 0 ? parentAttributes.height : 1;
  rc->window = XCreateWindow(display, parent, 0, 0, width, height, 0, visual->depth,
                             InputOutput, visual->visual,
                             CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &set);
  rc->glx = glXCreateContext(display, visual, nullptr, True);
  XFree(visual);
  // Undone by hand because glClose returns at once when there is no GL context.
  if (!rc->glx) {
    XDestroyWindow(display, rc->window);
    XFreeColormap(display, rc->colormap);
    rc->window = 0;
    return false;
  }
  XMapWindow(display, rc->window);
  rc->display = display;
  rc->parent = parent;
  rc->width = width;
  rc->height = height;
  makeCurrent(rc);
  // Model matrices may scale; without this, scaled normals would change the brightness of lit
  // surfaces.
  glEnable(GL_NORMALIZE);
  glShadeModel(GL_SMOOTH);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glAlphaFunc(GL_GREATER, 0);
  return true;
}

void glClose(R3dContext* rc) {
  if (!rc->glx) return;
  if (currentRC == rc) {
    glXMakeCurrent(rc->display, None, nullptr);
    // A later context could be allocated at the same address and would otherwise be taken for the
    // current one.
    currentRC = nullptr;
  }
  glXDestroyContext(rc->display, rc->glx);
  XDestroyWindow(rc->display, rc->window);
  XFreeColormap(rc->display, rc->colormap);
  XFlush(rc->display);
  rc->glx = nullptr;
}

void glSetState(R3dContext* rc, int state, uint32_t value) {
  makeCurrent(rc);
  // glBlendFunc takes both factors at once, so the one not being changed has to be remembered
  // between calls.
  static GLenum source = GL_SRC_ALPHA, dest = GL_ONE_MINUS_SRC_ALPHA;
  switch (state) {
    case R3D_ENABLE:
    case R3D_DISABLE:
      if (value == R3D_SMOOTH) glShadeModel(state == R3D_ENABLE ? GL_SMOOTH : GL_FLAT);
      else if (value == R3D_MODULATE)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, state == R3D_ENABLE ? GL_MODULATE : GL_REPLACE);
      else if (GLenum cap = capability(value)) {
        if (state == R3D_ENABLE) glEnable(cap);
        else glDisable(cap);
      }
      break;
    case R3D_BLEND_SOURCE:
      source = blendFactor(value);
      glBlendFunc(source, dest);
      break;
    case R3D_BLEND_DEST:
      dest = blendFactor(value);
      glBlendFunc(source, dest);
      break;
    case R3D_TEXTURE:
      glBindTexture(GL_TEXTURE_2D, value);
      break;
    default:
      break;
  }
}

void glClear(R3dContext* rc, int buffers) {
  makeCurrent(rc);
  uint32_t c = rc->background;
  // Red is in the lowest byte and alpha in the highest: 0xFF0000FF clears to opaque red.
  glClearColor((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
               ((c >> 24) & 0xFF) / 255.0f);
  GLbitfield mask = 0;
  if (buffers & R3D_CLEAR_COLOR) mask |= GL_COLOR_BUFFER_BIT;
  if (buffers & R3D_CLEAR_DEPTH) mask |= GL_DEPTH_BUFFER_BIT;
  // glClear obeys the depth mask, so depth writing must be on for the depth buffer to be cleared.
  glDepthMask(GL_TRUE);
  ::glClear(mask);
}

void glResize(R3dContext* rc, int width, int height) {
  if (width == rc->width && height == rc->height) return;
  rc->width = width;
  rc->height = height;
  XResizeWindow(rc->display, rc->window, width > 0 ? width : 1, height > 0 ? height : 1);
}

void glSwap(R3dContext* rc) {
  makeCurrent(rc);
  glXSwapBuffers(rc->display, rc->window);
}

void glBegin(G3dContext* gc, int kind) {
  makeCurrent(gc->rc);
  if (gc->cameraDirty) sendCamera(gc);
  if (gc->lightsDirty) sendLights(gc);
  if (gc->mattDirty) sendMaterial(gc);
  const Matrix& model = top(gc);
  // The pointer is null after a camera or light update; the copy catches a matrix that was changed
  // in place at the same address.
  if (gc->loadedModel != &model || gc->loadedCopy != model) {
    loadTransposed(multiply(gc->viewMatrix, model));
    gc->loadedModel = &model;
    gc->loadedCopy = model;
  }
  ::glBegin(primitive(kind));
}

void glVertex(G3dContext*, const float* position, const float* normal, const float* texCoord,
              const float* color) {
  // Attributes go before the position, since glVertex3fv emits the vertex with the values current
  // at that moment. A null attribute keeps the value last set.
  if (normal) glNormal3fv(normal);
  if (texCoord) glTexCoord2f(texCoord[0], texCoord[1]);
  if (color) glColor4fv(color);
  glVertex3fv(position);
}

void glEnd(G3dContext*) { ::glEnd(); }

}  // namespace r3dimpl
