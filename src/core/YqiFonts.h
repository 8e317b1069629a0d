// Font lists for the layouts, made from X font names.
#pragma once

#include <Xm/Xm.h>

// Sets the widget's font list to the named font; a font the server lacks
// leaves the widget's font as it is.
void YqiSetFont(Widget w, const char* fontName);
