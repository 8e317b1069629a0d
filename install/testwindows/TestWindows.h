// Reaching the windows of a running tool from a test: find one by its title,
// press a button of a confirm box, or close a window as a window manager
// would.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace installtest {

// Opens this program's own connection to the test display and keeps it, so
// that the server does not reset under the test's later connections; false
// when the display can't be reached.
bool holdDisplay();
// A title no other test on the display uses.
std::string uniqueTitle(const std::string& base);
// Waits up to 30 s for a top-level window with exactly this title; 0 when
// none appears.
Window waitForWindow(const std::string& title);
// Presses and releases the first mouse button at x, y inside the confirm
// box (in its form, the shell window's only child).
bool clickAt(Window window, int x, int y);
// Waits until the window is gone; false when it is still there after the
// given time.
bool waitForClose(Window window, int seconds);
// Sends the window manager's delete-window message.
void sendDelete(Window window);

}  // namespace installtest
