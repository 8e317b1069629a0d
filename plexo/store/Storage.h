// Store-wide services: set-up and reset, the one-level object undo, the
// integrity check, sorting, view copies and the scan over every polygon.
#pragma once

#include "store/Records.h"

// Set while a new file is being started (ResetStorage then resets the
// display settings too).
extern int DoingNew;
extern int NextFreeTexture;

void InitialiseStorage();
void ResetStorage();
void CopyCurrentObject();
void Undo();
void SortOutScene(Branch *branch);
void CheckIntegrity();
[[noreturn]] void IntegrityFail(const char *text);
void CopyView(View *destination, View *source);
void SwapViews(View *a, View *b);
void SortObjectList();
void SortObject();
int SortLods();
int AnythingInMemory();
int AnythingInObject();
void ScanEverySinglePolygonEver(void (*function)(Polygon *));
