// Helpers through which dialogs move values between Motif controls and the
// tools: sliders, labels, toggles, option menus, file selection boxes, lists
// filled from names or folders, sensitivity and the event queue.
#pragma once

#include <X11/Intrinsic.h>
#include <dirent.h>

// Sliders.
void YqcSliderSetValue(Widget scale, int value);
void YqcSliderSetValue(Widget scale, Widget text, int value);
int YqcSliderGetValue(Widget scale, Widget text, int fromScale);
void YqcSliderGetFloatValue(Widget scale, Widget text, int divisor, int fromScale);
float YqcGetTextValue(Widget text);
// The field's number (C locale) into value; 0 and value untouched for any
// other text.
int YqcGetTextNumber(Widget text, float& value);

// Labels.
void YqcLabelSetString(Widget label, const char* text);
// Sets the text broken at blanks into lines as wide as a label of fixed size
// (XmNrecomputeSize off), and makes it as high as the lines; any other label
// takes the text as it is.
void YqcLabelSetStringWrapped(Widget label, const char* text);
char* YqcLabelGetString(Widget label);
void YqcLabelSetStringAndResize(Widget label, Widget context, const char* text, int shortLimit,
                                int mediumLimit);

// Toggles and option menus.
void YqcSetRadio(int index, Widget b0, Widget b1 = nullptr, Widget b2 = nullptr,
                 Widget b3 = nullptr, Widget b4 = nullptr, Widget b5 = nullptr,
                 Widget b6 = nullptr, Widget b7 = nullptr, Widget b8 = nullptr,
                 Widget b9 = nullptr);
void YqcSetOption(int index, Widget option, Widget b0, Widget b1 = nullptr, Widget b2 = nullptr,
                  Widget b3 = nullptr, Widget b4 = nullptr, Widget b5 = nullptr,
                  Widget b6 = nullptr, Widget b7 = nullptr, Widget b8 = nullptr,
                  Widget b9 = nullptr);

// A window manager's close of the dialog shell presses `button` (when it is
// sensitive), so the window has one way to close.
void YqcCloseLikeButton(Widget shell, Widget button);

// File selection boxes.
void YqcFileSelectorSetDirectory(Widget box, const char* folder);
void YqcFileSelectorUpdate(Widget box);
void YqcWidgetGetTextString(Widget box, char* buffer);
Widget YqcCreateSimpleFileSelector(Widget parent, const char* name, XtCallbackProc ok,
                                   XtPointer clientData);

// Lists filled from names.
int YqcListNamesCB(void* list, const char* name, int selected, int position);
int YqcSelectNamesCB(void* list, const char* name, int select, int);
void YqcListItems(Widget list, const char** texts, int count, const char* selected);

// Lists filled from folders.
int YqcListFilesSelect(const struct dirent* entry);
int YqcGetListFiles(const char* folder, struct dirent*** entries);
int YqcListFiles(Widget widget, const char* folder, const char* extension, int keepExtension,
                 int plainList, const char* select);
char* YqcGetDirectoryList(const char* folder, const char* extension, int keepExtension);

// Context help of a dialog callback: in help mode shows the context's topic
// and returns 1 (the callback then changes nothing); otherwise registers the
// context and returns 0.
int YqcHelpModeShown(const char* context);

// Sensitivity and events.
void YqcSetSensitive(Widget widget, int sensitive);
void YqcFlushEvents(Widget widget, XtAppContext context);

// The library message box's context.
void YqcInit(Widget topLevel, XtAppContext* context);
void YqcConfirmCB(Widget, XtPointer clientData, XtPointer);
extern Widget yqcTopLevelWidget;
extern XtAppContext* yqcAppContext;
extern int yqcMessageReturnVal;

// The tenths a 0-to-10 scale shows for a value from 0 to 1: truncated, but
// with a little room for values such as 0.7 that a float keeps as 0.6999999.
int YqcTenths(float value);
