// The animation controller tool: plays and positions the scene's controller
// kit. Its time line maps the ramp (0 to 1) to x from 0 to 5; the time-line
// view and the time curves of objects are not built yet, so those members
// stay empty and their operations answer as if nothing were shown.
#pragma once

#include "YqmTool.h"

class SoDragger;
class SoGroup;
class SoNode;
class YqnControllerKit;

class YqkController : public YqmTool {
 public:
  YqnControllerKit* ctrlKit;
  int playing;
  SoNode* timeLine;       // destroyed with the tool when present
  SoGroup* timeLineGroup;
  SoNode* slots[2];       // released when a kit is attached

  explicit YqkController(SoSelection* selection);
  ~YqkController() override;

  // Attaches the scene's controller kit and listens to its ramp.
  void setCtrlKit(YqnControllerKit* kit);
  int activate() override;
  int deactivate(int keepSelection) override;
  float getCurrRamp() const;

  static float getViewX(float ramp) { return ramp * 5.0f; }
  static float getRamp(float x) { return x / 5.0f; }
  // Moves the kit's position to the frame under the dragger's x.
  static void draggerMotionCB(void* tool, SoDragger* dragger);
  static void draggerFinishCB(void*, SoDragger*) {}
  static void valueChangedCB(void*, YqnControllerKit*) {}

  // 1 for a given index; for -1, 1 only when a time line of the object is shown.
  int addTimeLine(SoNode* object, void* timeCurve, int index);
  int set() { return 1; }
  int addObj(SoNode*) { return 1; }
  void activateView() {}
  int buildScene() { return 0; }
  int buildOverlayScene() { return 0; }
  int buildTimeLine() { return 0; }
  SoNode* getTimeLine() { return nullptr; }
};
