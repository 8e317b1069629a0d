// SGI bin files into a model file: a big-endian header (magic 0x5423, vertex
// count) and vertex records (normal, then position); every four vertices make
// a quadrilateral, turned to face the way its vertex normals point.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ConverterShell.h"
#include "PlexoFileIO.h"

const char* const FileExtension = "bin";
const char* const Description = "SGI   .bin";
const bool ConvertEveryArgument = false;

namespace {

struct BinVertex {
  real normal[3];
  real position[3];
};

uint32_t BigEndian(const unsigned char* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

bool ReadVertexRecord(FILE* f, BinVertex* v) {
  unsigned char b[24];
  if (fread(b, 1, sizeof b, f) != sizeof b) return false;
  real values[6];
  for (int i = 0; i < 6; ++i) {
    uint32_t w = BigEndian(b + 4 * i);
    memcpy(&values[i], &w, 4);
  }
  memcpy(v->normal, values, sizeof v->normal);
  memcpy(v->position, values + 3, sizeof v->position);
  return true;
}

// True when the Newell normal of the positions agrees with the vertex normals.
bool CheckPolygonDirection(const BinVertex* v) {
  real n[3] = {0, 0, 0}, s[3] = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const real* p = v[i].position;
    const real* q = v[(i + 1) % 4].position;
    n[0] += (p[1] - q[1]) * (p[2] + q[2]);
    n[1] += (p[2] - q[2]) * (p[0] + q[0]);
    n[2] += (p[0] - q[0]) * (p[1] + q[1]);
    for (int k = 0; k < 3; ++k) s[k] += v[i].normal[k];
  }
  return n[0] * s[0] + n[1] * s[1] + n[2] * s[2] > 0;
}

int ReadBin(FILE* f) {
  unsigned char header[12];
  if (fread(header, 1, sizeof header, f) != sizeof header || BigEndian(header) != 0x5423) return 0;
  int32_t vertices = int32_t(BigEndian(header + 4));
  int32_t quads = vertices / 4;
  for (int32_t q = 0; q < quads; ++q) {
    BinVertex v[4];
    for (BinVertex& vertex : v)
      if (!ReadVertexRecord(f, &vertex)) return q == 0 ? 0 : 1;
    bool agrees = CheckPolygonDirection(v);
    MPolygonBeadPtr beads = nullptr;
    for (int i = 0; i < 4; ++i) Plexo_AddPolygonBead(&beads, v[agrees ? i : 3 - i].position, nullptr);
    Plexo_AddPolygon(beads, nullptr)->Lighting = Smooth;
  }
  return 1;
}

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImport(objectName, "Lod", true);
  FILE* f = fopen(source, "rb");
  if (!f) {
    ReportUnopenedInput(errorCallback);
    return;
  }
  int ok = ReadBin(f);
  fclose(f);
  if (ok)
    WriteModel(target, errorCallback);
  else
    errorCallback("Error during conversion!");
}
