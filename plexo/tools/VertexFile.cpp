/*
 * Adds vertices from text lines to the current object, skipping lines that don't parse.
 */
#include "tools/VertexFile.h"

#include <cmath>

#include "store/LineHelpers.h"
#include "store/Structure.h"

int ParseVertexLine(char *line, int threeD, double out[3]) {
  for (char *c = line; *c; c++)
    if (*c == ',') *c = ' ';
  float v[3] = {0, 0, 0};
  int wanted = threeD ? 3 : 2;
  // Further text is ignored: "1,2,3" read as 2D gives (1, 2, 0), while "1,2" read as 3D yields two
  // numbers and is refused.
  int read = threeD ? sscanf(line, " %f %f %f ", &v[0], &v[1], &v[2]) : sscanf(line, " %f %f ", &v[0], &v[1]);
  if (read != wanted) return 0;
  // "nan", "inf" and numbers beyond single precision scan too.
  for (float f : v)
    if (!std::isfinite(f)) return 0;
  for (int i = 0; i < 3; i++) out[i] = v[i];
  return 1;
}

int ReadVertexFile(FILE *file, int threeD) {
  int count = 0;
  while (ReadLineFromFile(file)) {
    double v[3];
    if (!ParseVertexLine(FileData, threeD, v)) continue;
    AddVertex(v[0], v[1], v[2]);
    count++;
  }
  return count;
}
