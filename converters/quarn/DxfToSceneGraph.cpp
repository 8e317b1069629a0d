/*
 * Drives one conversion: a model is opened, its entities are read into a builder, and the finished
 * root and compact scene are taken from the builder before it is destroyed. DxfToSceneGraph runs
 * the same path and then materializes the compact part.
 */
#include "DxfToSceneGraph.h"

#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <memory>

#include "CompactScene.h"
#include "DrawingWalk.h"
#include "IVBack.h"

SoSeparator* DxfToSceneGraph(const char* path, bool quiet) {
  std::unique_ptr<CompactScene> compact;
  SoSeparator* root = DxfToCompactScene(path, quiet, compact);
  if (compact) compact->materializeAll();
  return root;
}

SoSeparator* DxfToCompactScene(const char* path, bool quiet, std::unique_ptr<CompactScene>& compact) {
  DrawingState state;
  // The global points at a local of this call, so it is cleared on both ways out.
  drawingState = &state;
  SetupColors();
  DrawingModel* model = dspdwg_init(path);
  if (!model) {
    std::fprintf(stderr, "DxfToSceneGraph: unable to read model file '%s'\n", path ? path : "-");
    drawingState = nullptr;
    return nullptr;
  }
  std::unique_ptr<IVBack> builder(new IVBack);
  state.iv = builder.get();
  dspdwg_read(model);
  builder->orient();
  compact = builder->takeCompact();
  SoSeparator* root = builder->getRoot();
  state.iv = nullptr;
  builder.reset();
  // The counts live in the model's drawing, so they are reported before the model is released.
  if (!quiet)
    for (const auto& [type, count] : model->drawing->skippedTypes)
      std::fprintf(stderr, "quarn: warning: %ld %s %s not converted\n", count, type.c_str(),
                   count == 1 ? "entity is" : "entities are");
  dmt_release_model(model);
  drawingState = nullptr;
  return root;
}
