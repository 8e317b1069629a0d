#include "SceneTestSetup.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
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
