/*
 * Mirrors the writer's way down in two parallel stacks, builds a path from the pass root out of
 * them when a face set comes up, and undoes the insertions group by group as the writer leaves.
 */
#include "NormalsWhileWriting.h"

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>

#include "QuietChanges.h"
#include "ScenePasses.h"

void NormalsWhileWriting::beforeChild(SoGroup* group, int index) {
  if (groups_.empty() || groups_.back() != group) {
    groups_.push_back(group);
    indices_.push_back(index);
  } else {
    indices_.back() = index;
  }
  SoNode* child = group->getChild(index);
  // Nodes inserted in front move the face set to a higher place, so meeting it again must not
  // start a second search.
  if (child == lastFaceSet_ || !child->isOfType(SoIndexedFaceSet::getClassTypeId())) return;
  lastFaceSet_ = child;
  size_t top = 0;
  while (top < groups_.size() && groups_[top] != passRoot_) top++;
  if (top == groups_.size()) return;
  ScenePath path;
  path.nodes.push_back(passRoot_);
  path.indices.push_back(-1);
  for (size_t k = top; k < groups_.size(); k++) {
    path.nodes.push_back(groups_[k]->getChild(indices_[k]));
    path.indices.push_back(indices_[k]);
  }
  int before = group->getNumChildren();
  normals_.doIndexedFaceSet(path, vertexNormals_);
  if (group->getNumChildren() > before) made_.push_back({group, index, group->getNumChildren() - before});
}

void NormalsWhileWriting::afterGroup(SoGroup* group) {
  while (!made_.empty() && made_.back().group == group) {
    QuietChanges quiet(group);
    // Each removal moves the next made node down to the same index; later insertions are undone
    // first, so earlier indices stay right.
    for (int i = 0; i < made_.back().count; i++) group->removeChild(made_.back().index);
    made_.pop_back();
  }
  if (!groups_.empty() && groups_.back() == group) {
    groups_.pop_back();
    indices_.pop_back();
  }
}
