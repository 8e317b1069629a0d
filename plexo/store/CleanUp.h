// Object clean-up: brings the derived data of the current object (vertex use
// lists, normals, selection chains) up to date, merges duplicate vertices and
// locks out the companion windows while a modal tool runs.
#pragma once

extern int BadStuffDisabled;

void MakeConnections();
void CleanUpObject();
// CleanUpObject when the use lists or a selection chain are stale: a command
// that reads them runs it first, whatever the last redraw left.
void CleanUpIfStale();
void DeleteDuplicateVertices();
// The same, saying how many vertices went.
unsigned RemoveDuplicateVertices();
// Returns how many beads it removed.
unsigned SussMinkyPolygons();
int VertexCompare(const void *a, const void *b);
void ChangeObjectRadius(double x, double y, double z);
void DisableBadStuff();
void EnableBadStuff();
