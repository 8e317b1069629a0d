/*
 * Rebuilds an Inventor scene graph as the kit's Qv nodes. `qv_from_inventor` looks a node up in
 * `made`, and otherwise has `convert` pick the Qv class by exact type and copy its fields; groups
 * call back into `qv_from_inventor` for each child, so the walk is recursive. Because results are
 * remembered, a node used in several places becomes one shared Qv node. The two maps are plain
 * file-wide state without a lock, so calls must not overlap between threads.
 */
#include "QvFromInventor.h"

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoMFColor.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoLevelOfDetail.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <cstring>
#include <unordered_map>

#include "QvNodes.h"

namespace {

// Finished conversions by source node. Entries stay for the life of the program, so later calls
// with the same node give the same result.
std::unordered_map<SoNode*, QvNode*> made;
// Nodes whose conversion is still running further up the call stack; this is how a cycle is
// noticed.
std::unordered_map<SoNode*, bool> in_progress;

// An exact match, unlike isOfType: an SoSeparator is not taken for an SoGroup although it derives
// from it. The tests in `convert` can therefore stand in any order.
template <class T>
bool is(SoNode* node) {
  return node->getTypeId() == T::getClassTypeId();
}

// The `copy` overloads each take one pair of field types, which keeps `convert` down to naming
// fields. A field it doesn't copy keeps what the Qv constructor gave it.
void copy(QvSFFloat& to, const SoSFFloat& from) { to.value = from.getValue(); }
void copy(QvSFLong& to, const SoSFInt32& from) { to.value = from.getValue(); }
void copy(QvSFBool& to, const SoSFBool& from) { to.value = from.getValue() ? 1 : 0; }
// The bits pass over unchanged as Inventor's numbers, without names.
void copy(QvSFBitMask& to, const SoSFBitMask& from) { to.value = from.getValue(); }
void copy(QvSFString& to, const SoSFString& from) { to.value = from.getValue().getString(); }

void copy(QvSFVec2f& to, const SoSFVec2f& from) {
  const SbVec2f& v = from.getValue();
  to.value[0] = v[0], to.value[1] = v[1];
}

void copy(QvSFVec3f& to, const SoSFVec3f& from) {
  const SbVec3f& v = from.getValue();
  to.value[0] = v[0], to.value[1] = v[1], to.value[2] = v[2];
}

void copy(QvSFColor& to, const SoSFColor& from) {
  const SbColor& v = from.getValue();
  to.value[0] = v[0], to.value[1] = v[1], to.value[2] = v[2];
}

// Inventor holds a rotation as a quaternion, so axis and angle are computed here and may differ
// from the numbers in the file, as when the axis wasn't of unit length.
void copy(QvSFRotation& to, const SoSFRotation& from) {
  SbVec3f axis;
  float angle;
  from.getValue(axis, angle);
  to.axis[0] = axis[0], to.axis[1] = axis[1], to.axis[2] = axis[2];
  to.angle = angle;
}

void copy(QvSFMatrix& to, const SoSFMatrix& from) {
  SbMat m;
  from.getValue().getValue(m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) to.value[i][j] = m[i][j];
}

void copy(QvSFImage& to, const SoSFImage& from) {
  SbVec2s size;
  int components;
  const unsigned char* bytes = from.getValue(size, components);
  to.size[0] = size[0];
  to.size[1] = size[1];
  to.numComponents = components;
  // A missing array or a size that isn't positive gives 0 bytes and an empty pixel list. Each
  // factor is widened first, since 32767 * 32767 * 4 is about 4.29 billion, more than a 32-bit int
  // holds.
  size_t count = bytes && size[0] > 0 && size[1] > 0 && components > 0
                     ? static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * static_cast<size_t>(components)
                     : 0;
  to.pixels.assign(bytes, bytes + count);
}

void copy(QvMFFloat& to, const SoMFFloat& from) {
  to.values.assign(from.getValues(0), from.getValues(0) + from.getNum());
}

void copy(QvMFLong& to, const SoMFInt32& from) {
  to.values.assign(from.getValues(0), from.getValues(0) + from.getNum());
}

// Points are flattened: (1,2) and (3,4) become 1, 2, 3, 4, so there are twice as many numbers as
// points.
void copy(QvMFVec2f& to, const SoMFVec2f& from) {
  to.values.clear();
  for (int i = 0; i < from.getNum(); ++i) {
    const SbVec2f& v = from[i];
    to.values.push_back(v[0]);
    to.values.push_back(v[1]);
  }
}

void copy(QvMField<3, float>& to, const SoMFVec3f& from) {
  to.values.clear();
  for (int i = 0; i < from.getNum(); ++i)
    for (int k = 0; k < 3; ++k) to.values.push_back(from[i][k]);
}

void copy(QvMField<3, float>& to, const SoMFColor& from) {
  to.values.clear();
  for (int i = 0; i < from.getNum(); ++i)
    for (int k = 0; k < 3; ++k) to.values.push_back(from[i][k]);
}

void copy(QvMFString& to, const SoMFString& from) {
  to.values.clear();
  for (int i = 0; i < from.getNum(); ++i) to.values.push_back(from[i].getString());
}

// VRML 1.0 names of the enumerations the converters read. Inventor folds
// DEFAULT into OVERALL (materials) and PER_VERTEX_INDEXED (normals), which
// the converters treat alike.
const char* binding_name(int value) {
  // Used for normal bindings as well, so it relies on SoNormalBinding giving the same names the
  // same numbers. A number not listed becomes "UNKNOWN".
  switch (value) {
    case SoMaterialBinding::OVERALL: return "OVERALL";
    case SoMaterialBinding::PER_PART: return "PER_PART";
    case SoMaterialBinding::PER_PART_INDEXED: return "PER_PART_INDEXED";
    case SoMaterialBinding::PER_FACE: return "PER_FACE";
    case SoMaterialBinding::PER_FACE_INDEXED: return "PER_FACE_INDEXED";
    case SoMaterialBinding::PER_VERTEX: return "PER_VERTEX";
    case SoMaterialBinding::PER_VERTEX_INDEXED: return "PER_VERTEX_INDEXED";
    default: return "UNKNOWN";
  }
}

// The number stays Inventor's own; the name comes from `binding_name` and not from the field's
// table, where two names can share a number.
void copy_binding(QvSFEnum& to, const SoSFEnum& from) {
  to.value = from.getValue();
  to.valueName = binding_name(to.value);
}

// The name lookup of an enumeration field is protected; a derived class
// may hand out its address.
struct EnumNames : SoSFEnum {
  // Finds the name that the field itself keeps for a value; an unknown value or a missing name
  // gives an empty string.
  static const char* of(const SoSFEnum& field, int value) {
    const SbName* name = nullptr;
    // The pointer's type is member of SoSFEnum, where the function is declared, so it can be
    // called on a plain SoSFEnum; no EnumNames object is made.
    SbBool (SoSFEnum::*lookup)(int, const SbName*&) const = &EnumNames::findEnumName;
    return (field.*lookup)(value, name) && name ? name->getString() : "";
  }
};

void copy_enum(QvSFEnum& to, const SoSFEnum& from) {
  to.value = from.getValue();
  to.valueName = EnumNames::of(from, to.value);
}

QvNode* convert(SoNode* node);

// Goes through `qv_from_inventor`, not `convert`, so shared children and cycles are recognised.
// One entry is added for each child, in order, even for a type without a Qv class, which keeps
// positions equal to Inventor's.
void copy_children(QvGroup* to, SoGroup* from) {
  for (int i = 0; i < from->getNumChildren(); ++i) to->children.push_back(qv_from_inventor(from->getChild(i)));
}

// Makes the node and its children; fields of its own are left to the caller. `Q` must derive from
// QvGroup, and the caller must have tested that `node` is a group, as the cast isn't checked.
template <class Q>
Q* group(SoNode* node) {
  Q* q = new Q;
  copy_children(q, static_cast<SoGroup*>(node));
  return q;
}

// Each branch tests the type before its static_cast, which is what makes the cast valid; a new
// branch must keep the two types in step. The result is a new node in every case, never null, and
// `qv_from_inventor` relies on that when it sets the name.
QvNode* convert(SoNode* n) {
  if (is<SoSeparator>(n)) return group<QvSeparator>(n);
  if (is<SoTransformSeparator>(n)) return group<QvTransformSeparator>(n);
  if (is<SoGroup>(n)) return group<QvGroup>(n);
  if (is<SoSwitch>(n)) {
    QvSwitch* q = group<QvSwitch>(n);
    // whichChild is a position among the children, so it holds because `copy_children` keeps their
    // order; negative values with a special meaning pass through as they are.
    copy(q->whichChild, static_cast<SoSwitch*>(n)->whichChild);
    return q;
  }
  if (is<SoLevelOfDetail>(n)) {
    QvLevelOfDetail* q = group<QvLevelOfDetail>(n);
    copy(q->screenArea, static_cast<SoLevelOfDetail*>(n)->screenArea);
    return q;
  }
  if (is<SoLOD>(n)) {
    QvLOD* q = group<QvLOD>(n);
    copy(q->range, static_cast<SoLOD*>(n)->range);
    copy(q->center, static_cast<SoLOD*>(n)->center);
    return q;
  }
  if (is<SoWWWAnchor>(n)) {
    SoWWWAnchor* s = static_cast<SoWWWAnchor*>(n);
    QvWWWAnchor* q = group<QvWWWAnchor>(n);
    copy(q->name, s->name);
    copy(q->description, s->description);
    copy_enum(q->map, s->map);
    return q;
  }
  if (is<SoCoordinate3>(n)) {
    QvCoordinate3* q = new QvCoordinate3;
    copy(q->point, static_cast<SoCoordinate3*>(n)->point);
    return q;
  }
  if (is<SoMaterial>(n)) {
    SoMaterial* s = static_cast<SoMaterial*>(n);
    QvMaterial* q = new QvMaterial;
    copy(q->ambientColor, s->ambientColor);
    copy(q->diffuseColor, s->diffuseColor);
    copy(q->specularColor, s->specularColor);
    copy(q->emissiveColor, s->emissiveColor);
    copy(q->shininess, s->shininess);
    copy(q->transparency, s->transparency);
    return q;
  }
  if (is<SoMaterialBinding>(n)) {
    QvMaterialBinding* q = new QvMaterialBinding;
    copy_binding(q->value, static_cast<SoMaterialBinding*>(n)->value);
    return q;
  }
  if (is<SoNormal>(n)) {
    QvNormal* q = new QvNormal;
    copy(q->vector, static_cast<SoNormal*>(n)->vector);
    return q;
  }
  if (is<SoNormalBinding>(n)) {
    QvNormalBinding* q = new QvNormalBinding;
    copy_binding(q->value, static_cast<SoNormalBinding*>(n)->value);
    return q;
  }
  if (is<SoShapeHints>(n)) {
    SoShapeHints* s = static_cast<SoShapeHints*>(n);
    QvShapeHints* q = new QvShapeHints;
    copy_enum(q->vertexOrdering, s->vertexOrdering);
    copy_enum(q->shapeType, s->shapeType);
    copy_enum(q->faceType, s->faceType);
    copy(q->creaseAngle, s->creaseAngle);
    return q;
  }
  if (is<SoTextureCoordinate2>(n)) {
    QvTextureCoordinate2* q = new QvTextureCoordinate2;
    copy(q->point, static_cast<SoTextureCoordinate2*>(n)->point);
    return q;
  }
  if (is<SoTexture2>(n)) {
    SoTexture2* s = static_cast<SoTexture2*>(n);
    QvTexture2* q = new QvTexture2;
    copy(q->filename, s->filename);
    // Pixels are copied when the texture names no file. Otherwise the image keeps the Qv node's
    // initial value, and the name is left to tell where the picture is.
    if (q->filename.value.empty()) copy(q->image, s->image);
    copy_enum(q->wrapS, s->wrapS);
    copy_enum(q->wrapT, s->wrapT);
    return q;
  }
  if (is<SoTexture2Transform>(n)) {
    SoTexture2Transform* s = static_cast<SoTexture2Transform*>(n);
    QvTexture2Transform* q = new QvTexture2Transform;
    copy(q->translation, s->translation);
    copy(q->rotation, s->rotation);
    copy(q->scaleFactor, s->scaleFactor);
    copy(q->center, s->center);
    return q;
  }
  if (is<SoDirectionalLight>(n)) {
    SoDirectionalLight* s = static_cast<SoDirectionalLight*>(n);
    QvDirectionalLight* q = new QvDirectionalLight;
    copy(q->on, s->on);
    copy(q->intensity, s->intensity);
    copy(q->color, s->color);
    copy(q->direction, s->direction);
    return q;
  }
  if (is<SoPointLight>(n)) {
    SoPointLight* s = static_cast<SoPointLight*>(n);
    QvPointLight* q = new QvPointLight;
    copy(q->on, s->on);
    copy(q->intensity, s->intensity);
    copy(q->color, s->color);
    copy(q->location, s->location);
    return q;
  }
  if (is<SoSpotLight>(n)) {
    SoSpotLight* s = static_cast<SoSpotLight*>(n);
    QvSpotLight* q = new QvSpotLight;
    copy(q->on, s->on);
    copy(q->intensity, s->intensity);
    copy(q->color, s->color);
    copy(q->location, s->location);
    copy(q->direction, s->direction);
    copy(q->dropOffRate, s->dropOffRate);
    copy(q->cutOffAngle, s->cutOffAngle);
    return q;
  }
  if (is<SoOrthographicCamera>(n)) {
    SoOrthographicCamera* s = static_cast<SoOrthographicCamera*>(n);
    QvOrthographicCamera* q = new QvOrthographicCamera;
    // Inventor's other camera fields, such as nearDistance and farDistance, are not carried over,
    // here or for the perspective camera.
    copy(q->position, s->position);
    copy(q->orientation, s->orientation);
    copy(q->focalDistance, s->focalDistance);
    copy(q->height, s->height);
    return q;
  }
  if (is<SoPerspectiveCamera>(n)) {
    SoPerspectiveCamera* s = static_cast<SoPerspectiveCamera*>(n);
    QvPerspectiveCamera* q = new QvPerspectiveCamera;
    copy(q->position, s->position);
    copy(q->orientation, s->orientation);
    copy(q->focalDistance, s->focalDistance);
    copy(q->heightAngle, s->heightAngle);
    return q;
  }
  if (is<SoTransform>(n)) {
    SoTransform* s = static_cast<SoTransform*>(n);
    QvTransform* q = new QvTransform;
    // The parts stay separate and aren't multiplied into a matrix, so whoever uses them must
    // combine them in the right order.
    copy(q->translation, s->translation);
    copy(q->rotation, s->rotation);
    copy(q->scaleFactor, s->scaleFactor);
    copy(q->scaleOrientation, s->scaleOrientation);
    copy(q->center, s->center);
    return q;
  }
  if (is<SoRotation>(n)) {
    QvRotation* q = new QvRotation;
    copy(q->rotation, static_cast<SoRotation*>(n)->rotation);
    return q;
  }
  if (is<SoMatrixTransform>(n)) {
    QvMatrixTransform* q = new QvMatrixTransform;
    copy(q->matrix, static_cast<SoMatrixTransform*>(n)->matrix);
    return q;
  }
  if (is<SoTranslation>(n)) {
    QvTranslation* q = new QvTranslation;
    copy(q->translation, static_cast<SoTranslation*>(n)->translation);
    return q;
  }
  if (is<SoScale>(n)) {
    QvScale* q = new QvScale;
    copy(q->scaleFactor, static_cast<SoScale*>(n)->scaleFactor);
    return q;
  }
  if (is<SoCone>(n)) {
    SoCone* s = static_cast<SoCone*>(n);
    QvCone* q = new QvCone;
    copy(q->parts, s->parts);
    copy(q->bottomRadius, s->bottomRadius);
    copy(q->height, s->height);
    return q;
  }
  if (is<SoCube>(n)) {
    SoCube* s = static_cast<SoCube*>(n);
    QvCube* q = new QvCube;
    copy(q->width, s->width);
    copy(q->height, s->height);
    copy(q->depth, s->depth);
    return q;
  }
  if (is<SoCylinder>(n)) {
    SoCylinder* s = static_cast<SoCylinder*>(n);
    QvCylinder* q = new QvCylinder;
    copy(q->parts, s->parts);
    copy(q->radius, s->radius);
    copy(q->height, s->height);
    return q;
  }
  if (is<SoSphere>(n)) {
    QvSphere* q = new QvSphere;
    copy(q->radius, static_cast<SoSphere*>(n)->radius);
    return q;
  }
  if (is<SoIndexedFaceSet>(n)) {
    SoIndexedFaceSet* s = static_cast<SoIndexedFaceSet*>(n);
    QvIndexedFaceSet* q = new QvIndexedFaceSet;
    // The -1 that ends a face is copied like an index, so the lists keep their length and layout;
    // the same goes for line sets below.
    copy(q->coordIndex, s->coordIndex);
    copy(q->materialIndex, s->materialIndex);
    copy(q->normalIndex, s->normalIndex);
    copy(q->textureCoordIndex, s->textureCoordIndex);
    return q;
  }
  if (is<SoIndexedLineSet>(n)) {
    SoIndexedLineSet* s = static_cast<SoIndexedLineSet*>(n);
    QvIndexedLineSet* q = new QvIndexedLineSet;
    copy(q->coordIndex, s->coordIndex);
    copy(q->materialIndex, s->materialIndex);
    copy(q->normalIndex, s->normalIndex);
    copy(q->textureCoordIndex, s->textureCoordIndex);
    return q;
  }
  if (is<SoPointSet>(n)) {
    SoPointSet* s = static_cast<SoPointSet*>(n);
    QvPointSet* q = new QvPointSet;
    copy(q->startIndex, s->startIndex);
    // A count of -1, Inventor's way to say all the remaining points, is passed on and not worked
    // out here.
    copy(q->numPoints, s->numPoints);
    return q;
  }
  if (is<SoWWWInline>(n)) {
    SoWWWInline* s = static_cast<SoWWWInline*>(n);
    QvWWWInline* q = new QvWWWInline;
    // The name and box are all that is taken; the scene that the name refers to isn't fetched or
    // visited here.
    copy(q->name, s->name);
    copy(q->bboxSize, s->bboxSize);
    copy(q->bboxCenter, s->bboxCenter);
    return q;
  }
  if (is<SoInfo>(n)) {
    QvInfo* q = new QvInfo;
    copy(q->string, static_cast<SoInfo*>(n)->string);
    return q;
  }
  if (is<SoAsciiText>(n)) {
    SoAsciiText* s = static_cast<SoAsciiText*>(n);
    QvAsciiText* q = new QvAsciiText;
    copy(q->string, s->string);
    copy(q->spacing, s->spacing);
    copy_enum(q->justification, s->justification);
    copy(q->width, s->width);
    return q;
  }
  if (is<SoFontStyle>(n)) {
    SoFontStyle* s = static_cast<SoFontStyle*>(n);
    QvFontStyle* q = new QvFontStyle;
    copy(q->size, s->size);
    copy_enum(q->family, s->family);
    copy(q->style, s->style);
    return q;
  }
  // Reached by types without a branch and by subclasses of those that have one. An SoSelection,
  // for example, derives from SoSeparator but ends here, with its class name and, being a group,
  // its children.
  QvUnknownNode* q = new QvUnknownNode;
  q->className = n->getTypeId().getName().getString();
  if (n->isOfType(SoGroup::getClassTypeId())) copy_children(q, static_cast<SoGroup*>(n));
  return q;
}

}  // namespace

// The result is a snapshot: changes made to the Inventor node afterwards don't show in it. It
// stays in `made`, so a caller that deleted it would leave a dangling pointer for the next call.
QvNode* qv_from_inventor(SoNode* node) {
  auto found = made.find(node);
  if (found != made.end()) return found->second;
  // A node used inside itself: the inner use stands for nothing.
  if (in_progress[node]) return new QvUnknownNode;
  // Set before `convert`, which may come back to this node through its children. If a group holds
  // itself, the outer call gives the Qv group and the inner one a fresh, unfilled unknown node,
  // which isn't remembered.
  in_progress[node] = true;
  node->ref();  // kept for good: the map must never see its address again
  QvNode* q = convert(node);
  in_progress.erase(node);
  q->objName = node->getName().getString();
  // Looked up anew, since the recursion may have added entries and so invalidated the iterator
  // `found`.
  made[node] = q;
  return q;
}
