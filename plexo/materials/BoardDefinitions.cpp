// Materials and textures defined on the graphics board (the program's side).
#include "materials/BoardDefinitions.h"

#include "irisgl/gl.h"
#include "materials/MaterialEditor.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureGizmo.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/WindowManager.h"
#include "solids/SphereTool.h"
#include "solids/VolumeSweeper.h"
#include "store/MaterialLists.h"
#include "views/Board.h"
#include "views/MainWindow.h"

namespace {

// Truncates rather than rounds, so 0.5 gives 127, and holds values outside 0..1 at 0 or 255.
int Byte(float value) {
  int byte = int(value * 255.0f);
  return byte < 0 ? 0 : byte > 255 ? 255 : byte;
}

}  // namespace

void DefineMaterial(Material *m) {
  // The board reads a flat list: a property token, then its values, until LMNULL. Without that end
  // mark it would read on past the array.
  float props[] = {AMBIENT,  m->Ambient[0],  m->Ambient[1],  m->Ambient[2],
                   DIFFUSE,  m->Diffuse[0],  m->Diffuse[1],  m->Diffuse[2],
                   SPECULAR, m->Specular[0], m->Specular[1], m->Specular[2],
                   EMISSION, m->Emissive[0], m->Emissive[1], m->Emissive[2],
                   SHININESS, m->Shine, ALPHA, m->Alpha, LMNULL};
  lmdef(DEFMATERIAL, short(m->GLIndex), 0, props);
  // Packs the diffuse colour with red in the lowest byte and alpha in the highest: opaque pure red
  // gives 0xFF0000FF. The unsigned casts keep the shift by 24 from overflowing a signed int.
  m->Pack = int(unsigned(Byte(m->Diffuse[0])) | unsigned(Byte(m->Diffuse[1])) << 8 |
                unsigned(Byte(m->Diffuse[2])) << 16 | unsigned(Byte(m->Alpha)) << 24);
}

void RedefineMaterials() {
  // Each material of the list gets its own index above the built-in metals.
  int index = 64;
  for (Material *m = *FirstMaterial(); m; m = m->Next) {
    m->GLIndex = index++;
    DefineMaterial(m);
  }
  if (MaterialPalette) DirtyWindow(MaterialPalette);
  // Numbering leaves the editor's sliders and copies untouched, so they are taken again from the
  // current material; Undo and Reset then go back to this point.
  if (MaterialEditor) {
    GetMaterialProps();
    StoreMaterialForUndo();
    StoreMaterialForReset();
    DirtyWindow(MaterialEditor);
  }
}

void DirtyOtherLightThings() {
  DirtySolids();
  RemakeSweep();
}

// Adds the texture step to the lighting refresh, as a change of light alone does not alter the
// material being applied.
void DirtyOtherMatThings() {
  DirtyOtherLightThings();
  ChangeTextureMaterial();
}

void DirtyTextureGizmo() {
  if (TextureGizmo) DirtyWindow(TextureGizmo);
}
