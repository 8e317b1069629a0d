// Start-up of the program: product identity, the exit hook, the toolkit and
// the modeller's own node classes.
#include <Inventor/Xt/SoXt.h>

#include <cstdlib>

#include "YqmError.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YqtUtil.h"
#include "YquExit.h"
#include "YquImageUtil.h"
#include "YquUtil.h"

namespace {

// The product's notice line, printed with the farewell.
const char* const kNotice = "(c) Quennel Software. All rights reserved.";

}  // namespace

Widget YqmXt::init() {
  if (!getenv("VADADEVIZ"))
    YquExit::fatalError("Environment variable VADADEVIZ not defined. Cannot run Tarvo.", nullptr,
                        nullptr, nullptr);
  YqmError::initClass();
  YquUtil::initClass("Tarvo", "3-D Modeling system", "2.0", " ", kNotice, "Tarvo2rc");
  YquImageUtil::initClass();
  YquExit::initClass(nullptr, YqmMain::exit);
  Widget shell = SoXt::init("Tarvo", "Tarvo2rc");
  initTarvoClass();
  return shell;
}

void YqmXt::initTarvoClass() { YqtUtil::init(); }

