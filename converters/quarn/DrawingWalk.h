// Walks every entity of a drawing in file order, with the entities of the
// blocks that inserts bring in, and turns them into calls on the scene
// builder: colours, block separators with their transforms, and geometry.
#pragma once

#include <array>
#include <vector>

#include "DrawingMath.h"
#include "DrawingModel.h"

class IVBack;

extern IVBack* iv;              // the current scene builder
extern DmMat ecsMatrix;         // the current entity coordinate system
extern DmMat composeMat;        // the insert transform being built
extern float colorTable[256][3];

// The vertices and faces of a polyface mesh.
struct PolyfaceLists {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 4>> faces;
};

DrawingModel* dspdwg_init(const char* path);
int dspdwg_read(DrawingModel* model);
void SetupColors();
DmLayerDef* SetSgiColor(DmLayerDef* layer, int colour);
void setecs(const struct DxfEntity* entity, DmLayerDef* layer, int identity);
void SetEcsMatrix(const DmMat matrix);
void multMatrix(DmMat a, const DmMat b);
void SetTransformation(const DmMat matrix);
void ReverseMultMatrix(DmMat a, const DmMat b);
void MultEcsMatrix(const DmMat matrix);
void MultBlockOrigin(const DmMat matrix);
void StartBlock(DmLayerDef* layer, const char* blockName);
void EndBlock();
void vert_get(const PolyfaceLists* lists, int index, double point[3]);
void face_get(const PolyfaceLists* lists, int index, int face[4]);
void mod_term(DrawingModel* model);
void dm_term();
void dmtext_init();
