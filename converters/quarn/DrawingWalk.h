// Walks every entity of a drawing in file order, with the entities of the
// blocks that inserts bring in, and turns them into calls on the scene
// builder: colours, block separators with their transforms, and geometry.
#pragma once

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "DrawingMath.h"
#include "DrawingModel.h"
#include "IVBack.h"

struct DxfSymbol;

extern float colorTable[256][3];  // the colour of each colour number

// The vertices and faces of a polyface mesh.
struct PolyfaceLists {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 4>> faces;
};

enum PolylineKind { PL_NONE = 0, PL_POLYLINE = 8, PL_MESH = 16, PL_POLYFACE = 64 };

// The polyline, mesh or polyface whose vertices are being read.
struct PolylineState {
  PolylineKind kind = PL_NONE;
  bool inSequence = false;
  int flags = 0;
  double thickness = 0;
  double startWidth = 0, endWidth = 0;
  double previousBulge = 0;
  bool haveFirst = false;
  DmVec first = {0, 0, 0}, previous = {0, 0, 0}, current = {0, 0, 0};
  int m = 0, n = 0;
  std::vector<std::array<double, 3>> rows;  // m rows of n points
  int row = 0, column = 0;
  bool collecting = false;
  PolyfaceLists polyface;
};

// What inserting a block leaves, kept from its first insert for the later
// ones alike: the same block, layer and colour. The walk's state after it
// is kept where later entities can see it (the current layer, the types
// counted as not converted).
struct PreparedInsert {
  PreparedBlock geometry;
  DmLayerDef* layerAfter = nullptr;
  std::vector<std::pair<std::string, long>> skipped;  // the counts it adds
};
using InsertKey = std::tuple<const DxfSymbol*, const DmLayerDef*, int>;

// The state of one drawing's conversion, in one object.
struct DrawingState {
  IVBack* iv = nullptr;            // the scene builder
  DmMat ecsMatrix;                 // the current entity coordinate system
  DmMat composeMat;                // the insert transform being built
  DmLayerDef* currentLayer = nullptr;
  PolylineState pl;
  int openInserts = 0;             // inserts being expanded, nested
  std::map<InsertKey, PreparedInsert> prepared;
  DrawingState();
};

// The conversion under way (set by DxfToSceneGraph for its duration).
extern DrawingState* drawingState;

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
