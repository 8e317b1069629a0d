/*
 * Drives the scene's controller kit from a dragger and keeps one kit attached at a time.
 * setCtrlKit takes a reference and registers the tool as the kit's listener; the dragger callback
 * then turns an x position into a ramp, and the ramp into the kit's current frame. Deactivating
 * stops the kit but leaves it attached.
 */
#include "YqkController.h"

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoGroup.h>

#include <cstring>

#include "YqnControllerKit.h"
#include "YqnUtil.h"

YqkController::YqkController(SoSelection* sel)
    : YqmTool(sel), ctrlKit(nullptr), playing(0), timeLine(nullptr), timeLineGroup(nullptr),
      slots{nullptr, nullptr} {}

YqkController::~YqkController() {
  // Detaching clears the kit's callback, which would otherwise keep a pointer to the destroyed
  // tool, and releases the slots.
  setCtrlKit(nullptr);
  if (timeLine) timeLine->unref();
}

void YqkController::setCtrlKit(YqnControllerKit* kit) {
  for (SoNode*& slot : slots)
    if (slot) {
      slot->unref();
      slot = nullptr;
    }
  // The tool holds the kit it listens to, so a scene replaced first cannot
  // leave it a stale kit.
  if (kit) kit->ref();
  // The new kit is already referenced here, so attaching the same kit again cannot drop its last
  // reference.
  if (ctrlKit) {
    ctrlKit->setValueChangedCB(nullptr, nullptr);
    ctrlKit->unref();
  }
  ctrlKit = kit;
  if (kit) kit->setValueChangedCB(valueChangedCB, this);
}

int YqkController::activate() {
  if (active) return 1;
  playing = 0;
  activateView();
  YqmTool::activate();
  valueChangedCB(this, nullptr);
  return 1;
}

int YqkController::deactivate(int) {
  if (!active) return 1;
  if (ctrlKit) ctrlKit->stop();
  playing = 0;
  return YqmTool::deactivate(0);
}

float YqkController::getCurrRamp() const { return ctrlKit ? ctrlKit->ramp.getValue() : 0.0f; }

void YqkController::draggerMotionCB(void* data, SoDragger* dragger) {
  YqkController* tool = (YqkController*)data;
  if (!tool || !tool->ctrlKit || !dragger) return;
  // The field is looked up by name, so its type is checked before its value is read.
  SoSFVec3f* translation = (SoSFVec3f*)dragger->getField("translation");
  if (!translation || !translation->isOfType(SoSFVec3f::getClassTypeId())) return;
  YqnControllerKit* kit = tool->ctrlKit;
  // For example, x = 2.5 gives ramp 0.5, and the kit moves to its frame for 0.5.
  kit->setFrame(YqnControllerKit::CURRENT, kit->getFrame(getRamp(translation->getValue()[0])));
}

int YqkController::addTimeLine(SoNode* object, void*, int index) {
  if (index != -1) return 1;
  if (!timeLineGroup || !object) return 0;
  const char* name = YqnUtil::getName((SoBase*)object);
  size_t length = name ? strlen(name) : 0;
  for (int i = 0; i < timeLineGroup->getNumChildren(); i++) {
    const char* child = YqnUtil::getName((SoBase*)timeLineGroup->getChild(i));
    // Only the object's name length is compared, so a child named with a suffix still matches.
    if (child && strncmp(child, name ? name : "", length) == 0) return 1;
  }
  return 0;
}
