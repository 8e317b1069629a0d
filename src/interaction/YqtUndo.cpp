#include "YqtUndo.h"

int YqtUndo::_levels = 20;
YqtUndo::RefreshCB YqtUndo::refreshCB = nullptr;

void YqtUndo::init(RefreshCB callback) { refreshCB = callback; }

void YqtUndo::reset(int refresh) {
  if (refresh && refreshCB) refreshCB();
}
