#include "YqnNodesInEffect.h"

#include "YqnFullPath.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoResetTransform.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransformation.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoUnits.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <cstring>

namespace {

std::string keyOf(const int* indices, int count) {
  return std::string((const char*)indices, count * sizeof(int));
}

// Transformations whose matrix is their fields' alone.
bool isPlainTransformation(SoType type) {
  return type == SoTransform::getClassTypeId() || type == SoTranslation::getClassTypeId() ||
         type == SoRotation::getClassTypeId() || type == SoRotationXYZ::getClassTypeId() ||
         type == SoScale::getClassTypeId() || type == SoMatrixTransform::getClassTypeId() ||
         type == SoResetTransform::getClassTypeId();
}

}  // namespace

YqnNodesInEffect::YqnNodesInEffect(SoNode* root, const std::vector<SoType>& kinds)
    : root(root), kinds(kinds), matrixAction(new SoGetMatrixAction(SbViewportRegion())) {
  if (kinds.size() > MAX_KINDS) {  // the caller asks Inventor for every shape
    sawUnknown = true;
    return;
  }
  State state;
  memset(state.nodes, 0, sizeof state.nodes);
  state.matrix.makeIdentity();
  state.unknown = false;
  walk(root, state);
}

YqnNodesInEffect::~YqnNodesInEffect() { delete matrixAction; }

int YqnNodesInEffect::kindOf(SoType type) const {
  for (size_t i = 0; i < kinds.size(); i++)
    if (kinds[i] == type) return (int)i;
  return -1;
}

// As an action applied to the path of a shape traverses the graph: every
// group on the path up to the path's child, every node before it but the
// separators off the path (which keep what they hold to themselves).
void YqnNodesInEffect::walk(SoNode* node, State& state) {
  SoType type = node->getTypeId();
  bool group = type == SoGroup::getClassTypeId() || type == SoSeparator::getClassTypeId();
  if (!group) {
    const TypeTraits& traits = traitsOf(node);
    if (traits.unknown) {
      state.unknown = true;
      sawUnknown = true;
      return;
    }
    for (size_t i = 0; i < kinds.size(); i++)
      if (traits.kinds & (1u << i)) state.nodes[i] = node;
    if (!state.unknown && traits.shape) {
      Shape shape;
      shape.shape = node;
      memcpy(shape.nodes, state.nodes, sizeof shape.nodes);
      shape.matrix = state.matrix;
      shapes.push_back(shape);
      shapeIndicesStart.push_back(shapeIndices.size());
      shapeIndices.insert(shapeIndices.end(), indices.begin(), indices.end());
    }
    if (traits.plainTransformation) {
      matrixAction->getMatrix() = state.matrix;
      matrixAction->getInverse().makeIdentity();
      node->getMatrix(matrixAction);
      state.matrix = matrixAction->getMatrix();
    }
    return;
  }
  SoChildList* children = node->getChildren();
  if (type == SoSeparator::getClassTypeId()) {
    State inside = state;
    for (int i = 0; i < children->getLength(); i++) {
      indices.push_back(i);
      walk((*children)[i], inside);
      indices.pop_back();
    }
  } else {
    for (int i = 0; i < children->getLength(); i++) {
      indices.push_back(i);
      walk((*children)[i], state);
      indices.pop_back();
    }
  }
}

// What the walk asks of a node depends on its type alone (a node with
// children of a type other than a plain group is one it cannot tell about):
// asked once per type, as scenes hold many nodes of few types.
const YqnNodesInEffect::TypeTraits& YqnNodesInEffect::traitsOf(SoNode* node) {
  SoType type = node->getTypeId();
  auto found = traitsByType.find(type.getKey());
  if (found != traitsByType.end()) return found->second;
  TypeTraits traits;
  traits.unknown = node->getChildren() || node->isOfType(SoFile::getClassTypeId()) ||
                   node->isOfType(SoWWWInline::getClassTypeId()) || node->isOfType(SoCallback::getClassTypeId()) ||
                   node->isOfType(SoUnits::getClassTypeId()) ||
                   (node->isOfType(SoTransformation::getClassTypeId()) && !isPlainTransformation(type));
  traits.kinds = 0;
  for (size_t i = 0; i < kinds.size(); i++)
    if (node->isOfType(kinds[i])) traits.kinds |= 1u << i;
  traits.shape = node->isOfType(SoShape::getClassTypeId());
  traits.plainTransformation = isPlainTransformation(type);
  return traitsByType.emplace(type.getKey(), traits).first->second;
}

const YqnNodesInEffect::Shape* YqnNodesInEffect::find(SoPath* path) const {
  int length = yqnFullLength(path);
  if (length < 1 || path->getHead() != root) return nullptr;
  std::vector<int> pathIndices(length - 1);
  for (int i = 1; i < length; i++) pathIndices[i - 1] = path->getIndex(i);
  // Shapes are looked up by path only where the walk was not complete: the
  // table is made then.
  if (shapeByPath.empty())
    for (size_t i = 0; i < shapes.size(); i++) {
      size_t end = i + 1 < shapes.size() ? shapeIndicesStart[i + 1] : shapeIndices.size();
      shapeByPath.emplace(keyOf(shapeIndices.data() + shapeIndicesStart[i], (int)(end - shapeIndicesStart[i])), i);
    }
  auto found = shapeByPath.find(keyOf(pathIndices.data(), length - 1));
  if (found == shapeByPath.end() || shapes[found->second].shape != yqnFullTail(path)) return nullptr;
  return &shapes[found->second];
}

SoPath* YqnNodesInEffect::pathOf(int i) const {
  SoPath* path = new SoPath(root);
  size_t end = i + 1 < (int)shapes.size() ? shapeIndicesStart[i + 1] : shapeIndices.size();
  for (size_t k = shapeIndicesStart[i]; k < end; k++) path->append(shapeIndices[k]);
  return path;
}
