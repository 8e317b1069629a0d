/*
 * Keeps a scene, its geometries, eight lights and overall bounds, and draws it through a channel.
 * The data of a universe and of a light sits in a private record, which the object creates and
 * deletes. Adding or removing a geometry rescans the bounds, from which extent and radius are
 * derived. draw sets the camera from the channel, walks the geometries and hands the lights'
 * values to the graphics context.
 */
#include <float.h>
#include <math.h>

#include "quillet/DrawMode.h"
#include "quillet/Geometry.h"
#include "quillet/Kernel.h"
#include "quillet/Universe.h"

struct universeClass::record {
  lightClass* lights[8];
  int id = 0;
  sLinkClass geometries;
  int nextKey = 0;
  float minimum[3] = {-0.5f, -0.5f, -0.5f}, maximum[3] = {0.5f, 0.5f, 0.5f};
  // Stays -1 when the universe was made without a kernel.
  int slot = -1;
};

universeClass::universeClass(int makeCurrent) : r(new record) {
  for (int i = 0; i < 8; ++i) {
    // Both arrays point to the same light; the destructor deletes it once, through the record.
    lightClass* light = r->lights[i] = lights[i] = new lightClass(i);
    light->setDirection(0, 0, 1);
    light->setColor1(0.1f, 0.1f, 0.1f);
    light->setColor2(0.9f, 0.9f, 0.9f);
    light->setColor3(0, 0, 0);
    light->setEnabled(0);
  }
  // One light is on from the start; the other seven wait for setEnabled.
  r->lights[0]->setEnabled(1);
  if (quilletInstance) {
    r->id = quilletInstance->newId();
    r->slot = quilletInstance->addUniverse(this);
    if (makeCurrent) quilletInstance->setCurrentUniverse(r->slot);
  }
}

universeClass::~universeClass() {
  for (lightClass* light : r->lights) delete light;
  // The slot is stored in the record, so this has to come before the record is deleted. The
  // geometries themselves are not deleted here, as the list frees only its nodes.
  if (quilletInstance) quilletInstance->clearUniverse(r->slot);
  delete r;
}

int universeClass::addGeometry(geometryClass* geometry) {
  // Keys only count up and are not given out again after a removal, so an old key cannot lead to a
  // newer geometry.
  int key = r->nextKey++;
  r->geometries.append(geometry, key);
  recomputeBounds();
  return key;
}

void universeClass::removeGeometry(geometryClass* geometry) {
  r->geometries.remove(geometry);
  recomputeBounds();
}

int universeClass::getGeometryCount() const { return r->geometries.count(); }
sLinkClass& universeClass::getGeometries() { return r->geometries; }
int universeClass::getSlot() const { return r->slot; }
int universeClass::getId() const { return r->id; }

// Starts over from all geometries, because a removal can shrink the box and that cannot be worked
// out from the old limits.
void universeClass::recomputeBounds() {
  if (r->geometries.isEmpty()) {
    // An empty universe gets a unit cube around the origin, so its extent is 1 and its radius 0.5
    // rather than zero.
    for (int k = 0; k < 3; ++k) r->minimum[k] = -0.5f, r->maximum[k] = 0.5f;
    return;
  }
  // The limits start inside out, so the first geometry replaces them. One centred at x = 2 with
  // size 1 gives 1.5 and 2.5.
  for (int k = 0; k < 3; ++k) r->minimum[k] = FLT_MAX, r->maximum[k] = -FLT_MAX;
  for (auto* n = r->geometries.head(); n; n = n->next) {
    float centre[3], size[3];
    static_cast<geometryClass*>(n->item)->getCombinedBounds(centre, size);
    for (int k = 0; k < 3; ++k) {
      r->minimum[k] = fminf(r->minimum[k], centre[k] - size[k] / 2);
      r->maximum[k] = fmaxf(r->maximum[k], centre[k] + size[k] / 2);
    }
  }
}

void universeClass::getExtent(float out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = r->maximum[k] - r->minimum[k];
}

void universeClass::getBounds(float minimum[3], float maximum[3]) const {
  for (int k = 0; k < 3; ++k) minimum[k] = r->minimum[k], maximum[k] = r->maximum[k];
}

// Half of the longest side, not the distance to a corner: extents 2, 4 and 6 give 3.
float universeClass::getRadius() const {
  float e[3];
  getExtent(e);
  return fmaxf(e[0] / 2, fmaxf(e[1] / 2, e[2] / 2));
}

void universeClass::draw(channelClass* channel) {
  R3dHandle rc = channel->getRC();
  G3dHandle gc = channel->getGC();
  R3dClearBuffers(rc, R3D_CLEAR_COLOR | R3D_CLEAR_DEPTH);
  float position[3], z[3], y[3];
  channel->getPosition(position);
  channel->getAxis(2, z);
  channel->getAxis(1, y);
  // The channel's axis 2 is the viewing direction and axis 1 is up. The scaling to unit length is
  // done on copies, and their x, y and z are passed on as an array of three floats.
  vectorClass direction(z[0], z[1], z[2]), up(y[0], y[1], y[2]);
  direction.Unit();
  up.Unit();
  const float eye[4] = {position[0], position[1], position[2], 1.0f};
  G3dSetCameraPosition(gc, eye, &direction.x, &up.x);
  // The geometries start from an identity transform, so nothing from an earlier draw carries over
  // into their placement.
  G3dSetActiveStack(gc, 0);
  G3dIdentityTransform(gc);
  for (auto* n = r->geometries.head(); n; n = n->next)
    static_cast<geometryClass*>(n->item)->draw(gc, channel->getDrawMode());
  for (lightClass* light : r->lights) light->apply();
  R3dSwapBuffers(rc, 0);
}

struct lightClass::record {
  vectorClass direction;
  float color1[3] = {0, 0, 0}, color2[3] = {1, 1, 1}, color3[3] = {1, 1, 1};
  // Sent by apply as the constant, linear and quadratic terms; the colour and direction setters do
  // not touch it.
  float further[3] = {1, 0, 0};
  int enabled = 0;
  int index = 0;
  lightClass* owner = nullptr;
};

lightClass::lightClass(int index) : r(new record) {
  r->index = index;
  r->owner = this;
}
lightClass::~lightClass() { delete r; }

void lightClass::setEnabled(int flag) { r->enabled = flag; }
int lightClass::isEnabled() const { return r->enabled; }

namespace {
void copy3(float* to, const float* from) { to[0] = from[0], to[1] = from[1], to[2] = from[2]; }
}  // namespace

void lightClass::setColor1(float a, float b, float c) { const float v[3] = {a, b, c}; copy3(r->color1, v); }
void lightClass::setColor2(float a, float b, float c) { const float v[3] = {a, b, c}; copy3(r->color2, v); }
void lightClass::setColor3(float a, float b, float c) { const float v[3] = {a, b, c}; copy3(r->color3, v); }
void lightClass::getColor1(float out[3]) const { copy3(out, r->color1); }
void lightClass::getColor2(float out[3]) const { copy3(out, r->color2); }
void lightClass::getColor3(float out[3]) const { copy3(out, r->color3); }
void lightClass::setDirection(float x, float y, float z) { r->direction.set(x, y, z); }

// Sends the stored values to the current channel's context. The setters only change the record, so
// a new colour or direction has no effect on the context until this runs, and without a current
// channel nothing is sent.
void lightClass::apply() {
  channelClass* channel = quilletInstance ? quilletInstance->getCurrentChannel() : nullptr;
  if (!channel) return;
  G3dHandle gc = channel->getGC();
  // The flag goes out as a float because G3dSetLight takes its values through a float pointer
  // here, as for the colours.
  const float enabled = r->enabled ? 1.0f : 0.0f;
  // The fourth component 0 marks a direction rather than a point, unlike the 1 in the camera's eye
  // position.
  const float direction[4] = {r->direction.x, r->direction.y, r->direction.z, 0.0f};
  G3dSetLight(gc, r->index, G3D_LIGHT_ENABLE, &enabled);
  G3dSetLight(gc, r->index, G3D_LIGHT_DIRECTION, direction);
  G3dSetLight(gc, r->index, G3D_LIGHT_AMBIENT, r->color1);
  G3dSetLight(gc, r->index, G3D_LIGHT_DIFFUSE, r->color2);
  G3dSetLight(gc, r->index, G3D_LIGHT_SPECULAR, r->color3);
  G3dSetLight(gc, r->index, G3D_LIGHT_CONSTANT, &r->further[0]);
  G3dSetLight(gc, r->index, G3D_LIGHT_LINEAR, &r->further[1]);
  G3dSetLight(gc, r->index, G3D_LIGHT_QUADRATIC, &r->further[2]);
}
