// Reader of the old text model format (version 1.00): one object made of a
// vertex, a polygon and a material section.
#pragma once

#include <cstdio>

void ReadPlexo100(FILE *f);
int ReadAsciiCount(FILE *f, const char *headerFormat, int *count);
void ReadAsciiVertices(FILE *f);
void ReadAsciiPolygons(FILE *f);
void ReadAsciiMaterials(FILE *f);
