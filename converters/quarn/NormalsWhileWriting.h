// Finds the normals of each face set just before the scene text writer
// writes it, and lets go of the nodes made for it once its group is written:
// the normals of a large drawing are never all held at once. Only for
// scenes where FindNormals::alikeInDocumentOrder() holds.
#pragma once

#include <vector>

#include "SceneText.h"

class FindNormals;
class SoNode;

class NormalsWhileWriting : public SceneTextSteps {
 public:
  // `passRoot`: the node below which normals are found, on the writer's way.
  NormalsWhileWriting(FindNormals& normals, SoNode* passRoot, bool vertexNormals)
      : normals_(normals), passRoot_(passRoot), vertexNormals_(vertexNormals) {}

  void beforeChild(SoGroup* group, int index) override;
  void afterGroup(SoGroup* group) override;

 private:
  // Nodes made before a face set, at `index` in its group.
  struct Made {
    SoGroup* group;
    int index;
    int count;
  };

  FindNormals& normals_;
  SoNode* passRoot_;
  bool vertexNormals_;
  std::vector<SoGroup*> groups_;  // the writer's way down, and the child it is at in each
  std::vector<int> indices_;
  std::vector<Made> made_;
  SoNode* lastFaceSet_ = nullptr;
};
