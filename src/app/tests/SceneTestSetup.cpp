#include "SceneTestSetup.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoEvent.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include "YqtUtil.h"

void initSceneClasses() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
}

SoSeparator* newOrthographicRoot() {
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  camera->position.setValue(0, 0, 10);
  camera->height = 4;
  camera->nearDistance = 1;
  camera->farDistance = 20;
  root->addChild(camera);
  return root;
}

void sendEvent(SoHandleEventAction& action, SoNode* root, SoEvent* event, SbVec2s at, bool shift, bool ctrl) {
  event->setPosition(at);
  event->setShiftDown(shift);
  event->setCtrlDown(ctrl);
  event->setTime(SbTime::getTimeOfDay());
  action.setEvent(event);
  action.apply(root);
  delete event;
}
