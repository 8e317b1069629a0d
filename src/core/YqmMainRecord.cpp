// The application record itself; its start-up and exit hook are the
// application's (YqcStartTarvo.cpp in src/interface).
#include "YqmMain.h"

YqmMain YQM_MAIN;
int YqmMain::_isInit = 0;
