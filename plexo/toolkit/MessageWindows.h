// The modal message windows (notice, error, warning, Ok/Cancel), the one-line
// text input window, the notifier, the wrapped and justified text writer,
// buttons from message numbers, and the manual pages.
#pragma once

#include "toolkit/DisplayServices.h"  // TellUser, WarnUser, TellUserS, DoOkCancel, OpenManual

struct Gooey;
struct Window;
struct WindowFunctionPair;

extern Window *MessageWindow;
extern int WWriteX, WWriteY;
// The work-not-saved prompt while it is open: no message window opens over it.
extern Window *QuitWindow;

void DoTextInput(const char *prompt, char *buffer, int maximum,
                 void (*callback)(WindowFunctionPair *close, WindowFunctionPair *retry),
                 Window *parent);
void DoNotifier(const char *text, WindowFunctionPair *onClose, Window *parent);
void PopMessageWindows();

void WindowWrite(const char *text);
void WriteMore(const char *text);
void ColumnWrite(const char *text, int x, int width);
void ColumnWriteMore(const char *text, int x, int width);

Gooey *AddIntButtons(int x, int y, int width, int flags, int count, const int messages[],
                     void (*callback)(), int *choice, const int *extra);
void AddIntCheck(int x, int y, int width, int flags, int user, int message,
                 void (*toggle)(int), int *value);
Gooey *AddPromptedButtons(int x, int y, int width, int count, const char *prompt,
                          const char *const labels[], void (*callback)(), int *choice);

void DoManualPage(int unused, const char *title, const char *page);
// The manual viewer program run by OpenManual ("showcase" on PATH).
extern const char *ManualViewer;
