// Services of the modeller that later parts of the program provide in full
// (defaults file, converters, checkpoints and file operations, message and
// information windows, the remaining windows). Until then these keep the
// start-up, main loop and quit sequence whole: each does the least its
// callers rely on.
#pragma once

#include "store/FileNames.h"  // PlexoExtension, AddExtension

struct Window;

extern int DoAutoLoad;
extern int SceneBuilderOpen, GridOpen, PaletteOpen, ObjectBrowserOpen, StructureOpen,
    TextureGizmoOpen;
extern Window *GridGizmo, *MaterialPalette, *ObjectBrowser, *TextureGizmo;

void ReadDefaults(const char *programPath);
void WriteDefaults();
void FindConverters();
int LoadCheckpoint();
void MakeCheckpoint();
void DeleteCheckpoint();
int DoFileOp(int operation, const char *path, const char *name);
int DoFileOperation(int operation);
void PopInfoWindow();
void PopMessageWindows();
// Writes wrapped text into the current window's rectangle.
void WindowWrite(const char *text, int x, int y, int width, int height);
void SplitFileName(const char *full, char *path, char *name);
// Defines every material of the model to the graphics library.
void RedefineMaterials();
