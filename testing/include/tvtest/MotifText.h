// The text of Motif's compound strings, as tests read them from widgets.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

namespace tvtest {

// A compound-string resource of w (XmNlabelString, XmNdialogTitle,
// XmNacceleratorText, ...) as plain text; "" when it is not set.
std::string compoundText(Widget w, const char* resource);

// A label's text.
std::string labelText(Widget w);

// The items of a list widget, top to bottom.
std::vector<std::string> listItems(Widget list);

}  // namespace tvtest
