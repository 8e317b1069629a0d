// A model file into a DXF drawing holding only an ENTITIES section: triangles
// and quadrilaterals become 3DFACEs, larger polygons polyface-mesh POLYLINEs,
// each on a layer named after its object.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ConverterShell.h"
#include "ModelWalk.h"
#include "PlexoFileIO.h"

const char* const FileExtension = "dxf";
const char* const Description = "DXF";
const bool ConvertEveryArgument = false;

namespace {

FILE* out = nullptr;

void WriteDxfText(int code, const char* value) { fprintf(out, "%d\n%s\n", code, value); }
void WriteDxfInt(int code, int value) { fprintf(out, "%d\n%d\n", code, value); }
void WriteDxfReal(int code, double value) { fprintf(out, "%d\n%f\n", code, value); }

void WriteDxfPoint(int index, const real* p) {
  WriteDxfReal(10 + index, p[0]);
  WriteDxfReal(20 + index, p[1]);
  WriteDxfReal(30 + index, p[2]);
}

// The point times the matrix (translation in the fourth row), or the point
// itself; the result lives in one static point.
const real* Transformed(const real* p, MatrixPtr m) {
  static real result[3];
  if (!m) return p;
  for (int j = 0; j < 3; ++j) result[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
  return result;
}

void WriteTriangle(MPolygonPtr p, MatrixPtr m, const char* layer) {
  WriteDxfText(0, "3DFACE");
  WriteDxfText(8, layer);
  MPolygonBeadPtr b = p->FirstBead;
  for (int i = 0; i < 3; ++i, b = b->Next) WriteDxfPoint(i, Transformed(b->Coordinate, m));
  // The fourth corner repeats the third; the static point still holds it.
  MPolygonBeadPtr third = p->FirstBead->Next->Next;
  WriteDxfPoint(3, Transformed(third->Coordinate, m));
}

void WriteQuad(MPolygonPtr p, MatrixPtr m, const char* layer) {
  WriteDxfText(0, "3DFACE");
  WriteDxfText(8, layer);
  MPolygonBeadPtr b = p->FirstBead;
  for (int i = 0; i < 4; ++i, b = b->Next) WriteDxfPoint(i, Transformed(b->Coordinate, m));
}

void WriteFaceRecord(int a, int b, int c, const char* layer) {
  static const real origin[3] = {0, 0, 0};
  WriteDxfText(0, "VERTEX");
  WriteDxfText(8, layer);
  WriteDxfPoint(0, origin);
  WriteDxfInt(70, 128);
  WriteDxfInt(71, a);
  WriteDxfInt(72, b);
  WriteDxfInt(73, c);
}

// A polygon of n corners as a polyface mesh of n - 2 triangles; a negative
// corner number hides the edge that starts there.
void WritePolyface(MPolygonPtr p, MatrixPtr m, const char* layer, int n) {
  WriteDxfText(0, "POLYLINE");
  WriteDxfText(8, layer);
  WriteDxfInt(66, 1);
  WriteDxfInt(70, 64);
  WriteDxfInt(71, n);
  WriteDxfInt(72, n - 2);
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
    WriteDxfText(0, "VERTEX");
    WriteDxfText(8, layer);
    WriteDxfPoint(0, Transformed(b->Coordinate, m));
    WriteDxfInt(70, 192);
  }
  bool firstFace = true;
  for (int P = 1, q = 2, i = 3, j = n; j >= i; P = j, q = i, ++i, --j) {
    if (i == j) {
      WriteFaceRecord(q, i, -P, layer);
    } else {
      WriteFaceRecord(firstFace ? P : -P, q, -i, layer);
      WriteFaceRecord(-i, j, -P, layer);
      firstFace = false;
    }
  }
  WriteDxfText(0, "SEQEND");
  WriteDxfText(8, layer);
}

void WriteObjectFaces(PlexoObjectPtr o, MatrixPtr m) {
  const char* layer = o->Name ? o->Name : "";
  ForEachShownSubObject(o, [&](MSubObjectPtr s) {
    for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) {
      int beads = 0;
      for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) ++beads;
      if (beads == 3)
        WriteTriangle(p, m, layer);
      else if (beads == 4)
        WriteQuad(p, m, layer);
      else if (beads >= 5)
        WritePolyface(p, m, layer, beads);
    }
  });
}

void WriteSceneFaces(MBranchPtr b) {
  for (; b; b = b->Down) {
    WriteSceneFaces(b->Across);
    if (b->Obj) WriteObjectFaces(b->Obj, b->Trans);
  }
}

void WriteEntities() {
  WriteDxfText(0, "SECTION");
  WriteDxfText(2, "ENTITIES");
  if (SceneHasObjects(CurrentPlexoFile->Scene))
    WriteSceneFaces(CurrentPlexoFile->Scene);
  else if (CurrentPlexoFile->FirstObject)
    WriteObjectFaces(CurrentPlexoFile->FirstObject, nullptr);
  WriteDxfText(0, "ENDSEC");
  WriteDxfText(0, "EOF");
}

}  // namespace

void DoConversion(const char* source, const char* target, const char*,
                  ConversionErrorCallback errorCallback) {
  if (!ReadPlexo(source)) {
    ReportUnopenedInput(errorCallback);
    return;
  }
  out = OpenTarget(target, "w", errorCallback);
  if (!out) return;
  WriteEntities();
  FinishTarget(out, target, errorCallback);
}
