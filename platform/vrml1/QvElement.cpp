/*
 * Gives the display name of an element's type and prints it.
 */
#include <cstdio>

#include "QvElement.h"
#include "QvNodes.h"

QvNode::~QvNode() = default;

const char* QvElement::nodeTypeName(NodeType type) {
  // Indexed by the enum value, so the order must follow NodeType; values out of range read as
  // "Unknown".
  static const char* const names[] = {
      "Unknown",   "OrthographicCamera", "PerspectiveCamera", "DirectionalLight", "PointLight",
      "SpotLight", "NoOpTransform",      "MatrixTransform",   "Rotation",         "Scale",
      "Transform", "Translation",        "WWWAnchor"};
  return type >= Unknown && type <= WWWAnchor ? names[type] : "Unknown";
}

void QvElement::print() { printf("\t\tElement of type %s\n", nodeTypeName(type)); }
