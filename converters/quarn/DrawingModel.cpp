/*
 * Keeps the one drawing model of a conversion in a static slot and gives its block, layer and
 * style tables find and add operations. A model is taken with dmt_new_model, given its drawing by
 * the caller, filled with layers by define_layers, and given back through dmt_release_model or
 * dmt_del_model. Block and layer definitions borrow their names from the symbol table entries.
 */
#include "DrawingModel.h"

#include <cstdlib>

#include "QuarnAbort.h"

static DrawingModel dmmodtab[1];
static DrawingModel* currentModel;

void dm_init() { dmt_init(); }

void dmt_init() {
  // A conversion that ended early may have left its model in use.
  for (DrawingModel& model : dmmodtab)
    if (model.inUse) dmt_release_model(&model);
  for (DrawingModel& model : dmmodtab) model = DrawingModel{};
  currentModel = nullptr;
}

namespace {

// The definition stored under `name`, with its table entry when asked for.
template <typename Def>
Def* findDef(DxfSymbolTable* table, const char* name, DxfSymbol** entry) {
  DxfSymbol* symbol = find_symbol(table, name);
  if (entry) *entry = symbol;
  return symbol ? (Def*)symbol->data : nullptr;
}

// A zeroed definition under `name` whose name field is the entry's name.
template <typename Def>
Def* addDef(DxfSymbolTable* table, const char* name) {
  DxfSymbol* symbol = need_symbol(table, name);
  if (!symbol) return nullptr;
  // An existing definition is cleared in place rather than replaced, so pointers handed out
  // earlier stay valid but see their contents reset.
  if (!symbol->data) symbol->data = std::calloc(1, sizeof(Def));
  Def* def = (Def*)symbol->data;
  if (!def) return nullptr;
  *def = Def{};
  def->name = symbol->name;
  return def;
}

// A style definition's name belongs to its table entry.
void freeStyleDef(void* data) {
  DxfTextStyleEntry* style = (DxfTextStyleEntry*)data;
  // Without this, free_style_info would free a string that the table entry owns.
  style->name = nullptr;
  free_style_info(style);
}

void freeDefinitions(DrawingModel* model) {
  free_symbol_table(model->blockDefs, std::free);
  free_symbol_table(model->layerDefs, std::free);
  free_symbol_table(model->styleDefs, freeStyleDef);
}

}  // namespace

DrawingModel* dmt_new_model() {
  DrawingModel* model = &dmmodtab[0];
  if (model->inUse) return nullptr;
  model->blockDefs = new_symbol_table(113);
  model->layerDefs = new_symbol_table(519);
  model->styleDefs = new_symbol_table(29);
  if (!model->blockDefs || !model->layerDefs || !model->styleDefs) {
    freeDefinitions(model);
    *model = DrawingModel{};
    return nullptr;
  }
  // Set last, so a slot whose tables could not all be made stays free for the next call.
  model->inUse = 1;
  return model;
}

void dmt_del_model(DrawingModel* model) {
  freeDefinitions(model);
  *model = DrawingModel{};
  if (currentModel == model) currentModel = nullptr;
}

void dmt_release_model(DrawingModel* model) {
  // The drawing goes first, because deleting the model clears its pointer to the drawing.
  close_drawing_file(model->drawing);
  dmt_del_model(model);
}

DmBlockDef* dmt_find_blockdefs(DrawingModel* model, const char* name, DxfSymbol** entry) {
  return findDef<DmBlockDef>(model->blockDefs, name, entry);
}

DmBlockDef* dmt_add_blockdefs(DrawingModel* model, const char* name) {
  return addDef<DmBlockDef>(model->blockDefs, name);
}

DmLayerDef* dmt_find_layerdefs(DrawingModel* model, const char* name, DxfSymbol** entry) {
  return findDef<DmLayerDef>(model->layerDefs, name, entry);
}

DmLayerDef* dmt_add_layerdefs(DrawingModel* model, const char* name) {
  return addDef<DmLayerDef>(model->layerDefs, name);
}

DxfTextStyleEntry* dmt_find_stylestruct(DrawingModel* model, const char* name, DxfSymbol** entry) {
  return findDef<DxfTextStyleEntry>(model->styleDefs, name, entry);
}

DxfTextStyleEntry* dmt_add_stylestruct(DrawingModel* model, const char* name, DxfTextStyleEntry* style) {
  if (!style) return nullptr;
  DxfSymbol* symbol = need_symbol(model->styleDefs, name);
  if (!symbol) return nullptr;
  // Adding the same record again under its name must free neither the record nor the name; the two
  // comparisons here see to that.
  if (symbol->data && symbol->data != style) freeStyleDef(symbol->data);
  if (style->name != symbol->name) std::free(style->name);
  style->name = symbol->name;
  symbol->data = style;
  return style;
}

void create_layer(const char* name, int colour, int flags, const char* /*lineType*/) {
  DmLayerDef* layer = currentModel ? dmt_add_layerdefs(currentModel, name) : nullptr;
  if (!layer) erabt("CREATE_LAYER:  dmt_add_layerdefs of %s failed!\n", name);
  layer->flags = flags;
  // The flag of value 1 makes the colour negative, which the walk takes as hidden: colour 7 with
  // flags 65 becomes -7, with flags 70 it stays 7.
  layer->colour = (colour > 0 && (flags & 1)) ? -colour : colour;
}

static void createDrawingLayer(const char* name, int colour, int flags, const char* lineType, void*) {
  create_layer(name, colour, flags, lineType);
}

void define_layers(DrawingModel* model) {
  // Set before the layers are listed, since the callback reaches create_layer, which adds to the
  // current model.
  currentModel = model;
  get_dwg_layers(model->drawing, createDrawingLayer, model);
  if (!dmt_find_layerdefs(model, "0", nullptr)) create_layer("0", 7, 70, "CONTINOUS");
}
