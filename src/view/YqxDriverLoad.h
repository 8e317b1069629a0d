// The GL driver is loaded in a helper thread while the program builds its
// windows: loading the software renderer (its libraries, the processor
// detection, the compiler's set-up) takes as long as the rest of the start
// and waits on nothing the windows need. The X library locks each display
// for its threads (it is initialised for threads when it is loaded).
#pragma once

#include <X11/Xlib.h>

namespace YqxDriverLoad {

// Starts opening the GL driver for the display's screen.
void start(Display* display);

// Waits until the driver is open; the program's first GL call must come
// after it. Nothing happens when no loading was started.
void wait();

}  // namespace YqxDriverLoad
