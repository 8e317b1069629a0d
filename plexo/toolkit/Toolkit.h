// The base of the modeller's immediate-mode widget toolkit: the pixel view of
// a window, packed colours with a 16-step shade ramp, boxes and bevels, the
// three raster fonts, buffers, the mouse, cursors, double clicks and the
// gadget (Gooey) lists through which every gadget is drawn and used.
#pragma once

#include <cstdint>

struct Window;

// ---- Gadget nodes ----------------------------------------------------------
struct Gooey {
  Gooey *nextNode;     // next node of the same gadget entry
  Gooey *nextEntry;    // next entry of the window (first node of an entry only)
  int32_t active;      // 0 hides this node and the rest of its entry
  void (*drawFunction)(Gooey *node);
  int (*clickFunction)(Gooey *node);
  int (*keyFunction)(Gooey *node, int key);
  void (*deselectFunction)(Gooey *node);
  void (*freeFunction)(Gooey *node);
  void *data;
};

extern int GooeyRight;

Gooey *NewGooey(int dataSize);
Gooey *CreateEntry(int dataSize);
void RedrawGooey(Gooey *entry);
void GooeyDraw(Gooey *list);
void DrawGooeyWindow();
int CheckGooeyClick(Gooey *list);
int CheckGooeyKey(Gooey *list, int key);
void DeselectOtherNodes(Gooey *list, Gooey *node);
void FreeGooeyList(Gooey *list);

// ---- Colours and drawing -----------------------------------------------------
extern uint32_t Colour[16];
extern int CrazyColours;

int itoa(int value, char *buffer);
void SetViewport(int x, int y, int width, int height);
void VanillaView();
void SetColour(uint32_t base);
uint32_t RandomColour();
void DrawLine(int x1, int y1, int x2, int y2, int shade);
void DrawFrame(int x, int y, int width, int height, int shade);
void DrawBox(int x, int y, int width, int height, int shade);
void DrawRaisedBorder(int x, int y, int width, int height);
void DrawLoweredBorder(int x, int y, int width, int height);
void DrawRaisedBox(int x, int y, int width, int height);
void DrawLoweredBox(int x, int y, int width, int height);
void FrontBuffer(int on);
int GetFrontBuffer();
void MakeDoubleBuffer();
void MakeSingleBuffer();

// ---- Fonts -----------------------------------------------------------------------
const int NormalFont = 1, SmallFont = 2, MenuFont = 3;
void DefineNormalFont(int number);
void DefineSmallFont(int number);
void DefineMenuFont(int number);
void InitFonts();
void DrawText(int x, int y, const char *text, uint32_t colour);
void SmallText(int x, int y, const char *text, uint32_t colour);
void DrawMenuText(int x, int y, const char *text);
void PrintCentre(int x, int y, int width, const char *text);
void SmallCentre(int x, int y, int width, const char *text);
int StringWidth(const char *text);
int SmallWidth(const char *text);
int MenuTextWidth(const char *text);

// ---- Mouse -----------------------------------------------------------------------
extern int MouseABSX, MouseABSY;
void ReadMousePos();
int MouseInBox(int x, int y, int width, int height);
int MouseInCircle(int x, int y, int radius);
void WindowAroundMouse(int width, int height);
void ButtonRepeat(void (*function)(void *), void *argument);
// 1 when this click completes a double click; the callback gets phase 0
// (select; nonzero when the selection changed) and phase 1 (finish).
int DoDoubleClick(int (*callback)(int phase));

// ---- Cursors ---------------------------------------------------------------------
const int BusyCursor = 1;
void DefineCursor16(const char *const rows[16], int number, int hotX, int hotY, int outline);
void DefineCursor32(const char *const rows[32], int number, int hotX, int hotY, int outline);
void DefineBusyCursor();
void SetCursor(int number);
void Busy();
void Unbusy();
// The outline plane of a cursor picture (exposed for tests).
void MakeMask16(const uint16_t shape[16], uint16_t mask[16]);
void MakeMask32(const uint32_t shape[32], uint32_t mask[32]);
