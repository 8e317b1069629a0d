/*
 * Collects the paths to a scene's indexed face sets, then hands them one by one to a pass that
 * looks up the coordinates or normals in effect and changes the scene around the face set. Lookups
 * go through searchLastType(), which walks a path downwards and uses a ChildIndex to avoid
 * rescanning large groups. Paths and index live in a SceneSearch that two passes may share, so a
 * pass must forget whatever its own changes made stale. Paths hold plain node pointers without
 * references: the scene has to stay alive while they are in use.
 */
#include "ScenePasses.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>
#include <vector>

#include "QuietChanges.h"

namespace {

// Compared with the end of the searched range, not with the group's size: a search before child 8
// scans, one before child 9 uses the index.
const int kSmallGroup = 8;

// node->isOfType(type), remembered per pair of types: Inventor's own test
// walks the type's parents on every call, and the passes ask it of every
// node several times.
bool isA(SoNode* node, SoType type) {
  static std::vector<std::vector<signed char>> known;  // [type][node's type]: 0 unknown, 1 yes, -1 no
  SoType nodeType = node->getTypeId();
  size_t t = (size_t)type.getKey(), n = (size_t)nodeType.getKey();
  if (known.size() <= t) known.resize(t + 1);
  // Taken only after the outer table has grown, since that resize may move the rows.
  std::vector<signed char>& row = known[t];
  if (row.size() <= n) row.resize(n + 1, 0);
  if (row[n] == 0) row[n] = nodeType.isDerivedFrom(type) ? 1 : -1;
  return row[n] > 0;
}

// The last node of the type among the group's children before `end`,
// looking into groups that are not separators. Separators themselves are
// never in effect outside, unless the type is a kind of separator.
SoNode* lastInChildren(SoGroup* group, int end, SoType type, SoGroup** parent, ChildIndex& children) {
  // A child of the type is taken as it is; only other groups are looked into, from their own last
  // child backwards. `parent` is written only on a match, so it names the innermost group holding
  // the node.
  auto check = [&](int i) -> SoNode* {
    SoNode* child = group->getChild(i);
    if (isA(child, type)) {
      if (parent) *parent = group;
      return child;
    }
    if (isA(child, SoGroup::getClassTypeId()) && !isA(child, SoSeparator::getClassTypeId())) {
      SoGroup* inner = (SoGroup*)child;
      return lastInChildren(inner, inner->getNumChildren(), type, parent, children);
    }
    return nullptr;
  };
  // Small groups (a face set's own separator) are cheaper to scan than to
  // index; an index per small group would cost an allocation each.
  if (end <= kSmallGroup || type.isDerivedFrom(SoSeparator::getClassTypeId())) {
    for (int i = end - 1; i >= 0; i--)
      if (SoNode* found = check(i)) return found;
    return nullptr;
  }
  const std::vector<int>& positions = children.holders(group, type);
  // lower_bound gives the first position at or after `end`, and stepping back from it gives the
  // nearest one before. With positions 2, 9, 14 and end 12 it stops at 14, and child 9 is checked
  // first. The check is still needed, as a position may be that of a group that merely holds the
  // node.
  for (auto it = std::lower_bound(positions.begin(), positions.end(), end); it != positions.begin();)
    if (SoNode* found = check(*--it)) return found;
  return nullptr;
}

// Whether the face set's index holds no more than one face (one run of
// indices between the -1 ends).
bool atMostOneFace(const int32_t* index, int n) {
  int faces = 0;
  // A face starts at an index that is not -1 and is either first or follows a -1. In 0 1 2 -1 3 4
  // 5 -1 the starts are at places 0 and 4, and the second one ends the scan. Runs left empty by
  // repeated -1 entries count for nothing.
  for (int i = 0; i < n; i++)
    if (index[i] != -1 && (i == 0 || index[i - 1] == -1) && ++faces > 1) return false;
  return true;
}

// `current` must end at `node` on entry and is left that way on return, as every push is undone.
// Unlike the lookups this goes into separators too, and a node reachable through two parents is
// found once for each way.
void collectPaths(SoNode* node, SoType type, ScenePath& current, PathList& found) {
  if (isA(node, type)) found.add(current);
  if (!isA(node, SoGroup::getClassTypeId())) return;
  SoGroup* group = (SoGroup*)node;
  for (int i = 0; i < group->getNumChildren(); i++) {
    current.nodes.push_back(group->getChild(i));
    current.indices.push_back(i);
    collectPaths(group->getChild(i), type, current, found);
    current.nodes.pop_back();
    current.indices.pop_back();
  }
}

// Runs the pass on every face set below the root. The face sets are taken
// from the last to the first, so that the children a pass adds or removes
// never move the places of those still to come.
template <typename Pass>
void applyPass(const char* name, bool verbose, SoNode* root, SceneSearch& search, Pass each) {
  if (verbose) std::fprintf(stderr, "%s: searching for IndexedFaceSets.\n", name);
  if (!search.searched) {
    search.faceSets = findPaths(root, SoIndexedFaceSet::getClassTypeId());
    search.searched = true;
  }
  if (verbose) std::fprintf(stderr, "%s: searching finished.\n", name);
  // This refers into the search itself, so a pass may drop single groups from the child index
  // while the loop runs, but must not forget the whole search until it ends.
  const PathList& paths = search.faceSets;
  ScenePath path;
  for (size_t i = 0; i < paths.size(); i++) {
    if (verbose && i % 50 == 0) std::fprintf(stderr, "%s: faceSet %d of %d\n", name, (int)i + 1, (int)paths.size());
    paths.get(paths.size() - 1 - i, path);
    each(path);
  }
}

}  // namespace

// Works in turn with holders(): a nested group holds the type when its own position list is not
// empty, so asking about one group also fills the lists of the groups below it.
bool ChildIndex::holds(SoNode* node, SoType type) {
  if (isA(node, type)) return true;
  return isA(node, SoGroup::getClassTypeId()) && !isA(node, SoSeparator::getClassTypeId()) &&
         !holders((SoGroup*)node, type).empty();
}

const std::vector<int>& ChildIndex::holders(SoGroup* group, SoType type) {
  auto& byType = positions_[group];
  auto it = byType.find(type.getKey());
  // An empty list is remembered like a full one. For children coordinates, group with coordinates,
  // separator with coordinates, face set, the list for coordinates is 0, 1. The reference returned
  // stays good until the group is forgotten.
  if (it != byType.end()) return it->second;
  std::vector<int> positions;
  for (int i = 0; i < group->getNumChildren(); i++)
    if (holds(group->getChild(i), type)) positions.push_back(i);
  // The recursion may have added entries: look the group up again.
  return positions_[group][type.getKey()] = std::move(positions);
}

void PathList::add(const ScenePath& path) {
  // Only the start is kept; a path ends where the next one starts, or at the arrays' end for the
  // last. Paths of 3 and 4 nodes give starts 0 and 3, and get(1) reads entries 3 to 6.
  starts_.push_back(nodes_.size());
  nodes_.insert(nodes_.end(), path.nodes.begin(), path.nodes.end());
  indices_.insert(indices_.end(), path.indices.begin(), path.indices.end());
}

void PathList::get(size_t i, ScenePath& path) const {
  size_t begin = starts_[i], end = i + 1 < starts_.size() ? starts_[i + 1] : nodes_.size();
  path.nodes.assign(nodes_.begin() + begin, nodes_.begin() + end);
  path.indices.assign(indices_.begin() + begin, indices_.begin() + end);
}

PathList findPaths(SoNode* root, SoType type) {
  PathList found;
  ScenePath current;
  current.nodes.push_back(root);
  // The root has no place in a parent; the -1 keeps both arrays the same length, which PathList
  // relies on when it cuts them at the same offsets.
  current.indices.push_back(-1);
  collectPaths(root, type, current, found);
  return found;
}

SoNode* searchLastType(const ScenePath& path, SoType type, SoGroup** parent, ChildIndex* children) {
  // Without a caller's index the lookups are remembered for this one call only, which suits a
  // scene that may change between calls.
  ChildIndex scratch;
  ChildIndex& index = children ? *children : scratch;
  SoNode* found = nullptr;
  SoGroup* holder = nullptr;
  const int length = (int)path.nodes.size();
  // Deeper levels come later in document order, so each find overrides the one from above. With
  // coordinates A before a separator that holds coordinates B and then the face set, level 0 finds
  // A and level 1 replaces it with B. At each level only children before the path's next node are
  // searched, and the tail's own children are not.
  for (int level = 0; level < length; level++) {
    SoNode* node = path.nodes[level];
    if (level > 0 && isA(node, type)) {
      found = node;
      holder = (SoGroup*)path.nodes[level - 1];
    }
    if (level + 1 >= length || !isA(node, SoGroup::getClassTypeId())) continue;
    SoGroup* inner = nullptr;
    if (SoNode* n = lastInChildren((SoGroup*)node, path.indices[level + 1], type, &inner, index)) {
      found = n;
      holder = inner;
    }
  }
  // The root counts only when nothing below it was found. It has no parent on the path, so the
  // holder stays null and callers must expect that.
  if (!found && length > 0 && isA(path.nodes[0], type)) found = path.nodes[0];
  if (parent) *parent = holder;
  return found;
}

SoNode* searchLastType(SoPath* path, SoType type, SoGroup** parent) {
  ScenePath chain;
  for (int i = 0; i < path->getLength(); i++) {
    chain.nodes.push_back(path->getNode(i));
    chain.indices.push_back(i == 0 ? -1 : path->getIndex(i));
  }
  return searchLastType(chain, type, parent);
}

void FindNormals::apply(SoNode* root, bool vertexNormals) {
  applyPass("FindNormals", verbose_, root, *search_,
            [&](const ScenePath& path) { doIndexedFaceSet(path, vertexNormals); });
  search_->forget();  // normals were added
}

bool FindNormals::alikeInDocumentOrder(SoNode* root) {
  if (!search_->searched) search_->faceSets = findPaths(root, SoIndexedFaceSet::getClassTypeId());
  // Swapping the paths out lets them be freed on return, while the child index stays in the search
  // for the lookups made during writing.
  PathList paths;
  std::swap(paths, search_->faceSets);
  search_->searched = false;
  // Comparing neighbours is enough: in depth-first order everything below one separator is
  // consecutive, so if any later face set lay below it, the next one would. Two face sets directly
  // in one separator give false; each in a separator of its own gives true.
  ScenePath earlier, later;
  for (size_t i = 0; i + 1 < paths.size(); i++) {
    paths.get(i, earlier);
    paths.get(i + 1, later);
    // The separator the earlier face set's normal would be added in (the
    // pass's root when there is none), and whether the later one is below it.
    int at = (int)earlier.nodes.size() - 2;
    while (at > 0 && !isA(earlier.nodes[at], SoSeparator::getClassTypeId())) at--;
    if (at < 0 || ((int)later.nodes.size() > at && later.nodes[at] == earlier.nodes[at])) return false;
  }
  return true;
}

void FindNormals::doIndexedFaceSet(const ScenePath& path, bool vertexNormals) {
  // A face set that already has normals in effect, its own or inherited, is left untouched. This
  // is also why a normal added for one face set must not come into effect for another.
  if (searchLastType(path, SoNormal::getClassTypeId(), nullptr, &search_->children)) return;
  SoCoordinate3* coords =
      (SoCoordinate3*)searchLastType(path, SoCoordinate3::getClassTypeId(), nullptr, &search_->children);
  assert(coords != NULL && "coords != NULL");
  if (!coords) return;
  SoGroup* parent = (SoGroup*)path.fromTail(1);
  assert(isA(parent, SoGroup::getClassTypeId()));
  int index = path.indices.back();
  // The recorded index must still be the face set's place. Going from last to first keeps it so,
  // because insertions happen only at or after the places still to be visited.
  assert(index != -1 && parent->getChild(index) == path.tail() && "index != -1");
  addNormals((SoIndexedFaceSet*)path.tail(), coords, parent, index, vertexNormals);
}

void FindNormals::findNormals(FaceList& faces, bool vertexNormals, FaceSetNormals& found) {
  // Zero means no orientation was assumed, and the faces' orientation is worked out; otherwise
  // every face is given the assumed one before the correction. Both come before the normals, whose
  // direction depends on the vertex order.
  if (assumed_ != 0) {
    for (int i = 0; i < faces.getLength(); i++) faces.face(i)->orientation = (Face::Orientation)assumed_;
    faces.correctOrientation();
  } else {
    faces.findOrientation();
  }
  faces.findShapeInfo();
  found.closed = faces.closed;
  found.allTriangles = faces.allTriangles;
  found.vertexNormals = vertexNormals;
  if (vertexNormals)
    faces.findVertexNormals(creaseAngle_, found.vectors, found.normalIndex);
  else
    faces.findFacetNormals(found.vectors);
}

void FindNormals::addNormals(SoIndexedFaceSet* faceSet, SoCoordinate3* coords, SoGroup* parent, int index,
                             bool vertexNormals) {
  FaceSetNormals found;
  {
    // The inner scope frees the face list before the new nodes are made; only the results in
    // `found` outlive it.
    FaceList faces(coords->point.getValues(0), coords->point.getNum(), faceSet, false);
    findNormals(faces, vertexNormals, found);
  }
  SoShapeHints* hints = new SoShapeHints;
  hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
  // With a known vertex ordering, SOLID lets Inventor skip back faces, so an open surface marked
  // this way would vanish when seen from behind.
  if (found.closed) hints->shapeType = SoShapeHints::SOLID;
  if (found.allTriangles) hints->faceType = SoShapeHints::CONVEX;
  SoNormal* normal = new SoNormal;
  SoNormalBinding* binding = new SoNormalBinding;
  {
    QuietChanges quiet(parent);
    // Each goes in at the same index and pushes the earlier ones on, hence the reverse order: a
    // face set at 4 ends at 7, behind hints at 4, normal at 5 and binding at 6.
    parent->insertChild(binding, index);
    parent->insertChild(normal, index);
    parent->insertChild(hints, index);
  }
  QuietChanges quietNormals(normal), quietFaces(faceSet);
  // setValues() grows a field but never shortens it, so old or default entries past the new end
  // would remain without this.
  normal->vector.setNum(0);
  if (!found.vectors.empty()) normal->vector.setValues(0, (int)found.vectors.size(), found.vectors.data());
  if (vertexNormals) {
    faceSet->normalIndex.setNum(0);
    if (!found.normalIndex.empty())
      faceSet->normalIndex.setValues(0, (int)found.normalIndex.size(), found.normalIndex.data());
    // This binding reads normalIndex entry by entry beside coordIndex, so both must be laid out
    // alike; PER_FACE takes the vectors in face order and needs no index.
    binding->value = SoNormalBinding::PER_VERTEX_INDEXED;
  } else {
    binding->value = SoNormalBinding::PER_FACE;
  }
}

void DetachBodies::apply(SoNode* root) {
  split_ = false;
  applyPass("DetachBodies", verbose_, root, *search_, [&](const ScenePath& path) { doIndexedFaceSet(path); });
  // When nothing was split the paths and index still fit the scene, and a pass sharing the search
  // can start from them.
  if (split_) search_->forget();
}

void DetachBodies::doIndexedFaceSet(const ScenePath& path) {
  if (!isA(path.tail(), SoIndexedFaceSet::getClassTypeId())) return;
  SoIndexedFaceSet* faceSet = (SoIndexedFaceSet*)path.tail();
  std::string baseName = "noName";
  // The nearest name from the face set upwards wins: an unnamed face set in a separator named
  // walls gives bodies walls_0, walls_1 and so on.
  for (int i = (int)path.nodes.size() - 1; i >= 0; i--) {
    SbName name = path.nodes[i]->getName();
    if (name.getLength() > 0) {
      baseName = name.getString();
      break;
    }
  }
  SoGroup* coordsHolder = nullptr;
  SoCoordinate3* coords =
      (SoCoordinate3*)searchLastType(path, SoCoordinate3::getClassTypeId(), &coordsHolder, &search_->children);
  if (!coords) {
    std::fprintf(stderr, "DetachBodies: couldn't find coords for '%s'!\n", baseName.c_str());
    return;
  }
  detach(faceSet, (SoGroup*)path.fromTail(1), path.indices.back(), coords, coordsHolder, baseName);
}

bool DetachBodies::worthSplitting(const int32_t* index, int n) const {
  // One face is one body (the verbose run still reports degenerate faces).
  return verbose_ || !atMostOneFace(index, n);
}

int DetachBodies::splitBodies(FaceList& faces, const EachBody& each) {
  int bodies = faces.findBodies();
  // With fewer than two bodies the callback is never run, so the caller's scene stays as it was.
  if (bodies < 2) return bodies;
  std::vector<int> faceList, vertexList;
  std::vector<SbVec3f> bodyPoints;
  std::vector<int32_t> bodyIndex;
  for (int k = 0; k < bodies; k++) {
    if (verbose_ && bodies >= 51 && k % 50 == 0)
      std::fprintf(stderr, "DetachBodies:     body %d of %d in face set\n", k + 1, bodies);
    faces.extractBody(k, faceList, vertexList);
    // Read after extractBody(), for the body just extracted. If it sends vertices 7, 8, 9 to 0, 1,
    // 2, a face 7 9 8 is written as 0 2 1 -1 against the body's own points.
    const std::vector<int>& vertexMap = faces.vertexMap();
    bodyPoints.clear();
    for (int v : vertexList) bodyPoints.push_back(faces.point(v));
    bodyIndex.clear();
    for (int f : faceList) {
      const Face* face = faces.face(f);
      for (int i = 0; i < face->count; i++)
        bodyIndex.push_back(face->vertices[i] >= 0 ? vertexMap[face->vertices[i]] : -1);
      bodyIndex.push_back(-1);
    }
    // The arrays are reused for the next body, so the callback must copy what it wants to keep.
    each(k, bodyPoints, bodyIndex);
  }
  return bodies;
}

void DetachBodies::detach(SoIndexedFaceSet* faceSet, SoGroup* parent, int index, SoCoordinate3* coords,
                          SoGroup* coordsHolder, const std::string& baseName) {
  if (!worthSplitting(faceSet->coordIndex.getValues(0), faceSet->coordIndex.getNum())) return;
  // Replacing the face set in its parent drops the parent's reference, which may be the last,
  // while its name and faces are still needed for the remaining bodies.
  faceSet->ref();
  SoSeparator* split = nullptr;
  FaceList* faces = new FaceList(coords->point.getValues(0), coords->point.getNum(), faceSet, verbose_);
  int bodies = splitBodies(
      *faces, [&](int k, const std::vector<SbVec3f>& bodyPoints, const std::vector<int32_t>& bodyIndex) {
        // Made at the first body only. It takes over the face set's place, so the number of
        // children and the recorded places of earlier face sets do not change.
        if (!split) {
          assert(parent && isA(parent, SoGroup::getClassTypeId()));
          split = new SoSeparator;
          split->setName(faceSet->getName());
          parent->replaceChild(index, split);
        }
        SoSeparator* body = new SoSeparator;
        body->setName(bodyName(baseName, k).c_str());
        split->addChild(body);
        SoCoordinate3* bodyCoords = new SoCoordinate3;
        bodyCoords->point.setNum(0);
        bodyCoords->point.setValues(0, (int)bodyPoints.size(), bodyPoints.data());
        SoIndexedFaceSet* bodyFaces = new SoIndexedFaceSet;
        bodyFaces->coordIndex.setNum(0);
        bodyFaces->coordIndex.setValues(0, (int)bodyIndex.size(), bodyIndex.data());
        body->addChild(bodyCoords);
        body->addChild(bodyFaces);
      });
  // The list was built from the face set and the coordinates, so it goes before either reference
  // is given up.
  delete faces;
  faceSet->unref();
  if (bodies > 1) {
    split_ = true;
    if (coordsHolder) {
      coordsHolder->removeChild(coords);
      // Positions recorded behind the removed coordinates are now one too high, so the next lookup
      // has to rebuild this group's lists.
      search_->children.forget(coordsHolder);
    }
  }
}

std::string DetachBodies::bodyName(const std::string& baseName, int k) { return baseName + "_" + std::to_string(k); }
