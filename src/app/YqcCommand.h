// The shape of a command behind a menu item, an icon or a window setting,
// and of a window query (the window's shell while it exists, else null).
#pragma once

#include <X11/Intrinsic.h>

#define YQC_COMMAND(name) void name(Widget, XtPointer, XtPointer)
#define YQC_QUERY(name) Widget name()
