// Loads world text (or VRML, through its converter) from a URL into a new
// world database. Import blocks read further files into the same world.
#pragma once

class Std_URL;
class WDB_Database;

// The URL text and an optional base URL text (null for none).
WDB_Database* wdb_load(const char* url, const char* base);
// Null only when the input cannot be opened; an empty or unreadable file
// gives an empty database.
WDB_Database* wdb_load(Std_URL* url, Std_URL* base);
