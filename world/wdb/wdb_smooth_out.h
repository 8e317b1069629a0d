// The "smooth" pass of the filter tool: every shape node is replaced by a
// copy whose triangle lists carry smooth vertex normals. A list shared by
// several nodes is smoothed once.
#pragma once

class WDB_Database;

// False (after the warning "Smoothing error") when the walk over the
// database was stopped; the nodes are replaced all the same. With `consume`
// the lists of the replaced nodes are smoothed where they lie and left
// empty, for a caller that drops the old nodes' geometry: the triangles are
// held once instead of twice.
bool wdb_smooth_out(WDB_Database& db, bool consume = false);
