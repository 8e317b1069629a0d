// Finds a top-level window by the start of its title and asks it to close the
// way a window manager does (WM_DELETE_WINDOW).
#pragma once

#include <string>

// Waits up to `seconds` for a window whose title begins with `prefix`; true
// when one was found and asked to close.
// With `shows` given, the close waits until the window's largest inner window
// (a program's 3D view) shows a picture holding a pixel (0xRRGGBB) that
// `shows` accepts, among 32 x 32 samples spread over the view.
bool closeWindowTitled(const std::string& prefix, int seconds,
                       bool (*shows)(unsigned long rgb) = nullptr);
// True when a window whose title begins with `prefix` exists now.
bool windowTitledExists(const std::string& prefix);

// What a widget's window inside a top-level window is found by: its place in
// its parent and its size (-1: any).
struct WindowPart {
  int x, y, width, height;
};
// Waits up to `seconds` for a window whose title begins with `prefix` and,
// inside it, a viewable window placed as `part` says; clicks button 1 in its
// middle (xdotool) and returns whether it did.
bool clickPartOfWindowTitled(const std::string& prefix, WindowPart part, int seconds);
// Gives the window whose title begins with `prefix` the keyboard focus, puts
// the pointer on its part `over` and presses the keys (xdotool's names:
// "ctrl+s"); whether that was done.
bool keysToWindowTitled(const std::string& prefix, WindowPart over, const std::string& keys,
                        int seconds);
