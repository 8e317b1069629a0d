// Objects of a scene file handed to the modelling operations: the input read
// into a project as Tarvo opens a scene file, then each object selected and
// taken in turn by the Potter, the Spline Surfer, the Face Builder, the mold,
// the slice, the 3D and 2D text and the level of detail, each ended at once;
// the objects are removed afterwards.
#include <Inventor/nodes/SoSwitch.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TarvoProject.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmOperation.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqtUndo.h"

namespace {

const YqmToolMgr::ToolType kOperations[] = {
    YqmToolMgr::POTTER, YqmToolMgr::SPLINE_SURFER, YqmToolMgr::FACES, YqmToolMgr::MOLD,
    YqmToolMgr::SLICE,  YqmToolMgr::TEXT3D,        YqmToolMgr::TEXT2D, YqmToolMgr::LOD};

// Once: the questions before a conversion are answered Ok, as a user who
// goes on. A selected object gets the transform tool's manipulator, as in
// Tarvo.
void prepare() {
  for (const char* question :
       {"If you edit the selected object, you may lose Primitive information. Ok?",
        "If you edit the selected object, you may lose Primitive/Potter information. Ok?",
        "Selected object is not of type \"Faces\".\nIf you mold the object, you may lose Potter, Spline, 3D "
        "text\nand other information. Ok?",
        "Selected object is not of type \"Faces\".\nYou may lose Potter, Spline, 3D text, Group\nand other "
        "information. Ok?",
        "Selected object is not of type \"Faces\".\nIf you slice, you may lose Potter, Spline, 3D text\nand "
        "other information. Ok?",
        "Selected object has materials per face/vertexSlicing it will set a single overall material. Ok?"})
    YqmError::addToDontRepeatList(question, 0);
}

std::vector<YqnTarvoKit*> objects(YqmProjectMgr* manager) {
  std::vector<YqnTarvoKit*> found;
  SoSwitch* all = manager->getObjectsSwitch();
  for (int i = 0; all && i < all->getNumChildren(); i++)
    if (all->getChild(i)->isOfType(YqnTarvoKit::getClassTypeId())) found.push_back((YqnTarvoKit*)all->getChild(i));
  return found;
}

void removeAll(YqmProjectMgr* manager) {
  manager->deselectAll();
  for (YqnTarvoKit* kit : objects(manager)) manager->removeObj(kit, nullptr, 1);
  YqtUndo::reset(1);
}

}  // namespace

// Each operation meets the objects as the file holds them: the scene is read
// again for each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  YqmProjectMgr* manager = fuzzing::tarvoProject();
  static bool prepared = (prepare(), true);
  (void)prepared;
  std::string path = fuzzing::inputFile(data, size, "objects.scene.iv");
  for (YqmToolMgr::ToolType type : kOperations) {
    if (manager->loadFile(path.c_str(), 0, nullptr, 0) != 1) break;
    YqmOperation* op = (YqmOperation*)YQM_MAIN.toolMgr->getTool(type);
    // An operation may replace an object or drop an empty one: each object
    // is taken from those there now.
    for (size_t i = 0;; i++) {
      std::vector<YqnTarvoKit*> now = objects(manager);
      if (i >= now.size()) break;
      manager->deselectAll();
      manager->selectObj(now[i]);
      if (op->activate() == 1) op->deactivate(0);
    }
    removeAll(manager);
  }
  return 0;
}
