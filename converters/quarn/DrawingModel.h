// The drawing model the walk consults: the open drawing, its header
// variables and its block, layer and style definitions. The model table
// holds one model.
#pragma once

#include "DxfDrawing.h"

// What the walk keeps for a block it has met.
struct DmBlockDef {
  const char* name;  // the name of its table entry
  void* data;
};

struct DmLayerDef {
  const char* name;  // the name of its table entry
  int flags;
  int colour;        // negative when the layer is off or frozen
};

struct DrawingModel {
  int inUse;
  DxfDrawing* drawing;
  DxfHeaderVariables* header;
  DxfSymbolTable* blockDefs;
  DxfSymbolTable* layerDefs;
  DxfSymbolTable* styleDefs;  // of DxfTextStyleEntry records
};

void dm_init();
void dmt_init();
DrawingModel* dmt_new_model();
void dmt_del_model(DrawingModel* model);
// Closes the model's drawing and deletes the model.
void dmt_release_model(DrawingModel* model);
DmBlockDef* dmt_find_blockdefs(DrawingModel* model, const char* name, DxfSymbol** entry);
DmBlockDef* dmt_add_blockdefs(DrawingModel* model, const char* name);
DmLayerDef* dmt_find_layerdefs(DrawingModel* model, const char* name, DxfSymbol** entry);
DmLayerDef* dmt_add_layerdefs(DrawingModel* model, const char* name);
DxfTextStyleEntry* dmt_find_stylestruct(DrawingModel* model, const char* name, DxfSymbol** entry);
// Keeps the caller's `style` (made by get_style_info) under the name: the
// model takes it over, frees its own name and points it at the entry's name.
// Null when `style` is null or memory runs out; the caller then keeps `style`.
DxfTextStyleEntry* dmt_add_stylestruct(DrawingModel* model, const char* name, DxfTextStyleEntry* style);
void create_layer(const char* name, int colour, int flags, const char* lineType);
void define_layers(DrawingModel* model);
