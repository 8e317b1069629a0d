// Small builders for the generated dialog layouts: widgets at fixed places
// and sizes, labels from text, callbacks with client data 0.
#pragma once

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

namespace yqi {

void setTitle(Widget board, const char* title);
Widget label(Widget parent, const char* text, int x, int y, int w, int h,
             unsigned char alignment = XmALIGNMENT_CENTER, bool recompute = false);
Widget frame(Widget parent, int x, int y, int w, int h);
Widget radioBox(Widget parent, int x, int y, int w, int h);
Widget toggle(Widget parent, const char* text, int w, int h, XtCallbackProc cb,
              const char* name = nullptr);
Widget toggleAt(Widget parent, const char* name, const char* text, int x, int y, int w, int h,
                XtCallbackProc cb);
Widget scale(Widget parent, int x, int y, int w, int h, int minimum, int maximum, int value,
             const char* name = nullptr);
Widget textField(Widget parent, int x, int y, int w, int h, const char* name = nullptr);
// A text field at a place showing value (none when null) whose activate and
// value-changed callbacks are the given ones.
Widget entryField(Widget parent, const char* name, const char* value, int x, int y, int w, int h,
                  XtCallbackProc activate, XtCallbackProc changed);
Widget button(Widget parent, const char* text, int x, int y, int w, int h, XtCallbackProc cb,
              const char* name = nullptr, bool recompute = false);
// An entry of a pulldown or option menu.
Widget entry(Widget menu, const char* text, XtCallbackProc cb, const char* name = nullptr);
// An option menu at a place over a pulldown with the given entries (the
// first shown).
Widget optionMenu(Widget parent, const char* name, const char* label, int x, int y, int w, int h,
                  Widget pulldown, Widget shown);
// A browse-selection list of the given size in a scrolled window at a place.
Widget scrolledList(Widget parent, const char* name, int x, int y, int w, int h, int listW, int listH);
// A multi-line text in a scrolled window at a place.
Widget scrolledText(Widget parent, const char* name, int x, int y, int w, int h);
// A file selection box at a place, its buttons "Ok" and "Cancel", with the
// label over its selection and the callback of its Ok button.
Widget fileSelectionBox(Widget parent, const char* name, const char* selectionLabel, int x, int y,
                        int w, int h, XtCallbackProc ok);

}  // namespace yqi
