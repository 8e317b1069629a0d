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

void CompactWriting::body(const char* name, const std::vector<SbVec3f>& points, std::vector<int32_t>& index,
                          SceneTextOut& out) {
  FaceSetNormals found;
  normals_.findNormals(points.data(), (int)points.size(), index.data(), (int)index.size(), true, found);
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
  bool split = false;
  std::vector<int32_t> bodyIndex;
  int bodies = detach_.splitBodies(
      points_.data(), (int)points_.size(), index_.data(), (int)index_.size(),
      [&](int k, const std::vector<SbVec3f>& bodyPoints, const std::vector<int32_t>& index) {
        if (!split) out.begin("Separator");
        split = true;
        bodyIndex = index;
        body(DetachBodies::bodyName(baseName, k).c_str(), bodyPoints, bodyIndex, out);
      });
  if (bodies > 1)
    out.end();
  else
    body(nullptr, points_, index_, out);
  out.end();
}

void CompactWriting::writeBefore(SoGroup* group, int index, SceneTextOut& out) {
  const std::vector<Item>* items = compact_.findItems((SoSeparator*)group);
  if (!items) {
    if (others_) others_->writeBefore(group, index, out);
    return;
  }
  // The separator's name is the one the bodies of its face groups are named after.
  SbName name = group->getName();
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
  auto it = next_.find(group);
  if (it != next_.end()) {
    assert((*compact_.findItems((SoSeparator*)group))[it->second].kind == Item::Child);
    it->second++;
  }
  if (others_) others_->beforeChild(group, index);
}

void CompactWriting::afterGroup(SoGroup* group) {
  next_.erase(group);
  if (others_) others_->afterGroup(group);
}
