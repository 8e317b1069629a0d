// The traversal state: thirteen stacks of elements, one per kind of
// property, and the separator depth. A separator's pop removes every
// element added below it.
#pragma once

#include "QvElement.h"

class QvState {
 public:
  enum StackIndex {
    CameraIndex,
    Coordinate3Index,
    LightIndex,
    MaterialBindingIndex,
    MaterialIndex,
    NormalBindingIndex,
    NormalIndex,
    ShapeHintsIndex,
    Texture2Index,
    Texture2TransformationIndex,
    TextureCoordinate2Index,
    TransformationIndex,
    WWWAnchorIndex,
    NumStacks
  };
  static const char* stackNames[NumStacks];

  QvState();
  ~QvState();

  void addElement(StackIndex i, QvElement* e);
  QvElement* getTopElement(StackIndex i) const { return stacks[i]; }
  bool isEmpty(StackIndex i) const { return stacks[i] == nullptr; }
  void push() { ++depth; }
  void pop();
  void popElement(StackIndex i);
  // Diagnostic dump on the standard output.
  void print();

  int depth;
  QvElement** stacks;

 private:
  QvState(const QvState&);
  QvState& operator=(const QvState&);
};
