// Services of the toolkit that the headless parts of the modeller call:
// message windows, redrawing windows, the bell and the graphics board's
// texture definition. The program links the toolkit's own; headless builds
// and tests link plexo_standins in their place.
#pragma once

struct Window;

// Message windows.
void TellUser(int message);
void WarnUser(int message);
void TellUserS(const char *text);
// The error window of TellUser with a text of the caller's.
void TellErrorS(const char *text);
void DoOkCancel(const char *text, void (*callback)(int ok));
void OpenManual(const char *page);

// Window manager.
void DirtyWindow(Window *window);
void RingBell();
void DirtyAllWindows();

// The graphics board's texture definition: whether it takes the
// RealityEngine-only properties, and defining one texture (pixels as the
// image reader lays them out, properties ended by TX_NULL).
int BoardIsARealityEngine();
void DefineTextureOnBoard(int index, int channels, int width, int height, const unsigned char *pixels,
                          int words, const float *properties);
