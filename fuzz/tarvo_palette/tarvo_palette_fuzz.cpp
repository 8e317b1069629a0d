// Material palette items as the Material window reads them: the input as an
// item of a palette folder, read for the palette view's sphere, then as the
// file list's pick of it, which takes the first Material of the whole file
// and the item's photo-real lines.
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <sys/stat.h>

#include <string>

#include "FuzzSupport.h"
#include "SceneReading.h"
#include "SoXtMaterialPaletteGizmo.h"
#include "YqlPhotorealEditor.h"
#include "YqnUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startSceneReading();
  mkdir((fuzzing::scratch() + "/palette").c_str(), 0700);
  std::string item = fuzzing::inputFile(data, size, "palette/item");
  if (SoMaterial* sphere = SoXtMaterialPaletteGizmo::getMaterialFromFile(item.c_str())) sphere->unref();
  if (SoNode* scene = YqnUtil::readFile(item.c_str())) {
    scene->ref();
    SoSearchAction search;
    search.setType(SoMaterial::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::FIRST);
    search.setSearchingAll(TRUE);
    search.apply(scene);
    if (search.getPath()) {
      // The editor takes the values of the Material found.
      SoMaterial* edited = new SoMaterial;
      edited->ref();
      edited->copyFieldValues((SoMaterial*)search.getPath()->getTail());
      edited->unref();
    }
    search.reset();
    scene->unref();
  }
  // Then the item's photo-real lines.
  float values[YqlPhotorealEditor::VALUES];
  int found[YqlPhotorealEditor::VALUES];
  YqlPhotorealEditor::readValues(item.c_str(), values, found);
  return 0;
}
