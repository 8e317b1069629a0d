// The quit sequence: the window manager's quit function, the work-not-saved
// prompt with its continuation, and keeping the prompt on top.
#pragma once

struct Window;

extern Window *QuitWindow;
// Index of the button last pressed in a button row.
extern int ButtonChoice;

int ProgramQuit();
void WorkNotSaved(void (*continuation)());
void DoQuit();
void SetUpForQuit();
void PopQuitWindow();

// The prompt's parts (button callback, close function, message gadget).
void WNSchange();
void CloseWNS();
void WNSMessage();
