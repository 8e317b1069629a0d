// Vertex text files: one vertex a line as two (x, y) or three numbers
// separated by blanks or commas.
#pragma once

#include <cstdio>

// The vertex of one line (commas are made blanks in place): 1 when it holds
// the numbers asked for, all finite in single precision.
int ParseVertexLine(char *line, int threeD, double out[3]);
// Adds a vertex to the current object for each readable line; the count.
int ReadVertexFile(FILE *file, int threeD);
