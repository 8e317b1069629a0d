// Face normals, smoothed corner normals, bounding boxes and radius of the
// current object.
#pragma once

struct Polygon;

// 1 while GenerateNormals works out the radius.
extern int SussingRadius;

int GeneratePolygonNormal(Polygon *polygon);
// Recomputes every normal, deletes degenerate polygons, recomputes the boxes
// and the radius.
void GenerateNormals();
