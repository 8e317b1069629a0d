// The main window "Plexo": opening it, its title, and the hooks the window
// manager calls on focus changes and special events. The viewports, menus,
// status line and tool bar come with the main window's full layout.
#pragma once

struct Window;

extern Window *MainWindow;
extern int MainX, MainY, MainW, MainH, MainWindowOpened;

void OpenMainWindow();
void OpenUserWindows();
void CloseMainWindow();
void ChangeWindow();
void HandleSpecialEvents(int value);
void ChangeWindowTitle();
void UpdateWindowTitle();
void DirtyModelWindows();
// Shows the menu bar of the current mode (object or scene).
void SwitchMainMenuBar();
