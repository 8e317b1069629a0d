// The modeller Tarvo.
#include "YqmMain.h"
#include "YqmXt.h"

int main(int argc, char** argv) {
  Widget shell = YqmXt::init(argc, argv);
  // The shell must exist first, since init takes it as parent.
  YQM_MAIN.init(argc, argv, shell);
  YqmXt::mainLoop(shell);
  return 0;
}
