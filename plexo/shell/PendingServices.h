// Program-wide state that the shell's defaults file and several windows
// share: the auto-load setting, which companion windows were open at the
// last quit (reopened at start-up), and the material palette and texture
// gizmo windows.
#pragma once

#include "store/FileNames.h"  // PlexoExtension, AddExtension

struct Window;

extern int DoAutoLoad;
extern int SceneBuilderOpen, GridOpen, PaletteOpen, ObjectBrowserOpen, StructureOpen,
    TextureGizmoOpen;
extern Window *MaterialPalette, *TextureGizmo;

