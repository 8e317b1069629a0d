#include "YqnTarvoKit.h"

#include <Inventor/SoLists.h>
#include <Inventor/SoPath.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoWrapperKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>

#include <cstdio>
#include <unordered_set>

#include "YqnBendKit.h"
#include "YqnFullPath.h"
#include "YqnNormTexKit.h"
#include "YqnPartNames.h"
#include "YqnRenderKit.h"
#include "YqnSplineSetKit.h"
#include "YqnUtil.h"

SO_KIT_SOURCE(YqnTarvoKit);

void YqnTarvoKit::initClass() { SO_KIT_INIT_CLASS(YqnTarvoKit, SoShapeKit, "ShapeKit"); }

// The operations take a spline or lathe object as a spline surface, by its
// type.
const char* YqnTarvoKit::missingPart() {
  int kind = type.getValue();
  bool surface = kind == SPLINE || kind == POTTER;
  return surface && !isOfType(SoType::fromName("YqnSplineSurfSetKit")) ? "type" : nullptr;
}

YqnTarvoKit::YqnTarvoKit() {
  SO_KIT_CONSTRUCTOR(YqnTarvoKit);
  SO_KIT_ADD_FIELD(type, (0));
  SO_KIT_ADD_FIELD(isGrouped, (0));
  SO_KIT_ADD_FIELD(isLOD, (0));
  SO_KIT_ADD_FIELD(isDuplicate, (0));
  SO_KIT_ADD_FIELD(isHidden, (0));
  SO_KIT_ADD_CATALOG_ENTRY(data, SoInfo, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(axis, YqnSplineSetKit, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(normTex, YqnNormTexKit, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(render, YqnRenderKit, TRUE, this, \x0, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(alternate, SoSwitch, TRUE, this, \x0, TRUE);
  SO_KIT_INIT_INSTANCE();
  packed = 1;
}

YqnTarvoKit::~YqnTarvoKit() {}

static int isWrapperType(int objType) {
  return objType == YqnTarvoKit::FOREIGN || objType == YqnTarvoKit::LOD ||
         objType == YqnTarvoKit::WWWINLINE;
}

static int isKit(SoNode* node) {
  return node && node->isOfType(YqnTarvoKit::getClassTypeId());
}

YqnTarvoKit* YqnTarvoKit::newTarvoKit(int objType, int emptyShape) {
  YqnTarvoKit* kit = takeSpareKit();
  if (!kit) kit = new YqnTarvoKit;
  kit->type = (short)objType;
  YqnUtil::setName(kit, "");
  if (emptyShape) {
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    strips->coordIndex.setNum(0);
    kit->setPart("shape", strips);
  }
  if (isWrapperType(objType)) {
    SoNodeKitListPart* children = (SoNodeKitListPart*)kit->getPart("childList", TRUE);
    children->insertChild(new SoWrapperKit, 0);
  }
  return kit;
}

// ---- type queries ---------------------------------------------------------

short YqnTarvoKit::getType(SoNode* node) { return ((YqnTarvoKit*)node)->type.getValue(); }

const char* YqnTarvoKit::getTypeName(SoNode* node) { return getTypeName(getType(node)); }

const char* YqnTarvoKit::getTypeName(int objType) {
  static char name[16];
  const char* text = "Unknown";
  switch (objType) {
    case GENERIC: text = "Generic"; break;
    case FACES: text = "Faces"; break;
    case QMESH: text = "Qmesh"; break;
    case SPLINE: text = "Spline"; break;
    case POTTER: text = "Potter"; break;
    case PRIMITIVE: text = "Primitive"; break;
    case TEXT3D: text = "3D Text"; break;
    case TEXT2D: text = "2D Text"; break;
    case LINES: text = "Lines"; break;
    case POINTS: text = "Points"; break;
    case GROUP: text = "Group"; break;
    case SCENE: text = "Scene"; break;
    case LOD: text = "LOD"; break;
    case WWWINLINE: text = "WWWInline"; break;
    case FOREIGN: text = "Foreign"; break;
  }
  snprintf(name, sizeof name, "%s", text);
  return name;
}

// The type first: asking a kit for its shape costs far more, and listing or
// walking many objects asks this of each.
int YqnTarvoKit::isGroupObj(SoNode* node) {
  if (!isKit(node)) return 0;
  int objType = getType(node);
  if (objType != GROUP && objType != FOREIGN && objType != LOD && objType != WWWINLINE) return 0;
  SoNode* shape = ((YqnTarvoKit*)node)->getPart("shape", TRUE);
  if (!shape || !shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) return 0;
  return ((SoIndexedTriangleStripSet*)shape)->coordIndex.getNum() < 2;
}

int YqnTarvoKit::canBeTextured(SoNode* node) {
  if (!node || !node->isOfType(SoShapeKit::getClassTypeId()) || isGroupObj(node)) return 0;
  if (!isKit(node)) return 0;
  int objType = getType(node);
  return objType >= FACES && objType <= TEXT3D;
}

int YqnTarvoKit::hasMultipleMaterials(SoNode* node) {
  if (!node || !node->isOfType(SoShapeKit::getClassTypeId())) return 0;
  SoMaterialBinding* binding =
      (SoMaterialBinding*)((SoShapeKit*)node)->getPart("materialBinding", FALSE);
  return binding && binding->value.getValue() != SoMaterialBinding::OVERALL;
}

int YqnTarvoKit::hasTexture(SoNode* node) {
  if (!node || !node->isOfType(SoShapeKit::getClassTypeId())) return 0;
  // An object kit's texture is its first layer. Asking makes no part and no
  // layer: counting textures leaves the scene as it is.
  SoShapeKit* kit = (SoShapeKit*)node;
  SoTexture2* texture = nullptr;
  if (isKit(node)) {
    YqnRenderKit* render = (YqnRenderKit*)kit->getPart(yqnPartNames().render, FALSE);
    texture = render && render->getNumTextures() > 0 ? render->getTexture(0) : nullptr;
  } else {
    texture = (SoTexture2*)kit->getPart(yqnPartNames().texture2, FALSE);
  }
  if (!texture) return 0;
  if (texture->filename.getValue().getLength() > 0) return 1;
  SbVec2s size;
  int components = 0;
  texture->image.getValue(size, components);
  return size[0] > 0 && size[1] > 0 && components > 0;
}

// ---- objects under a node -----------------------------------------------------

namespace {

// What the walk below makes of a node of a type: whether it is an object,
// and how a search of all objects goes into its children (each of them,
// each only while kits' children are searched, or in a way of its own).
// Asked of each type once: the question walks the type's ancestry.
enum : unsigned char { kUnknown = 0, kIsObject = 1, kThrough = 2, kThroughIfKitsSearched = 4, kOwnWay = 8 };

unsigned char kindOf(SoType type) {
  static std::vector<unsigned char> kinds;
  int key = type.getKey();
  if (key >= (int)kinds.size()) kinds.resize(key + 64, kUnknown);
  unsigned char& kind = kinds[key];
  if (kind != kUnknown) return kind;
  if (type.isDerivedFrom(YqnTarvoKit::getClassTypeId())) kind |= kIsObject;
  // Plain groups, separators and switches, kits and their list parts; any
  // other node with children is left to the search itself.
  if (type == SoGroup::getClassTypeId() || type == SoSeparator::getClassTypeId() ||
      type == SoSwitch::getClassTypeId() || type == SoNodeKitListPart::getClassTypeId())
    kind |= kThrough;
  else if (type.isDerivedFrom(SoBaseKit::getClassTypeId()))
    kind |= kThroughIfKitsSearched;
  else
    kind |= kOwnWay;
  return kind;
}

// The objects at and under the node, in the search's order, walked without
// the search's paths; false where the walk cannot stand for the search. An
// object met again is listed again: the caller keeps the first of each.
bool walkObjects(SoNode* node, std::vector<YqnTarvoKit*>& objects, bool kitsSearched) {
  unsigned char kind = kindOf(node->getTypeId());
  if (kind & kIsObject) objects.push_back((YqnTarvoKit*)node);
  SoChildList* children = node->getChildren();
  if (!children || children->getLength() == 0) return true;
  if (!(kind & kThrough) && !(kitsSearched && (kind & kThroughIfKitsSearched))) return false;
  for (int i = 0; i < children->getLength(); i++)
    if (!walkObjects((*children)[i], objects, kitsSearched)) return false;
  return true;
}

// Each object once, where it was first met.
void keepFirstOfEach(std::vector<YqnTarvoKit*>& objects) {
  if (objects.size() < 2) return;
  std::unordered_set<YqnTarvoKit*> seen;
  size_t kept = 0;
  for (YqnTarvoKit* object : objects)
    if (seen.insert(object).second) objects[kept++] = object;
  objects.resize(kept);
}

}  // namespace

std::vector<YqnTarvoKit*> YqnTarvoKit::objectsUnder(SoNode* node) {
  std::vector<YqnTarvoKit*> objects;
  if (!node) return objects;
  // The search makes and copies a path for every object it meets: for one
  // object of thousands coming or going, most of the work.
  node->ref();
  bool walked = walkObjects(node, objects, SoBaseKit::isSearchingChildren());
  if (!walked) {
    objects.clear();
    SoSearchAction search;
    search.setType(YqnTarvoKit::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(node);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); i++) objects.push_back((YqnTarvoKit*)yqnFullTail(paths[i]));
  }
  keepFirstOfEach(objects);
  node->unrefNoDelete();
  return objects;
}

// ---- wrapped nodes --------------------------------------------------------

static SoWrapperKit* getWrapper(YqnTarvoKit* kit) {
  SoNodeKitListPart* children = (SoNodeKitListPart*)kit->getPart("childList", FALSE);
  if (!children || children->getNumChildren() < 1) return nullptr;
  SoNode* first = children->getChild(0);
  return first->isOfType(SoWrapperKit::getClassTypeId()) ? (SoWrapperKit*)first : nullptr;
}

SoNode* YqnTarvoKit::getWrapNode(SoNode* node) {
  if (!isKit(node) || !isWrapperType(getType(node))) return nullptr;
  SoWrapperKit* wrapper = getWrapper((YqnTarvoKit*)node);
  if (!wrapper) return nullptr;
  SoGroup* contents = (SoGroup*)wrapper->getPart("contents", TRUE);
  return contents->getNumChildren() > 0 ? contents->getChild(0) : nullptr;
}

void YqnTarvoKit::setWrapNode(YqnTarvoKit* object, SoNode* node) {
  if (!isKit(object) || !isWrapperType(getType(object))) return;
  SoWrapperKit* wrapper = getWrapper(object);
  if (!wrapper) return;
  SoGroup* contents = (SoGroup*)wrapper->getPart("contents", TRUE);
  for (int i = contents->getNumChildren() - 1; i >= 0; i--) contents->removeChild(i);
  if (node) contents->addChild(node);
}

// ---- caching and geometry hooks ---------------------------------------------

void YqnTarvoKit::setCache(int on) {
  int value = on && type.getValue() != LOD ? SoSeparatorKit::ON : SoSeparatorKit::OFF;
  // The four fields tell the scene above once: each notice climbs to the
  // root, which for thousands of objects selected at once is most of the
  // change. The kit's own parts still follow each field as it is set.
  SbBool notifying = enableNotify(FALSE);
  renderCaching = value;
  boundingBoxCaching = value;
  renderCulling = value;
  enableNotify(notifying);
  pickCulling = value;
  // An object drawn uncached (selected or being edited) draws its shape
  // uncached too: the shape's own separator would otherwise make a render
  // cache of its own at its second frame, which for thousands of objects
  // selected at once costs seconds and draws no quicker than without.
  if (SoSeparator* shape = (SoSeparator*)getAnyPart("shapeSeparator", FALSE, FALSE, FALSE)) {
    SbBool notifying = shape->renderCaching.enableNotify(FALSE);
    shape->renderCaching = on ? SoSeparator::AUTO : SoSeparator::OFF;
    shape->renderCaching.enableNotify(notifying);
  }
}

void YqnTarvoKit::setCache(SoNode* node, int on, int pack) {
  if (!isKit(node)) return;
  YqnTarvoKit* kit = (YqnTarvoKit*)node;
  if (pack) kit->pack(on);
  kit->setCache(on);
}

void YqnTarvoKit::geomChanged(SoNode* node) {
  if (!node) return;
  node->ref();
  computeNorm(node);
  computeTex(node);
  node->unrefNoDelete();
}

YqnNormTexKit* YqnTarvoKit::normTexKit() {
  const SbName& part = yqnPartNames().normTex;
  if (SoNode* kit = getPart(part, FALSE)) return (YqnNormTexKit*)kit;
  // Objects being made from a scene take a kit made while it was read.
  if (YqnNormTexKit* spare = takeSpareNormTexKit()) {
    if (setPart(part, spare)) return spare;
    spare->ref();
    spare->unref();
  }
  return (YqnNormTexKit*)getPart(part, TRUE);
}

void YqnTarvoKit::computeNorm(SoNode* node) {
  if (!isKit(node)) return;
  YqnTarvoKit* kit = (YqnTarvoKit*)node;
  kit->normTexKit()->computeNorm(kit);
}

void YqnTarvoKit::computeTex(SoNode* node) {
  if (!isKit(node)) return;
  YqnTarvoKit* kit = (YqnTarvoKit*)node;
  kit->normTexKit()->computeTex(kit);
}

YqnSplineSetKit* YqnTarvoKit::getAxis() {
  YqnSplineSetKit* curve = (YqnSplineSetKit*)getPart("axis", FALSE);
  if (curve) return curve;
  curve = YqnBendKit::computeAxis((SoCoordinate3*)getPart("coordinate3", TRUE));
  setPart("axis", curve);
  return curve;
}

// ---- alternates ---------------------------------------------------------

SoNode* YqnTarvoKit::getAlternate(SoType nodeType, int n) {
  SoSwitch* shapes = (SoSwitch*)getPart("alternate", TRUE);
  for (int i = 0; i < shapes->getNumChildren(); i++)
    if (shapes->getChild(i)->isOfType(nodeType) && n-- == 0) return shapes->getChild(i);
  return nullptr;
}

void YqnTarvoKit::setAlternate(SoNode* node, int replace) {
  if (!node) return;
  SoSwitch* shapes = (SoSwitch*)getPart("alternate", TRUE);
  for (int i = 0; i < shapes->getNumChildren(); i++) {
    if (!shapes->getChild(i)->isOfType(node->getTypeId())) continue;
    if (replace)
      shapes->replaceChild(i, node);
    else
      shapes->insertChild(node, i);
    return;
  }
  shapes->addChild(node);
}

void YqnTarvoKit::removeAlternate(SoType nodeType, int n) {
  SoSwitch* shapes = (SoSwitch*)getPart("alternate", TRUE);
  int seen = 0;
  for (int i = 0; i < shapes->getNumChildren(); i++) {
    if (!shapes->getChild(i)->isOfType(nodeType)) continue;
    if (n == -1) {
      shapes->removeChild(i--);
    } else if (seen++ == n) {
      shapes->removeChild(i);
      return;
    }
  }
}

// ---- paths and groups -----------------------------------------------------

YqnTarvoKit* YqnTarvoKit::getTarvoKitFromTail(SoPath* path, int n, int* index) {
  if (!path) return nullptr;
  // Objects inside objects lie in the kits' hidden parts: walk the full path.
  for (int i = yqnFullLength(path) - 1; i >= 0; i--) {
    if (isKit(path->getNode(i)) && n-- == 0) {
      if (index) *index = i;
      return (YqnTarvoKit*)path->getNode(i);
    }
  }
  if (index) *index = -1;
  return nullptr;
}

int YqnTarvoKit::getWrapOffset() { return isWrapperType(type.getValue()) ? 1 : 0; }

void YqnTarvoKit::getGroupedChildren(SoBaseList& list) {
  if (!isGroupObj(this)) {
    list.append(this);
    return;
  }
  SoNodeKitListPart* children = (SoNodeKitListPart*)getPart("childList", FALSE);
  if (!children) return;
  for (int i = getWrapOffset(); i < children->getNumChildren(); i++)
    if (isKit(children->getChild(i)))
      ((YqnTarvoKit*)children->getChild(i))->getGroupedChildren(list);
}

void YqnTarvoKit::addChildObj(YqnTarvoKit* child) {
  ((SoNodeKitListPart*)getPart("childList", TRUE))->addChild(child);
}

// ---- actions --------------------------------------------------------------

void YqnTarvoKit::GLRender(SoGLRenderAction* action) {
  if (!isHidden.getValue()) SoShapeKit::GLRender(action);
}

void YqnTarvoKit::callback(SoCallbackAction* action) {
  if (!isHidden.getValue()) SoShapeKit::callback(action);
}

void YqnTarvoKit::handleEvent(SoHandleEventAction* action) {
  if (!isHidden.getValue()) SoShapeKit::handleEvent(action);
}

void YqnTarvoKit::rayPick(SoRayPickAction* action) {
  if (!isHidden.getValue()) SoShapeKit::rayPick(action);
}

void YqnTarvoKit::search(SoSearchAction* action) {
  if (isHidden.getValue() && !action->isSearchingAll()) return;
  SoShapeKit::search(action);
}
