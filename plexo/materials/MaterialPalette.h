// The material palette: every material of the model as a swatch in a
// scrolling grid, selecting the current one, the commands that create,
// copy, paste, delete, reorder, find, load and save materials, applying the
// current material, lighting value and light groups to selected polygons,
// and the three lighting swatches for new polygons.
#pragma once

#include "materials/MaterialEditing.h"

struct Material;
struct Window;

extern Window *MaterialPalette;
extern int MatpalX, MatpalY, MatpalW, MatpalH, MaterialPaletteOpened;

void OpenMaterialPalette();
void SetMaterialPaletteConstraints(int apply);
void SelectMaterial(Material *material);
void RedrawMaterialEntry(Material *material);
void RedrawCurrentSweetie();
void MoveMaterialLeft(int n);
void MoveMaterialRight(int n);
void DeleteUnusedMaterials();
// A palette command by key or menu code (Insert, arrows, menu entries).
void MaterialPaletteKey(int code);
// The buttons under the grid, by index (ButtonChoice): 0 Recolour,
// 1 Relight, 2 Both; 3 gives the generated light group.
void ApplyToSelectedPolygons();
void SetLightGroupButton();
// The click function of the lighting swatches: 0 when no swatch was hit.
int CheckLighting();
// The grid of the open palette (tests read its columns and area).
PaletteGrid *MaterialGrid();
// The material's place in the list, from 0.
int MaterialPosition(const Material *material);
