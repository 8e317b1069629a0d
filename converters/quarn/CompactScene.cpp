/*
 * Keeps colours and groups in flat arrays and hands out their positions as numbers, which the item
 * lists of the separators refer to. A group is only a span over the shared point and index arrays,
 * and its index counts from its own first point, so points can move to another place in the array
 * without a change to the index. Nodes are made from the numbers when asked, and materialize()
 * sets them between the existing children. After materializeAll() the arrays are empty and numbers
 * given out earlier must not be used.
 */
#include "CompactScene.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

#include "QuietChanges.h"

// Searches without adding an entry, which itemsOf() would do. The pointer holds until
// materialize() erases the separator's entry.
const std::vector<CompactScene::Item>* CompactScene::findItems(SoSeparator* sep) const {
  auto it = items_.find(sep);
  return it == items_.end() ? nullptr : &it->second;
}

uint32_t CompactScene::addColour(const SbColor& colour) {
  colours_.push_back(colour);
  return uint32_t(colours_.size() - 1);
}

uint32_t CompactScene::addGroup(bool faces) {
  Span span;
  span.faces = faces;
  groups_.push_back(span);
  return uint32_t(groups_.size() - 1);
}

// The index is stored as given, relative to the group: with 100 points already here, entry 0 means
// points_[100]. Older index entries are not overwritten, so copies made by placedCopy() keep a
// valid index when the original is stored again.
void CompactScene::storeGroup(uint32_t id, const std::vector<SbVec3f>& points, const std::vector<int32_t>& index) {
  Span& span = groups_[id];
  // A group stored before is stored anew at the end; its old place is not
  // used again (groups are seldom taken back).
  span.firstPoint = uint32_t(points_.size());
  span.points = uint32_t(points.size());
  span.firstIndex = uint32_t(index_.size());
  span.indices = uint32_t(index.size());
  points_.insert(points_.end(), points.begin(), points.end());
  index_.insert(index_.end(), index.begin(), index.end());
}

void CompactScene::groupContent(uint32_t id, std::vector<SbVec3f>& points, std::vector<int32_t>& index) const {
  const Span& span = groups_[id];
  points.assign(points_.begin() + span.firstPoint, points_.begin() + span.firstPoint + span.points);
  index.assign(index_.begin() + span.firstIndex, index_.begin() + span.firstIndex + span.indices);
}

// Copies that share this group's index are not moved, as they have points of their own.
void CompactScene::transformGroup(uint32_t id, const SbMatrix& matrix) {
  const Span& span = groups_[id];
  SbVec3f* points = points_.data() + span.firstPoint;
  for (uint32_t k = 0; k < span.points; k++) matrix.multVecMatrix(points[k], points[k]);
}

uint32_t CompactScene::placedCopy(uint32_t id, const SbMatrix& matrix) {
  // Taken by value: the copy gets its own firstPoint while the original keeps its place, and
  // push_back below may move groups_.
  Span span = groups_[id];
  const uint32_t from = span.firstPoint;
  span.firstPoint = uint32_t(points_.size());
  points_.resize(points_.size() + span.points);
  // Both pointers are taken after the resize, which may move the array; only the offset `from`
  // outlasts it.
  SbVec3f* to = points_.data() + span.firstPoint;
  const SbVec3f* source = points_.data() + from;
  if (matrix == SbMatrix::identity())
    std::copy(source, source + span.points, to);
  else
    for (uint32_t k = 0; k < span.points; k++) matrix.multVecMatrix(source[k], to[k]);
  groups_.push_back(span);
  return uint32_t(groups_.size() - 1);
}

SoMaterial* CompactScene::colourNode(uint32_t id) const {
  const SbColor& c = colours_[id];
  SoMaterial* material = new SoMaterial;
  material->diffuseColor.setValue(c[0], c[1], c[2]);
  material->ambientColor.setValue(c[0] / 4, c[1] / 4, c[2] / 4);
  return material;
}

SoSeparator* CompactScene::groupNode(uint32_t id) const {
  const Span& span = groups_[id];
  SoSeparator* group = new SoSeparator;
  SoCoordinate3* coords = new SoCoordinate3;
  SoIndexedShape* shape = span.faces ? (SoIndexedShape*)new SoIndexedFaceSet : (SoIndexedShape*)new SoIndexedLineSet;
  // The fields are set as one would set them on nodes made empty first and
  // filled later: they are written even when empty.
  {
    QuietChanges quiet(coords);
    coords->point.deleteValues(0);
    coords->point.setNum(0);
    if (span.points) coords->point.setValues(0, (int)span.points, points_.data() + span.firstPoint);
  }
  {
    QuietChanges quiet(shape);
    shape->coordIndex.setNum(0);
    if (span.indices) shape->coordIndex.setValues(0, (int)span.indices, index_.data() + span.firstIndex);
  }
  group->addChild(coords);
  group->addChild(shape);
  return group;
}

void CompactScene::materialize(SoSeparator* sep) {
  auto it = items_.find(sep);
  if (it == items_.end()) return;
  QuietChanges quiet(sep);
  // Children added before the items were begun come first.
  int at = sep->getNumChildren();
  // One is taken off for each Child item. With 5 children and the items Colour, Child, Group,
  // Child, `at` starts at 3; the colour goes to 3, the group to 5, and 7 children result.
  for (const Item& item : it->second) at -= item.kind == Item::Child;
  for (const Item& item : it->second) {
    if (item.kind == Item::Child) {
      at++;
      continue;
    }
    SoNode* node = item.kind == Item::Colour ? (SoNode*)colourNode(item.id) : (SoNode*)groupNode(item.id);
    sep->insertChild(node, at++);
  }
  items_.erase(it);
}

void CompactScene::materializeAll() {
  while (!items_.empty()) materialize(items_.begin()->first);
  colours_ = {};
  groups_ = {};
  points_ = {};
  index_ = {};
}

// Works on copies of the corners, so the box is untouched when false is returned or when no group
// uses a point. Points that no index entry names do not count.
bool CompactScene::extendBounds(SbBox3f& box) const {
  if (points_.empty()) return true;
  // The box's corners, widened here point by point as extendBy widens them,
  // without a call for each point.
  SbVec3f low, high;
  box.getBounds(low, high);
  bool widened = false;
  for (const auto& sep : items_)
    for (const Item& item : sep.second) {
      if (item.kind != Item::Group) continue;
      const Span& span = groups_[item.id];
      const SbVec3f* points = points_.data() + span.firstPoint;
      for (uint32_t k = 0; k < span.indices; k++) {
        int32_t i = index_[span.firstIndex + k];
        // Negative entries end a face or line and name no point.
        if (i < 0) continue;
        const SbVec3f& p = points[i];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
        for (int c = 0; c < 3; c++) {
          if (p[c] < low[c]) low[c] = p[c];
          if (p[c] > high[c]) high[c] = p[c];
        }
        widened = true;
      }
    }
  if (widened) box.setBounds(low, high);
  return true;
}
