// The "split" pass of the filter tool: every shape node whose only geometry
// is a triangle list of several connected pieces (triangles joined through
// shared edges, vertices matched by position) is replaced by one node per
// piece, each with a new triangle list of that piece.
#pragma once

#include "Gap_List.h"

class WDB_Database;
class WDB_Tri_List;

// False (after the warning "Split error") when the walk over the database
// was stopped; the nodes are replaced all the same.
bool wdb_topology_split(WDB_Database& db);

// The connected pieces of a list as new lists named like it, numbered by
// their first triangle in the list. A piece grows in scan passes over the
// remaining triangles in list order, a triangle joining when two of its
// corners are already positions of the piece; inside a piece come the first
// triangle, then those of the first pass in list order, then the second's.
Gap_List<WDB_Tri_List*>* splitted_parts(const WDB_Tri_List* list);
