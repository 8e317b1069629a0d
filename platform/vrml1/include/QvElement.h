// An element of a traversal state stack: the node that produced it, the
// state depth at which it was added and the element below it.
#pragma once

class QvNode;

class QvElement {
 public:
  enum NodeType {
    Unknown,
    OrthographicCamera,
    PerspectiveCamera,
    DirectionalLight,
    PointLight,
    SpotLight,
    NoOpTransform,
    MatrixTransform,
    Rotation,
    Scale,
    Transform,
    Translation,
    WWWAnchor,
  };

  QvElement() = default;
  virtual ~QvElement() = default;

  // "\t\tElement of type %s\n" on the standard output.
  virtual void print();
  static const char* nodeTypeName(NodeType type);

  int depth = -1;
  QvElement* next = nullptr;
  QvNode* data = nullptr;
  NodeType type = Unknown;
};
