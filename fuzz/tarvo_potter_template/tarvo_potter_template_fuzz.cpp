// Curve templates as the Potter loads them: the input as a template file,
// loaded as the profile, the section, a hole of the section and the axis of
// a new lathe object of a project of its own, which is then removed.
#include <string>

#include "FuzzSupport.h"
#include "TarvoProject.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnPotterKit.h"
#include "YqsPotter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  YqmProjectMgr* manager = fuzzing::tarvoProject();
  static YqsPotter* op = YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER);
  std::string path = fuzzing::inputFile(data, size, "template.spline.iv");
  if (op->activate() != 1) return 0;
  YqnPotterKit* kit = op->getPotter();
  if (kit) kit->ref();
  struct Role {
    int curve, hole;
  } roles[] = {{YqsPotter::PROFILE, 0}, {YqsPotter::SECTION, 0}, {YqsPotter::SECTION, 1}, {YqsPotter::AXIS, 0}};
  for (const Role& role : roles) {
    if (op->setCurrTemplate(role.curve, 0) != 1) continue;
    op->setHoleMode(role.hole);
    op->loadTemplate(path.c_str());
    op->setHoleMode(0);
  }
  op->deactivate(0);
  if (kit) {
    manager->removeObj(kit, nullptr, 1);
    kit->unref();
  }
  return 0;
}
