// What the Windows layer needs from, and offers to, the X side of a program:
// the application context that runs timers and boxes, the windows made from
// widgets (or without a display, for tests), pointer events for the mouse
// hooks, and the sink that answers message boxes in tests.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>

#include "win32/windows.h"

namespace tvwin {

// The application context whose event loop runs the timers and whose top
// shell owns the message boxes. Timers set before it is known start now.
void setAppContext(XtAppContext app, Widget topShell);
XtAppContext appContext();
Widget topShell();

// The window of a widget, made on first use and kept for the widget's life.
// Pointer events inside the widget's X window (and its child windows) feed
// the mouse hooks.
HWND windowOf(Widget widget);
Widget widgetOf(HWND hwnd);
// A window without a display, with a client area of width x height at the
// screen position (x, y): for tests.
HWND headlessWindow(int width, int height, int x = 0, int y = 0);
void resizeHeadless(HWND hwnd, int width, int height);
void destroyWindow(HWND hwnd);

// The X display and drawable behind a device context (null without a display).
Display* displayOf(HDC dc);
Window drawableOf(HDC dc);
HWND windowOfDC(HDC dc);

// Hands one mouse message to the installed hooks, as the X event handler does.
void sendMouseMessage(UINT message, HWND hwnd, POINT screenPoint);

// Runs every timer that is due (period passed) once; for tests that run
// without an event loop. Returns how many ran.
int runDueTimers();
// Runs the timer procedure of every timer once, due or not.
int fireAllTimers();
int timerCount();

// Message boxes: a sink gets (text, caption, type) and returns the button.
// Without a sink, TV_WIN32_MESSAGES names a file that every box is appended
// to (answered OK, or Ignore for Abort/Retry/Ignore); without that, a Motif
// box when there is a display, else the text on the error stream, answered
// as in the file sink.
using MessageSink = std::function<int(const std::string& text, const std::string& caption,
                                      UINT type)>;
void setMessageSink(MessageSink sink);

// The exit status of ExitProcess goes through here so tests can see it.
using ExitHook = std::function<void(UINT code)>;
void setExitHook(ExitHook hook);

}  // namespace tvwin
