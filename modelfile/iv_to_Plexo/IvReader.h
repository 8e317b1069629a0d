// Reads an ASCII Inventor file into the library's current model: face sets,
// indexed face sets and (indexed) triangle strip sets become polygons of the
// current sub object, with the materials, textures, texture coordinates and
// placement of their traversal state. False when the file is in error.
#pragma once

#include <cstdio>

bool ReadInventor(FILE* in);
