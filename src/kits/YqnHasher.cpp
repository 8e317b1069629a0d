/*
 * Distinct vectors are gathered through a hash table that stores only their numbers, while the
 * vectors themselves go straight into the caller's list. The constructor lengthens that list and
 * opens it for editing, addVector fills it from the front, and finish closes the edit and cuts the
 * list to size. The destructor frees the table alone, so finish has to be called before the list
 * is read.
 */
#include "YqnHasher.h"

#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <cstdint>
#include <cstring>

YqnHasher::YqnHasher(SoMFVec3f* list, int capacity, const SbVec3f& low, const SbVec3f& inverse)
    : dimension(3), list3(list) {
  for (int axis = 0; axis < 3; axis++) {
    minimum[axis] = low[axis];
    scale[axis] = inverse[axis];
  }
  list3->setNum(capacity);
  values = capacity > 0 ? (float*)list3->startEditing() : nullptr;
  start(capacity);
}

YqnHasher::YqnHasher(SoMFVec2f* list, int capacity, const SbVec2f& low, const SbVec2f& inverse)
    : dimension(2), list2(list) {
  minimum[0] = low[0];
  minimum[1] = low[1];
  minimum[2] = 0.0f;
  scale[0] = inverse[0];
  scale[1] = inverse[1];
  scale[2] = 1.0f;
  list2->setNum(capacity);
  values = capacity > 0 ? (float*)list2->startEditing() : nullptr;
  start(capacity);
}

void YqnHasher::start(int room) {
  capacity = room > 0 ? room : 0;
  // The size is a power of two so that tableMask can replace a division. With capacity 100 it
  // doubles from 16 to 256, the first size not below 200. At least half the slots stay empty,
  // which is what ends the probing in addIfNotThere.
  size_t size = 16;
  while (size < (size_t)capacity * 2) size <<= 1;
  table = new int[size]();
  tableMask = size - 1;
  count = 0;
}

YqnHasher::~YqnHasher() { delete[] table; }

size_t YqnHasher::hashVector(const float* v) const {
  uint64_t key = 1469598103934665603ull;
  for (int axis = 0; axis < dimension; axis++) {
    float component = v[axis] == 0.0f ? 0.0f : v[axis];  // -0 and 0 are one vector
    uint32_t bits;
    memcpy(&bits, &component, sizeof bits);
    key = (key ^ bits) * 1099511628211ull;
    // Multiplying carries a change only towards higher bits, while the mask keeps the low ones, so
    // high bits are folded down here.
    key ^= key >> 29;
  }
  return (size_t)key;
}

bool YqnHasher::sameVector(const float* v, int number) const {
  const float* stored = values + (size_t)number * dimension;
  for (int axis = 0; axis < dimension; axis++)
    if (!(v[axis] == stored[axis])) return false;
  return true;
}

int YqnHasher::addIfNotThere(const float* v, bool& isNew) {
  isNew = false;
  if (!table) return -1;
  size_t slot = hashVector(v) & tableMask;
  while (table[slot]) {
    if (sameVector(v, table[slot] - 1)) return table[slot] - 1;
    slot = (slot + 1) & tableMask;
  }
  // The caller sized the list; a vector beyond it is refused rather than
  // written past the end.
  if (count >= capacity) return -1;
  // Stored plus one, since 0 marks an empty slot.
  table[slot] = count + 1;
  isNew = true;
  return count++;
}

int YqnHasher::addVector(const SbVec3f& v) {
  bool isNew = false;
  int number = addIfNotThere(v.getValue(), isNew);
  if (isNew)
    for (int axis = 0; axis < dimension; axis++) values[(size_t)number * dimension + axis] = v[axis];
  return number;
}

int YqnHasher::addVector(const SbVec2f& v) {
  float value[3] = {v[0], v[1], 0.0f};
  bool isNew = false;
  int number = addIfNotThere(value, isNew);
  if (isNew)
    for (int axis = 0; axis < dimension; axis++) values[(size_t)number * dimension + axis] = value[axis];
  return number;
}

void YqnHasher::finish() {
  if (list3) {
    if (values) list3->finishEditing();
    list3->setNum(count);
  } else if (list2) {
    if (values) list2->finishEditing();
    list2->setNum(count);
  }
  values = nullptr;
  delete[] table;
  table = nullptr;
}
