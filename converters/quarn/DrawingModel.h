// The drawing model the walk consults: the open drawing, its header
// variables and its layer definitions. The model table holds one model.
#pragma once

#include "DxfDrawing.h"

struct DmLayerDef {
  const char* name;  // the name of its table entry
  int flags;
  int colour;        // negative when the layer is off or frozen
};

struct DrawingModel {
  int inUse;
  DxfDrawing* drawing;
  DxfHeaderVariables* header;
  DxfSymbolTable* layerDefs;
};

void dm_init();
void dmt_init();
DrawingModel* dmt_new_model();
void dmt_del_model(DrawingModel* model);
DmLayerDef* dmt_find_layerdefs(DrawingModel* model, const char* name, DxfSymbol** entry);
DmLayerDef* dmt_add_layerdefs(DrawingModel* model, const char* name);
void create_layer(const char* name, int colour, int flags, const char* lineType);
void define_layers(DrawingModel* model);
