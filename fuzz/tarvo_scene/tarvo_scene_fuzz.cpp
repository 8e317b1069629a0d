// Tarvo's scene reading: the input as a scene file, opened the way Tarvo
// opens a scene (the guard, Inventor's reader, the index check, cameras
// taken out).
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoNode.h>

#include <string>

#include "FuzzSupport.h"
#include "SceneReading.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SoNode* scene = fuzzing::readScene(data, size);
  if (!scene) return 0;
  YqnTarvoKit::checkIndices(scene);
  YqnUtil::removeNodes(scene, SoCamera::getClassTypeId());
  scene->unref();
  return 0;
}
