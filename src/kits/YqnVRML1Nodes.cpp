/*
 * Rewrites a scene graph in place so that what remains can be written as VRML 1.0, and returns the
 * type names of what had to be left out. One pass with a callback action first records the
 * triangles or lines of shapes the format lacks, keyed by node. A second pass goes down the groups
 * and keeps, replaces or removes their children, looking shapes up in that record. The order
 * matters, since the second pass removes nodes that the drawing depends on. Triangle strip sets
 * are not drawn but converted through their indices, which keeps shared vertices shared.
 */
#include "YqnVRML1Nodes.h"

#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/SoType.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoProfile.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <Inventor/nodes/SoProfileCoordinate3.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTriangleStripSet.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// These are Inventor type names, which for built-in classes lack the So prefix: SoCube is
// registered as Cube. A subclass registered under a name of its own does not match, even when its
// base is listed.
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
  // A run 4 5 6 7 -1 gives 4 5 6 -1 and then, turned, 6 5 7 -1. Runs with fewer than three indices
  // give nothing.
  size_t start = 0;
  while (start < strips.size()) {
    size_t end = start;
    while (end < strips.size() && strips[end] >= 0) end++;
    // Written as i + 2 < end because the indices are unsigned: end - 2 would wrap around for a run
    // shorter than two.
    for (size_t i = start; i + 2 < end; i++) {
      // Counted from the start of the run, not of the list, so the first triangle of a later strip
      // is not turned.
      bool odd = (i - start) & 1;
      faces.push_back(strips[odd ? i + 1 : i]);
      faces.push_back(strips[odd ? i : i + 1]);
      faces.push_back(strips[i + 2]);
      faces.push_back(-1);
    }
    // Steps over the end marker. For a last run without one, this passes the size and ends the
    // loop.
    start = end + 1;
  }
}

std::vector<int32_t> values(const SoMFInt32& field) {
  return std::vector<int32_t>(field.getValues(0), field.getValues(0) + field.getNum());
}

void setValues(SoMFInt32& field, const std::vector<int32_t>& v) {
  // Sets the length first, because setValues on a field can lengthen it but does not cut off old
  // values beyond the new ones.
  field.setNum((int)v.size());
  if (!v.empty()) field.setValues(0, (int)v.size(), v.data());
}

// An index list of the strips' vertices converts with them; one of their
// triangles (or empty) stays as it is.
void convertIndex(const SoMFInt32& from, int coordCount, SoMFInt32& to) {
  std::vector<int32_t> v = values(from);
  // Leaves the target at its own default. A lone -1 is Inventor's default for these lists and
  // holds no real index, so it must not reach the length test below.
  if (v.empty() || (v.size() == 1 && v[0] == -1)) return;
  // Equal length, end markers included, is what tells a list by vertex from one by triangle. With
  // coordIndex 0 1 2 3 -1 the count is 5: a list of five entries is split like the strips, while
  // one of two entries, for the two triangles, is copied.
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
  // The count comes from the strips, not from the converted triangles, since convertIndex compares
  // it with lists still laid out as strips.
  int count = strips->coordIndex.getNum();
  convertIndex(strips->materialIndex, count, faces->materialIndex);
  convertIndex(strips->normalIndex, count, faces->normalIndex);
  convertIndex(strips->textureCoordIndex, count, faces->textureCoordIndex);
  return faces;
}

SoIndexedFaceSet* facesOf(SoTriangleStripSet* strips) {
  // This set has no indices, so its consecutive coordinates are numbered here. With startIndex 2
  // and numVertices 3, 4 the runs are 2 3 4 -1 5 6 7 8 -1, which become the triangles 2 3 4, 5 6 7
  // and 7 6 8.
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

// What a shape VRML 1.0 lacks (3D text, line and face sets of the
// toolkit's, NURBS) draws where it is first met: its triangles, else its
// line segments, in the shape's own space.
struct Drawn {
  // Whether a texture image was in effect when the shape was first met; without one, geometryOf
  // leaves the texture coordinates out.
  bool textured = false;
  // Points, normals and texCoords grow together in add, so one index serves for the three.
  // Vertices are not merged: two triangles take six entries even when they share an edge.
  std::vector<SbVec3f> points, normals;
  std::vector<SbVec2f> texCoords;
  std::vector<int32_t> faces, lines;
  int add(const SoPrimitiveVertex* v) {
    points.push_back(v->getPoint());
    normals.push_back(v->getNormal());
    // Keeps the first two of the four components, which is what a TextureCoordinate2 node holds.
    const SbVec4f& t = v->getTextureCoords();
    texCoords.push_back(SbVec2f(t[0], t[1]));
    return (int)points.size() - 1;
  }
};

struct Drawing {
  std::map<SoNode*, Drawn> shapes;
  // Null makes the triangle and line callbacks ignore what arrives, as for shapes that need no
  // drawing or were drawn before.
  SoNode* current = nullptr;  // the shape being drawn, when first met
};

bool needsDrawing(SoNode* node) {
  SoType type = node->getTypeId();
  return type.isDerivedFrom(SoShape::getClassTypeId()) &&
         !YqnVRML1Nodes::isVRML1(type.getName().getString()) &&
         !type.isDerivedFrom(SoIndexedTriangleStripSet::getClassTypeId()) &&
         !type.isDerivedFrom(SoTriangleStripSet::getClassTypeId());
}

SoCallbackAction::Response shapeStart(void* data, SoCallbackAction* action, const SoNode* node) {
  Drawing* drawing = (Drawing*)data;
  SoNode* shape = (SoNode*)node;
  drawing->current = nullptr;
  // A shape used in several places is traversed once for each. Recording it again would append its
  // triangles a second time to the same entry.
  if (!needsDrawing(shape) || drawing->shapes.count(shape)) return SoCallbackAction::CONTINUE;
  drawing->current = shape;
  // Creates the entry even if no triangle or line follows, so such a shape is still found later
  // and geometryOf then returns null for it.
  Drawn& drawn = drawing->shapes[shape];
  SbVec2s size;
  int components = 0;
  // Asked for here because the texture is part of the traversal state, which is known while the
  // action stands at the shape.
  drawn.textured = action->getTextureImage(size, components) != nullptr && size[0] > 0 && size[1] > 0;
  return SoCallbackAction::CONTINUE;
}

void triangleDrawn(void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
                   const SoPrimitiveVertex* c) {
  Drawing* drawing = (Drawing*)data;
  if (!drawing->current) return;
  Drawn& drawn = drawing->shapes[drawing->current];
  // The first triangle of a shape adds 0 1 2 and the marker below, the next one 3 4 5.
  for (const SoPrimitiveVertex* v : {a, b, c}) drawn.faces.push_back(drawn.add(v));
  drawn.faces.push_back(-1);
}

void lineDrawn(void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b) {
  Drawing* drawing = (Drawing*)data;
  if (!drawing->current) return;
  Drawn& drawn = drawing->shapes[drawing->current];
  for (const SoPrimitiveVertex* v : {a, b}) drawn.lines.push_back(drawn.add(v));
  drawn.lines.push_back(-1);
}

void drawShapes(SoNode* root, Drawing& drawing) {
  SoCallbackAction action;
  // Registered for the base class, so that shapeStart runs before the primitives of any shape and
  // sets or clears current for them.
  action.addPreCallback(SoShape::getClassTypeId(), shapeStart, &drawing);
  action.addTriangleCallback(SoShape::getClassTypeId(), triangleDrawn, &drawing);
  action.addLineSegmentCallback(SoShape::getClassTypeId(), lineDrawn, &drawing);
  action.apply(root);
}

// A separator of the drawn geometry with its own coordinates, normals and
// texture coordinates, one material for all; null when nothing was drawn.
SoNode* geometryOf(const Drawn& drawn) {
  // Triangles win: if a shape gave both, its line segments are not written.
  bool faces = !drawn.faces.empty();
  if (!faces && drawn.lines.empty()) return nullptr;
  SoSeparator* group = new SoSeparator;
  SoCoordinate3* coordinates = new SoCoordinate3;
  coordinates->point.setValues(0, (int)drawn.points.size(), drawn.points.data());
  group->addChild(coordinates);
  SoMaterialBinding* materialBinding = new SoMaterialBinding;
  // Overrides a binding inherited from the scene, such as one by face, whose count would no longer
  // fit the new triangles.
  materialBinding->value = SoMaterialBinding::OVERALL;
  group->addChild(materialBinding);
  if (faces) {
    SoNormal* normals = new SoNormal;
    normals->vector.setValues(0, (int)drawn.normals.size(), drawn.normals.data());
    group->addChild(normals);
    SoNormalBinding* normalBinding = new SoNormalBinding;
    // The set's normalIndex stays at its default, which makes Inventor use coordIndex for the
    // normals as well. That works because points and normals run in parallel.
    normalBinding->value = SoNormalBinding::PER_VERTEX_INDEXED;
    group->addChild(normalBinding);
  }
  if (drawn.textured) {
    SoTextureCoordinate2* texCoords = new SoTextureCoordinate2;
    texCoords->point.setValues(0, (int)drawn.texCoords.size(), drawn.texCoords.data());
    group->addChild(texCoords);
  }
  if (faces) {
    SoIndexedFaceSet* set = new SoIndexedFaceSet;
    setValues(set->coordIndex, drawn.faces);
    group->addChild(set);
  } else {
    SoIndexedLineSet* set = new SoIndexedLineSet;
    setValues(set->coordIndex, drawn.lines);
    group->addChild(set);
  }
  return group;
}

// The VRML 1.0 form of a node, the node itself when it is one, or null.
SoNode* vrmlForm(SoNode* node, const Drawing& drawing) {
  SoType type = node->getTypeId();
  if (YqnVRML1Nodes::isVRML1(type.getName().getString())) return node;
  // The scene's own texture node is written as a plain Texture2.
  if (type.isDerivedFrom(SoTexture2::getClassTypeId())) return node;
  // Finding an entry settles the matter: a shape that drew nothing gives null here and is removed
  // by convertBelow.
  auto drawn = drawing.shapes.find(node);
  if (drawn != drawing.shapes.end()) return geometryOf(drawn->second);
  if (type.isDerivedFrom(SoIndexedTriangleStripSet::getClassTypeId()))
    return facesOf((SoIndexedTriangleStripSet*)node);
  if (type.isDerivedFrom(SoTriangleStripSet::getClassTypeId())) return facesOf((SoTriangleStripSet*)node);
  if (type.isDerivedFrom(SoGroup::getClassTypeId())) {
    // A type derived from Separator must stay one, or its properties would leak to the siblings
    // after it. The children are shared with the old group, not copied, and convertBelow goes on
    // to convert them under the new one.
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
    // Changes the flag, not the value: Inventor leaves fields marked as default out when it writes
    // a node.
    camera->viewportMapping.setDefault(TRUE);
    camera->aspectRatio.setDefault(TRUE);
    camera->nearDistance.setDefault(TRUE);
    camera->farDistance.setDefault(TRUE);
  } else if (node->isOfType(SoTexture2::getClassTypeId())) {
    ((SoTexture2*)node)->model.setDefault(TRUE);
    ((SoTexture2*)node)->blendColor.setDefault(TRUE);
  }
}

// Fonts and profiles only shape text and surfaces: once those are drawn,
// leaving them out loses nothing.
bool shapesDrawnFrom(SoNode* node, const Drawing& drawing) {
  // If nothing needed drawing, the node's loss does count. A Font above a plain AsciiText, which
  // is kept as text, is therefore reported.
  if (drawing.shapes.empty()) return false;
  return node->isOfType(SoFont::getClassTypeId()) || node->isOfType(SoProfile::getClassTypeId()) ||
         node->isOfType(SoProfileCoordinate2::getClassTypeId()) ||
         node->isOfType(SoProfileCoordinate3::getClassTypeId());
}

void convertBelow(SoGroup* group, const Drawing& drawing, std::vector<std::string>& dropped) {
  // Goes from the last child to the first, so that removing one does not shift the indices still
  // to be visited.
  for (int i = group->getNumChildren() - 1; i >= 0; i--) {
    SoNode* child = group->getChild(i);
    SoNode* form = vrmlForm(child, drawing);
    if (!form) {
      // The name is taken before the removal, which may delete the child. A type is listed once,
      // however many of its nodes are removed.
      std::string name = child->getTypeId().getName().getString();
      if (!shapesDrawnFrom(child, drawing) && std::find(dropped.begin(), dropped.end(), name) == dropped.end())
        dropped.push_back(name);
      group->removeChild(i);
      continue;
    }
    if (form != child) group->replaceChild(i, form);
    clearToolkitFields(form);
    // Goes into the replacement, not the old child, which may be gone after replaceChild. Groups
    // made by geometryOf pass through unchanged, since they hold listed types.
    if (form->isOfType(SoGroup::getClassTypeId())) convertBelow((SoGroup*)form, drawing, dropped);
  }
}

}  // namespace

bool YqnVRML1Nodes::isVRML1(const char* typeName) {
  // The comparison is exact, upper and lower case included.
  for (const char* name : kVRML1Types)
    if (strcmp(name, typeName) == 0) return true;
  return false;
}

std::vector<std::string> YqnVRML1Nodes::convert(SoNode* root) {
  std::vector<std::string> dropped;
  // A null root gives an empty list, the same as a scene that lost nothing.
  if (!root) return dropped;
  // Shapes are drawn before anything changes: the drawing needs the fonts,
  // profiles and complexity that are left out after.
  Drawing drawing;
  drawShapes(root, drawing);
  // The root is not replaced or removed, whatever its type, since it has no parent here to change;
  // it has its fields cleared and its children converted. A caller that still needs the scene as
  // it was must pass a copy.
  clearToolkitFields(root);
  if (root->isOfType(SoGroup::getClassTypeId())) convertBelow((SoGroup*)root, drawing, dropped);
  // convertBelow collected the names from the back, so this restores scene order, by the last
  // place of each type: removed nodes of types A, B, A are collected as A, B and returned as B, A.
  std::reverse(dropped.begin(), dropped.end());
  return dropped;
}
