// The mirror: makes a copy of an object named after it with "_M" when the
// user first asks for the mirror image (the Mirror button, or a drag of the
// plane while Interactive is on) and keeps the copy at the object's mirror
// image while the plane moves. The session is one step of the undo history;
// a session that made no copy leaves the scene as it was.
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
  using YqmPlaneOperation::deactivate;
  int deactivate(int keepSelection) override;
  // Places the plane; the copy follows only when there is one.
  void setDefaultPosition(positionType position);

  static void mirrorChangedCB(void* mirror, const SbPlane& plane);
  void computeMirrorImage(const SbPlane& plane);
  void computeMirrorTarvo(const SbMatrix& residual);
  positionType getDefaultPositionType() const { return defaultPosition; }
  int getAutoUpdate() const { return autoUpdate; }

 protected:
  SoSeparatorKit* source;
  int sourceConverted;  // the source is a Faces form made for the mirror
  int positioning;      // set while the plane is put at a default position
  YqsSetting settings[2];

  void makeCopy();
};
