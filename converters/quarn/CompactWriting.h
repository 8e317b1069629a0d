// Writes the colours and groups that a CompactScene keeps for the scene's
// separators in their places, straight from their compact form: a face
// group is split into its bodies and given its normals on the way, as the
// scene passes would give its nodes, and no node is made. The rest of the
// scene goes to the steps given, if any.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "CompactScene.h"
#include "FaceGroupsAhead.h"
#include "SceneText.h"

class DetachBodies;
class FindNormals;
class SoNode;

class CompactWriting : public SceneTextSteps {
 public:
  // With vertex normals.
  CompactWriting(const CompactScene& compact, DetachBodies& detach, FindNormals& normals, SceneTextSteps* others)
      : compact_(compact), detach_(detach), normals_(normals), others_(others) {}

  // Finds the bodies and normals of the face groups below the root on
  // `threads` threads of their own, ahead of the writing.
  void findAhead(SoNode* root, int threads);

  void writeBefore(SoGroup* group, int index, SceneTextOut& out) override;
  void beforeChild(SoGroup* group, int index) override;
  void afterGroup(SoGroup* group) override;

 private:
  void colour(uint32_t id, SceneTextOut& out);
  void lines(uint32_t id, SceneTextOut& out);
  void faces(uint32_t id, const char* baseName, SceneTextOut& out);
  // Points and faces with their shape hints and normals, in a separator of
  // their own when named.
  void body(const char* name, const FacesBody& body, SceneTextOut& out);

  // Index entries of the smallest group found ahead (a dozen quadrilaterals).
  static const size_t kLargeGroup = 60;

  const CompactScene& compact_;
  DetachBodies& detach_;
  FindNormals& normals_;
  SceneTextSteps* others_;
  // The next item of each separator being written.
  std::unordered_map<SoGroup*, size_t> next_;
  std::vector<SoGroup*> way_;  // the groups the writer is in, outermost first
  std::vector<SbVec3f> points_;
  std::vector<int32_t> index_;
  std::unique_ptr<FaceGroupsAhead> ahead_;
};
