// The modifier keys held down, as the window manager's event loop tracks them;
// part of the spine so that headless programs that read them link too.
#include "toolkit/WindowManager.h"

int LeftShift = 0, RightShift = 0, LeftCtrl = 0, RightCtrl = 0, LeftAlt = 0, RightAlt = 0;
