/*
 * Makes primitives from installed object files, edits their complexity and turns them into
 * vertex-based objects. The first request for a name reads the file and keeps the result as a
 * prototype, and callers receive copies of it. A new or newly selected primitive becomes the
 * operation's current object, which is held by reference while the operation is active. One stored
 * complexity serves as the default for new primitives and follows changes to the current one, and
 * undoable changes record their step before the value is written.
 */
#include "YqsPrimitive.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YqcPrimitives.h"
#include "YqlDisplayStyle.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnFullPath.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"

namespace {

// Triangle counts of each shape kind at complexity 0.0, 0.1, ..., 1.0.
const int kTriangles[6][11] = {
    {9, 15, 24, 30, 39, 48, 175, 385, 836, 1242, 1984},
    {6, 10, 16, 20, 26, 32, 100, 210, 440, 648, 1024},
    {12, 20, 32, 40, 52, 64, 250, 560, 1232, 1836, 2944},
    {6, 10, 16, 20, 26, 32, 100, 210, 440, 648, 1024},
    {12, 12, 12, 12, 12, 12, 192, 432, 1200, 1728, 3072},
    {8, 8, 32, 72, 128, 200, 800, 1568, 3200, 4608, 7200},
};

// Nothing is put between the pieces, so the folder must bring its own slashes at both ends. With
// VADADEVIZ unset the path starts at the file system root, as in /primitives/Cube.object.iv.
std::string installed(const char* folder, const char* name) {
  const char* root = getenv("VADADEVIZ");
  return std::string(root ? root : "") + folder + (name ? name : "") + ".object.iv";
}

// TRUE creates the part when the kit lacks it, so even reading a complexity can add a node to the
// kit.
SoComplexity* complexityOf(YqnTarvoKit* kit) {
  return (SoComplexity*)kit->getPart("appearance.complexity", TRUE);
}

}  // namespace

// The setting holds the address of the complexity member, so the destructor has to remove it
// before that member goes away.
YqsPrimitive::YqsPrimitive(SoSelection* sel)
    : YqmOperation(sel, 0), complexity(0.5f), filesRead(0), setting{"Primitives.complexity", &complexity} {
  strcpy(baseName, "Primitive");
  YqsRegisterSettings(&setting, 1);
}

YqsPrimitive::~YqsPrimitive() {
  if (active) deactivate(0);
  YqsRemoveSettings(&setting, 1);
  prototypes.truncate(0);
}

// The 1 returned for a null node is only a marker: callers may compare it with null but must not
// dereference it. A non-zero ask tells the user why a node was refused.
SoSeparatorKit* YqsPrimitive::canEditObject(SoNode* node, int ask) {
  // Without a node the answer only has to be non-zero: a new primitive can
  // be made.
  if (!node) return (SoSeparatorKit*)1;
  if (YqnTarvoKit::getType(node) == YqnTarvoKit::PRIMITIVE) return (SoSeparatorKit*)node;
  if (ask) YqmError::userError("Cannot edit object because it is not a primitive");
  return nullptr;
}

void YqsPrimitive::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  if (node && YqnTarvoKit::getType(node) == YqnTarvoKit::PRIMITIVE) {
    object = (SoSeparatorKit*)node;
    select(object);
  } else {
    objectName[0] = '\0';
  }
  YqcPrimitivesInitUI();
}

// While active the operation holds a reference to its object (the base
// takes it at activation and gives it back at deactivation).
void YqsPrimitive::setObject(SoSeparatorKit* kit) {
  if (!active || kit == object) return;
  // The new kit is referenced before the old one is released, so it survives even if the old one
  // held its last reference.
  if (kit) kit->ref();
  if (object) object->unref();
  object = kit;
}

// The operation goes on for the next primitive selected. An open window
// lets go of the name too: left in its field it would name the next
// primitive made.
void YqsPrimitive::removeObj(SoSeparatorKit* kit) {
  if (!kit || kit != object) return;
  object->unref();
  object = nullptr;
  objectName[0] = '\0';
  if (YqcPrimitivesGetDialog()) YqcPrimitivesInitUI();
}

// Returns 1 only when the selection moves the operation to another primitive. Selecting the
// current object again changes nothing.
int YqsPrimitive::selectionCallback(SoPath* path) {
  if (!active || !path) return 0;
  SoNode* tail = yqnFullTail(path);
  if (tail == object || YqnTarvoKit::getType(tail) != YqnTarvoKit::PRIMITIVE) return 0;
  setObject((SoSeparatorKit*)tail);
  activateOp(tail);
  return 1;
}

// The type is tested on each call, so null means either no object or one that does not count as a
// primitive.
YqnTarvoKit* YqsPrimitive::currentPrimitive() {
  return object && YqnTarvoKit::getType(object) == YqnTarvoKit::PRIMITIVE ? (YqnTarvoKit*)object : nullptr;
}

// The cache is searched by name alone, without regard to isPrivate, so a public and a private
// primitive must not share a name. A failed read is not remembered, and the next call tries the
// file again.
YqnTarvoKit* YqsPrimitive::createInstance(const char* name, int isPrivate) {
  if (!name) return nullptr;
  YqnTarvoKit* prototype = nullptr;
  for (size_t i = 0; i < loadedNames.size(); i++)
    if (loadedNames[i] == name) prototype = (YqnTarvoKit*)prototypes[(int)i];
  if (!prototype) {
    std::string publicPath = installed("/primitives/", name);
    std::string privatePath = installed("/resources/primitivesPrivate/", name);
    // A public request falls back to the private folder when the public file is not valid.
    const std::string& path = !isPrivate && YqnUtil::isValidIvFile(publicPath.c_str()) ? publicPath : privatePath;
    SoNode* read = YqnUtil::readFile(path.c_str());
    filesRead++;
    if (!read || !read->isOfType(YqnTarvoKit::getClassTypeId())) {
      if (read) {
        // The rejected node has no owner yet. Taking and dropping a reference is how Inventor
        // deletes it.
        read->ref();
        read->unref();
      }
      YqmError::userError("Unable to read the primitive file: ", (isPrivate ? privatePath : publicPath).c_str());
      return nullptr;
    }
    prototype = (YqnTarvoKit*)read;
    YqlDisplayStyle::setDefaultParts(prototype);
    prototype->tessellate(nullptr);
    // The two lists run in parallel: an index found in loadedNames is used in prototypes, so both
    // must grow together.
    loadedNames.push_back(name);
    prototypes.append(prototype);
  }
  YqnTarvoKit* result = isPrivate ? (YqnTarvoKit*)YqnUtil::copyNode(prototype) : prototype->duplicate();
  if (result) YqlDisplayStyle::setDefaultParts(result);
  return result;
}

int YqsPrimitive::create(const char* name) {
  YqnTarvoKit* kit = createInstance(name, 0);
  if (!kit) return 0;
  // This reference keeps the kit alive through the calls below and is given back at the end.
  kit->ref();
  setObject(kit);
  setComplexity(complexity, kit, 0);
  YqmOperation::create(name, kit, 1);
  YqnTarvoKit::setCache(kit, 1, 1);
  if (YqmProjectMgr* manager = YQM_MAIN.projectMgr) {
    manager->deselectAll();
    manager->selectObj(kit);
  }
  kit->unref();
  return 1;
}

void YqsPrimitive::info(const char* name) {
  const char* root = getenv("VADADEVIZ");
  std::string path = std::string(root ? root : "") + "/primitives/" + (name ? name : "") + ".info";
  YqmError::userInfoText(path.c_str(), nullptr);
}

// Callers run this before they write the new value, so that the step is taken from the old state.
void YqsPrimitive::recordComplexity(YqnTarvoKit* kit) {
  YqtUndo::set(new YqtUndoNode("Primitive Complexity", complexityOf(kit), kit, undoCB, this, 1, 1, 1, 1), 0);
}

void YqsPrimitive::setComplexity(float value, YqnTarvoKit* kit, int withUndo) {
  if (!kit) kit = currentPrimitive();
  // The default changes only when the kit is the current object or there is none at all. With no
  // primitive current, a value of 0.8 is just stored, and the next create gives it to its kit.
  if (!kit || kit == object) complexity = value;
  if (!kit) return;
  if (withUndo) recordComplexity(kit);
  complexityOf(kit)->value = value;
}

float YqsPrimitive::getComplexity(YqnTarvoKit* kit) {
  if (!kit) kit = currentPrimitive();
  if (kit && YqnTarvoKit::getType(kit) == YqnTarvoKit::PRIMITIVE) return complexityOf(kit)->value.getValue();
  return complexity;
}

void YqsPrimitive::undoCB(void* primitive, YqtUndoData*) {
  (void)primitive;
  YqcPrimitivesInitUI();
}

// The result indexes both kTriangles and the file names in makeVertexObj, so the enum and the two
// tables must keep the same order. OTHER has no row and must be rejected first.
YqsPrimitive::shapeKind YqsPrimitive::getShapeKind(SoNode* shape) {
  if (!shape) return OTHER;
  if (shape->isOfType(SoCone::getClassTypeId()))
    return ((SoCone*)shape)->parts.getValue() == SoCone::ALL ? CONE_ALL : CONE_SOME;
  if (shape->isOfType(SoCylinder::getClassTypeId()))
    return ((SoCylinder*)shape)->parts.getValue() == SoCylinder::ALL ? CYLINDER_ALL : CYLINDER_SOME;
  if (shape->isOfType(SoCube::getClassTypeId())) return CUBE;
  if (shape->isOfType(SoSphere::getClassTypeId())) return SPHERE;
  return OTHER;
}

// Aims at fraction times the present triangle count. The table gives a bracket, then real counts
// of the kit narrow it by interpolation. Returns 1 only if the count really changed, not merely
// the value.
int YqsPrimitive::changeComplexity(YqnTarvoKit* kit, float fraction) {
  if (!kit) return 0;
  shapeKind kind = getShapeKind(kit->getPart("shape", FALSE));
  if (kind == OTHER) return 0;
  int n = YqnUtil::getNumTriangles(kit);
  int target = (int)(n * fraction);
  recordComplexity(kit);
  SoSFFloat& value = complexityOf(kit)->value;
  const int* counts = kTriangles[kind];
  // Finds the first count above the target. In the last row a target of 400 stops at column 6,
  // giving the bracket 0.5 to 0.6 with counts 200 and 800, and a first try of about 0.533. Equal
  // neighbours are passed over, so the bracket starts with two different counts.
  int column = 0;
  while (column <= 10 && counts[column] <= target) column++;
  if (column == 0) {
    value = 0.0f;
  } else if (column > 10) {
    value = 1.0f;
  } else if (n != target) {
    float lo = 0.1f * (column - 1), hi = 0.1f * column;
    float nLo = counts[column - 1], nHi = counts[column];
    int reached = 0;
    // Interpolation may keep moving the same end and leave the bracket wide, so the number of
    // steps is limited as well.
    for (int step = 0; step < 50 && hi - lo >= 0.05f; step++) {
      float t = std::fabs(nHi - nLo) < 1.0e-6f ? 0.0f : (target - nLo) / (nHi - nLo);
      float c = lo * (1 - t) + hi * t;
      value = c;
      int m = YqnUtil::getNumTriangles(kit);
      if (m == target) {
        reached = 1;
        break;
      }
      if (m < target) lo = c, nLo = m;
      else hi = c, nHi = m;
    }
    // Without an exact hit the end whose count lies nearer the target wins; a tie goes to the
    // upper end.
    if (!reached) value = target - nLo < nHi - target ? lo : hi;
  }
  int changed = YqnUtil::getNumTriangles(kit) != n;
  if (changed && kit == object) YqcPrimitivesInitUI();
  return changed ? 1 : 0;
}

// Returns the kit itself when its shape is of no known kind, a new object otherwise, and null if
// the file cannot be read. Callers must therefore be ready to get their own kit back.
YqnTarvoKit* YqsPrimitive::makeVertexObj(YqnTarvoKit* kit) {
  if (!kit) return nullptr;
  SoNode* shape = kit->getPart("shape", FALSE);
  shapeKind kind = getShapeKind(shape);
  if (kind == OTHER) return kit;
  SbVec3f s = ((SoTransform*)kit->getPart("transform", TRUE))->scaleFactor.getValue();
  const char* names[] = {"Cone.primitive", "Cone.primitive", "Cylinder.primitive", "Cylinder.primitive",
                         "Cube.primitive", "Sphere.primitive"};
  YqnTarvoKit* result = createInstance(names[kind], 1);
  if (!result) return nullptr;
  YqnSplineSurfSetKit* surface =
      result->isOfType(YqnSplineSurfSetKit::getClassTypeId()) ? (YqnSplineSurfSetKit*)result : nullptr;
  SbVec3f scale = s;
  switch (kind) {
    case CUBE: {
      SoCube* cube = (SoCube*)shape;
      // The shape's size moves into the scale, halved because the loaded shape is taken to reach
      // from -1 to 1. A width of 4 under a scale of 3 gives 6, which is 12 across as before.
      scale.setValue(s[0] * cube->width.getValue() / 2, s[1] * cube->height.getValue() / 2,
                     s[2] * cube->depth.getValue() / 2);
      break;
    }
    case SPHERE:
      scale = s * ((SoSphere*)shape)->radius.getValue();
      break;
    case CONE_ALL:
    case CONE_SOME: {
      SoCone* cone = (SoCone*)shape;
      int parts = cone->parts.getValue();
      // The part switches belong to spline surface kits, hence the test of surface before each.
      if (surface && !(parts & SoCone::SIDES)) surface->partSides = 0;
      if (surface && !(parts & SoCone::BOTTOM)) surface->partBotCap = 0;
      float r = cone->bottomRadius.getValue();
      scale.setValue(s[0] * r, s[1] * cone->height.getValue() / 2, s[2] * r);
      break;
    }
    default: {
      SoCylinder* cylinder = (SoCylinder*)shape;
      int parts = cylinder->parts.getValue();
      if (surface && !(parts & SoCylinder::SIDES)) surface->partSides = 0;
      if (surface && !(parts & SoCylinder::TOP)) surface->partTopCap = 0;
      if (surface && !(parts & SoCylinder::BOTTOM)) surface->partBotCap = 0;
      float r = cylinder->radius.getValue();
      scale.setValue(s[0] * r, s[1] * cylinder->height.getValue() / 2, s[2] * r);
      break;
    }
  }
  YqnTarvoKit::setParts(kit, result, 0);
  ((SoNormalBinding*)result->getPart("normalBinding", TRUE))->value = SoNormalBinding::PER_VERTEX_INDEXED;
  ((SoTransform*)result->getPart("transform", TRUE))->scaleFactor = scale;
  // Rebuilds the surface after the part switches were changed above.
  if (surface) surface->tessellate(nullptr);
  return result;
}
