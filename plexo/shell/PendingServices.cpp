#include "shell/PendingServices.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "shell/ProgramState.h"
#include "shell/Toolkit.h"
#include "shell/WindowManager.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "shell/DisplayServices.h"
#include "views/DisplaySettings.h"
#include "store/Records.h"

int DoAutoLoad = 1;
int SceneBuilderOpen = 0, GridOpen = 0, PaletteOpen = 0, ObjectBrowserOpen = 0,
    StructureOpen = 0, TextureGizmoOpen = 0;
Window *MaterialPalette = nullptr, *TextureGizmo = nullptr;

void RedefineMaterials() {
  // Each material of the list gets its own index above the built-in metals.
  int index = 64;
  for (Material *m = *FirstMaterial(); m; m = m->Next) {
    m->GLIndex = index++;
    float props[] = {AMBIENT,  m->Ambient[0],  m->Ambient[1],  m->Ambient[2],
                     DIFFUSE,  m->Diffuse[0],  m->Diffuse[1],  m->Diffuse[2],
                     SPECULAR, m->Specular[0], m->Specular[1], m->Specular[2],
                     EMISSION, m->Emissive[0], m->Emissive[1], m->Emissive[2],
                     SHININESS, m->Shine, ALPHA, m->Alpha, LMNULL};
    lmdef(DEFMATERIAL, short(m->GLIndex), 0, props);
  }
}

void RingBell() {
  setbell(1);
  ringbell();
}
