// A gadget has no window, screen or colour map of its own: its parent's hold.
#pragma once

#include <X11/Intrinsic.h>

namespace uib {

inline Widget windowedWidget(Widget w) { return XtIsWidget(w) ? w : XtParent(w); }

}  // namespace uib
