// The quit sequence: the window manager's quit function, which asks the
// work-not-saved prompt (store/SavePrompt.h) first, and keeping the prompt on
// top.
#pragma once

int ProgramQuit();
void DoQuit();
void SetUpForQuit();
void PopQuitWindow();
