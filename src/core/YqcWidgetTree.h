// Walks over a dialog's widgets, for code that finds a control of a dialog
// it did not build (the scene toolkit's) by its label.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

// root and every widget below it, depth first.
std::vector<Widget> YqcWidgetsBelow(Widget root);

// Whether w and each of its parents up to its shell are managed.
bool YqcShownInShell(Widget w);

// A label's (or button's) text; "" for a widget that is no label.
std::string YqcLabelText(Widget w);
