// Writes a converted scene as Inventor's ASCII file text, the same bytes that
// Inventor's own writer produces, through one large buffer. Only the node and
// field kinds the converters build are written this way: for any other
// scene canWriteSceneText() says no and the caller uses Inventor's writer.
#pragma once

#include <cstdio>

class SoGroup;
class SoNode;

bool canWriteSceneText(SoNode* root);

enum class SceneTextResult { Written, WriteFailed, Unwritable };
// What a caller does while its scene is written: it may add nodes to a group
// just before they are written, and let go of them once the group is.
class SceneTextSteps {
 public:
  virtual ~SceneTextSteps() = default;
  // The child at `index` is written next; the group's children from `index`
  // on may be changed first.
  virtual void beforeChild(SoGroup* group, int index) = 0;
  // The group and all below it are written.
  virtual void afterGroup(SoGroup* group) = 0;
};

// Writes the scene's text into the file. Unwritable: it stopped at the first
// node it cannot write alike, and the file holds part of the text.
SceneTextResult writeSceneText(SoNode* root, FILE* file, SceneTextSteps* steps = nullptr);
