#include "DrawingModel.h"

#include <cstdlib>

#include "QuarnAbort.h"

static DrawingModel dmmodtab[1];
static DrawingModel* currentModel;

void dm_init() { dmt_init(); }

void dmt_init() {
  for (DrawingModel& model : dmmodtab) model = DrawingModel{};
  currentModel = nullptr;
}

DrawingModel* dmt_new_model() {
  DrawingModel* model = &dmmodtab[0];
  if (model->inUse) return nullptr;
  model->layerDefs = new_symbol_table(519);
  if (!model->layerDefs) return nullptr;
  model->inUse = 1;
  return model;
}

void dmt_del_model(DrawingModel* model) {
  free_symbol_table(model->layerDefs, std::free);
  *model = DrawingModel{};
  if (currentModel == model) currentModel = nullptr;
}

DmLayerDef* dmt_find_layerdefs(DrawingModel* model, const char* name, DxfSymbol** entry) {
  DxfSymbol* symbol = find_symbol(model->layerDefs, name);
  if (entry) *entry = symbol;
  return symbol ? (DmLayerDef*)symbol->data : nullptr;
}

DmLayerDef* dmt_add_layerdefs(DrawingModel* model, const char* name) {
  DxfSymbol* symbol = need_symbol(model->layerDefs, name);
  if (!symbol) return nullptr;
  if (!symbol->data) symbol->data = std::calloc(1, sizeof(DmLayerDef));
  DmLayerDef* layer = (DmLayerDef*)symbol->data;
  if (!layer) return nullptr;
  *layer = DmLayerDef{};
  layer->name = symbol->name;
  return layer;
}

void create_layer(const char* name, int colour, int flags, const char* /*lineType*/) {
  DmLayerDef* layer = currentModel ? dmt_add_layerdefs(currentModel, name) : nullptr;
  if (!layer) erabt("CREATE_LAYER:  dmt_add_layerdefs of %s failed!\n", name);
  layer->flags = flags;
  layer->colour = (colour > 0 && (flags & 1)) ? -colour : colour;
}

static void createDrawingLayer(const char* name, int colour, int flags, const char* lineType, void*) {
  create_layer(name, colour, flags, lineType);
}

void define_layers(DrawingModel* model) {
  currentModel = model;
  get_dwg_layers(model->drawing, createDrawingLayer, model);
  if (!dmt_find_layerdefs(model, "0", nullptr)) create_layer("0", 7, 70, "CONTINOUS");
}
