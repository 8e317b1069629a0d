// Services of the display side (message windows, window manager, main
// window, picking) that the headless parts of the modeller call. The program
// links the real ones; headless builds and tests link plexo_standins.
#pragma once

struct Window;
struct View;
struct Polygon;

// Message windows.
void TellUser(int message);
void WarnUser(int message);
void TellUserS(const char *text);
void DoOkCancel(const char *text, void (*callback)(int ok));
void OpenManual(const char *page);

// Window manager and main window.
void DirtyWindow(Window *window);
void DirtyModelWindows();
// Switches between one and three viewports.
void ChangeNoViewports();
void RingBell();
void DirtyAllWindows();
void DirtyTextureGizmo();

// The graphics board's texture definition: whether it takes the
// RealityEngine-only properties, and defining one texture (pixels as the
// image reader lays them out, properties ended by TX_NULL).
int BoardIsARealityEngine();
void DefineTextureOnBoard(int index, int channels, int width, int height, const unsigned char *pixels,
                          int words, const float *properties);

// Picking: the polygon under the mouse in the view, or null.
Polygon *SelectSinglePolygon(View *view);

// Companion windows locked out while a modal tool runs.
void DisableSceneBuilder();
void EnableSceneBuilder();
void DisableObjectBrowser();
void EnableObjectBrowser();
void DisableStructureEditor();
void EnableStructureEditor();
void DisableTextureGizmo();
void EnableTextureGizmo();
void DisableTextGenerator();
void EnableTextGenerator();

// Clipboards of the polygon and vertex tools.
void FreePolygonPaste();
void FreeVertexPaste();
