/*
 * Writes a separator's compact items between its ordinary children. For each separator,
 * writeBefore() writes colours and groups up to the next Child item, beforeChild() steps over that
 * item, and afterGroup() drops the position. Items behind the last Child are written only if
 * writeBefore() is called once more after it. findAhead() is optional and belongs before the
 * writing; without it, faces() finds bodies and normals on the spot.
 */
#include "CompactWriting.h"

#include <Inventor/nodes/SoSeparator.h>

#include <cassert>
#include <string>

#include "FaceGroupsAhead.h"
#include "ScenePasses.h"

using Item = CompactScene::Item;

// The ambient colour is a quarter of the diffuse one, as in CompactScene::colourNode(), so text
// and nodes agree.
void CompactWriting::colour(uint32_t id, SceneTextOut& out) {
  const SbColor& c = compact_.colour(id);
  const SbVec3f ambient(c[0] / 4, c[1] / 4, c[2] / 4), diffuse(c[0], c[1], c[2]);
  out.begin("Material");
  out.vectors("ambientColor", &ambient, 1);
  out.vectors("diffuseColor", &diffuse, 1);
  out.end();
}

// points_ and index_ are scratch space, overwritten by each line group so that their memory can be
// reused.
void CompactWriting::lines(uint32_t id, SceneTextOut& out) {
  compact_.groupContent(id, points_, index_);
  out.begin("Separator");
  out.begin("Coordinate3");
  out.vectors("point", points_.data(), (int)points_.size());
  out.end();
  out.begin("IndexedLineSet");
  out.integers("coordIndex", index_.data(), (int)index_.size());
  out.end();
  out.end();
}

void CompactWriting::body(const char* name, const FacesBody& body, SceneTextOut& out) {
  const FaceSetNormals& found = body.normals;
  if (name) out.begin("Separator", name);
  out.begin("Coordinate3");
  out.texts("point", body.pointText);
  out.end();
  out.begin("ShapeHints");
  out.word("vertexOrdering", "COUNTERCLOCKWISE");
  if (found.closed) out.word("shapeType", "SOLID");
  // A triangle is convex in any case; a group with larger faces gets no such promise.
  if (found.allTriangles) out.word("faceType", "CONVEX");
  out.end();
  out.begin("Normal");
  out.texts("vector", body.normalText);
  out.end();
  out.begin("NormalBinding");
  out.word("value", "PER_VERTEX_INDEXED");
  out.end();
  out.begin("IndexedFaceSet");
  out.texts("coordIndex", body.indexText);
  out.texts("normalIndex", body.normalIndexText);
  out.end();
  if (name) out.end();
}

// Once findAhead() has made ahead_, the small groups it left out of its order are asked from
// take() as well. A group that is not split must have one body, since front() is read unchecked.
void CompactWriting::faces(uint32_t id, const char* baseName, SceneTextOut& out) {
  FacesOfGroup found = ahead_ ? ahead_->take(id) : findFacesOfGroup(compact_, id, detach_, normals_);
  out.begin("Separator");
  if (found.split) {
    out.begin("Separator");
    for (size_t k = 0; k < found.bodies.size(); k++)
      body(DetachBodies::bodyName(baseName, (int)k).c_str(), found.bodies[k], out);
    out.end();
  } else {
    body(nullptr, found.bodies.front(), out);
  }
  out.end();
}

void CompactWriting::findAhead(SoNode* root, int threads) {
  if (threads <= 0) return;
  // Small groups (a face or a few) are found here sooner than handed over;
  // a few groups are found as quickly as threads are started.
  std::vector<uint32_t> order;
  for (uint32_t id : faceGroupsInOrder(compact_, root))
    if (compact_.indexSize(id) >= kLargeGroup) order.push_back(id);
  if (order.size() >= 16) ahead_.reset(new FaceGroupsAhead(compact_, detach_, normals_, std::move(order), threads));
}

void CompactWriting::writeBefore(SoGroup* group, int index, SceneTextOut& out) {
  // The cast serves only to look up the address, so a group that is no separator is simply not
  // found. A group with items here is not passed on to others_ by this method, though
  // beforeChild() and afterGroup() do pass it on.
  const std::vector<Item>* items = compact_.findItems((SoSeparator*)group);
  if (!items) {
    if (others_) others_->writeBefore(group, index, out);
    return;
  }
  // The bodies of its face groups are named after the nearest named one of
  // the separator and the groups around it (a block's: its layer's).
  SbName name = group->getName();
  for (size_t k = way_.size(); name.getLength() == 0 && k-- > 0;) name = way_[k]->getName();
  const char* baseName = name.getLength() > 0 ? name.getString() : "noName";
  // Starts at 0 for a new group. With the items Colour, Group, Child, Group, the first call writes
  // two and stops at 2, beforeChild() moves on to 3, and the next call writes the last.
  size_t& next = next_[group];
  for (; next < items->size() && (*items)[next].kind != Item::Child; next++) {
    const Item& item = (*items)[next];
    if (item.kind == Item::Colour)
      colour(item.id, out);
    else if (compact_.isFaces(item.id))
      faces(item.id, baseName, out);
    else
      lines(item.id, out);
  }
}

void CompactWriting::beforeChild(SoGroup* group, int index) {
  // A group enters the way at its first child, so one without children never does; afterGroup()
  // therefore compares before it pops.
  if (way_.empty() || way_.back() != group) way_.push_back(group);
  auto it = next_.find(group);
  if (it != next_.end()) {
    assert((*compact_.findItems((SoSeparator*)group))[it->second].kind == Item::Child);
    it->second++;
  }
  if (others_) others_->beforeChild(group, index);
}

void CompactWriting::afterGroup(SoGroup* group) {
  // Forgetting the position lets a separator that occurs again in the scene be written from its
  // first item.
  next_.erase(group);
  if (!way_.empty() && way_.back() == group) way_.pop_back();
  if (others_) others_->afterGroup(group);
}
