/*
 * Turns raw bytes into a scene graph by way of a scratch file, starting Inventor first when
 * needed.
 */
#include "SceneReading.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoNode.h>

#include <string>

#include "FuzzSupport.h"
#include "YqnUtil.h"

namespace fuzzing {

namespace {
void quiet(const SoError*, void*) {}
}  // namespace

void startSceneReading() {
  static bool started = false;
  if (started) return;
  started = true;
  // SoDB comes first because the node kits and interaction classes register with its type system.
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  SoReadError::setHandlerCallback(quiet, nullptr);
}

SoNode* readScene(const uint8_t* data, size_t size) {
  startSceneReading();
  std::string path = inputFile(data, size, "scene.iv");
  SoNode* scene = YqnUtil::readFile(path.c_str());
  // The caller owns this reference and must unref the scene to free it.
  if (scene) scene->ref();
  return scene;
}

}  // namespace fuzzing
