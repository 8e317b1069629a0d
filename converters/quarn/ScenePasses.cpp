#include "ScenePasses.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <cassert>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The last node of the type among the group's children before `end`,
// looking into groups that are not separators.
SoNode* lastInChildren(SoGroup* group, int end, SoType type, SoGroup** parent) {
  for (int i = end - 1; i >= 0; i--) {
    SoNode* child = group->getChild(i);
    if (child->isOfType(type)) {
      if (parent) *parent = group;
      return child;
    }
    if (child->isOfType(SoGroup::getClassTypeId()) && !child->isOfType(SoSeparator::getClassTypeId())) {
      SoGroup* inner = (SoGroup*)child;
      if (SoNode* found = lastInChildren(inner, inner->getNumChildren(), type, parent)) return found;
    }
  }
  return nullptr;
}

// Every path from the root to an indexed face set, referenced until the
// pass ends.
std::vector<SoPath*> faceSetPaths(SoNode* root) {
  SoSearchAction search;
  search.setType(SoIndexedFaceSet::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.apply(root);
  std::vector<SoPath*> paths;
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    SoPath* path = search.getPaths()[i];
    path->ref();
    paths.push_back(path);
  }
  return paths;
}

template <typename Pass>
void applyPass(const char* name, bool verbose, SoNode* root, Pass each) {
  if (verbose) std::fprintf(stderr, "%s: searching for IndexedFaceSets.\n", name);
  std::vector<SoPath*> paths = faceSetPaths(root);
  if (verbose) std::fprintf(stderr, "%s: searching finished.\n", name);
  for (size_t i = 0; i < paths.size(); i++) {
    if (verbose && i % 50 == 0) std::fprintf(stderr, "%s: faceSet %d of %d\n", name, (int)i + 1, (int)paths.size());
    each(paths[i]);
  }
  for (SoPath* path : paths) path->unref();
}

}  // namespace

SoNode* searchLastType(SoPath* path, SoType type, SoGroup** parent) {
  SoNode* found = nullptr;
  SoGroup* holder = nullptr;
  for (int level = 0; level < path->getLength(); level++) {
    SoNode* node = path->getNode(level);
    if (level > 0 && node->isOfType(type)) {
      found = node;
      holder = (SoGroup*)path->getNode(level - 1);
    }
    if (level + 1 >= path->getLength() || !node->isOfType(SoGroup::getClassTypeId())) continue;
    SoGroup* group = (SoGroup*)node;
    SoGroup* inner = nullptr;
    if (SoNode* n = lastInChildren(group, path->getIndex(level + 1), type, &inner)) {
      found = n;
      holder = inner;
    }
  }
  if (!found && path->getLength() > 0 && path->getHead()->isOfType(type)) found = path->getHead();
  if (parent) *parent = holder;
  return found;
}

void FindNormals::apply(SoNode* root, bool vertexNormals) {
  applyPass("FindNormals", verbose_, root, [&](SoPath* path) { doIndexedFaceSet(path, vertexNormals); });
}

void FindNormals::doIndexedFaceSet(SoPath* path, bool vertexNormals) {
  if (searchLastType(path, SoNormal::getClassTypeId())) return;
  SoCoordinate3* coords = (SoCoordinate3*)searchLastType(path, SoCoordinate3::getClassTypeId());
  assert(coords != NULL && "coords != NULL");
  if (!coords) return;
  SoIndexedFaceSet* faceSet = (SoIndexedFaceSet*)path->getTail();
  FaceList* faces = new FaceList(coords->point.getValues(0), coords->point.getNum(), faceSet, false);
  if (assumed_ != 0) {
    for (int i = 0; i < faces->getLength(); i++) faces->face(i)->orientation = (Face::Orientation)assumed_;
    faces->correctOrientation();
  } else {
    faces->findOrientation();
  }
  faces->findShapeInfo();
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
  if (faces->closed) hints->shapeType = SoShapeHints::SOLID;
  if (faces->allTriangles) hints->faceType = SoShapeHints::CONVEX;
  SoNormal* normal = new SoNormal;
  SoNormalBinding* binding = new SoNormalBinding;
  SoGroup* parent = (SoGroup*)path->getNodeFromTail(1);
  assert(parent->isOfType(SoGroup::getClassTypeId()));
  int index = parent->findChild(faceSet);
  assert(index != -1 && "index != -1");
  parent->insertChild(binding, index);
  parent->insertChild(normal, index);
  parent->insertChild(hints, index);
  if (vertexNormals) {
    faces->findVertexNormals(normal, faceSet, creaseAngle_);
    binding->value = SoNormalBinding::PER_VERTEX_INDEXED;
  } else {
    faces->findFacetNormals(normal);
    binding->value = SoNormalBinding::PER_FACE;
  }
  delete faces;
}

void DetachBodies::apply(SoNode* root) {
  applyPass("DetachBodies", verbose_, root, [&](SoPath* path) { doIndexedFaceSet(path); });
}

void DetachBodies::doIndexedFaceSet(SoPath* path) {
  if (!path->getTail()->isOfType(SoIndexedFaceSet::getClassTypeId())) return;
  SoIndexedFaceSet* faceSet = (SoIndexedFaceSet*)path->getTail();
  std::string baseName = "noName";
  for (int i = path->getLength() - 1; i >= 0; i--) {
    SbName name = path->getNode(i)->getName();
    if (name.getLength() > 0) {
      baseName = name.getString();
      break;
    }
  }
  SoGroup* coordsHolder = nullptr;
  SoCoordinate3* coords = (SoCoordinate3*)searchLastType(path, SoCoordinate3::getClassTypeId(), &coordsHolder);
  if (!coords) {
    std::fprintf(stderr, "DetachBodies: couldn't find coords for '%s'!\n", baseName.c_str());
    return;
  }
  FaceList* faces = new FaceList(coords->point.getValues(0), coords->point.getNum(), faceSet, verbose_);
  int bodies = faces->findBodies();
  if (bodies > 1) {
    SoGroup* g = (SoGroup*)path->getNodeFromTail(1);
    assert(g && g->isOfType(SoGroup::getClassTypeId()));
    SoSeparator* split = new SoSeparator;
    split->setName(faceSet->getName());
    faceSet->ref();
    g->replaceChild(faceSet, split);
    const SbVec3f* points = coords->point.getValues(0);
    std::vector<int> faceList, vertexList;
    std::vector<SbVec3f> bodyPoints;
    std::vector<int32_t> bodyIndex;
    for (int k = 0; k < bodies; k++) {
      if (verbose_ && bodies >= 51 && k % 50 == 0)
        std::fprintf(stderr, "DetachBodies:     body %d of %d in face set\n", k + 1, bodies);
      faces->extractBody(k, faceList, vertexList);
      const std::vector<int>& vertexMap = faces->vertexMap();
      SoSeparator* body = new SoSeparator;
      body->setName((baseName + "_" + std::to_string(k)).c_str());
      split->addChild(body);
      SoCoordinate3* bodyCoords = new SoCoordinate3;
      bodyPoints.clear();
      for (int v : vertexList) bodyPoints.push_back(v < coords->point.getNum() ? points[v] : SbVec3f(0, 0, 0));
      bodyCoords->point.setNum(0);
      bodyCoords->point.setValues(0, (int)bodyPoints.size(), bodyPoints.data());
      bodyIndex.clear();
      for (int f : faceList) {
        const Face* face = faces->face(f);
        for (int i = 0; i < face->count; i++)
          bodyIndex.push_back(face->vertices[i] >= 0 ? vertexMap[face->vertices[i]] : -1);
        bodyIndex.push_back(-1);
      }
      SoIndexedFaceSet* bodyFaces = new SoIndexedFaceSet;
      bodyFaces->coordIndex.setNum(0);
      bodyFaces->coordIndex.setValues(0, (int)bodyIndex.size(), bodyIndex.data());
      body->addChild(bodyCoords);
      body->addChild(bodyFaces);
    }
    delete faces;
    faces = nullptr;
    faceSet->unref();
    if (coordsHolder) coordsHolder->removeChild(coords);
  }
  delete faces;
}
