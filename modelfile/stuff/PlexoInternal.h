// Shared inside the model-file library only.
#pragma once

#include "PlexoLibrary.h"

enum PlexoUserError {
  StartFileFirst = 0,
  AddObjectBeforeLod,
  AddObjectFirst,
  AddLodFirst,
  AddSubObjectFirst,
  NothingToWrite,
  BadDirection
};

extern const char* const MLibErrors[];

// Prints the user error (and the reason line when given) and ends the program
// with status 0.
[[noreturn]] void PlexoUserErrorExit(PlexoUserError error, const char* reason);
// Stops with StartFileFirst naming `call` unless a file is started.
void NeedStartedFile(const char* call);

// Builder state beyond the current file.
extern PlexoObjectPtr SelectedObject;
extern MSubObjectPtr CurrentSubObject;
extern MLodPtr CurrentLod;
extern bool SubObjectsAllowed, LodsAllowed, PolygonsAllowed, LodBeadsAllowed;

// A private copy of a name (null stays null), released with free().
char* CopyName(const char* name);
MMaterialPtr NewMaterial(const char* name);
void FreeMaterial(MMaterialPtr m);
void RenameMaterial(MMaterialPtr m, const char* name);
// Appends an existing material record to the current file's list.
void AddMaterialF(MMaterialPtr m);
// Unlinks a material of the current file's list and releases it; nothing may
// point at it any more.
void RemoveMaterialF(MMaterialPtr m);
void SetIdentity(MMatrix m);
void TwistMatrix(MMatrix m, void (*twist)(real*));
// Gives back a list of sibling polygons (linked through Next) whose beads
// and children are already given back.
void FreePolygonList(MPolygonPtr list);
