#include "YqmToolMgr.h"

YqmToolMgr::YqmToolMgr(SoSelection* sel) : selection(sel) {}

// Waiting for the texture tool, which owns this viewer.
YqxViewer* YqmToolMgr::textureViewer() { return nullptr; }

// Waiting for the transform tool, which owns the selection-highlight mode.
void YqmToolMgr::reapplySelectHilite() {}
