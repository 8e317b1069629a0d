#include "TextureFile.h"

#include "sgiimage.h"

bool writeTextureFile(const std::string& path) {
  static const unsigned short planes[3][2][2] = {
      {{255, 0}, {0, 255}}, {{0, 255}, {0, 255}}, {{0, 0}, {255, 255}}};
  IMAGE* image = iopen(path.c_str(), "w", VERBATIM(1), 3, 2, 2, 3);
  if (!image) return false;
  bool ok = true;
  for (unsigned z = 0; z < 3; z++)
    for (unsigned y = 0; y < 2; y++) ok = putrow(image, planes[z][y], y, z) >= 0 && ok;
  return iclose(image) == 0 && ok;
}
