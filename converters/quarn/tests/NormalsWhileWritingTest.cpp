// Normals found as the scene text is written are those the normals pass
// finds, where the face sets may be taken in document order; where they may
// not, the check says so.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "NormalsWhileWriting.h"
#include "ScenePasses.h"
#include "SceneText.h"

namespace {

// Points and faces: a square, or a closed tetrahedron.
void addShape(SoGroup* group, bool tetrahedron, float shift) {
  // The face set names no coordinates; it uses those in force when it is reached. In a plain group
  // they stay in force after the group, in a separator they end with it.
  SoCoordinate3* coords = new SoCoordinate3;
  std::vector<SbVec3f> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<int32_t> index = {0, 1, 2, 3, -1};
  if (tetrahedron) {
    points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each edge lies in two faces that run along it in opposite directions, so the shape is closed
    // and consistently wound.
    index = {0, 2, 1, -1, 0, 1, 3, -1, 1, 2, 3, -1, 0, 3, 2, -1};
  }
  // The shift gives the shapes of one scene different points, so mixing them up would show in the
  // text.
  for (SbVec3f& p : points) p += SbVec3f(shift, 0, 0);
  coords->point.setValues(0, (int)points.size(), points.data());
  SoIndexedFaceSet* faces = new SoIndexedFaceSet;
  faces->coordIndex.setValues(0, (int)index.size(), index.data());
  group->addChild(coords);
  group->addChild(faces);
}

// The separator is returned without a reference; adding it to a parent gives it one.
SoSeparator* shapeIn(bool tetrahedron, float shift) {
  SoSeparator* sep = new SoSeparator;
  addShape(sep, tetrahedron, shift);
  return sep;
}

// With null steps the scene is written as it stands. The temporary file goes away when it is
// closed.
std::string text(SoNode* root, SceneTextSteps* steps) {
  FILE* file = std::tmpfile();
  EXPECT_EQ(writeSceneText(root, file, steps), SceneTextResult::Written);
  std::string text;
  // Writing leaves the position at the end, so without this nothing would be read back.
  std::rewind(file);
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  std::fclose(file);
  return text;
}

// Counts the node itself too; a node reached by two ways is counted twice.
int nodesBelow(SoNode* node) {
  int count = 1;
  if (node->isOfType(SoGroup::getClassTypeId()))
    for (int i = 0; i < ((SoGroup*)node)->getNumChildren(); i++) count += nodesBelow(((SoGroup*)node)->getChild(i));
  return count;
}

TEST(NormalsWhileWriting, WritesWhatThePassFindsAndLetsGoOfItsNodes) {
  SoDB::init();
  struct Case {
    const char* what;
    bool alike;
    std::function<void(SoSeparator*)> build;
  } cases[] = {
      {"face sets in separators of their own", true,
       [](SoSeparator* root) {
         root->addChild(shapeIn(false, 0));
         root->addChild(shapeIn(true, 2));
         SoSeparator* outer = new SoSeparator;
         outer->addChild(shapeIn(true, 4));
         root->addChild(outer);
       }},
      {"a plain group around a separator", true,
       [](SoSeparator* root) {
         // A plain group does not restore the state behind it, but here the separator inside does.
         SoGroup* group = new SoGroup;
         group->addChild(shapeIn(true, 0));
         root->addChild(group);
         root->addChild(shapeIn(false, 2));
       }},
      {"two face sets in one separator", false,
       [](SoSeparator* root) {
         addShape(root, false, 0);
         // It has no coordinates of its own and draws with the square's, which are still in force.
         SoIndexedFaceSet* second = new SoIndexedFaceSet;
         const int32_t index[] = {3, 2, 1, -1};
         second->coordIndex.setValues(0, 4, index);
         root->addChild(second);
       }},
      {"a plain group whose normal would reach a later face set", false,
       [](SoSeparator* root) {
         SoGroup* group = new SoGroup;
         addShape(group, true, 0);
         root->addChild(group);
         root->addChild(shapeIn(false, 2));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoSeparator* byPass = new SoSeparator;
    // The reference keeps the root alive while it is searched and written, since either may
    // reference and release it.
    byPass->ref();
    c.build(byPass);
    FindNormals pass;
    pass.apply(byPass, true);

    SoSeparator* whileWriting = new SoSeparator;
    whileWriting->ref();
    // The same scene is built a second time because the pass has already put its nodes into the
    // first.
    c.build(whileWriting);
    FindNormals normals;
    EXPECT_EQ(normals.alikeInDocumentOrder(whileWriting), c.alike);
    if (c.alike) {
      // Equal counts before and after show that nodes put in for the writing were taken out again.
      int before = nodesBelow(whileWriting);
      NormalsWhileWriting steps(normals, whileWriting, true);
      // The text with steps must match, letter for letter, that of the scene the pass has changed.
      EXPECT_EQ(text(whileWriting, &steps), text(byPass, nullptr));
      EXPECT_EQ(nodesBelow(whileWriting), before);
    }
    byPass->unref();
    whileWriting->unref();
  }
}

}  // namespace
