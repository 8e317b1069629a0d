// Plain scene nodes into object kits: every convertible node of a graph
// becomes an object that carries the state in effect above it.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedNurbsCurve.h>
#include <Inventor/nodes/SoIndexedNurbsSurface.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoLevelOfDetail.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoLinearProfile.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMultipleCopy.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoNurbsSurface.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinateEnvironment.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTriangleStripSet.h>
#include <Inventor/nodes/SoVertexShape.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnNodesInEffect.h"
#include "YqnHeldNames.h"
#include "YqnNormTexKit.h"
#include "YqnPartNames.h"
#include "YqnRenderKit.h"
#include "YqnSceneGuard.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"

namespace {

char importBaseName[1024] = "";
int foreignCounter = 0;
// Where the conversion holds its objects' names, when its caller asked.
YqnHeldNames* heldNames = nullptr;

// The first node on the path, from the head, of the type or a derived one.
SoNode* findFirstOnPath(SoPath* path, SoType type) {
  for (int i = 0; i < path->getLength(); i++)
    if (path->getNode(i)->isOfType(type)) return path->getNode(i);
  return nullptr;
}

const YqnPartNames& parts() { return yqnPartNames(); }

// The walk of the graph being converted, and what it found in effect at the
// shape being made an object (null where it could not tell).
const YqnNodesInEffect* walked = nullptr;
SoPath* walkedPath = nullptr;
const YqnNodesInEffect::Shape* walkedShape = nullptr;

// The kinds of node that objects take from above them.
std::vector<SoType> kindsInEffect() {
  return {SoMaterial::getClassTypeId(), SoBaseColor::getClassTypeId(), SoTexture2::getClassTypeId(),
          SoTexture2Transform::getClassTypeId(), SoTextureCoordinateEnvironment::getClassTypeId(),
          SoComplexity::getClassTypeId(), SoShapeHints::getClassTypeId(), SoNormalBinding::getClassTypeId(),
          SoCoordinate3::getClassTypeId(), SoFont::getClassTypeId(), SoProfileCoordinate2::getClassTypeId(),
          SoLinearProfile::getClassTypeId(), SoFontStyle::getClassTypeId()};
}

// Inventor's own answer, by a search of everything before the tail.
SoNode* searchNodeInEffect(SoPath* path, SoType type) {
  static SoSearchAction* search = new SoSearchAction;
  search->setType(type, TRUE);
  search->setInterest(SoSearchAction::ALL);
  search->setSearchingAll(FALSE);
  search->apply(path);
  SoPathList found(search->getPaths());
  search->reset();
  for (int i = found.getLength() - 1; i >= 0; i--) {
    SoPath* candidate = found[i];
    for (int j = candidate->getLength() - 1; j >= 0; j--) {
      SoNode* node = candidate->getNode(j);
      if (path->containsNode(node)) return candidate->getTail();
      if (node->isOfType(SoSeparator::getClassTypeId())) break;
    }
  }
  return nullptr;
}

// The node of the type in effect at the path's tail: the last one traversed
// before it that no separator off the path shuts away.
SoNode* findNodeInEffect(SoPath* path, SoType type) {
  if (walkedShape && path == walkedPath) {
    int kind = walked->kindOf(type);
    if (kind >= 0) return walkedShape->nodes[kind];
  }
  return searchNodeInEffect(path, type);
}

SoNode* findFirstNodeOfTypeOnPath(SoPath* path) {
  for (int i = 0; i < path->getLength(); i++) {
    SoNode* node = path->getNode(i);
    if (node->isOfType(SoMultipleCopy::getClassTypeId()) ||
        node->isOfType(SoLevelOfDetail::getClassTypeId()) ||
        node->isOfType(SoLOD::getClassTypeId()))
      return node;
  }
  return nullptr;
}

// Gives a new object the appearance kit made while its scene was read, when
// there is one.
void takeSpareAppearance(YqnTarvoKit* kit) {
  SoAppearanceKit* spare = YqnTarvoKit::takeSpareAppearanceKit();
  if (!spare) return;
  spare->ref();
  kit->setPart(parts().appearance, spare);
  spare->unref();
}

void gatherPathParts(SoPath* path, YqnTarvoKit* kit, int takeCoordinates, int takeAppearance) {
  path->ref();
  if (takeAppearance) {
    SoNode* node;
    if ((node = findNodeInEffect(path, SoMaterial::getClassTypeId()))) {
      if (!kit->getPart(parts().appearance, FALSE)) takeSpareAppearance(kit);
      kit->setPart(parts().material, node);
    }
    node = findNodeInEffect(path, SoBaseColor::getClassTypeId());
    if (node && ((SoBaseColor*)node)->rgb.getNum() > 0) {
      // The colour goes into the object's own copy of a shared material.
      SoMaterial* shared = (SoMaterial*)kit->getPart("appearance.material", FALSE);
      SoMaterial* material = shared ? (SoMaterial*)shared->copy() : new SoMaterial;
      material->diffuseColor.set1Value(0, ((SoBaseColor*)node)->rgb[0]);
      kit->setPart("appearance.material", material);
    }
    if ((node = findNodeInEffect(path, SoTexture2::getClassTypeId()))) {
      kit->setPart("texture2", node);
      ((YqnRenderKit*)kit->getPart("render", TRUE))->insertTexture((SoTexture2*)node);
    }
    if ((node = findNodeInEffect(path, SoTexture2Transform::getClassTypeId()))) {
      kit->setPart("texture2Transform", node);
      ((YqnRenderKit*)kit->getPart("render", TRUE))
          ->insertTextureTransform((SoTexture2Transform*)node);
    }
    if ((node = findNodeInEffect(path, SoTextureCoordinateEnvironment::getClassTypeId()))) {
      kit->setPart("textureCoordinateFunction", node);
      ((YqnNormTexKit*)kit->getPart("normTex", TRUE))->texCoordType = YqnNormTexKit::ENVIRONMENT;
    }
    if ((node = findNodeInEffect(path, SoComplexity::getClassTypeId())))
      kit->setPart("complexity", node);
    if ((node = findNodeInEffect(path, SoShapeHints::getClassTypeId()))) {
      SoShapeHints* hints = (SoShapeHints*)node->copy();
      hints->shapeType = SoShapeHints::UNKNOWN_SHAPE_TYPE;
      kit->setPart("shapeHints", hints);
    }
    if (path->getTail()->isOfType(SoVertexShape::getClassTypeId())) {
      node = findNodeInEffect(path, SoNormalBinding::getClassTypeId());
      int value = node ? ((SoNormalBinding*)node)->value.getValue() : -1;
      if (value == SoNormalBinding::OVERALL || value == SoNormalBinding::PER_FACE_INDEXED ||
          value == SoNormalBinding::PER_VERTEX_INDEXED)
        kit->setPart(parts().normalBinding, node);
      else
        kit->setPart(parts().normalBinding, nullptr);
    }
  }
  if (takeCoordinates) {
    SoNode* node = findNodeInEffect(path, SoCoordinate3::getClassTypeId());
    if (node) kit->setPart("coordinate3", node);
  }
  if (walkedShape && path == walkedPath && !kit->getPart(parts().transform, FALSE)) {
    // Set before it joins the kit, the transform's four fields tell no one.
    SoTransform* transform = new SoTransform;
    transform->ref();
    transform->setMatrix(walkedShape->matrix);
    kit->setPart(parts().transform, transform);
    transform->unref();
  } else if (walkedShape && path == walkedPath) {
    ((SoTransform*)kit->getPart(parts().transform, TRUE))->setMatrix(walkedShape->matrix);
  } else {
    SoGetMatrixAction* matrix = (SoGetMatrixAction*)YqnUtil::getAction(YqnUtil::MATRIX);
    matrix->apply(path);
    ((SoTransform*)kit->getPart("transform", TRUE))->setMatrix(matrix->getMatrix());
  }
  SoNode* anchor = findFirstOnPath(path, SoWWWAnchor::getClassTypeId());
  if (anchor) {
    SoWWWAnchor* copy = new SoWWWAnchor;
    copy->copyFieldValues(anchor);
    kit->setAlternate(copy, 1);
  }
  std::string name;
  for (int i = path->getLength() - 1; i >= 0; i--) {
    const char* text = path->getNode(i)->getName().getString();
    if (!text || !*text) continue;
    name = text;
    if (name.compare(0, 6, "Tarvo_") == 0)
      name.erase(0, 6);
    else if (name.compare(0, 8, "Zpht1_0_") == 0)
      name.erase(0, 8);
    break;
  }
  if (name.empty()) name = importBaseName;
  if (name.size() > 1023) name.resize(1023);
  if (heldNames)
    heldNames->hold(kit, name.c_str());
  else
    YqnUtil::setName(kit, name.c_str());
  path->unref();
}

// Sets the shape of an object made without one; where the kit refuses the
// node (a shape that is a part of another kit), or there is none, the object
// has the empty strip set of a new object.
void setShape(YqnTarvoKit* kit, SoNode* shape) {
  if (shape && kit->setPart(parts().shape, shape)) return;
  SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
  strips->coordIndex.setNum(0);
  kit->setPart(parts().shape, strips);
  if (!shape) kit->setPart(parts().shape, nullptr);
}

YqnTarvoKit* makePrimitiveObject(SoPath* path) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(0, 0);
  kit->type = YqnTarvoKit::PRIMITIVE;
  gatherPathParts(path, kit, 0, 1);
  setShape(kit, path->getTail());
  return kit;
}

YqnTarvoKit* makeTextObject(SoPath* path) {
  SoNode* node = path->getTail();
  int text3 = node->isOfType(SoText3::getClassTypeId());
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(0, 0);
  kit->type = text3 ? YqnTarvoKit::TEXT3D : YqnTarvoKit::TEXT2D;
  gatherPathParts(path, kit, 1, 1);
  setShape(kit, node);
  kit->setPart("appearance.font", findNodeInEffect(path, SoFont::getClassTypeId()));
  if (text3) {
    kit->setPart("profileCoordinate2", findNodeInEffect(path, SoProfileCoordinate2::getClassTypeId()));
    SoNode* profile = findNodeInEffect(path, SoLinearProfile::getClassTypeId());
    if (profile) ((SoNodeKitListPart*)kit->getPart("profileList", TRUE))->addChild(profile);
  }
  return kit;
}

YqnTarvoKit* makeAsciiTextObject(SoPath* path) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(0, 0);
  kit->type = YqnTarvoKit::TEXT3D;
  gatherPathParts(path, kit, 1, 1);
  setShape(kit, YqnVRMLUtil::convertFromAsciiText(path->getTail()));
  kit->setPart("appearance.font", nullptr);
  SoNode* style = findNodeInEffect(path, SoFontStyle::getClassTypeId());
  if (style) kit->setPart("appearance.font", YqnVRMLUtil::convertFromFontStyle(style));
  return kit;
}

YqnTarvoKit* makeFacesObject(SoPath* path) {
  SoCoordinate3* coordinates = new SoCoordinate3;
  SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
  SoSeparator* holder = new SoSeparator;
  holder->ref();
  SoNode* inEffect = findNodeInEffect(path, SoCoordinate3::getClassTypeId());
  if (inEffect) holder->addChild(inEffect);
  holder->addChild(path->getTail());
  YqnFacesUtil::makeFaces(holder, nullptr, coordinates->point, strips->coordIndex, 1);
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(0, 0);
  kit->type = YqnTarvoKit::FACES;
  gatherPathParts(path, kit, 0, 1);
  setShape(kit, strips);
  kit->setPart(parts().coordinate3, coordinates);
  SoComplexity* complexity = (SoComplexity*)kit->getPart(parts().complexity, FALSE);
  complexity = complexity ? (SoComplexity*)complexity->copy() : new SoComplexity;
  complexity->value = 0.5f;
  kit->setPart(parts().complexity, complexity);
  if (!kit->getPart(parts().shapeHints, FALSE)) {
    SoShapeHints* hints = new SoShapeHints;
    hints->creaseAngle = 0.5236f;
    kit->setPart(parts().shapeHints, hints);
  }
  holder->unref();
  return kit;
}

YqnTarvoKit* makeForeignShapeObject(SoPath* path) {
  YqnTarvoKit* kit = YqnTarvoKit::wrapForeignNode(path->getTail());
  gatherPathParts(path, kit, 1, 1);
  return kit;
}

YqnTarvoKit* makeInlineObject(SoPath* path) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::WWWINLINE);
  gatherPathParts(path, kit, 1, 1);
  YqnTarvoKit::setWrapNode(kit, path->getTail());
  return kit;
}

YqnTarvoKit* convertGraph(SoNode* root, const char* filePath);

YqnTarvoKit* makeLevelOfDetailObject(SoPath* path) {
  SoNode* node = path->getTail();
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::LOD);
  SoLOD* levels;
  SoLOD* holder = new SoLOD;
  if (node->isOfType(SoLOD::getClassTypeId())) {
    // Its levels are replaced by objects in a group of the object's own.
    levels = new SoLOD;
    levels->copyFieldValues(node);
    YqnUtil::setChildren(levels, (SoGroup*)node);
  } else {
    levels = (SoLOD*)YqnVRMLUtil::convertToLOD(node);
  }
  levels->ref();
  YqnVRMLUtil::setToLOD(holder, levels);
  YqnUtil::removeChildren(holder);
  kit->setAlternate(holder, 1);
  YqnTarvoKit::setWrapNode(kit, levels);
  gatherPathParts(path, kit, 0, 0);
  for (int i = 0; i < levels->getNumChildren(); i++) {
    YqnTarvoKit* level = convertGraph(levels->getChild(i), nullptr);
    if (!level) continue;
    levels->replaceChild(i, level);
    YqnTarvoKit::geomChanged(level);
  }
  levels->unrefNoDelete();
  return kit;
}

typedef YqnTarvoKit* (*Construction)(SoPath*);

struct Row {
  SoType (*type)();
  int skipUnderCopy;
  Construction make;
};

const Row kRows[] = {
    {SoSphere::getClassTypeId, 1, makePrimitiveObject},
    {SoCylinder::getClassTypeId, 1, makePrimitiveObject},
    {SoCube::getClassTypeId, 1, makePrimitiveObject},
    {SoCone::getClassTypeId, 1, makePrimitiveObject},
    {SoText2::getClassTypeId, 1, makeTextObject},
    {SoText3::getClassTypeId, 1, makeTextObject},
    {SoAsciiText::getClassTypeId, 1, makeAsciiTextObject},
    {SoIndexedTriangleStripSet::getClassTypeId, 1, makeFacesObject},
    {SoFaceSet::getClassTypeId, 1, makeFacesObject},
    {SoQuadMesh::getClassTypeId, 1, makeFacesObject},
    {SoTriangleStripSet::getClassTypeId, 1, makeFacesObject},
    {SoIndexedFaceSet::getClassTypeId, 1, makeFacesObject},
    {SoNurbsSurface::getClassTypeId, 1, makeFacesObject},
    {SoIndexedNurbsSurface::getClassTypeId, 1, makeFacesObject},
    {SoNurbsCurve::getClassTypeId, 1, makeForeignShapeObject},
    {SoIndexedLineSet::getClassTypeId, 1, makeForeignShapeObject},
    {SoIndexedNurbsCurve::getClassTypeId, 1, makeForeignShapeObject},
    {SoLineSet::getClassTypeId, 1, makeForeignShapeObject},
    {SoPointSet::getClassTypeId, 1, makeForeignShapeObject},
    {SoWWWInline::getClassTypeId, 1, makeInlineObject},
    {SoMultipleCopy::getClassTypeId, 0, makeForeignShapeObject},
    {SoLevelOfDetail::getClassTypeId, 0, makeLevelOfDetailObject},
    {SoLOD::getClassTypeId, 0, makeLevelOfDetailObject},
};
static_assert(sizeof kRows / sizeof kRows[0] <= 32, "a shape's rows are bits of a word");

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

size_t YqnTarvoKit::countObjectsInText(const char* data, size_t size) {
  if (!data || YqnSceneGuard::isBinary(data, size)) return 0;
  static const std::unordered_set<std::string_view> typeNames = [] {
    std::unordered_set<std::string_view> names;
    for (const Row& row : kRows) names.insert(row.type().getName().getString());
    return names;
  }();
  // A shape node is its type's name and an opening brace, outside comments
  // and strings: words there, field values and node names make nothing.
  // Each takes bytes of its own, so the count stays below what the text
  // can hold. Only a comment, a string or a word with a capital can start
  // what counts: the rest (numbers, field names, punctuation) is passed
  // over at a look-up a byte.
  static const struct Starts {
    bool of[256] = {};
    Starts() {
      of[(unsigned char)'#'] = of[(unsigned char)'"'] = true;
      for (int c = 'A'; c <= 'Z'; c++) of[c] = true;
    }
  } starts;
  const unsigned char* text = (const unsigned char*)data;
  auto skipComment = [&](size_t i) {
    const void* end = memchr(data + i, '\n', size - i);
    return end ? (size_t)((const char*)end - data) : size;
  };
  size_t count = 0;
  for (size_t i = 0; i < size;) {
    while (i < size && !starts.of[text[i]]) i++;
    if (i >= size) break;
    char c = data[i];
    if (c == '#') {
      i = skipComment(i);
    } else if (c == '"') {
      for (i++; i < size && data[i] != '"'; i++)
        if (data[i] == '\\') i++;
      i++;
    } else if (i > 0 && isWordChar(data[i - 1])) {
      // A capital within a word ("diffuseColor").
      while (i < size && isWordChar(data[i])) i++;
    } else {
      size_t start = i;
      while (i < size && isWordChar(data[i])) i++;
      if (!typeNames.count(std::string_view(data + start, i - start))) continue;
      // A shape's type name: a node when a brace follows, blanks and
      // comments between.
      while (i < size) {
        if (data[i] == '#') {
          i = skipComment(i);
        } else if (data[i] == ' ' || data[i] == '\t' || data[i] == '\n' || data[i] == '\r') {
          i++;
        } else {
          if (data[i] == '{') count++;
          break;
        }
      }
    }
  }
  return count;
}

namespace {

void setBaseName(const char* filePath) {
  importBaseName[0] = '\0';
  if (!filePath) return;
  const char* slash = strrchr(filePath, '/');
  snprintf(importBaseName, sizeof importBaseName, "%s", slash ? slash + 1 : filePath);
  char* dot = strchr(importBaseName, '.');
  if (dot) *dot = '\0';
}

// Converts the graph in place (the caller hands a copy).
YqnTarvoKit* convertGraph(SoNode* root, const char* filePath) {
  setBaseName(filePath);
  YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(0);
  group->type = YqnTarvoKit::GROUP;
  if (filePath) YqnUtil::setName(group, importBaseName);
  group->ref();
  root->ref();
  // What is in effect at each shape, found in one walk rather than by a
  // search of all that comes before it for each shape and kind.
  YqnNodesInEffect walk(root, kindsInEffect());
  const YqnNodesInEffect* outerWalk = walked;
  SoPath* outerPath = walkedPath;
  const YqnNodesInEffect::Shape* outerShape = walkedShape;
  int count = 0;
  YqnTarvoKit* last = nullptr;
  SoNodeKitListPart* children = nullptr;
  // A complete walk saw no copies or levels of detail to skip shapes under.
  auto convertShape = [&](const Row& row, SoPath* path, const YqnNodesInEffect::Shape* inEffect) {
    if (row.skipUnderCopy && !walk.complete() && findFirstNodeOfTypeOnPath(path)) return;
    walked = &walk;
    walkedPath = path;
    walkedShape = inEffect ? inEffect : walk.find(path);
    YqnTarvoKit* object = row.make(path);
    walkedShape = nullptr;
    YqnTarvoKit::geomChanged(object);
    if (!children) children = (SoNodeKitListPart*)group->getPart("childList", TRUE);
    children->addChild(object);
    last = object;
    count++;
  };
  // The rows each of the walk's shapes is of, asked once for each type.
  std::vector<unsigned> rowsOfShape;
  if (walk.complete()) {
    std::unordered_map<int, unsigned> rowsOfType;
    for (int i = 0; i < walk.shapeCount(); i++) {
      SoNode* shape = walk.shapeNode(i);
      auto found = rowsOfType.find(shape->getTypeId().getKey());
      if (found == rowsOfType.end()) {
        unsigned rows = 0;
        for (size_t r = 0; r < sizeof kRows / sizeof kRows[0]; r++)
          if (shape->isOfType(kRows[r].type())) rows |= 1u << r;
        found = rowsOfType.emplace(shape->getTypeId().getKey(), rows).first;
      }
      rowsOfShape.push_back(found->second);
    }
  }
  for (const Row& row : kRows) {
    SoType type = row.type();
    if (walk.complete()) {
      // The walk's shapes are what a search finds; each path lives only
      // while its object is made (paths kept by the thousand make every
      // group's list of the paths through it long).
      unsigned rowBit = 1u << (&row - kRows);
      for (int i = 0; i < walk.shapeCount(); i++) {
        if (!(rowsOfShape[i] & rowBit)) continue;
        SoPath* path = walk.pathOf(i);
        path->ref();
        convertShape(row, path, walk.shape(i));
        path->unref();
      }
      continue;
    }
    SoSearchAction search;
    search.setType(type, TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    SoPathList paths(search.getPaths());
    for (int i = 0; i < paths.getLength(); i++) convertShape(row, paths[i], nullptr);
  }
  walked = outerWalk;
  walkedPath = outerPath;
  walkedShape = outerShape;
  YqnTarvoKit* result = nullptr;
  if (count == 1) {
    last->ref();
    group->unref();
    last->unrefNoDelete();
    result = last;
  } else if (count > 1) {
    group->unrefNoDelete();
    result = group;
  } else {
    group->unref();
  }
  root->unrefNoDelete();
  return result;
}

}  // namespace

YqnTarvoKit* YqnTarvoKit::wrapForeignNode(SoNode* node) {
  YqnTarvoKit* kit = newTarvoKit(FOREIGN);
  setWrapNode(kit, node);
  char name[32];
  snprintf(name, sizeof name, "NonTarvo%.3d", foreignCounter++);
  YqnUtil::setName(kit, name);
  return kit;
}

YqnTarvoKit* YqnTarvoKit::makeTarvoKit(SoNode* root, int convert, const char* filePath, YqnHeldNames* held) {
  if (!root) return nullptr;
  heldNames = held;
  // The caller's graph may be shared (a file read once, the clipboard) and
  // is never changed: the conversion copies every node it changes, and the
  // graph kept as it is loses its cameras in a copy.
  root->ref();
  YqnTarvoKit* result;
  if (!convert) {
    SoNode* copy = YqnUtil::copyNode(root);
    copy->ref();
    setBaseName(filePath);
    YqnUtil::removeNodes(copy, SoCamera::getClassTypeId());
    result = wrapForeignNode(copy);
    if (filePath) YqnUtil::setName(result, importBaseName);
    copy->unrefNoDelete();
  } else {
    result = convertGraph(root, filePath);
  }
  dropSpareKits();
  heldNames = nullptr;
  root->unrefNoDelete();
  return result;
}

// ---- parts from another kit ---------------------------------------------------

static void copyListPart(SoBaseKit* source, SoBaseKit* target, const char* name) {
  SoNodeKitListPart* from = (SoNodeKitListPart*)source->getPart(name, TRUE);
  SoNodeKitListPart* to = (SoNodeKitListPart*)target->getPart(name, TRUE);
  if (!from || !to) return;
  for (int i = 0; i < from->getNumChildren(); i++) to->insertChild(from->getChild(i), i);
}

static void copyParts(SoBaseKit* source, SoBaseKit* target,
                      std::initializer_list<const char*> names) {
  for (const char* name : names) {
    SoNode* part = source->getPart(name, FALSE);
    if (part) target->setPart(name, part);
  }
}

void YqnTarvoKit::setParts(SoBaseKit* source, SoBaseKit* target, int geometry) {
  SoType separatorKit = SoSeparatorKit::getClassTypeId();
  if (!source || !target || !source->isOfType(separatorKit) || !target->isOfType(separatorKit))
    return;
  target->setName(source->getName());
  copyListPart(source, target, "callbackList");
  copyParts(source, target, {"pickStyle", "appearance", "units", "transform", "texture2Transform"});
  copyListPart(source, target, "childList");
  SoType shapeKit = SoShapeKit::getClassTypeId();
  if (source->isOfType(shapeKit) && target->isOfType(shapeKit)) {
    copyParts(source, target, {"materialBinding", "normalBinding", "textureCoordinateBinding",
                               "textureCoordinateFunction", "shapeHints"});
    if (geometry) {
      copyParts(source, target, {"coordinate3", "coordinate4", "normal", "textureCoordinate2",
                                 "profileCoordinate2", "profileCoordinate3"});
      copyListPart(source, target, "profileList");
      copyParts(source, target, {"localTransform", "shape"});
    }
  }
  SoType kit = getClassTypeId();
  if (source->isOfType(kit) && target->isOfType(kit)) {
    copyParts(source, target, {"axis", "data", "render", "alternate", "normTex"});
    ((YqnTarvoKit*)target)->isGrouped = ((YqnTarvoKit*)source)->isGrouped.getValue();
    ((YqnTarvoKit*)target)->isLOD = ((YqnTarvoKit*)source)->isLOD.getValue();
    ((YqnTarvoKit*)target)->isHidden = ((YqnTarvoKit*)source)->isHidden.getValue();
  }
  SoComplexity* complexity = (SoComplexity*)target->getPart("complexity", FALSE);
  if (complexity) complexity->value = 0.5f;
}
