/*
 * Keeps a camera and the drawing contexts of its window. The constructor registers the channel
 * with the kernel, makes the contexts and makes them current; update() then fits the view to the
 * window, and draw() hands the channel to its universe. The orientation is held twice, as a
 * quaternion and as three axis vectors, and each method that turns the camera must change both.
 * Contexts can be made again at any time, so settings that have to outlive them are kept in the
 * record.
 */
#include "quillet/DrawMode.h"
#include "quillet/Kernel.h"
#include "quillet/Material.h"
#include "quillet/Report.h"
#include "quillet/Universe.h"

struct channelClass::record {
  int setUp = 0;
  // Both stay at -1 until setView() meets a client area that is not empty.
  int width = -1, height = -1;
  int slot = -1;
  float background[4] = {0, 0, 0, 0};
  // Tells a chosen background from the zeros above, so that createContexts() sends a colour only
  // if one was given.
  bool backgroundSet = false;
  float nearDistance = 0.1f, farDistance = 5000.0f, viewAngle = 45.0f;
  drawModeClass drawMode;
  materialClass* defaultMaterial = nullptr;
  HWND window = nullptr;
  HDC dc = nullptr;
  R3dHandle rc = nullptr;
  G3dHandle gc = nullptr;
  float position[3] = {0, 0, 0};
  vectorClass axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  quatClass orientation;
  universeClass* universe = nullptr;
  channelClass* owner = nullptr;
};

channelClass::channelClass(HWND window, int showCurrentUniverse) {
  // Must come first: the lines below use quilletInstance without testing it.
  requireKernel("NO quilletClass instance present for\nchannelClass constructor!");
  r = new record;
  r->owner = this;
  const char* defaultName = "VEVIRIVERODAV";
  // The default material is looked up by name before one is made, so a channel takes an existing
  // one if the kernel has it. The destructor does not delete it, as other channels may be using
  // it.
  r->defaultMaterial = quilletInstance->findMaterial(defaultName);
  if (!r->defaultMaterial) {
    r->defaultMaterial = new materialClass;
    r->defaultMaterial->setName(defaultName);
  }
  r->window = window;
  if (!frameTimerStarted()) startFrameTimer();
  resetOrientation();
  if (showCurrentUniverse) r->universe = quilletInstance->getCurrentUniverse();
  // The camera starts half a turn about its own y axis: the x axis becomes about (-1, 0, 0) and
  // the z axis about (0, 0, -1).
  rotateOwnAxis(1, 3.14159274f);
  r->slot = quilletInstance->addChannel(this);
  quilletInstance->setCurrentChannel(this);
  createContexts();
  // createContexts() passes on the current handles only when it replaces contexts that were
  // current, which these first ones were not, so they are set here.
  quilletInstance->currentGC = r->gc;
  quilletInstance->currentRC = r->rc;
}

channelClass::~channelClass() {
  // The kernel may already be gone when a channel is destroyed.
  if (quilletInstance) {
    quilletInstance->clearChannel(r->slot);
    // These comparisons need the old handles, so they come before releaseContexts(), which sets
    // them to null.
    if (quilletInstance->currentGC == r->gc) quilletInstance->currentGC = nullptr;
    if (quilletInstance->currentRC == r->rc) quilletInstance->currentRC = nullptr;
  }
  releaseContexts();
  delete r;
}

// Releases in the reverse order of creation, since the graphics context was made from the
// rendering context and that from the device context. The handles are set to null so that a second
// call does nothing.
void channelClass::releaseContexts() {
  if (r->gc) G3dDeleteGC(r->gc);
  if (r->rc) R3dDeleteRC(r->rc);
  if (r->dc) ReleaseDC(r->window, r->dc);
  r->gc = nullptr;
  r->rc = nullptr;
  r->dc = nullptr;
}

void channelClass::createContexts() {
  // Contexts made before (the channel's window may have been made again)
  // are released first.
  bool wasCurrent = quilletInstance && quilletInstance->currentRC == r->rc && r->rc;
  // Whether the old context was current is noted before this call, because afterwards its handle
  // is null.
  releaseContexts();
  r->dc = GetDC(r->window);
  r->rc = R3dCreateRC(r->dc, 1);
  R3dSetState(r->rc, R3D_ENABLE, R3D_SMOOTH);
  R3dSetState(r->rc, R3D_ENABLE, R3D_DEPTH);
  R3dSetState(r->rc, R3D_DISABLE, R3D_DITHER);
  r->gc = G3dCreateGC(r->rc);
  G3dSetCameraProjection(r->gc, G3D_PERSPECTIVE);
  const int lightingOn = 1;
  G3dSetState(r->gc, G3D_LIGHTING, &lightingOn);
  // The colour is a state of the rendering context, so a new one has to be given it again.
  if (r->backgroundSet) setBackgroundColor(r->background[0], r->background[1], r->background[2], r->background[3]);
  if (wasCurrent) {
    quilletInstance->currentGC = r->gc;
    quilletInstance->currentRC = r->rc;
  }
}

void channelClass::update() {
  // The constructor leaves setUp at 0, so the first update makes the contexts anew; later ones
  // only refresh the view.
  if (!r->setUp) createContexts();
  setView(r->viewAngle);
  r->setUp = 1;
}

void channelClass::setView(float viewAngle) {
  RECT client{0, 0, 0, 0};
  GetClientRect(r->window, &client);
  r->viewAngle = viewAngle;
  // No view for an empty client area (a minimised window): keep the last one.
  if (client.right <= 0 || client.bottom <= 0) return;
  r->width = client.right;
  r->height = client.bottom;
  float n = r->nearDistance, f = r->farDistance;
  // The half height is the half width n divided by the aspect ratio, so that shapes are not
  // stretched: for 800 by 600 and n = 0.1 it is 0.1 / 1.333 = 0.075. The return above keeps both
  // divisors above zero.
  float c = n / (float(r->width) / float(r->height));
  G3dSetCameraView(r->gc, n, -n, c, -c, n, f);
  G3dSetWindowSize(r->gc, float(r->width), float(r->height));
  G3dSetCameraPort(r->gc, float(r->width), 0, float(r->height), 0);
}

void channelClass::draw() {
  if (r->universe) r->universe->draw(this);
}

universeClass* channelClass::getUniverse() const { return r->universe; }
int channelClass::isSetUp() const { return r->setUp; }
int channelClass::getDrawModeFlags() const { return r->drawMode.flags; }
drawModeClass* channelClass::getDrawMode() { return &r->drawMode; }
G3dHandle channelClass::getGC() const { return r->gc; }
R3dHandle channelClass::getRC() const { return r->rc; }
HWND channelClass::getWindow() const { return r->window; }
int channelClass::getSlot() const { return r->slot; }

void channelClass::setPosition(float x, float y, float z) {
  r->position[0] = x, r->position[1] = y, r->position[2] = z;
}

void channelClass::getPosition(float out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = r->position[k];
}

void channelClass::getAxis(int index, float out[3]) const {
  if (index < 0 || index > 2) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  out[0] = r->axes[index].x, out[1] = r->axes[index].y, out[2] = r->axes[index].z;
}

void channelClass::resetOrientation() {
  r->axes[0].set(1, 0, 0);
  r->axes[1].set(0, 1, 0);
  r->axes[2].set(0, 0, 1);
  r->orientation.setIdentity();
}

void channelClass::setOrientation(const quatClass& q) {
  // The axes are turned from the world axes, not from where they are now; without the reset,
  // successive calls would add up.
  resetOrientation();
  r->axes[1].rotate(q);
  r->axes[0].rotate(q);
  r->axes[2].rotate(q);
  r->orientation = q;
}

const quatClass& channelClass::getOrientation() const { return r->orientation; }

void channelClass::rotateOwnAxis(int axis, float angle) {
  r->orientation.rotateAxis(axis, angle);
  if (axis < 0 || axis > 2) return;
  // The chosen axis stays fixed while the other two turn about it, which keeps the three at right
  // angles. An index outside 0 to 2 has returned before this, as it would read past the array.
  vectorClass k = r->axes[axis];
  for (int other = 0; other < 3; ++other)
    if (other != axis) r->axes[other].rotateAbout(k, angle);
}

void channelClass::translate(vectorClass offset, int frame) {
  // Example: after the constructor's half turn, the offset (0, 0, 1) in the channel's own frame
  // moves the position by about (0, 0, -1); with frame 1 it moves by (0, 0, 1).
  if (frame != 1) offset.rotate(r->orientation);
  for (int k = 0; k < 3; ++k) r->position[k] += offset[k];
}

void channelClass::setNearDistance(float distance) {
  r->nearDistance = distance;
  // The near distance is part of the projection, so the view is sent again. With an empty client
  // area the new distance is only stored and takes effect at the next setView() that finds one.
  setView(r->viewAngle);
}

void channelClass::setBackgroundColor(float red, float green, float blue, float alpha) {
  r->background[0] = red, r->background[1] = green, r->background[2] = blue, r->background[3] = alpha;
  r->backgroundSet = true;
  // Packs one byte per component, red lowest, then green, blue and a top byte fixed at 255. Red 1,
  // green 0.5, blue 0 gives 255 + 127 * 256, that is 0xFF007FFF. Components must lie in 0 to 1,
  // since a larger one would carry into the next byte.
  uint32_t value = 0xFF000000u + uint32_t(int(blue * 255)) * 65536u + uint32_t(int(green * 255)) * 256u +
                   uint32_t(int(red * 255));
  R3dSetState(r->rc, R3D_BACKGROUND, value);
}
