// Sub objects and levels of detail of the current object: named creation
// and renaming, membership of a level, order and switch distances.
#pragma once

#include "objects/ObjectOperations.h"  // NameResult
#include "store/Records.h"

const double LargestSwitchDistance = 1000000.0;

SubObject *SubObjectExists(const char *name);
Lod *LodExists(const char *name);
// A new sub object, selected and in the selected level of detail.
NameResult NewSubObjectNamed(const char *name);
NameResult RenameSubObjectTo(const char *name);
// A new level of detail (distance 1,000,000, no sub objects), selected.
NameResult NewLodNamed(const char *name);
NameResult RenameLodTo(const char *name);
void DeleteSelectedSubObject();
void DeleteSelectedLod();
void AddSubObjectToLod();
void RemoveSubObjectFromLod();
void ShuffleSubObjectUp();
void ShuffleSubObjectDown();
// Limits the level's distance to 0 .. 1,000,000.
void ClampLodDistance(Lod *lod);
// Reads a typed distance into the selected level: 0 (nothing changes) when
// the text is not one number or no level is selected.
int SetSelectedLodDistance(const char *text);
// Selects the first level whose switch distance is beyond the distance, or
// none.
void SelectLodByDistance(double distance);
// Checks and sorts the object after a structural change, deselecting when
// asked, and redraws what shows the structure.
void CleanUpAfterStructOp(int deselect);

// Set by the window that shows the levels of detail on a scale.
struct Window;
extern Window *LodSetup;
