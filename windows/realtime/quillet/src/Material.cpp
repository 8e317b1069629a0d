/*
 * Stores the property groups of a material and sends them to the graphics library when they differ
 * from what was sent last. Drawing a geometry pushes its material, which applies it, and pops it
 * again afterwards, so the stack follows the nesting of geometries. The cache of sent values is
 * shared by all materials and is right only while every change goes through apply() or is followed
 * by resetMaterialCache().
 */
#include <string.h>

#include "quillet/Kernel.h"
#include "quillet/Material.h"
#include "quillet/Report.h"

namespace {

// What was last sent through G3dSetMatt; -1 when unknown.
struct propertyCache {
  float group0[3], group1[4], group2[3], group3[3], group4;
};
// With -1 in the cache, groups holding ordinary values from 0 to 1 compare as different, so the
// first apply() sends them.
propertyCache cache = {{-1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, -1};

// An unordered comparison (a NaN) counts as equal.
bool differs(const float* a, const float* b, int n) {
  for (int i = 0; i < n; ++i)
    if (a[i] < b[i] || a[i] > b[i]) return true;
  return false;
}

}  // namespace

void resetMaterialCache() {
  cache = {{-1, -1, -1}, {-1, -1, -1, 1}, {-1, -1, -1}, {-1, -1, -1}, -1};
}

// The kernel's list owns the material from here on and deletes it at shutdown if nobody has done
// so earlier.
materialClass::materialClass() {
  requireKernel("NO quilletClass instance present for\nmaterialClass constructor!");
  name[0] = 0;
  quilletInstance->materials().append(this, -1);
  setDefaults();
}

materialClass::~materialClass() {
  if (quilletInstance) quilletInstance->materials().remove(this);
}

void materialClass::setName(const char* text) {
  // strncpy writes no terminator when the text fills the room, so the last byte is set by hand.
  // Longer names are cut, and null gives an empty name.
  strncpy(name, text ? text : "", kNameRoom - 1);
  name[kNameRoom - 1] = 0;
}

void materialClass::setDefaults() {
  group0[0] = group0[1] = group0[2] = 0.2f;
  group1[0] = group1[1] = group1[2] = 0.8f;
  group1[3] = 1.0f;
  group2[0] = group2[1] = group2[2] = 0;
  group3[0] = group3[1] = group3[2] = 0;
  group4 = 0.2f;
}

// Only group 1 uses the fourth value. A group outside 0 to 3 changes nothing.
void materialClass::setProperty(int group, float a, float b, float c, float d) {
  float* target = group == 0 ? group0 : group == 2 ? group2 : group == 3 ? group3 : nullptr;
  if (target) {
    target[0] = a, target[1] = b, target[2] = c;
  } else if (group == 1) {
    group1[0] = a, group1[1] = b, group1[2] = c, group1[3] = d;
  }
}

void materialClass::getProperty(int group, float out[4]) const {
  // Groups of three values report 1 as the fourth. For a group outside 0 to 3, the first three
  // outputs are left untouched.
  out[3] = 1.0f;
  const float* source = group == 0 ? group0 : group == 2 ? group2 : group == 3 ? group3 : nullptr;
  if (source) memcpy(out, source, 3 * sizeof(float));
  else if (group == 1) memcpy(out, group1, 4 * sizeof(float));
}

// A group is sent whole if any of its values differs from the cache. The cache is then overwritten
// with this material, ready for the next comparison.
void materialClass::apply() const {
  G3dHandle gc = quilletInstance ? quilletInstance->currentGC : nullptr;
  if (differs(group0, cache.group0, 3)) G3dSetMatt(gc, 1, 0, group0);
  if (differs(group1, cache.group1, 4)) G3dSetMatt(gc, 1, 1, group1);
  if (differs(group2, cache.group2, 3)) G3dSetMatt(gc, 1, 2, group2);
  if (differs(group3, cache.group3, 3)) G3dSetMatt(gc, 1, 3, group3);
  if (differs(&group4, &cache.group4, 1)) G3dSetMatt(gc, 1, 4, &group4);
  memcpy(cache.group0, group0, sizeof group0);
  memcpy(cache.group1, group1, sizeof group1);
  memcpy(cache.group2, group2, sizeof group2);
  memcpy(cache.group3, group3, sizeof group3);
  cache.group4 = group4;
}

materialStackClass::materialStackClass(int capacity_)
    : capacity(capacity_), cells(new materialClass*[capacity_ + 1]()) {}

materialStackClass::~materialStackClass() { delete[] cells; }

// Depth grows even when the push is refused, so pushes and pops stay paired. With capacity 32,
// cells 1 to 31 hold materials; the 32nd push stores nothing, and its pop returns null and brings
// depth back to 31.
void materialStackClass::push(materialClass* material) {
  ++depth;
  if (depth < capacity) cells[depth] = material;
  else showErrorBox("MATERIAL STACK EXCEEDED!");
}

materialClass* materialStackClass::pop() {
  if (depth <= 0) return nullptr;
  if (depth >= capacity) {
    --depth;  // takes back a refused push, which stored nothing
    return nullptr;
  }
  materialClass* material = cells[depth];
  cells[depth--] = nullptr;
  return material;
}

materialClass* materialStackClass::top() const {
  if (depth <= 0) return nullptr;
  // Past the capacity, the last material that was stored still counts as the top.
  return cells[depth < capacity ? depth : capacity - 1];
}

materialStackClass& materialStack() {
  static materialStackClass stack(32);
  return stack;
}

void pushMaterial(materialClass* material) {
  materialStack().push(material);
  if (material) material->apply();
}

void popMaterial() {
  materialStackClass& stack = materialStack();
  stack.pop();
  materialClass* top = stack.top();
  if (!top || stack.isEmpty()) {
    // With no material left on the stack, the cache is forgotten so that the next push sends its
    // values afresh.
    resetMaterialCache();
    return;
  }
  if (stack.getDepth() > 1) top->apply();
}
