// The connection to the X server, the off-screen frame buffers of the
// windows and the composition of a window's picture with the pop-up and
// overlay layers on the screen.
#include "State.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace irisgl {

bool live = false;

Mat Mat::identity() {
  return Mat{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

State& state() {
  // Built on the first call, so the order in which source files initialise their statics does not
  // matter.
  static State s;
  return s;
}

WindowRec* findWindow(int gid) {
  auto it = state().windows.find(gid);
  return it == state().windows.end() ? nullptr : it->second.get();
}

// Anything the layer does but gathering a polygon draws the polygons kept
// before it first.
WindowRec* currentWindow() {
  if (!gathering()) flushPolygonBatch();
  return findWindow(state().current);
}

// Connects on the first call that needs the server; while a connection is open, later calls return
// at once. The retries sleep 50 ms each, about one second in all if the server keeps refusing.
bool haveDisplay() {
  State& s = state();
  if (s.noDisplay) return false;
  if (s.display) return true;
  // A busy server may turn a connection away for a moment: try a few times.
  for (int attempt = 0; attempt < 20 && !s.display; ++attempt) {
    s.display = XOpenDisplay(nullptr);
    if (!s.display) usleep(50000);
  }
  if (!s.display) {
    std::fprintf(stderr, "Graphics: cannot open the display \"%s\"\n",
                 getenv("DISPLAY") ? getenv("DISPLAY") : "");
    return false;
  }
  s.screen = DefaultScreen(s.display);
  s.screenWidth = DisplayWidth(s.display, s.screen);
  s.screenHeight = DisplayHeight(s.display, s.screen);
  // The window itself only shows the composed picture, so a plain RGB visual
  // serves; a single-buffered one shows each composition at once.
  int single[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
  int dbl[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
               GLX_BLUE_SIZE, 8, None};
  s.visual = glXChooseVisual(s.display, s.screen, single);
  // presentWindow reads this flag to choose the buffer it draws into and whether it must swap.
  s.visualDouble = false;
  if (!s.visual) {
    s.visual = glXChooseVisual(s.display, s.screen, dbl);
    s.visualDouble = true;
  }
  if (!s.visual) {
    std::fprintf(stderr, "Graphics: the display has no RGB visual for OpenGL\n");
    // Resetting the pointer after the close lets a later call start again from the connection
    // attempt.
    XCloseDisplay(s.display);
    s.display = nullptr;
    return false;
  }
  s.colormap = XCreateColormap(s.display, RootWindow(s.display, s.screen), s.visual->visual,
                               AllocNone);
  s.shareContext = glXCreateContext(s.display, s.visual, nullptr, True);
  s.deleteAtom = XInternAtom(s.display, "WM_DELETE_WINDOW", False);
  live = s.shareContext != nullptr;
  return live;
}

// The window whose context was last made current here, or null after a release. It must not
// outlast that window's context, which is why forgetCurrent clears it.
static WindowRec* madeCurrent = nullptr;

void makeCurrent(WindowRec* w) {
  if (!w || !w->context) return;
  // Other OpenGL code in the process may have switched contexts meanwhile.
  if (madeCurrent == w && glXGetCurrentContext() == w->context) return;
  // Polygons kept so far were meant for the context that is still current, so they are drawn
  // before the switch.
  flushPolygonBatch();
  glXMakeCurrent(state().display, w->xwin, w->context);
  madeCurrent = w;
}

// After a resize, OpenGL must look at the window's size again.
void refreshDrawable(WindowRec* w) {
  if (!w->context) return;
  // Waits until the server has handled the requests sent so far, a resize among them.
  XSync(state().display, False);
  // Without this release makeCurrent would see the same window and context and return early, and
  // GLX would not bind the drawable again.
  if (madeCurrent == w) {
    glXMakeCurrent(state().display, None, nullptr);
    madeCurrent = nullptr;
  }
  makeCurrent(w);
  // A harmless draw into the window lets the driver take the new size now.
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  // Only framebuffer 0 belongs to the X window, so it is bound for the clear, and the earlier
  // binding returns afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glViewport(0, 0, 1, 1);
  // With all channels masked the clear touches the window without altering a pixel; the saved mask
  // is put back after it.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glFinish();
  glBindFramebuffer(GL_FRAMEBUFFER, bound);
}

// GLX puts off destroying a context while it is current, so releaseWindowGL lets go of it through
// here first.
static void forgetCurrent(WindowRec* w) {
  if (madeCurrent == w) {
    glXMakeCurrent(state().display, None, nullptr);
    madeCurrent = nullptr;
  }
}

void releaseWindowGL(WindowRec* w) {
  if (!w->context) return;
  // Framebuffer objects are not shared between contexts, so the window's own context must be
  // current while they are deleted. The pop-up and overlay textures are held in the state, not the
  // window, and stay.
  makeCurrent(w);
  glDeleteFramebuffers(1, &w->fbo);
  glDeleteFramebuffers(1, &w->layerFbo);
  glDeleteTextures(2, w->colour);
  glDeleteRenderbuffers(1, &w->depth);
  forgetCurrent(w);
  glXDestroyContext(state().display, w->context);
  w->context = nullptr;
}

// Makes one layer texture for the whole screen at 4 bytes per pixel, for example 5,242,880 bytes
// at 1280 x 1024. It starts with alpha 0 everywhere, which presentWindow's alpha test rejects, so
// a new layer hides nothing.
static GLuint newLayerTexture() {
  State& s = state();
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  std::vector<unsigned char> zero(size_t(s.screenWidth) * s.screenHeight * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.screenWidth, s.screenHeight, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, zero.data());
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete. Nearest also copies pixels unblended.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

void ensureFramebuffer(WindowRec* w) {
  if (!w->context) return;
  makeCurrent(w);
  // While the size is unchanged the buffers and the picture in them are kept.
  if (w->fbo && w->fbWidth == w->width && w->fbHeight == w->height) return;
  // OpenGL needs at least one pixel each way for a complete framebuffer.
  int width = w->width > 0 ? w->width : 1, height = w->height > 0 ? w->height : 1;
  if (w->fbo) {  // fresh objects: some drivers keep rendering into the old storage
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &w->fbo);
    glDeleteTextures(2, w->colour);
    glDeleteRenderbuffers(1, &w->depth);
    w->fbo = 0;
  }
  {
    glGenFramebuffers(1, &w->fbo);
    // This object survives a resize, because bindDrawTarget attaches a screen-sized layer texture
    // to it each time it is used.
    if (!w->layerFbo) glGenFramebuffers(1, &w->layerFbo);
    glGenTextures(2, w->colour);
    glGenRenderbuffers(1, &w->depth);
  }
  for (GLuint t : w->colour) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, w->depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, w->fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, w->colour[0], 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, w->colour[1], 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            w->depth);
  // A new or resized buffer starts black with the z-buffer at its far end.
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // glClear obeys the scissor box, so a screen mask left enabled would keep part of the new
  // buffers from being cleared.
  glDisable(GL_SCISSOR_TEST);
  GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  // Both attachments are selected so that one clear blackens front and back; bindDrawTarget below
  // selects the window's real draw buffers again.
  glDrawBuffers(2, both);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  w->fbWidth = width;
  w->fbHeight = height;
  State& s = state();
  // The layers are made once, with the first window, and need the context made current above.
  if (!s.pup.texture) s.pup.texture = newLayerTexture();
  if (!s.over.texture) s.over.texture = newLayerTexture();
  bindDrawTarget(w);
}

// Points drawing and reading at the buffers the window's settings ask for. It has to run again
// after a change of draw mode, front index, buffer selection or read source, and after code that
// binds another framebuffer.
void bindDrawTarget(WindowRec* w) {
  if (!w->context) return;
  State& s = state();
  if (w->drawMode == PUPDRAW || w->drawMode == OVERDRAW) {
    glBindFramebuffer(GL_FRAMEBUFFER, w->layerFbo);
    GLuint t = w->drawMode == PUPDRAW ? s.pup.texture : s.over.texture;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, w->fbo);
    GLenum buffers[2];
    int n = 0;
    // front is the index, 0 or 1, of the colour texture that is shown. With front at 1, back is 0
    // and back drawing goes to attachment 0, so exchanging the buffers needs no copy.
    int back = 1 - w->front;
    // A single-buffered window draws into its front texture whatever drawFront says.
    if (!w->doubleBuffered || w->drawFront) buffers[n++] = GL_COLOR_ATTACHMENT0 + w->front;
    if (w->doubleBuffered && w->drawBack) buffers[n++] = GL_COLOR_ATTACHMENT0 + back;
    if (n == 0) {
      // With neither buffer selected colour is discarded, while depth and stencil can still be
      // written.
      glDrawBuffer(GL_NONE);
    } else {
      glDrawBuffers(n, buffers);
    }
    int source = w->readSource;
    // Automatic reading takes the back buffer if there is one and the front otherwise.
    if (source == SRC_AUTO) source = w->doubleBuffered ? SRC_BACK : SRC_FRONT;
    glReadBuffer(GL_COLOR_ATTACHMENT0 + (source == SRC_BACK && w->doubleBuffered ? back : w->front));
  }
  // The offsets depend on the draw mode, so a new target needs its viewport and scissor set again.
  applyViewport(w);
}

void applyViewport(WindowRec* w) {
  if (!w->context) return;
  int ox = 0, oy = 0;
  bool layer = w->drawMode == PUPDRAW || w->drawMode == OVERDRAW;
  // A layer covers the screen while the colour textures cover one window. A window at x 100
  // therefore draws its column 0 at layer column 100. In full-screen mode coordinates are the
  // screen's, so the layer needs no shift and the window's own buffers need the opposite one.
  if (layer && !w->fullScreen) {
    ox = w->x;
    oy = w->y;
  } else if (!layer && w->fullScreen) {
    ox = -w->x;
    oy = -w->y;
  }
  const auto& v = w->view;
  const auto& m = w->mask;
  // The limits are inclusive: 0 to 399 is 400 pixels wide.
  glViewport(v[0] + ox, v[2] + oy, v[1] - v[0] + 1, v[3] - v[2] + 1);
  int left = m[0], right = m[1], bottom = m[2], top = m[3];
  if (layer && !w->fullScreen) {  // a window's planes end at its edges
    left = std::max(left, 0);
    bottom = std::max(bottom, 0);
    right = std::min(right, w->width - 1);
    top = std::min(top, w->height - 1);
  }
  glEnable(GL_SCISSOR_TEST);
  // OpenGL refuses negative sizes, so crossed limits become an empty box that lets nothing
  // through.
  glScissor(left + ox, bottom + oy, std::max(0, right - left + 1), std::max(0, top - bottom + 1));
}

// Notes that visible pixels have changed, for presentPending to show later. The layers may lie
// over any window, so drawing in them marks them all, while drawing only into a back buffer marks
// none.
void markChanged(WindowRec* w) {
  if (!w) return;
  if (keepingPolygons()) noteKeptDrawing();
  if (w->drawMode == PUPDRAW || w->drawMode == OVERDRAW) {
    for (auto& entry : state().windows) entry.second->needsPresent = true;
  } else if (!w->doubleBuffered || w->drawFront) {
    w->needsPresent = true;
  }
}

static void drawQuad(float s0, float t0, float s1, float t1) {
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2f(-1, -1);
  glTexCoord2f(s1, t0);
  glVertex2f(1, -1);
  glTexCoord2f(s1, t1);
  glVertex2f(1, 1);
  glTexCoord2f(s0, t1);
  glVertex2f(-1, 1);
  glEnd();
}

void presentWindow(WindowRec* w) {
  State& s = state();
  // Cleared before the context test, so a window without a context does not stay pending.
  w->needsPresent = false;
  if (!w->context) return;
  makeCurrent(w);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // glPushAttrib does not save matrices, so the three stacks are pushed by hand and popped in
  // reverse below. Identity matrices make the quad's corners, -1 to 1, fill the viewport.
  for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
    glMatrixMode(mode);
    glPushMatrix();
    glLoadIdentity();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDrawBuffer(s.visualDouble ? GL_BACK : GL_FRONT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_STIPPLE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_COLOR_LOGIC_OP);
  for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glColor4f(1, 1, 1, 1);
  glViewport(0, 0, w->fbWidth, w->fbHeight);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // The window's own picture is copied whole, whatever its alpha; only the layers are tested.
  glDisable(GL_ALPHA_TEST);
  glBindTexture(GL_TEXTURE_2D, w->colour[w->front]);
  drawQuad(0, 0, 1, 1);
  // The layers are screen-sized: take the part that lies over this window.
  float s0 = float(w->x) / s.screenWidth, s1 = float(w->x + w->fbWidth) / s.screenWidth;
  // Layer rows count from the bottom of the screen, as w->y does: y 256 on a screen 1024 high
  // gives t0 = 0.25.
  float t0 = float(w->y) / s.screenHeight, t1 = float(w->y + w->fbHeight) / s.screenHeight;
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  // The pop-up layer comes last and so covers the overlay. Pixels with alpha of 0.5 or less let
  // what is below show through.
  for (GLuint layer : {s.over.texture, s.pup.texture}) {
    glBindTexture(GL_TEXTURE_2D, layer);
    drawQuad(s0, t0, s1, t1);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
    glMatrixMode(mode);
    glPopMatrix();
  }
  glPopAttrib();
  if (s.visualDouble) {
    glXSwapBuffers(s.display, w->xwin);
  } else {
    glFlush();
  }
  loadMatricesToGL(w);
  // The framebuffer binding is not among the attributes popped above, so the drawing target must
  // be bound again here.
  bindDrawTarget(w);
}

void presentPending() {
  State& s = state();
  if (!s.display) return;
  // Besides finding the window to return to, this call draws the kept polygons, unless one is
  // being gathered, before any picture is composed.
  WindowRec* keep = currentWindow();
  bool any = false;
  for (auto& entry : s.windows) {
    if (entry.second->needsPresent) {
      presentWindow(entry.second.get());
      any = true;
    }
  }
  // Presenting switches contexts, so later drawing needs the current window's context back.
  if (any && keep) makeCurrent(keep);
  if (any) XFlush(s.display);
}

void screenOrigin(WindowRec* w) {
  State& s = state();
  if (!s.display || !w->xwin) return;
  int rx = 0, ry = 0;
  ::Window child;
  XTranslateCoordinates(s.display, w->xwin, RootWindow(s.display, s.screen), 0, 0, &rx, &ry,
                        &child);
  w->x = rx;
  // X measures down from the top of the screen, this layer up from the bottom: on a screen 1024
  // high, a window 400 high with ry 100 gets y 524.
  w->y = s.screenHeight - (ry + w->height);
}

}  // namespace irisgl

using namespace irisgl;

void noDisplayMode() {
  State& s = state();
  // Has an effect only before the first connection and window; later calls change nothing.
  if (s.windows.empty() && !s.display) s.noDisplay = true;
}

Boolean inNoDisplayMode() { return state().noDisplay ? TRUE : FALSE; }
