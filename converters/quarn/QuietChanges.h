// While one lives, changes to a node's fields are not passed on to the groups
// above it. The converter builds, passes over and writes its scene once, with
// no caches or sensors to keep up to date, and telling every group above of
// every change cost about a tenth of a run on large drawings.
#pragma once

#include <Inventor/fields/SoFieldContainer.h>

class QuietChanges {
 public:
  explicit QuietChanges(SoFieldContainer* node) : node_(node), was_(node->enableNotify(FALSE)) {}
  ~QuietChanges() { node_->enableNotify(was_); }
  QuietChanges(const QuietChanges&) = delete;
  QuietChanges& operator=(const QuietChanges&) = delete;

 private:
  SoFieldContainer* node_;
  SbBool was_;
};
