// The VRML 1.0 kit alone, on the ordinary heap: the input read as a scene,
// every node of every top-level node visited once (a shared node is one
// node), then the input deleted with all its nodes, so that the leak checker
// sees what a read leaves behind.
#include <string>
#include <unordered_set>

#include "FuzzSupport.h"
#include "QvDB.h"
#include "QvNodes.h"

class QvState {
 public:
  std::unordered_set<const QvNode*> seen;
  size_t fieldValues = 0;
};

namespace {

void visitChildren(QvGroup* group, QvState* state) {
  if (!state->seen.insert(group).second) return;
  for (int i = 0; i < group->getNumChildren(); ++i) group->getChild(i)->traverse(state);
}

}  // namespace

#define GROUP_TRAVERSAL(CLASS) \
  void CLASS::traverse(QvState* state) { visitChildren(this, state); }
#define LEAF_TRAVERSAL(CLASS) \
  void CLASS::traverse(QvState* state) { state->seen.insert(this); }
GROUP_TRAVERSAL(QvGroup)
GROUP_TRAVERSAL(QvSeparator)
GROUP_TRAVERSAL(QvTransformSeparator)
GROUP_TRAVERSAL(QvSwitch)
GROUP_TRAVERSAL(QvLevelOfDetail)
GROUP_TRAVERSAL(QvLOD)
GROUP_TRAVERSAL(QvWWWAnchor)
GROUP_TRAVERSAL(QvUnknownNode)
LEAF_TRAVERSAL(QvMaterial)
LEAF_TRAVERSAL(QvMaterialBinding)
LEAF_TRAVERSAL(QvNormal)
LEAF_TRAVERSAL(QvNormalBinding)
LEAF_TRAVERSAL(QvShapeHints)
LEAF_TRAVERSAL(QvTextureCoordinate2)
LEAF_TRAVERSAL(QvTexture2Transform)
LEAF_TRAVERSAL(QvDirectionalLight)
LEAF_TRAVERSAL(QvPointLight)
LEAF_TRAVERSAL(QvSpotLight)
LEAF_TRAVERSAL(QvOrthographicCamera)
LEAF_TRAVERSAL(QvPerspectiveCamera)
LEAF_TRAVERSAL(QvTransform)
LEAF_TRAVERSAL(QvRotation)
LEAF_TRAVERSAL(QvMatrixTransform)
LEAF_TRAVERSAL(QvTranslation)
LEAF_TRAVERSAL(QvScale)
LEAF_TRAVERSAL(QvCone)
LEAF_TRAVERSAL(QvCube)
LEAF_TRAVERSAL(QvCylinder)
LEAF_TRAVERSAL(QvSphere)
LEAF_TRAVERSAL(QvPointSet)
LEAF_TRAVERSAL(QvWWWInline)
LEAF_TRAVERSAL(QvInfo)
LEAF_TRAVERSAL(QvFontStyle)

// Nodes with arrays: every value is read, so that what the reader stored is
// all there.
void QvCoordinate3::traverse(QvState* state) {
  state->seen.insert(this);
  for (float v : point.values) state->fieldValues += v == v;
}
void QvTexture2::traverse(QvState* state) {
  state->seen.insert(this);
  const unsigned char* bytes = image.bytes();
  long count = long(image.size[0]) * image.size[1] * image.numComponents;
  for (long i = 0; bytes && i < count; ++i) state->fieldValues += bytes[i];
}
void QvIndexedFaceSet::traverse(QvState* state) {
  state->seen.insert(this);
  for (long v : coordIndex.values) state->fieldValues += v >= 0;
}
void QvIndexedLineSet::traverse(QvState* state) {
  state->seen.insert(this);
  for (long v : coordIndex.values) state->fieldValues += v >= 0;
}
void QvAsciiText::traverse(QvState* state) {
  state->seen.insert(this);
  for (const std::string& s : string.values) state->fieldValues += s.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QvDB::init();
  QvInput in;
  in.setBuffer(std::string(reinterpret_cast<const char*>(data), size));
  QvState state;
  QvNode* node = nullptr;
  for (int top = 0; top < 100000 && QvDB::read(&in, node) && node; ++top) node->traverse(&state);
  return 0;
}
