/*
 * Reads and changes how the selected kits are shaded: the normal binding, the lit sides and the
 * crease angle. Selecting a kit loads its nodes into the fields shading, sides and angle. The
 * one-argument setters store a new value and, while the tool is active, pass it to apply, which
 * walks the project manager's selection and calls the static setters. Those write scene nodes and
 * leave the normals alone, so apply calls computeNorm after them. The static defaults, filled from
 * the resources, feed setDefaultParts.
 */
#include "YqlShading.h"

#include <Inventor/SoLists.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "YqcDisplayStyle.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqnFullPath.h"
#include "YqnNormTexKit.h"
#include "YqnTarvoKit.h"
#include "YquString.h"

int YqlShading::_defaultShading = 0;
int YqlShading::_defaultSides = 2;
float YqlShading::_defaultAngle = 30.0f;

YqlShading::YqlShading(SoSelection* sel)
    : YqmSelOperation(sel), shading(0), sides(2), angle(30.0f) {
  strcpy(toolName, "Shading");
  cancelCB = YqcDisplayStyleDismiss;
  // The static fields serve as the initial values, and no user data is registered because
  // resourceCB writes static fields alone.
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    r->create("Display.shading", resourceCB, YqmResourceMgr::INT, &_defaultShading, nullptr);
    r->create("Display.sides", resourceCB, YqmResourceMgr::INT, &_defaultSides, nullptr);
    r->create("Display.angle", resourceCB, YqmResourceMgr::FLOAT, &_defaultAngle, nullptr);
  }
}

int YqlShading::activate() {
  YqmSelOperation::activate();
  return 1;
}

int YqlShading::deactivate() {
  YqmTool::deactivate(0);
  return 1;
}

// Groups pass whatever their type. Other kits pass by a range test, so the order of the type
// values from FACES to POTTER decides what can be edited.
SoSeparatorKit* YqlShading::canEditObject(SoNode* node, int) {
  if (!node || !node->isOfType(YqnTarvoKit::getClassTypeId())) return nullptr;
  int type = YqnTarvoKit::getType(node);
  if (YqnTarvoKit::isGroupObj(node) || (type >= YqnTarvoKit::FACES && type <= YqnTarvoKit::POTTER))
    return (SoSeparatorKit*)node;
  return nullptr;
}

int YqlShading::selectionCallback(SoPath* path) {
  if (!active || !path) return 0;
  SoNode* tail = yqnFullTail(path);
  if (!tail->isOfType(YqnTarvoKit::getClassTypeId())) return 0;
  YqnTarvoKit* kit = (YqnTarvoKit*)tail;
  object = kit;
  SoShapeHints* hints = (SoShapeHints*)kit->getPart("shapeHints", TRUE);
  // The node stores radians and the tool degrees: a crease angle of 0.5236 becomes 30.
  angle = float(hints->creaseAngle.getValue() * 180.0 / M_PI);
  // This mirrors the static setSides: BOTH is stored as an unknown shape type, and the normal flip
  // flag separates INSIDE from OUTSIDE. The vertex ordering is not consulted, since 3D text leaves
  // it unknown.
  if (hints->shapeType.getValue() == SoShapeHints::UNKNOWN_SHAPE_TYPE)
    sides = BOTH;
  else
    sides = ((YqnNormTexKit*)kit->getPart("normTex", TRUE))->isNormalFlip.getValue() ? INSIDE : OUTSIDE;
  // Indexed and plain bindings count as the same choice. With another binding the field keeps its
  // earlier value.
  switch (((SoNormalBinding*)kit->getPart("normalBinding", TRUE))->value.getValue()) {
    case SoNormalBinding::PER_VERTEX:
    case SoNormalBinding::PER_VERTEX_INDEXED: shading = SMOOTH; break;
    case SoNormalBinding::PER_FACE:
    case SoNormalBinding::PER_FACE_INDEXED: shading = FACETED; break;
    case SoNormalBinding::OVERALL: shading = OVERALL; break;
    default: break;
  }
  YqcShadingUpdateUI();
  return 1;
}

int YqlShading::deselectionCallback(SoPath*) {
  if (!active) return 0;
  YqcShadingUpdateUI();
  return 1;
}

void YqlShading::setShading(int type) {
  shading = type;
  if (active) apply(SHADING);
}

void YqlShading::setSides(int type) {
  sides = type;
  if (active && object) apply(SIDES);
}

void YqlShading::setAngle(float degrees) {
  angle = degrees;
  if (active && object) apply(ANGLE);
}

// Writes a single property per call, so kits selected together keep their differences in the other
// two.
void YqlShading::apply(Change change) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!manager) return;
  // The selection first: giving a duplicate its own copy selects the copy.
  SoNodeList selection;
  // The list references its nodes, so the kits stay alive even if the manager's selection changes
  // during the loop below.
  for (int i = 0; i < manager->getNumSelected(); i++)
    if (YqnTarvoKit* selected = manager->getSelectedObj(i)) selection.append(selected);
  SoBaseList leaves;
  for (int i = 0; i < selection.getLength(); i++) {
    YqnTarvoKit* selected = (YqnTarvoKit*)selection[i];
    leaves.truncate(0);
    selected->getGroupedChildren(leaves);
    // A kit without grouped children is its own leaf; an empty group adds nothing.
    if (leaves.getLength() == 0 && !YqnTarvoKit::isGroupObj(selected)) leaves.append(selected);
    for (int k = 0; k < leaves.getLength(); k++) {
      YqnTarvoKit* leaf = (YqnTarvoKit*)leaves[k];
      switch (change) {
        case SHADING:
          setShading(leaf, shading);
          // The binding decides how many normals the shape needs, so they are computed after it is
          // set.
          YqnTarvoKit::computeNorm(leaf);
          break;
        case SIDES:
          setSides(leaf, sides);
          YqnTarvoKit::computeNorm(leaf);
          break;
        case ANGLE:
          setAngle(leaf, angle);
          // A duplicate shares its normals with its original: it gets its
          // own copy first, so that only it changes.
          leaf = (YqnTarvoKit*)manager->unduplicate(leaf);
          // A packed kit is unpacked for the computation and packed again, so that it ends in the
          // state it came in.
          if (leaf->isPacked()) {
            leaf->pack(0);
            YqnTarvoKit::computeNorm(leaf);
            leaf->pack(1);
          } else {
            YqnTarvoKit::computeNorm(leaf);
          }
          break;
      }
    }
  }
}

// The values are stored twice: the static fields serve setDefaultParts at once, and the resources
// hold them as settings.
void YqlShading::useAsDefaults() {
  _defaultShading = shading;
  _defaultSides = sides;
  _defaultAngle = angle;
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    r->setInt("Display.shading", shading);
    r->setInt("Display.sides", sides);
    r->setFloat("Display.angle", angle);
  }
}

void YqlShading::setShading(YqnTarvoKit* kit, int type) {
  if (!kit) return;
  SoNormalBinding* binding = (SoNormalBinding*)kit->getPart("normalBinding", TRUE);
  switch (type) {
    case SMOOTH: binding->value = SoNormalBinding::PER_VERTEX_INDEXED; break;
    case FACETED: binding->value = SoNormalBinding::PER_FACE_INDEXED; break;
    case OVERALL: binding->value = SoNormalBinding::OVERALL; break;
    default: break;
  }
}

// In Open Inventor a solid shape with a known ordering has its back faces culled, while a known
// ordering with an unknown shape type turns on two-sided lighting. INSIDE therefore reverses the
// ordering of OUTSIDE, and BOTH keeps the ordering but drops SOLID.
void YqlShading::setSides(YqnTarvoKit* kit, int type) {
  if (!kit) return;
  SoShapeHints* hints = (SoShapeHints*)kit->getPart("shapeHints", TRUE);
  YqnNormTexKit* normTex = (YqnNormTexKit*)kit->getPart("normTex", TRUE);
  switch (type) {
    case INSIDE:
      hints->shapeType = SoShapeHints::SOLID;
      hints->vertexOrdering = SoShapeHints::CLOCKWISE;
      break;
    case OUTSIDE:
      hints->shapeType = SoShapeHints::SOLID;
      hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
      break;
    case BOTH:
      hints->shapeType = SoShapeHints::UNKNOWN_SHAPE_TYPE;
      hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
      break;
    default: break;
  }
  // The scene toolkit draws the fronts of 3D text dark under any known
  // vertex ordering: text leaves the ordering unknown.
  if (YqnTarvoKit::getType(kit) == YqnTarvoKit::TEXT3D) hints->vertexOrdering = SoShapeHints::UNKNOWN_ORDERING;
  // selectionCallback needs this flag to tell INSIDE from OUTSIDE, so it is also cleared when the
  // type is not INSIDE.
  normTex->isNormalFlip = type == INSIDE ? 1 : 0;
}

void YqlShading::setAngle(YqnTarvoKit* kit, float degrees) {
  if (!kit) return;
  ((SoShapeHints*)kit->getPart("shapeHints", TRUE))->creaseAngle =
      float(double(degrees) * M_PI / 180.0);
}

// Sets the nodes without computing normals, which is left to the caller.
void YqlShading::setDefaultParts(YqnTarvoKit* kit) {
  setShading(kit, _defaultShading);
  setSides(kit, _defaultSides);
  setAngle(kit, _defaultAngle);
}

// Values arrive as text for the numeric resources too, hence the parsing; a null name or value
// changes nothing.
void YqlShading::resourceCB(const char* name, void*, void* value) {
  if (!name || !value) return;
  const char* text = (const char*)value;
  if (!strcmp(name, "Display.shading"))
    _defaultShading = atoi(text);
  else if (!strcmp(name, "Display.sides"))
    _defaultSides = atoi(text);
  else if (!strcmp(name, "Display.angle"))
    YquString::toFloat(text, _defaultAngle);
}
