#include "store/Accessors.h"
#include "store/ViewRecord.h"
#include "store/WorkAreaBlock.h"

View SceneView[3];
View DefaultScene3D;
View DefaultScene2D[6];
WorkAreaBlock SceneWorkArea;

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
