/*
 * Keeps the program's objects in fixed-size tables and linked lists, and drives each frame. The
 * frame timer calls frameStep(), which first switches to a waiting channel, then runs the frame
 * hooks and then draws. Objects reach the kernel through quilletInstance as they are created and
 * destroyed, so that pointer and the private state must stay valid until the destructor has
 * deleted whatever is left.
 */
#include "quillet/Kernel.h"

#include <string.h>

#include "quillet/Geometry.h"
#include "quillet/Material.h"
#include "quillet/Primitives.h"
#include "quillet/Report.h"
#include "quillet/Universe.h"

quilletClass* quilletInstance = nullptr;

namespace {

// Slots are handed out in rising order and not reused: clear() empties a slot but leaves count
// alone. Capacity therefore limits how many objects are added over the kernel's life, not how many
// exist at once.
struct table {
  table(int capacity_) : capacity(capacity_), slots(new void*[capacity_]()) {}
  ~table() { delete[] slots; }
  int add(void* object, const char* full) {
    if (count >= capacity) {
      showAbortBox(full);
      return -1;
    }
    slots[count] = object;
    return count++;
  }
  void clear(int slot) {
    if (slot >= 0 && slot < count) slots[slot] = nullptr;
  }
  // Does no range check, so the slot must lie below count. The result is null for a slot that was
  // cleared.
  template <typename T>
  T* at(int slot) const {
    return static_cast<T*>(slots[slot]);
  }
  int capacity;
  int count = 0;
  void** slots;
};

}  // namespace

struct quilletClass::state {
  int timedCallbacksOn = 1, frameObjectsOn = 1, movingObjectsOn = 1, frameHooksOn = 1;
  int frameNumber = 0;
  table universes{1}, channels{1}, geometries{100}, polygons{10000}, vertices{25000};
  int nextId = 1;
  universeClass* currentUniverse = nullptr;
  int currentUniverseIndex = -1;
  channelClass* currentChannel = nullptr;
  channelClass* pendingChannel = nullptr;
  sLinkClass textures, materials;
};

quilletClass::quilletClass() : s(new state) { installMouseHook(); }

// Each texture and material removes itself from its list when deleted, which is how the first two
// loops advance; that needs quilletInstance to be still set. Cleared slots hold null, which delete
// ignores. The state is freed only after the objects, whose destructors still write to it.
quilletClass::~quilletClass() {
  while (!s->textures.isEmpty()) delete static_cast<textureClass*>(s->textures.head()->item);
  while (!s->materials.isEmpty()) delete static_cast<materialClass*>(s->materials.head()->item);
  for (int i = 0; i < s->universes.count; ++i) delete s->universes.at<universeClass>(i);
  for (int i = 0; i < s->channels.count; ++i) delete s->channels.at<channelClass>(i);
  for (int i = 0; i < s->geometries.count; ++i) delete s->geometries.at<geometryClass>(i);
  for (int i = 0; i < s->polygons.count; ++i) delete s->polygons.at<polygonClass>(i);
  for (int i = 0; i < s->vertices.count; ++i) delete s->vertices.at<vertexClass>(i);
  sLinkClass& timed = timedCallbackList();
  while (!timed.isEmpty()) {
    auto* record = static_cast<timedCallbackClass*>(timed.head()->item);
    timed.remove(record);
    record->clear();
    delete record;
  }
  delete s;
  s = nullptr;
  removeMouseHook();
  if (quilletInstance == this) quilletInstance = nullptr;
}

int quilletClass::addVertex(vertexClass* v) {
  return s->vertices.add(v, "[quilletClass::addVertex] - MAX VERTICIES EXCEEDED");
}
int quilletClass::addPolygon(polygonClass* p) {
  return s->polygons.add(p, "[quilletClass::addPolygon] - MAX POLYGONS EXCEEDED");
}
int quilletClass::addChannel(channelClass* c) {
  return s->channels.add(c, "[quilletClass::addChannel] - MAX CHANNELS EXCEEDED");
}
int quilletClass::addUniverse(universeClass* u) {
  return s->universes.add(u, "[quilletClass::addUniverse] - MAX UNIVERSES EXCEEDED");
}

// Two limits apply: 50 geometries in the current universe and 100 table slots overall. Either one
// shows the message and returns -1.
int quilletClass::addGeometry(geometryClass* g) {
  const char* full = "[quilletClass::addGeometry] - MAX GEOS EXCEEDED";
  if (s->currentUniverse && s->currentUniverse->getGeometryCount() >= 50) {
    showAbortBox(full);
    return -1;
  }
  return s->geometries.add(g, full);
}

void quilletClass::clearVertex(int slot) { s->vertices.clear(slot); }
void quilletClass::clearPolygon(int slot) { s->polygons.clear(slot); }
void quilletClass::clearGeometry(int slot) { s->geometries.clear(slot); }
void quilletClass::clearChannel(int slot) {
  // The range test guards at(), since a channel that got no slot passes -1.
  if (slot >= 0 && slot < s->channels.count) {
    // A channel that goes is neither drawn nor switched to any more.
    channelClass* channel = s->channels.at<channelClass>(slot);
    if (channel == s->currentChannel) s->currentChannel = nullptr;
    if (channel == s->pendingChannel) s->pendingChannel = nullptr;
  }
  s->channels.clear(slot);
}
void quilletClass::clearUniverse(int slot) {
  if (slot >= 0 && slot < s->universes.count && s->universes.at<universeClass>(slot) == s->currentUniverse) {
    s->currentUniverse = nullptr;
    s->currentUniverseIndex = -1;
  }
  s->universes.clear(slot);
}

// Ids start at 1 and are not handed out again after an object is deleted.
int quilletClass::newId() { return s->nextId++; }

// Returns the first exact, case-sensitive match, or null. The name must not be null, because
// strcmp reads it.
materialClass* quilletClass::findMaterial(const char* name) {
  for (auto* n = s->materials.head(); n; n = n->next) {
    auto* material = static_cast<materialClass*>(n->item);
    if (strcmp(material->getName(), name) == 0) return material;
  }
  return nullptr;
}

sLinkClass& quilletClass::materials() { return s->materials; }
sLinkClass& quilletClass::textures() { return s->textures; }

// An index out of range leaves the current universe as it is.
void quilletClass::setCurrentUniverse(int index) {
  if (index < 0 || index >= s->universes.count) return;
  s->currentUniverse = s->universes.at<universeClass>(index);
  s->currentUniverseIndex = index;
}

universeClass* quilletClass::getCurrentUniverse() { return s->currentUniverse; }

// Only notes the request. The switch happens at the start of the next frameStep(), so a frame
// never changes channel halfway, and until then getCurrentChannel() returns the old one. Of
// several requests the last wins.
void quilletClass::setCurrentChannel(channelClass* channel) {
  if (channel) s->pendingChannel = channel;
}

channelClass* quilletClass::getCurrentChannel() { return s->currentChannel; }
int quilletClass::getFrameNumber() const { return s->frameNumber; }

void quilletClass::frameStep() {
  if (channelClass* pending = s->pendingChannel) {
    // A channel gets its contexts the first time it is switched to, so they are read below only
    // after this step. Hooks run later still, so their matrix work already finds the new context.
    if (pending->isSetUp()) pending->update();
    else pending->createContexts();
    s->currentChannel = pending;
    s->pendingChannel = nullptr;
    currentGC = pending->getGC();
    currentRC = pending->getRC();
  }
  runFrameHooks();
  if (s->currentChannel) s->currentChannel->draw();
}

void quilletClass::runFrameHooks() {
  if (!s->frameHooksOn) return;
  // Incremented before use, so the first frame that runs hooks is number 1.
  int frame = ++s->frameNumber;
  if (s->timedCallbacksOn)
    for (auto* n = timedCallbackList().head(); n;) {
      auto* record = static_cast<timedCallbackClass*>(n->item);
      // The next node is taken first because a callback may remove its own record.
      n = n->next;
      // Period 5 with start frame 2 runs on frames 2, 7 and 12. The start frame sets the phase,
      // not the earliest frame: with period 5 and start 10, frame 5 also matches. Testing the
      // period first keeps zero out of the remainder.
      if (record->function && record->period > 0 && (frame - record->startFrame) % record->period == 0)
        record->function(record->data);
    }
  if (s->frameObjectsOn)
    for (auto* n = frameObjectList().head(); n;) {
      auto* object = static_cast<frameObjectClass*>(n->item);
      n = n->next;
      if (object->period > 0 && (frame - object->startFrame) % object->period == 0) object->update();
    }
  if (s->movingObjectsOn)
    for (auto* n = movingObjectList().head(); n; n = n->next) {
      auto* object = static_cast<movingObjectClass*>(n->item);
      // Callbacks run before integrate() so that the accelerations they set count in this step;
      // integrate() then clears them. The object must stay in the list until the walk has moved
      // past it.
      for (auto* c = movingObjectCallbackList().head(); c; c = c->next)
        reinterpret_cast<movingObjectCallback>(c->item)(object);
      object->integrate();
    }
}
