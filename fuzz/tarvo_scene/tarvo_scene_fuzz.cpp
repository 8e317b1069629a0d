// Tarvo's scene reading: the input as a scene file, opened the way Tarvo
// opens a scene (the guard, Inventor's reader, the index check, cameras
// taken out).
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoNode.h>

#include <string>

#include "FuzzSupport.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

namespace {

void quiet(const SoError*, void*) {}

bool start() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  SoReadError::setHandlerCallback(quiet, nullptr);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = start();
  (void)started;
  std::string path = fuzzing::inputFile(data, size, "scene.iv");
  SoNode* scene = YqnUtil::readFile(path.c_str());
  if (!scene) return 0;
  scene->ref();
  YqnTarvoKit::checkIndices(scene);
  YqnUtil::removeNodes(scene, SoCamera::getClassTypeId());
  scene->unref();
  return 0;
}
