// The slice: cuts a Faces object with the plane the user places, keeping the
// part away from the plane's normal, optionally closed with end caps. Every
// cut starts from a snapshot of the object; with `continuous` set a finished
// plane move makes the result the next snapshot.
#pragma once

#include "YqmOperation.h"
#include "YqsSettings.h"
#include "YqtBooleanTool.h"

class SoSeparatorKit;
class YqtUndoData;
class YqtUndoNode;

class YqsSlice : public YqmPlaneOperation, public YqtBooleanTool {
 public:
  explicit YqsSlice(SoSelection* selection);
  ~YqsSlice() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int) override;

  static void sliceChangedCB(void* slice, const SbPlane& plane);
  static void sliceFinishedCB(void* slice, const SbPlane& plane);
  void computeSlice(const SbPlane& plane);

  void setContinuous(int on) { continuous = on; }
  int getContinuous() const { return continuous; }
  positionType getDefaultPositionType() const { return defaultPosition; }
  int getAutoUpdate() const { return autoUpdate; }

 protected:
  void takeSnapshot(SoNode* node);
  YqtUndoNode* recordCut();
  void dropUnchangedCut(YqtUndoNode* step);
  static void undoSliceCB(void* slice, YqtUndoData* step);

  SoSeparatorKit* snapshot;
  int continuous;
  // The undo step of the plane move in progress: one step holds every cut
  // from the start of a move to its end.
  YqtUndoData* moveStep;
  YqsSetting settings[4];
};
