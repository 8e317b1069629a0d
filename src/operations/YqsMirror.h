// The mirror: adds a copy of an object named after it with "_M" and keeps
// the copy at the object's mirror image while the user moves the plane.
#pragma once

#include "YqmOperation.h"
#include "YqsSettings.h"

class SoMFVec3f;
class SoSeparatorKit;

class YqsMirror : public YqmPlaneOperation {
 public:
  explicit YqsMirror(SoSelection* selection);
  ~YqsMirror() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int) override;

  static void mirrorChangedCB(void* mirror, const SbPlane& plane);
  void computeMirrorImage(const SbPlane& plane);
  void computeMirrorTarvo(const SbMatrix& residual);
  positionType getDefaultPositionType() const { return defaultPosition; }
  int getAutoUpdate() const { return autoUpdate; }

 protected:
  SoSeparatorKit* source;
  YqsSetting settings[2];
};
