// The complexity tool: figures on the selected objects or the whole scene,
// and a change of the selected objects' complexity toward a wanted number
// of triangles.
#pragma once

#include "YqmSelOperation.h"

class SoPath;
class YqnTarvoKit;
class YqtUndoData;

class YqmStatistics : public YqmSelOperation {
 public:
  explicit YqmStatistics(SoSelection* selection);

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;

  void update();
  // Refuses a wanted count below 1; returns 1 when some object changed.
  int change(float wanted);
  int change(YqnTarvoKit* object, float ratio);
  int tips();
  int getTriangles() const { return triangles; }
  static void undoCB(void* data, YqtUndoData* step);

 private:
  int triangles;
};
