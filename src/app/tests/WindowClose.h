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
