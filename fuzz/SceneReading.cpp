#include "SceneReading.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include "YqnUtil.h"

namespace fuzzing {

namespace {
void quiet(const SoError*, void*) {}
}  // namespace

void startSceneReading() {
  static bool started = false;
  if (started) return;
  started = true;
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  SoReadError::setHandlerCallback(quiet, nullptr);
}

}  // namespace fuzzing
