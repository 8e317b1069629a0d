// Double-sided polygons: a reversed copy of every selected polygon.
#pragma once

// Takes the undo copy, then doubles the selection.
void DoublePolygons();
// The doubling alone, for a tool that took its undo copy already; copies of
// smooth-lit polygons share one new light group.
void DoubleSelectedPolygons();
