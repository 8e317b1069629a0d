// An undo step for objects that entered or left the scene or moved between
// groups: the children of the objects switch and of the groups the change
// touches, and the transform part and the grouped and duplicate marks of the
// objects it moves or copies, as they were before it. Undoing puts them back where they were, in their
// order (the objects that leave are announced once, those that come back
// are listed again, in the Object List's order of then) and yields the step of them as they are now, so that
// the change is redone the same way.
#pragma once

#include <Inventor/SoLists.h>

#include <vector>

#include "YqtUndoData.h"

class SoSeparatorKit;
class YqnTarvoKit;

class YqmObjectsStep : public YqtUndoData {
 public:
  explicit YqmObjectsStep(const char* label, UndoCB callback = nullptr, void* callbackData = nullptr);
  ~YqmObjectsStep() override;

  // The children of the holder (a kit's child list; null for the objects
  // switch) as they are now; a holder kept once.
  void keep(SoNode* holder);
  // The holders of the objects (the group above each, or the switch).
  void keepHoldersOf(const SoNodeList& objects);
  // The kept lists as they were before the object came into them.
  void leaveOut(SoNode* object);
  // The object's transform part and grouped and duplicate marks as they
  // are now.
  void keepPlacing(YqnTarvoKit* object);
  // The same of every object at and under the node.
  void keepPlacingUnder(SoNode* node);
  // Whether anything kept differs from the scene now.
  bool changed() const;
  // The objects that come back are selected (a new object made again).
  void selectWhatComes() { selectComing = true; }
  YqtUndoData* undo() override;
  bool outlivesReset() const override { return true; }

 private:
  SoNodeList holders;
  std::vector<SoNodeList> children;  // of each holder, in order
  SoNodeList placed;
  std::vector<SoNode*> transforms;  // of each placed object, held; null none
  std::vector<int> grouped, duplicated;  // -1: the mark's default
  std::vector<SoSeparatorKit*> listed;   // the Object List's order, not held
  bool selectComing = false;
};
