// The ray tracer stand-in's scene reading: the input parsed as a scene and,
// when it parses, translated into POV-Ray's language (povray never runs).
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RayScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rayshade::Scene scene;
  std::string error;
  if (!rayshade::parse(std::string((const char*)data, size), scene, error)) return 0;
  // Every other texture image counts as readable.
  std::vector<std::string> textureFiles;
  for (const rayshade::Object& object : scene.objects)
    for (size_t i = 0; i < object.textures.size(); i++)
      textureFiles.push_back(textureFiles.size() % 2 ? "" : "texture.ppm");
  rayshade::toPov(scene, textureFiles, false);
  return 0;
}
