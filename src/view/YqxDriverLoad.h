// The GL driver is opened in a helper thread while the program builds its
// windows: opening the software renderer (its libraries, the processor
// detection, the compiler's set-up) takes as long as the rest of the start
// and waits on nothing the windows need. The helper then makes the view's GL
// context and binds it once, which the view's widget takes when it asks for
// its context as its window is realized.
// The X library locks each display for its threads (it is initialised for
// threads when it is loaded).
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace YqxDriverLoad {

// Starts opening the GL driver for the display's screen.
void start(Display* display);

// Waits until the driver is open: a GL visual can be chosen after it.
void waitForVisuals();

// The context the helper made, for a caller asking for one on its display
// and visual, sharing nothing; null otherwise (the caller makes its own). Waits
// for the helper first, so that a context the caller makes comes after the
// helper's. Called by the program's glXCreateContext.
GLXContext takeContext(Display* display, XVisualInfo* visual, GLXContext share);

// Waits until the helper is done, and drops the context it made when nothing
// took it. Nothing happens when no loading was started.
void wait();

}  // namespace YqxDriverLoad
