/*
 * Places copies of the current object in the scene, one branch for each point, and remembers the
 * branches so that they can be taken back newest first. StartPlanting must come before PlantAt,
 * since it chooses the parent branch and empties the list.
 */
#include "objects/Planting.h"

#include <cstdlib>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"

int RandomTwist = 0;

namespace {

Branch **plants = nullptr;
int plantCount = 0, plantCapacity = 0;
Branch *plantParent = nullptr;

void DirtyScene() {
  StoreHooks.DirtyModelWindows();
  if (SceneBuilder) DirtyWindow(SceneBuilder);
}

}  // namespace

void StartPlanting() {
  // Only the count is reset; the array is kept for reuse until FreePlantList.
  plantCount = 0;
  // The branch selected when the tool started, else the root; the tool
  // itself works on an unselected scene.
  plantParent = *SelectedBranch() ? *SelectedBranch() : *Scene();
  SelectScene(nullptr);
}

Branch *PlantAt(const double point[3]) {
  Branch *branch = AddBranch(plantParent, plantParent->Obj ? 1 : 0);
  if (plantCount == plantCapacity) {
    int capacity = plantCapacity + 100;
    Branch **grown = static_cast<Branch **>(plants ? Reallocate(plants, sizeof(Branch *) * capacity)
                                                   : Allocate(sizeof(Branch *) * capacity));
    if (!grown) return branch;
    plants = grown;
    plantCapacity = capacity;
  }
  plants[plantCount++] = branch;
  branch->Name = CopyOfString("Object");
  branch->Obj = *CurrentObject();
  CopyMatrix(branch->Trans, TranslationMatrix(point[0], point[1], point[2]));
  if (RandomTwist) {
    // A whole turn at random: drand48 gives 0 up to but not including 1, so 0.25 becomes 90
    // degrees.
    double turn = drand48() * 360.0;
    MultMatrix(YawMatrix(turn), branch->Trans, branch->Trans);
  }
  SceneChangedSize = 1;
  DirtyScene();
  return branch;
}

void RemoveLastPlant() {
  if (plantCount == 0) return;
  PruneBranch(plants[--plantCount]);
  SceneChangedSize = 1;
  DirtyScene();
}

int PlantCount() { return plantCount; }

// Releases the list alone; the planted branches stay in the scene but can no longer be removed by
// RemoveLastPlant.
void FreePlantList() {
  if (plants) Free(plants);
  plants = nullptr;
  plantCount = plantCapacity = 0;
}
