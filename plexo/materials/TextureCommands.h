// The texture commands of the texture gizmo: loading and replacing an image,
// loading and saving texture list files, deleting textures, and the hook
// that passes a change of the current texture or material on to a mapping
// in progress.
#pragma once

struct Polygon;

// Set while a texturing mode runs; its hook (or, without one, giving the
// mapping list the current texture and material) runs on every change.
// (ApplyingTexture, store/DisplaySettings.h)
extern void (*AppChangeCallback)();
// The polygons a mapping in progress works on.
extern Polygon **MappingPolygons;
extern int MappingPolygonCount;

void TextureAppChange();
void LoadTexture();
void ReplaceTexture();
void LoadTextureFile();
void SaveTextureFile();
// The file selector's answers (exposed for tests).
void TextureImageChosen(int mode, const char *folder, const char *name);
void ReplacementImageChosen(int mode, const char *folder, const char *name);
void DoTextureDelete();
void FinishTextureDelete();
void DeleteUnusedTextures();
void DeleteAllTextures();
