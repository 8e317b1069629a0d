// The nodes in effect at every shape of a graph, found in one walk: for each
// kind of node asked about (material, texture, coordinates, ...) the last one
// traversed before the shape that no separator shuts away, and the matrix in
// effect there. What the walk cannot tell (a switch, a level of detail, a
// node kit, a transformation that depends on more than its fields above the
// shape) it leaves to the caller, which asks Inventor for that shape alone.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/SoType.h>

#include <string>
#include <unordered_map>
#include <vector>

class SoGetMatrixAction;
class SoNode;
class SoPath;

class YqnNodesInEffect {
 public:
  // The kinds of node the walk keeps; a node counts for every kind it is of.
  static const int MAX_KINDS = 16;

  YqnNodesInEffect(SoNode* root, const std::vector<SoType>& kinds);
  ~YqnNodesInEffect();

  // What is in effect at the tail of a path from the root (found by a search
  // of the root), or null when the walk could not tell.
  struct Shape {
    SoNode* shape;
    SoNode* nodes[MAX_KINDS];
    SbMatrix matrix;
  };
  const Shape* find(SoPath* path) const;

  // The node of the kind in `shape` (the kinds' order of the constructor).
  int kindOf(SoType type) const;

  // True when the walk could tell about every node of the graph: then its
  // shapes are all that a search of the graph finds, in the same order.
  bool complete() const { return !sawUnknown; }
  int shapeCount() const { return (int)shapes.size(); }
  SoNode* shapeNode(int i) const { return shapes[i].shape; }
  const Shape* shape(int i) const { return &shapes[i]; }
  // A new path from the root to the shape (as a search gives it).
  SoPath* pathOf(int i) const;

 private:
  struct State {
    SoNode* nodes[MAX_KINDS];
    SbMatrix matrix;
    bool unknown;  // a node the walk cannot tell about came before
  };
  void walk(SoNode* node, State& state);
  struct TypeTraits {
    bool unknown;              // the walk cannot tell about it
    unsigned kinds;            // a bit for each kind it is of
    bool shape;
    bool plainTransformation;  // its matrix is its fields' alone
  };
  const TypeTraits& traitsOf(SoNode* node);

  SoNode* root;
  std::vector<SoType> kinds;
  SoGetMatrixAction* matrixAction;
  std::vector<int> indices;  // of the node walked, in its parents, from the root
  bool sawUnknown = false;
  std::vector<Shape> shapes;
  std::vector<int> shapeIndices;  // each shape's indices from the root, one after another
  std::vector<size_t> shapeIndicesStart;
  mutable std::unordered_map<std::string, size_t> shapeByPath;
  std::unordered_map<int, TypeTraits> traitsByType;
};
