// The program-wide cursor and icon pictures, drawn in code.
#pragma once

#include <X11/Xlib.h>

namespace YqmCursors {

enum Shape { BUSY, HELP, STOP };

// 32 by 32 one-bit pictures, hot spot (16, 16), in red on red.
Cursor make(Display* display, Shape shape);
// The progress watch with its hand turned `step` eighths from twelve o'clock.
Cursor makeProgress(Display* display, int step);
// The 48 by 52 application icon.
Pixmap makeIcon(Display* display, Window root);

}  // namespace YqmCursors
