// The modeller Tarvo.
#include "YqcRegistration.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YquShaderCache.h"

// Registers the callbacks before the toolkit and main object start, then stays in the event loop.
int main(int argc, char** argv) {
  YquShaderCache::ensure();
  YqcRegisterCallbacks();
  Widget shell = YqmXt::init(argc, argv);
  YQM_MAIN.init(argc, argv, shell);
  YqmXt::mainLoop(shell);
  return 0;
}
