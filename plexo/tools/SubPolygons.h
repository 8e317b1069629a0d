// Sub-polygons: pushing the selected polygons onto another one, and popping
// them back to the top level.
#pragma once

struct Polygon;
struct View;

void PopPolygon();
// Hangs every selected polygon under `target`; a polygon that `target` lies
// under first hands its direct sub-polygons to its own parent. 0 (nothing
// changes) for no target or a selected one.
int PushSelectedOnto(Polygon *target);
// The "Make sub polygon" tool: a left click picks the new parent.
void PushPolygon();
int PushClick(View *view);
int PushKey(View *view, int key);
