// Writes a converted scene as Inventor's ASCII file text, the same bytes that
// Inventor's own writer produces, through one large buffer. Only the node and
// field kinds the converters build are written this way: for any other
// scene canWriteSceneText() says no and the caller uses Inventor's writer.
#pragma once

#include <cstdint>
#include <cstdio>

#include "NumberTexts.h"

class SbVec3f;
class SoGroup;
class SoNode;

bool canWriteSceneText(SoNode* root);

enum class SceneTextResult { Written, WriteFailed, Unwritable };
// Writes nodes that a caller keeps in a form of its own, piece by piece, in
// the writer's format, at the place where the writer is.
class SceneTextOut {
 public:
  virtual ~SceneTextOut() = default;
  // A node of the type, named when `name` is not empty. Its fields follow in
  // the order of the type's fields, then the nodes begun inside it, then
  // its end().
  virtual void begin(const char* type, const char* name = nullptr) = 0;
  virtual void vectors(const char* field, const SbVec3f* values, int count) = 0;
  virtual void integers(const char* field, const int32_t* values, int count) = 0;
  // A list of numbers or vectors whose text was made before.
  virtual void texts(const char* field, const NumberTexts& values) = 0;
  // A field whose value is one word (an enumeration's name).
  virtual void word(const char* field, const char* value) = 0;
  virtual void end() = 0;
};

// What a caller does while its scene is written: it may add nodes to a group
// just before they are written, and let go of them once the group is; or
// write nodes of its own among a group's children.
class SceneTextSteps {
 public:
  virtual ~SceneTextSteps() = default;
  // Writes, through `out`, what comes before the group's child at `index`
  // (at the number of children: before the group's end).
  virtual void writeBefore(SoGroup* /*group*/, int /*index*/, SceneTextOut& /*out*/) {}
  // The child at `index` is written next; the group's children from `index`
  // on may be changed first.
  virtual void beforeChild(SoGroup* group, int index) = 0;
  // The group and all below it are written.
  virtual void afterGroup(SoGroup* group) = 0;
};

// Writes the scene's text into the file. Unwritable: it stopped at the first
// node it cannot write alike, and the file holds part of the text.
SceneTextResult writeSceneText(SoNode* root, FILE* file, SceneTextSteps* steps = nullptr);
