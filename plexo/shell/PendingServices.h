// Services of the modeller that later parts of the program provide in full
// (the remaining companion windows, material definition, picking). Until
// then these keep their callers whole: each does the least they rely on.
#pragma once

#include "store/FileNames.h"  // PlexoExtension, AddExtension

struct Window;

extern int DoAutoLoad;
extern int SceneBuilderOpen, GridOpen, PaletteOpen, ObjectBrowserOpen, StructureOpen,
    TextureGizmoOpen;
extern Window *MaterialPalette, *TextureGizmo;

