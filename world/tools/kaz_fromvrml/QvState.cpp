/*
 * Holds the properties in force during a traversal as linked stacks, newest element first. Adding
 * an element stamps it with the current depth, and pop() uses that stamp to find what to delete.
 * The state owns its elements from addElement() on.
 */
#include "QvState.h"

#include <cstdio>

// The order must match StackIndex, because print() looks names up by stack number.
const char* QvState::stackNames[NumStacks] = {
    "Camera", "Coordinate3", "Light", "MaterialBinding", "Material", "NormalBinding", "Normal",
    "ShapeHints", "Texture2", "Texture2Transformation", "TextureCoordinate2", "Transformation",
    "WWWAnchor"};

QvState::QvState() : depth(0), stacks(new QvElement*[NumStacks]) {
  for (int i = 0; i < NumStacks; ++i) stacks[i] = nullptr;
}

QvState::~QvState() {
  while (depth > 0) pop();
  // Elements added at depth 0 go with the state.
  for (int i = 0; i < NumStacks; ++i)
    while (stacks[i] != nullptr) popElement(static_cast<StackIndex>(i));
  delete[] stacks;
}

void QvState::addElement(StackIndex i, QvElement* e) {
  e->depth = depth;
  e->next = stacks[i];
  stacks[i] = e;
}

void QvState::pop() {
  // Lowered first: an element added at depth 1 goes when depth falls to 0, since 1 > 0.
  --depth;
  for (int i = 0; i < NumStacks; ++i)
    while (stacks[i] != nullptr && stacks[i]->depth > depth) popElement(static_cast<StackIndex>(i));
}

void QvState::popElement(StackIndex i) {
  QvElement* top = stacks[i];
  if (top == nullptr) return;
  stacks[i] = top->next;
  delete top;
}

void QvState::print() {
  printf("Traversal state:\n");
  for (int i = 0; i < NumStacks; ++i) {
    printf("\tStack [%2d] (%s):\n", i, stackNames[i]);
    if (stacks[i] == nullptr) printf("\t\tNULL\n");
    for (QvElement* e = stacks[i]; e != nullptr; e = e->next) e->print();
  }
}
