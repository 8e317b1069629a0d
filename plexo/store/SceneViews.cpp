/*
 * Holds the scene's views, default views and work area, with one spare set for undo.
 * KeepSceneViewsForUndo fills the spare set and SwapKeptSceneViews exchanges it with the live one.
 * CopySceneForUndo drops a kept set, so the views have to be kept after that call, not before it.
 */
#include <utility>

#include "store/Accessors.h"
#include "store/DisplaySettings.h"
#include "store/ViewRecord.h"
#include "store/WorkAreaBlock.h"

View SceneView[3];
View DefaultScene3D;
View DefaultScene2D[6];
WorkAreaBlock SceneWorkArea;

namespace {

// The scene's views as they were before New scene, for its undo.
struct SceneViewSet {
  View views[3];
  View default3D;
  View default2D[6];
  WorkAreaBlock workArea;
  int gridIndex, gridSteps;
};
SceneViewSet keptViews;
bool viewsKept = false;

}  // namespace

void KeepSceneViewsForUndo() {
  for (int i = 0; i < 3; i++) keptViews.views[i] = SceneView[i];
  keptViews.default3D = DefaultScene3D;
  for (int i = 0; i < 6; i++) keptViews.default2D[i] = DefaultScene2D[i];
  keptViews.workArea = SceneWorkArea;
  keptViews.gridIndex = SceneGridIndex;
  keptViews.gridSteps = SceneGridSteps;
  viewsKept = true;
}

void ForgetKeptSceneViews() { viewsKept = false; }

// viewsKept stays set after the swap, so the next undo swaps back and works as a redo. Without a
// kept set the live views are left as they are.
void SwapKeptSceneViews() {
  if (!viewsKept) return;
  for (int i = 0; i < 3; i++) std::swap(SceneView[i], keptViews.views[i]);
  std::swap(DefaultScene3D, keptViews.default3D);
  for (int i = 0; i < 6; i++) std::swap(DefaultScene2D[i], keptViews.default2D[i]);
  std::swap(SceneWorkArea, keptViews.workArea);
  std::swap(SceneGridIndex, keptViews.gridIndex);
  std::swap(SceneGridSteps, keptViews.gridSteps);
}

// Clears just the marks that say the values are in use; the values themselves stay in place.
void DevalidateSceneViews() {
  for (View &view : SceneView) view.defined = 0;
  DefaultScene3D.defined = 0;
  for (View &view : DefaultScene2D) view.defined = 0;
  SceneWorkArea.areaSet = 0;
}

void DevalidateObjectViews() {
  for (int i = 0; i < 3; i++) ObjectView(i)->defined = 0;
  DefaultObject3D()->defined = 0;
  for (int i = 0; i < 6; i++) DefaultObject2D(i)->defined = 0;
}
