// The Rayshade scene writer: the input read as the render program reads a
// scene (the guard, then Inventor's reader) and written as a Rayshade scene,
// a full render and a test render in turn, into a work folder of its own.
#include <stdio.h>
#include <sys/stat.h>

#include <Inventor/nodes/SoNode.h>

#include <string>

#include "FuzzSupport.h"
#include "SceneReading.h"
#include "YqlRayShade.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SoNode* scene = fuzzing::readScene(data, size);
  if (!scene) return 0;
  std::string work = fuzzing::scratch() + "/work";
  mkdir(work.c_str(), 0700);
  static FILE* nowhere = fopen("/dev/null", "w");
  YqlRayShade writer;
  writer.testRender = (int)(size % 2);
  writer.workDir = work;
  snprintf(writer.sceneFolder, sizeof writer.sceneFolder, "%s", fuzzing::scratch().c_str());
  writer.write(scene, nowhere);
  scene->unref();
  return 0;
}
