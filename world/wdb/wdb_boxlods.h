// The "boxlod" pass of the filter tool: a shape node with one untextured,
// uncoloured triangle list of at least 25 triangles gets as its second level
// of detail a box of 12 triangles around the list, the smallest of 216
// orientations in 15-degree steps, unless that box is larger than twice the
// world's volume per shape.
#pragma once

class WDB_Database;
class WDB_Tri_List;

void wdb_boxlod(WDB_Database& db);

// The box list of a triangle list, or null when the best box is larger
// than the pass's limit (see wdb_boxlod).
WDB_Tri_List* best_box_trilist(const WDB_Tri_List* list);
