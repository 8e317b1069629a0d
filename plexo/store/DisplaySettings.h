// Program-wide display and editing settings that the model store, the model
// file and the selection code read and reset.
#pragma once

extern int ObjectIsolated;  // 1 while one object is edited on its own
extern int NoViewports;     // 1 or 3
extern int SceneGridIndex;
extern int SceneGridSteps;
extern int HideSubObjects;
extern int HideScene;

extern int Backface;
extern int SolidView;
extern int WindowLabels;
extern int MaskTextureSelections;
extern int MaskPolygonSelections;
extern int SelectionsSolid;
extern int ShowVertices;
extern int HideVertices;
extern int GridSnap;
extern int SelectionsOnTop;
extern int MoveWire;
extern int WorkMode;
extern int TextureOn;
// Set while a texture is being applied: the selection tests stay silent.
extern int ApplyingTexture;
