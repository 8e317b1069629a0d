// The foreign converters on generated files at 1x, 2x and 4x, each taking
// turns with its peer (whole processes, one warm-up run of each, five
// rounds, medians, the growth from each size to the next):
// - dxf_to_Plexo on a drawing of 200,000 3D faces over eight layers, beside
//   assimp reading it and writing its binary form and beside assimp's import
//   alone;
// - asc_to_Plexo on a 3D Studio ASCII file of 100 named tori of 4,000
//   triangles, beside assimp's export and import of the same meshes as OBJ
//   (assimp reads no such file);
// - iv_to_Plexo on an Inventor file of 200,000 faces with a colour per face,
//   beside ivcat reading it and writing Inventor's binary form.
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusAsc.h"
#include "tvbench/TorusGroupsObj.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFaces = 200000;  // at 1x
constexpr int kSide = 400;      // 400 squares a row, two triangles each
constexpr int kObjects = 100, kRings = 40, kSegments = 50;

// A drawing of `faces` 3D faces over eight layers, a colour each of ten.
void writeDrawing(const std::string& p, int faces) {
  FILE* f = fopen(p.c_str(), "w");
  if (!f) abort();
  fprintf(f, "0\nSECTION\n2\nENTITIES\n");
  for (int n = 0; n < faces; ++n) {
    int i = (n / 2) % kSide, j = (n / 2) / kSide;
    double x = i, y = j;
    double c[4][3] = {{x, y, 0}, {x + 1, y, 0.5}, {x + 1, y + 1, 0}, {x, y + 1, 0.25}};
    if (n % 2) c[1][0] = x, c[1][1] = y + 1;
    fprintf(f, "0\n3DFACE\n8\nLAYER%d\n62\n%d\n", j % 8, n % 10);
    for (int k = 0; k < 4; ++k) {
      const double* p = c[k < 3 ? k : 2];
      fprintf(f, "%d\n%.6f\n%d\n%.6f\n%d\n%.6f\n", 10 + k, p[0], 20 + k, p[1], 30 + k, p[2]);
    }
  }
  fprintf(f, "0\nENDSEC\n0\nEOF\n");
  fclose(f);
}

// An Inventor scene of `faces` triangles with a colour per face.
void writeScene(const std::string& p, int faces) {
  FILE* f = fopen(p.c_str(), "w");
  if (!f) abort();
  int rows = faces / 2 / kSide;
  fprintf(f, "#Inventor V2.1 ascii\n\nSeparator {\n  Coordinate3 { point [\n");
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= kSide; ++i) fprintf(f, "%d %d %g,\n", i, j, (i + j) % 7 * 0.1);
  fprintf(f, "] }\n  MaterialBinding { value PER_FACE }\n  Material { diffuseColor [\n");
  // A colour per face, of 1,001 different ones: a model file holds at most
  // 65,536 materials, and the converter makes one per colour.
  for (int n = 0; n < faces; ++n) fprintf(f, "%g %g %g,\n", (n % 13) / 13.0, (n % 11) / 11.0, (n % 7) / 7.0);
  fprintf(f, "] }\n  IndexedFaceSet { coordIndex [\n");
  for (int n = 0; n < faces / 2; ++n) {
    int i = n % kSide, j = n / kSide, a = j * (kSide + 1) + i, b = a + 1, c = a + kSide + 2, d = a + kSide + 1;
    fprintf(f, "%d, %d, %d, -1, %d, %d, %d, -1,\n", a, b, c, a, c, d);
  }
  fprintf(f, "] }\n}\n");
  fclose(f);
}

std::string Converter(const char* name) {
  return tvbench::stagePath(std::string("plexo/converters/to_Plexo/") + name);
}

}  // namespace

int main() {
  const std::string& folder = tvbench::scratchFolder("bench_foreign");
  tvbench::describePeer(
      "DXF: assimp export IN.dxf OUT.assbin (reads the same drawing, writes its binary form) and assimp info IN.dxf "
      "-r -s (its import alone); 3D Studio ASCII: the same meshes written as OBJ (assimp reads no .asc), assimp "
      "export and info of that; Inventor: ivcat -b (Inventor reads the same scene and writes its binary form; "
      "assimp reads no Inventor)");
  const std::string dxf = folder + "/faces.dxf", asc = folder + "/tori.asc", obj = folder + "/tori.obj",
                    iv = folder + "/faces.iv";
  tvbench::ScaledTurns table("size");
  for (int scale : {1, 2, 4}) {
    int faces = kFaces * scale, objects = kObjects * scale;
    writeDrawing(dxf, faces);
    std::vector<tvbench::TurnJob> jobs = {
        {"dxf_to_Plexo", {Converter("dxf_to_Plexo"), dxf}},
        {"assimp export .assbin (DXF)", {"assimp", "export", dxf, folder + "/faces_dxf.assbin"}},
        {"assimp info -r -s (DXF)", {"assimp", "info", dxf, "-r", "-s"}},
    };
    if (!table.measure(std::to_string(faces) + " faces", jobs, {1, -1, -1})) return 1;
    tvbench::checkCounts("DXF polygons", tvbench::reportedValue({TV_PLEXO_READ, "--count", folder + "/faces.plexo"}, "polygons "),
                         tvbench::assimpFaces(folder + "/faces_dxf.assbin"));
    unlink(dxf.c_str());

    tvbench::writeTorusAsc(asc, objects, kRings, kSegments);
    tvbench::writeTorusGroupsObj(obj, objects, kRings, kSegments, false);
    jobs = {
        {"asc_to_Plexo", {Converter("asc_to_Plexo"), asc}},
        {"assimp export .assbin (same meshes, OBJ)", {"assimp", "export", obj, folder + "/tori.assbin"}},
        {"assimp info -r -s (same meshes, OBJ)", {"assimp", "info", obj, "-r", "-s"}},
    };
    if (!table.measure(std::to_string(objects) + " meshes", jobs, {1, -1, -1})) return 1;
    tvbench::checkCounts("3D Studio polygons",
                         tvbench::reportedValue({TV_PLEXO_READ, "--count", folder + "/tori.plexo"}, "polygons "),
                         tvbench::assimpFaces(folder + "/tori.assbin"));
    unlink(asc.c_str());
    unlink(obj.c_str());

    writeScene(iv, faces);
    jobs = {
        {"iv_to_Plexo", {Converter("iv_to_Plexo"), iv}},
        {"ivcat -b", {"ivcat", "-b", "-o", folder + "/faces_ivcat.iv", iv}},
    };
    if (!table.measure(std::to_string(faces) + " faces", jobs, {1, -1})) return 1;
    // ivcat's binary output is not counted here: the scene's faces are the
    // ones generated.
    tvbench::checkCounts("Inventor polygons",
                         tvbench::reportedValue({TV_PLEXO_READ, "--count", folder + "/faces.plexo"}, "polygons "), faces);
    unlink(iv.c_str());
    for (const char* f : {"faces.plexo", "faces_dxf.assbin", "faces_ivcat.iv", "tori.plexo", "tori.assbin"})
      unlink((folder + "/" + f).c_str());
  }
  rmdir(folder.c_str());
  return tvbench::comparisonStatus();
}
