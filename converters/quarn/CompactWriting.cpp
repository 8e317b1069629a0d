#include "CompactWriting.h"

#include <Inventor/nodes/SoSeparator.h>

#include <cassert>
#include <string>

#include "ScenePasses.h"

using Item = CompactScene::Item;

void CompactWriting::colour(uint32_t id, SceneTextOut& out) {
  const SbColor& c = compact_.colour(id);
  const SbVec3f ambient(c[0] / 4, c[1] / 4, c[2] / 4), diffuse(c[0], c[1], c[2]);
  out.begin("Material");
  out.vectors("ambientColor", &ambient, 1);
  out.vectors("diffuseColor", &diffuse, 1);
  out.end();
}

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

void CompactWriting::body(const char* name, FaceList& faces, const std::vector<SbVec3f>& points,
                          const std::vector<int32_t>& index, SceneTextOut& out) {
  FaceSetNormals found;
  normals_.findNormals(faces, true, found);
  if (name) out.begin("Separator", name);
  out.begin("Coordinate3");
  out.vectors("point", points.data(), (int)points.size());
  out.end();
  out.begin("ShapeHints");
  out.word("vertexOrdering", "COUNTERCLOCKWISE");
  if (found.closed) out.word("shapeType", "SOLID");
  if (found.allTriangles) out.word("faceType", "CONVEX");
  out.end();
  out.begin("Normal");
  out.vectors("vector", found.vectors.data(), (int)found.vectors.size());
  out.end();
  out.begin("NormalBinding");
  out.word("value", "PER_VERTEX_INDEXED");
  out.end();
  out.begin("IndexedFaceSet");
  out.integers("coordIndex", index.data(), (int)index.size());
  out.integers("normalIndex", found.normalIndex.data(), (int)found.normalIndex.size());
  out.end();
  if (name) out.end();
}

void CompactWriting::faces(uint32_t id, const char* baseName, SceneTextOut& out) {
  compact_.groupContent(id, points_, index_);
  out.begin("Separator");
  // One list of the faces serves both finding the bodies and, when there is
  // one, its normals: the second finds in it what a fresh one would hold.
  // Its edges are found only then: each body has a list of its own.
  FaceList faces(points_.data(), (int)points_.size(), index_.data(), (int)index_.size(), false, FaceList::FacesOnly);
  int bodies = 1;
  if (detach_.worthSplitting(index_.data(), (int)index_.size())) {
    std::vector<int32_t> bodyIndex;
    bodies = detach_.splitBodies(faces, [&](int k, const std::vector<SbVec3f>& points,
                                           const std::vector<int32_t>& index) {
      if (k == 0) out.begin("Separator");
      bodyIndex = index;
      FaceList bodyFaces(points.data(), (int)points.size(), bodyIndex.data(), (int)bodyIndex.size(), false);
      body(DetachBodies::bodyName(baseName, k).c_str(), bodyFaces, points, bodyIndex, out);
    });
  }
  if (bodies > 1) {
    out.end();
  } else {
    faces.findEdges();
    body(nullptr, faces, points_, index_, out);
  }
  out.end();
}

void CompactWriting::writeBefore(SoGroup* group, int index, SceneTextOut& out) {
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
  if (way_.empty() || way_.back() != group) way_.push_back(group);
  auto it = next_.find(group);
  if (it != next_.end()) {
    assert((*compact_.findItems((SoSeparator*)group))[it->second].kind == Item::Child);
    it->second++;
  }
  if (others_) others_->beforeChild(group, index);
}

void CompactWriting::afterGroup(SoGroup* group) {
  next_.erase(group);
  if (!way_.empty() && way_.back() == group) way_.pop_back();
  if (others_) others_->afterGroup(group);
}
