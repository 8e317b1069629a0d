// Which way the selected polygons face: reversed, or double-sided through a
// reversed twin behind each.
#pragma once

void ReversePolygons();
// Takes the undo copy, then doubles the selection.
void DoublePolygons();
// The doubling alone, for a tool that took its undo copy already: every
// selected polygon gets a twin (the twins form the same tree), and twins of
// smooth-lit polygons one light group that no polygon uses.
void DoubleSelectedPolygons();
