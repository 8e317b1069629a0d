#include "YqxClipboard.h"

#include <Inventor/Xt/SoXtClipboard.h>

YqxClipboard::YqxClipboard(Widget parent) : clipboard(parent ? new SoXtClipboard(parent) : nullptr) {}

YqxClipboard::~YqxClipboard() { delete clipboard; }
