// The "smooth" pass of the filter tool: every shape node is replaced by a
// copy whose triangle lists carry smooth vertex normals. A list shared by
// several nodes is smoothed once.
#pragma once

class WDB_Database;

// False (after the warning "Smoothing error") when the walk over the
// database was stopped; the nodes are replaced all the same.
bool wdb_smooth_out(WDB_Database& db);
