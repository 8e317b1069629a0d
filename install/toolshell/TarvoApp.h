// Shared start-up of the installer tools (Tarvo_install, Tarvo_support,
// YqConfirm): the same look for every tool without an installed resource
// file, the tool's icon, and the window manager's close.
//
// Calling order: TarvoAppInit with the tool's class, the toolkit's start
// (which reads the class's resource file through XFILESEARCHPATH), then
// TarvoAppClose at once.
#pragma once

#include <X11/Intrinsic.h>

// Path of the temporary resource file between TarvoAppInit and TarvoAppClose;
// empty otherwise.
extern char appDefaultsFile[1024];

// Writes the fallback resources as the resource file of the class in a new
// private folder under /tmp and puts XFILESEARCHPATH into the environment so
// that an installed file in /usr/lib/X11/app-defaults comes first and the
// temporary one second. Returns 0, leaving the environment alone, when the
// file can't be written.
int TarvoAppInit(const char* className);
// The same in a folder other than /tmp.
int TarvoAppInitIn(const char* folder, const char* className);
// Removes the temporary resource file (and its folder).
void TarvoAppClose();
// Gives the shell the tool's 48 x 52 one-bit icon.
void TarvoAppSetIcon(Widget shell);
// TarvoAppSetIcon, then makes the window manager's close (WM_DELETE_WINDOW)
// run the callback and nothing else.
void TarvoAppSetCloseCB(Widget shell, XtCallbackProc callback);

// The fallback resources as written.
extern const char* const tarvoFallbackResources;
