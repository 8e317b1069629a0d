// The pictures of the main window's icons and logo, drawn in code as rows of
// characters with three colours each.
#pragma once

#include <X11/Intrinsic.h>

namespace YqiPictures {

// Icon number `index` of the icon bar, `size` pixels square; greyed for the
// insensitive state.
Pixmap icon(Widget w, int index, int size, bool greyed);
// The logo in the bottom-left corner, 48 by 48.
Pixmap logo(Widget w);

}  // namespace YqiPictures
