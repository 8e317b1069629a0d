// The GL driver is opened in a helper thread while the program builds its
// windows: opening the software renderer (its libraries, the processor
// detection, the compiler's set-up) takes as long as the rest of the start
// and waits on nothing the windows need. The helper then makes and drops one
// GL context, for the renderer's own one-time set-up is done at its first
// context: the view's context at the window's realizing is quicker to make.
// The X library locks each display for its threads (it is initialised for
// threads when it is loaded).
#pragma once

#include <X11/Xlib.h>

namespace YqxDriverLoad {

// Starts opening the GL driver for the display's screen.
void start(Display* display);

// Waits until the driver is open: a GL visual can be chosen after it.
void waitForVisuals();

// Waits until the helper is done; the program's first GL context must come
// after it. Nothing happens when no loading was started.
void wait();

}  // namespace YqxDriverLoad
