// The main window "Plexo": its layout of one or three viewports between the
// menu strip and the status line, the viewports' window functions, the
// title, the status line, buffering during interactive moves, and the tool
// bar that a running tool puts in place of the menus.
#pragma once

struct Window;
struct View;

extern Window *Viewport[3];
extern int MainX, MainY, MainW, MainH, MainWindowOpened;
extern int DontDirtyAfterMove;
// What the status line shows during a move (a text, or a message list).
extern const char *MoveStatus;
extern const short *MoveStatusList;

void OpenMainWindow();
void CloseMainWindow();
void ChangeWindow();
void HandleSpecialEvents(int value);
void ChangeWindowTitle();
void UpdateWindowTitle();
void DirtyModelWindows();
// Shows the menu bar of the current mode (object or scene).
void SwitchMainMenuBar();

// Viewports.
void OpenViewport(int index);
void ChangeNoViewports();
void SetViewPos(Window *window, int x, int y, int width, int height);
// The view a viewport shows (rebuilt from the defaults when undefined).
View *ViewportView(int index);
// The index of the viewport window, or -1 when it is none.
int ViewportIndex(Window *window);
void DrawView();
void CheckView(int device, short value);
void EnterViewport();
void RedrawModelWindows();
void ConfigureBuffers();

// Moves: the loop of interactive drags.
void StartMove();
void StopMove();
void UpdateWindow(void *data, int button, void (*step)(void *data),
                  void (*event)(void *data, int device, short value));

// Status line.
void DrawStatusLine();
void DrawStatus(const char *text, const short *list);
void DrawStatusList(const short *list);
void BusyStatus();
int SystemBusy();

// A mode that takes the whole main window: its controls are kept aside (the
// list returned) and a line of text shows in their place, until they are
// given back.
struct Gooey;
Gooey *ShowMainText(const char *text);
void RestoreMainControls(Gooey *kept);

// Tool bars: kind 0 Done, Cancel, Help; 1 Cancel, Help; 2 Done, Help.
void GenerateToolBar(void (*addControls)(), void (*buttons)());
void GenerateCancelToolBar(void (*addControls)(), void (*buttons)());
void GenerateDoneToolBar(void (*addControls)(), void (*buttons)());
void ClearToolBar();
void DoToolClear();
int ToolBarUp();
// Presses the tool bar's Cancel button, when it has one; 0 when not.
int PressToolBarCancel();
// The action of a Done, Cancel, Help row: the pressed button reaches the
// key function as space, 149 or "?".
void BasicButtonChoice(int (*keyHandler)(View *view, int key));
