// Shared inside the framework.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

#include "win32/afx.h"

namespace afx {

// Runs a command: the view, the document, the frame, then the application.
void dispatch(UINT id);
// Whether a handler exists for the command (others are shown grayed).
bool handled(UINT id);
// The first line of the command's prompt, and the second (its tip).
std::string prompt(UINT id);
std::string tip(UINT id);
// A pixmap from XPM data, or 0.
Pixmap pixmapFromXpm(Widget widget, const char* const* xpm);
// Label text without '&', and the mnemonic character after '&' (or 0).
std::string labelText(const char* text, char* mnemonic);
// Installs the program's accelerators on a widget.
void installAccelerators(Widget widget);

}  // namespace afx
