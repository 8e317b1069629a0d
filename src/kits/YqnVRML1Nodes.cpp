#include "YqnVRML1Nodes.h"

#include <Inventor/SoType.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTriangleStripSet.h>

#include <algorithm>
#include <cstring>

namespace {

const char* const kVRML1Types[] = {
    "AsciiText", "Cone", "Coordinate3", "Cube", "Cylinder", "DirectionalLight", "FontStyle", "Group",
    "IndexedFaceSet", "IndexedLineSet", "Info", "LOD", "Material", "MaterialBinding", "MatrixTransform",
    "Normal", "NormalBinding", "OrthographicCamera", "PerspectiveCamera", "PointLight", "PointSet",
    "Rotation", "Scale", "Separator", "ShapeHints", "Sphere", "SpotLight", "Switch", "Texture2",
    "Texture2Transform", "TextureCoordinate2", "Transform", "TransformSeparator", "Translation",
    "WWWAnchor", "WWWInline"};

// The triangles of strips given as index runs ended by -1 (or by the end),
// every second one turned so that all face the same way; each ended by -1.
void stripTriangles(const std::vector<int32_t>& strips, std::vector<int32_t>& faces) {
  size_t start = 0;
  while (start < strips.size()) {
    size_t end = start;
    while (end < strips.size() && strips[end] >= 0) end++;
    for (size_t i = start; i + 2 < end; i++) {
      bool odd = (i - start) & 1;
      faces.push_back(strips[odd ? i + 1 : i]);
      faces.push_back(strips[odd ? i : i + 1]);
      faces.push_back(strips[i + 2]);
      faces.push_back(-1);
    }
    start = end + 1;
  }
}

std::vector<int32_t> values(const SoMFInt32& field) {
  return std::vector<int32_t>(field.getValues(0), field.getValues(0) + field.getNum());
}

void setValues(SoMFInt32& field, const std::vector<int32_t>& v) {
  field.setNum((int)v.size());
  if (!v.empty()) field.setValues(0, (int)v.size(), v.data());
}

// An index list of the strips' vertices converts with them; one of their
// triangles (or empty) stays as it is.
void convertIndex(const SoMFInt32& from, int coordCount, SoMFInt32& to) {
  std::vector<int32_t> v = values(from);
  if (v.empty() || (v.size() == 1 && v[0] == -1)) return;
  if ((int)v.size() == coordCount) {
    std::vector<int32_t> faces;
    stripTriangles(v, faces);
    setValues(to, faces);
  } else {
    setValues(to, v);
  }
}

SoIndexedFaceSet* facesOf(SoIndexedTriangleStripSet* strips) {
  SoIndexedFaceSet* faces = new SoIndexedFaceSet;
  std::vector<int32_t> triangles;
  stripTriangles(values(strips->coordIndex), triangles);
  setValues(faces->coordIndex, triangles);
  int count = strips->coordIndex.getNum();
  convertIndex(strips->materialIndex, count, faces->materialIndex);
  convertIndex(strips->normalIndex, count, faces->normalIndex);
  convertIndex(strips->textureCoordIndex, count, faces->textureCoordIndex);
  return faces;
}

SoIndexedFaceSet* facesOf(SoTriangleStripSet* strips) {
  std::vector<int32_t> runs;
  int32_t next = strips->startIndex.getValue();
  for (int i = 0; i < strips->numVertices.getNum(); i++) {
    for (int32_t k = 0; k < strips->numVertices[i]; k++) runs.push_back(next++);
    runs.push_back(-1);
  }
  SoIndexedFaceSet* faces = new SoIndexedFaceSet;
  std::vector<int32_t> triangles;
  stripTriangles(runs, triangles);
  setValues(faces->coordIndex, triangles);
  return faces;
}

// The VRML 1.0 form of a node, the node itself when it is one, or null.
SoNode* vrmlForm(SoNode* node) {
  SoType type = node->getTypeId();
  if (YqnVRML1Nodes::isVRML1(type.getName().getString())) return node;
  if (type.isDerivedFrom(SoIndexedTriangleStripSet::getClassTypeId()))
    return facesOf((SoIndexedTriangleStripSet*)node);
  if (type.isDerivedFrom(SoTriangleStripSet::getClassTypeId())) return facesOf((SoTriangleStripSet*)node);
  if (type.isDerivedFrom(SoGroup::getClassTypeId())) {
    SoGroup* group = type.isDerivedFrom(SoSeparator::getClassTypeId()) ? new SoSeparator : new SoGroup;
    SoGroup* old = (SoGroup*)node;
    for (int i = 0; i < old->getNumChildren(); i++) group->addChild(old->getChild(i));
    return group;
  }
  return nullptr;
}

// Fields of the toolkit's that VRML 1.0's form of the node lacks.
void clearToolkitFields(SoNode* node) {
  if (node->isOfType(SoCamera::getClassTypeId())) {
    SoCamera* camera = (SoCamera*)node;
    camera->viewportMapping.setDefault(TRUE);
    camera->aspectRatio.setDefault(TRUE);
    camera->nearDistance.setDefault(TRUE);
    camera->farDistance.setDefault(TRUE);
  } else if (node->isOfType(SoTexture2::getClassTypeId())) {
    ((SoTexture2*)node)->model.setDefault(TRUE);
    ((SoTexture2*)node)->blendColor.setDefault(TRUE);
  }
}

void convertBelow(SoGroup* group, std::vector<std::string>& dropped) {
  for (int i = group->getNumChildren() - 1; i >= 0; i--) {
    SoNode* child = group->getChild(i);
    SoNode* form = vrmlForm(child);
    if (!form) {
      std::string name = child->getTypeId().getName().getString();
      if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) dropped.push_back(name);
      group->removeChild(i);
      continue;
    }
    if (form != child) group->replaceChild(i, form);
    clearToolkitFields(form);
    if (form->isOfType(SoGroup::getClassTypeId())) convertBelow((SoGroup*)form, dropped);
  }
}

}  // namespace

bool YqnVRML1Nodes::isVRML1(const char* typeName) {
  for (const char* name : kVRML1Types)
    if (strcmp(name, typeName) == 0) return true;
  return false;
}

std::vector<std::string> YqnVRML1Nodes::convert(SoNode* root) {
  std::vector<std::string> dropped;
  if (!root) return dropped;
  clearToolkitFields(root);
  if (root->isOfType(SoGroup::getClassTypeId())) convertBelow((SoGroup*)root, dropped);
  std::reverse(dropped.begin(), dropped.end());
  return dropped;
}
