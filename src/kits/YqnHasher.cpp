#include "YqnHasher.h"

#include <Inventor/SbDict.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>

namespace {
const float kSpread[3] = {233.0f, 72091.0f, 453451.0f};
}

YqnHasher::YqnHasher(SoMFVec3f* list, int capacity, const SbVec3f& low, const SbVec3f& inverse)
    : dimension(3), list3(list) {
  for (int axis = 0; axis < 3; axis++) {
    minimum[axis] = low[axis];
    scale[axis] = inverse[axis] * kSpread[axis];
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
  scale[0] = inverse[0] * kSpread[0];
  scale[1] = inverse[1] * kSpread[1];
  scale[2] = 1.0f * kSpread[2];
  list2->setNum(capacity);
  values = capacity > 0 ? (float*)list2->startEditing() : nullptr;
  start(capacity);
}

void YqnHasher::start(int room) {
  capacity = room > 0 ? room : 0;
  nodes = new Node[capacity > 0 ? capacity : 1];
  count = 0;
  dictionary = new SbDict(1235);
}

YqnHasher::~YqnHasher() {
  delete dictionary;
  delete[] nodes;
}

long YqnHasher::hashVector(const float* v) const {
  float key = 0.0f;
  for (int axis = 0; axis < dimension; axis++) key += (v[axis] - minimum[axis]) * scale[axis];
  return (long)key;
}

bool YqnHasher::sameVector(const float* v, int number) const {
  const float* stored = values + (size_t)number * dimension;
  for (int axis = 0; axis < dimension; axis++)
    if (!(v[axis] == stored[axis])) return false;
  return true;
}

int YqnHasher::addIfNotThere(const float* v, bool& isNew) {
  unsigned long key = (unsigned long)hashVector(v);
  void* found = nullptr;
  Node* last = nullptr;
  if (dictionary->find(key, found)) {
    for (Node* node = (Node*)found; node; node = node->next) {
      if (sameVector(v, node->number)) {
        isNew = false;
        return node->number;
      }
      last = node;
    }
  }
  // The caller sized the list; a vector beyond it is refused rather than
  // written past the end.
  if (count >= capacity) {
    isNew = false;
    return -1;
  }
  Node* node = &nodes[count];
  node->number = count;
  node->next = nullptr;
  if (last)
    last->next = node;
  else
    dictionary->enter(key, node);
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
  delete dictionary;
  dictionary = nullptr;
  delete[] nodes;
  nodes = nullptr;
}
