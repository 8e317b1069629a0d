// Program-wide state that the shell's defaults file and start-up share: the
// auto-load setting and which companion windows were open at the last quit,
// reopened at start-up.
#pragma once

#include "store/FileNames.h"  // PlexoExtension, AddExtension

struct Window;

extern int DoAutoLoad;
extern int SceneBuilderOpen, GridOpen, PaletteOpen, ObjectBrowserOpen, StructureOpen,
    TextureGizmoOpen;

// Reopens the companion windows that were open at the last quit.
void OpenUserWindows();
