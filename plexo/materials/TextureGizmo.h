// The texture gizmo: every texture of the model as a swatch in a scrolling
// grid, the current texture and material as two lit balls, giving them to
// the selected polygons, and the menus for texture files, the mapping
// methods, finding a polygon's texture and the texture's board attributes.
#pragma once

#include "materials/MaterialEditing.h"

struct Texture;
struct Window;

extern Window *TextureGizmo;
extern int TextureGizmoOpened, TextureX, TextureY, TextureW, TextureH;

void OpenTextureGizmo();
void SetTextureGizmoConstraints(int apply);
void HandleTextureMenu(int id);
void ChangeTextureSelection(Texture *texture);
void ChangeTextureMaterial();
void RedrawTextureSweeties();
void FindPolygonsTexture();
void MoveTextureLeft(int n);
void MoveTextureRight(int n);
// The buttons, by index (ButtonChoice): 0 Recolour, 1 Retexture, 2 Both;
// 3 removes the texture.
void EditSelectedPolygons();
// 0 Adjust texture, 1 Remove texture.
void TextureEditButtons();
// The gizmo's key commands (?, the arrows).
void TextureGizmoKey(int key);
// Whether the gizmo's texture commands are locked out.
int TextureGizmoDisabled();
PaletteGrid *TextureGrid();
int TexturePosition(const Texture *texture);

// Locked out while a modal tool runs (StoreHooks.LockCompanionWindows).
void DisableTextureGizmo();
void EnableTextureGizmo();
