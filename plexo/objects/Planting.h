// Planting copies of the current object into the scene, and the list of the
// branches planted since the tool started.
#pragma once

#include "store/Records.h"

extern int RandomTwist;
// Empties the list and chooses the parent of new branches.
void StartPlanting();
// A branch placing the current object at the point, turned at random about
// the vertical axis when RandomTwist is set.
Branch *PlantAt(const double point[3]);
// Removes the newest planted branch of this use of the tool.
void RemoveLastPlant();
int PlantCount();
void FreePlantList();
