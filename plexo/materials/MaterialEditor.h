// The material editor: live sliders for the current material's four colour
// groups, shine and alpha, its name, a big lit swatch, a spectrum bar and
// mixing triangle to generate colours from, one undo and a reset.
#pragma once

struct Window;
struct Gooey;
struct Material;

extern Window *MaterialEditor;
extern int MateditX, MateditY, MaterialEditorOpened;

void OpenMaterialEditor();
// Loads the sliders and the name field from the current material.
void GetMaterialProps();
void StoreMaterialForUndo();
void StoreMaterialForReset();
void UndoMat();
void ResetMat();
void MatUndo();
void MaterialChanged();
void RedefineCurrentMaterial();
// The five Generate buttons, by index (ButtonChoice): 0 Material .. 4 Ambient.
void GenerateMaterial();
// A lit ball at (x, y) with back faces culled.
void Sweetie(float x, float y, float radius, int depth);

// The slider callbacks, by identifier (tens: the property, units: the channel).
void MaterialSliderPressed(int id, int value);
void MaterialSliderMoved(int id, int oldValue, int value);
void MaterialSliderReleased(int id, int value);
// The editor's slider of that identifier, or null.
Gooey *MaterialSlider(int id);
// The editor's name field's text.
const char *MaterialEditorName();
void MaterialNameChanged();

// The reset copy, shared with the palette.
Material *MaterialResetCopy();
// The palette's copy buffer.
Material *MaterialCopyBuffer();
// The editor's and palette's own materials (undo, reset and copy buffers).
void InitMaterials();
void FreeMaterials();
