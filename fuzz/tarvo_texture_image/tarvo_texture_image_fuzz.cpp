// Images into texture nodes as the texture tool sets them: the input as an
// image file chosen for a texture, with the storage type the first byte picks
// (linked by name, copied, relative, encoded in the node), and as the file a
// loaded scene's texture names.
#include <Inventor/nodes/SoTexture2.h>

#include <string>

#include "FuzzSupport.h"
#include "TarvoProject.h"
#include "YqlTextureEditor.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqnUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzing::tarvoProject();
  static YqlTextureEditor* tool = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
  tool->setStorageType(data[0] % 4);
  std::string path = fuzzing::inputFile(data + 1, size - 1, "texture.rgb");
  SoTexture2* texture = (SoTexture2*)SoTexture2::getClassTypeId().createInstance();
  texture->ref();
  YqlTextureEditor::setFilename(texture, path.c_str(), nullptr, nullptr);
  SbVec2s side;
  int components = 0;
  texture->image.getValue(side, components);
  texture->unref();
  std::string scene = "#Inventor V2.1 ascii\nTexture2 { filename \"texture.rgb\" }\n";
  std::string file = fuzzing::inputFile((const uint8_t*)scene.data(), scene.size(), "scene.iv");
  if (SoNode* read = YqnUtil::readFile(file.c_str())) {
    read->ref();
    read->unref();
  }
  return 0;
}
