#include "store/DisplaySettings.h"

int ObjectIsolated = 1;
int NoViewports = 3;
int SceneGridIndex = 9;
int SceneGridSteps = 10;
int HideSubObjects = 0;
int HideScene = 0;

int Backface = 1;
int SolidView = 1;
int WindowLabels = 1;
int MaskTextureSelections = 0;
int MaskPolygonSelections = 0;
int SelectionsSolid = 0;
int ShowVertices = 0;
int HideVertices = 0;
int GridSnap = 0;
int SelectionsOnTop = 0;
int MoveWire = 0;
int WorkMode = 0;
int TextureOn = 1;

// Set while a texture is being applied: the selection tests stay silent.
int ApplyingTexture = 0;
