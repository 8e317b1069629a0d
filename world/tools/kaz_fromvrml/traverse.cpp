// The traversal hooks of the node classes and the dispatch to the writers.
#include <cstdio>
#include <cstring>

#include "fromvrml.h"

namespace {

void traverse_children(QvGroup* group, QvState* state) {
  for (int i = 0; i < group->getNumChildren(); ++i) group->getChild(i)->traverse(state);
}

void add(QvState* state, QvState::StackIndex stack, QvNode* node,
         QvElement::NodeType type = QvElement::Unknown) {
  QvElement* e = new QvElement;
  e->data = node;
  e->type = type;
  state->addElement(stack, e);
}

}  // namespace

void analyseState(QvNode* node, QvState* state, const char* class_name) {
  if (!strcmp(class_name, "QvIndexedFaceSet")) ParseIndexedFaceSet(state, static_cast<QvIndexedFaceSet*>(node));
  if (!strcmp(class_name, "QvIndexedLineSet")) ParseIndexedLineSet(state, static_cast<QvIndexedLineSet*>(node));
  if (!strcmp(class_name, "QvDirectionalLight"))
    PrintDirectionalLightInfo(state, static_cast<QvDirectionalLight*>(node));
  if (!strcmp(class_name, "QvPointLight")) PrintPointLightInfo(state, static_cast<QvPointLight*>(node));
  if (!strcmp(class_name, "QvSpotLight")) PrintSpotLightInfo(state, static_cast<QvSpotLight*>(node));
  if (!strcmp(class_name, "QvPerspectiveCamera"))
    PrintPerspCameraInfo(state, static_cast<QvPerspectiveCamera*>(node));
  if (!strcmp(class_name, "QvCube")) DrawCube(state, static_cast<QvCube*>(node));
  if (!strcmp(class_name, "QvCone")) DrawCone(state, static_cast<QvCone*>(node));
  if (!strcmp(class_name, "QvCylinder")) DrawCylinder(state, static_cast<QvCylinder*>(node));
  if (!strcmp(class_name, "QvSphere")) DrawSphere(state, static_cast<QvSphere*>(node));
  if (!strcmp(class_name, "QvWWWInline")) IncludeWorld(state, static_cast<QvWWWInline*>(node));
}

#define DISPATCH(CLASS) analyseState(this, state, #CLASS)

void QvGroup::traverse(QvState* state) { traverse_children(this, state); }

void QvSeparator::traverse(QvState* state) {
  state->push();
  traverse_children(this, state);
  state->pop();
}

void QvTransformSeparator::traverse(QvState* state) {
  QvElement* marker = new QvElement;
  marker->data = this;
  marker->type = QvElement::NoOpTransform;
  state->addElement(QvState::TransformationIndex, marker);
  traverse_children(this, state);
  while (state->getTopElement(QvState::TransformationIndex) != marker &&
         state->getTopElement(QvState::TransformationIndex) != nullptr)
    state->popElement(QvState::TransformationIndex);
}

void QvSwitch::traverse(QvState* state) {
  long which = whichChild.value;
  if (which == -3) traverse_children(this, state);
  else if (which >= 0 && which < getNumChildren()) getChild(static_cast<int>(which))->traverse(state);
}

void QvLevelOfDetail::traverse(QvState* state) {
  if (getNumChildren() > 0) getChild(0)->traverse(state);
}

void QvLOD::traverse(QvState* state) {
  if (getNumChildren() > 0) getChild(0)->traverse(state);
}

void QvWWWAnchor::traverse(QvState* state) {
  DISPATCH(QvWWWAnchor);
  add(state, QvState::WWWAnchorIndex, this);
  traverse_children(this, state);
  state->popElement(QvState::WWWAnchorIndex);
}

#define PROPERTY(CLASS, STACK)             \
  void CLASS::traverse(QvState* state) {   \
    DISPATCH(CLASS);                       \
    add(state, QvState::STACK, this);      \
  }

PROPERTY(QvCoordinate3, Coordinate3Index)
PROPERTY(QvMaterial, MaterialIndex)
PROPERTY(QvMaterialBinding, MaterialBindingIndex)
PROPERTY(QvNormal, NormalIndex)
PROPERTY(QvNormalBinding, NormalBindingIndex)
PROPERTY(QvShapeHints, ShapeHintsIndex)
PROPERTY(QvTextureCoordinate2, TextureCoordinate2Index)
PROPERTY(QvTexture2, Texture2Index)
PROPERTY(QvTexture2Transform, Texture2TransformationIndex)

#define TYPED(CLASS, STACK, TYPE)                          \
  void CLASS::traverse(QvState* state) {                   \
    DISPATCH(CLASS);                                       \
    add(state, QvState::STACK, this, QvElement::TYPE);     \
  }

TYPED(QvDirectionalLight, LightIndex, DirectionalLight)
TYPED(QvPointLight, LightIndex, PointLight)
TYPED(QvSpotLight, LightIndex, SpotLight)
TYPED(QvOrthographicCamera, CameraIndex, OrthographicCamera)
TYPED(QvPerspectiveCamera, CameraIndex, PerspectiveCamera)

#define TRANSFORM(CLASS, TYPE)                                              \
  void CLASS::traverse(QvState* state) {                                    \
    add(state, QvState::TransformationIndex, this, QvElement::TYPE);        \
  }

TRANSFORM(QvTransform, Transform)
TRANSFORM(QvRotation, Rotation)
TRANSFORM(QvMatrixTransform, MatrixTransform)
TRANSFORM(QvTranslation, Translation)
TRANSFORM(QvScale, Scale)

#define SHAPE(CLASS) \
  void CLASS::traverse(QvState* state) { DISPATCH(CLASS); }

SHAPE(QvCone)
SHAPE(QvCube)
SHAPE(QvCylinder)
SHAPE(QvIndexedFaceSet)
SHAPE(QvIndexedLineSet)
SHAPE(QvPointSet)
SHAPE(QvSphere)
SHAPE(QvWWWInline)
SHAPE(QvInfo)

void QvAsciiText::traverse(QvState*) {}
void QvFontStyle::traverse(QvState*) {}
// A node outside VRML 1.0 is skipped, unless it is a shape of Open
// Inventor's (a scene that only looks like VRML): the world would lack it.
void QvUnknownNode::traverse(QvState*) {
  static const char* const kInventorShapes[] = {
      "IndexedTriangleStripSet", "TriangleStripSet", "FaceSet", "LineSet", "QuadMesh",
      "NurbsCurve", "NurbsSurface", "IndexedNurbsCurve", "IndexedNurbsSurface", "Text2", "Text3"};
  for (const char* shape : kInventorShapes)
    if (className == shape) {
      fprintf(stderr, "kaz_fromvrml: cannot read the shape %s: it is an Open Inventor node, not VRML 1.0\n",
              shape);
      fail_exit();
    }
}
