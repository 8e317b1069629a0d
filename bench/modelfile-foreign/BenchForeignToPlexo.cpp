// dxf_to_Plexo on a generated drawing of 200,000 3D faces, beside assimp
// reading it and writing its binary form and beside assimp's import alone;
// asc_to_Plexo on a 3D Studio ASCII mesh of 400,000 triangles, beside
// assimp's import of the same mesh as OBJ (assimp reads no such file); and
// iv_to_Plexo on an Inventor file of 200,000 faces with a colour per face
// beside ivcat reading it and writing Inventor's binary form. All whole
// processes, the same number of runs.
#include <benchmark/benchmark.h>

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusAsc.h"
#include "tvbench/TorusObj.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

constexpr int kFaces = 200000;
constexpr int kSide = 400;  // 400 by 250 squares, two triangles each

std::string Folder() { return tvbench::scratchFolder("bench_foreign"); }

std::string Drawing() {
  static std::string path = [] {
    std::string p = Folder() + "/faces.dxf";
    FILE* f = fopen(p.c_str(), "w");
    if (!f) abort();
    fprintf(f, "0\nSECTION\n2\nENTITIES\n");
    for (int n = 0; n < kFaces; ++n) {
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
    return p;
  }();
  return path;
}

std::string Scene() {
  static std::string path = [] {
    std::string p = Folder() + "/faces.iv";
    FILE* f = fopen(p.c_str(), "w");
    if (!f) abort();
    int rows = kFaces / 2 / kSide;
    fprintf(f, "#Inventor V2.1 ascii\n\nSeparator {\n  Coordinate3 { point [\n");
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= kSide; ++i) fprintf(f, "%d %d %g,\n", i, j, (i + j) % 7 * 0.1);
    fprintf(f, "] }\n  MaterialBinding { value PER_FACE }\n  Material { diffuseColor [\n");
    // A colour per face, of 1,001 different ones: a model file holds at most
    // 65,536 materials, and the converter makes one per colour.
    for (int n = 0; n < kFaces; ++n) fprintf(f, "%g %g %g,\n", (n % 13) / 13.0, (n % 11) / 11.0, (n % 7) / 7.0);
    fprintf(f, "] }\n  IndexedFaceSet { coordIndex [\n");
    for (int n = 0; n < kFaces / 2; ++n) {
      int i = n % kSide, j = n / kSide, a = j * (kSide + 1) + i, b = a + 1, c = a + kSide + 2, d = a + kSide + 1;
      fprintf(f, "%d, %d, %d, -1, %d, %d, %d, -1,\n", a, b, c, a, c, d);
    }
    fprintf(f, "] }\n}\n");
    fclose(f);
    return p;
  }();
  return path;
}

// The 3D Studio mesh, and the same mesh as OBJ for assimp.
constexpr int kRings = 500, kSegments = 400;

std::string Mesh() {
  static std::string path = [] {
    std::string p = Folder() + "/torus.asc";
    tvbench::writeTorusAsc(p, kRings, kSegments);
    return p;
  }();
  return path;
}

std::string MeshAsObj() {
  static std::string path = [] {
    std::string p = Folder() + "/torus.obj";
    tvbench::writeTorusObj(p, kRings, kSegments, false);
    return p;
  }();
  return path;
}

std::string Converter(const char* name) {
  return tvbench::stagePath(std::string("plexo/converters/to_Plexo/") + name);
}

std::string Output(const char* base) { return Folder() + "/" + base; }

void BM_dxf_to_Plexo(benchmark::State& state) {
  tvbench::runEach(state, {Converter("dxf_to_Plexo"), Drawing()});
  tvbench::reportInputRate(state, Drawing());
}

void BM_assimp_export_assbin_dxf(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "export", Drawing(), Output("faces_dxf.assbin")});
}

void BM_assimp_info_import_only_dxf(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "info", Drawing(), "-r", "-s"});
  tvbench::reportInputRate(state, Drawing());
}

// Memory speed: counting the lines of the same drawing.
void BM_wc_lines_dxf(benchmark::State& state) {
  tvbench::runEach(state, {"wc", "-l", Drawing()});
  tvbench::reportInputRate(state, Drawing());
}

void BM_asc_to_Plexo(benchmark::State& state) {
  tvbench::runEach(state, {Converter("asc_to_Plexo"), Mesh()});
  tvbench::reportInputRate(state, Mesh());
}

// assimp reads no 3D Studio ASCII file: its import of the same mesh as OBJ.
void BM_assimp_info_import_only_same_mesh_obj(benchmark::State& state) {
  tvbench::runEach(state, {"assimp", "info", MeshAsObj(), "-r", "-s"});
  tvbench::reportInputRate(state, MeshAsObj());
}

void BM_wc_lines_asc(benchmark::State& state) {
  tvbench::runEach(state, {"wc", "-l", Mesh()});
  tvbench::reportInputRate(state, Mesh());
}

void BM_iv_to_Plexo(benchmark::State& state) { tvbench::runEach(state, {Converter("iv_to_Plexo"), Scene()}); }

// assimp reads no Inventor: the peer of iv_to_Plexo is Inventor's ivcat reading
// the same scene and writing Inventor's binary form.
void BM_ivcat_binary(benchmark::State& state) {
  tvbench::runEach(state, {"ivcat", "-b", "-o", Output("faces_ivcat.iv"), Scene()});
}

BENCHMARK(BM_dxf_to_Plexo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_export_assbin_dxf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_info_import_only_dxf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_wc_lines_dxf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_asc_to_Plexo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_assimp_info_import_only_same_mesh_obj)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_wc_lines_asc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_iv_to_Plexo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ivcat_binary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  Drawing();
  Mesh();
  MeshAsObj();
  Scene();
  tvbench::describePeer(
      "DXF: assimp export IN OUT.assbin (read, write assimp's binary form) and assimp info IN -r -s (the import "
      "alone), wc -l IN (memory speed); 3D Studio ASCII: assimp info on the same mesh written as OBJ (the "
      "import alone; assimp reads no .asc), wc -l IN; Inventor: ivcat -b (Inventor reads the scene and writes "
      "its binary form)");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Both converters write their model beside the input as faces.plexo: each
  // is run once more before its output is counted.
  tvbench::run({Converter("dxf_to_Plexo"), Drawing()});
  tvbench::checkCounts("DXF polygons", tvbench::reportedValue({TV_PLEXO_READ, "--count", Output("faces.plexo")}, "polygons "),
                       tvbench::assimpFaces(Output("faces_dxf.assbin")));
  tvbench::checkCounts("3D Studio polygons",
                       tvbench::reportedValue({TV_PLEXO_READ, "--count", Output("torus.plexo")}, "polygons "),
                       tvbench::assimpFaces(MeshAsObj()));
  tvbench::run({Converter("iv_to_Plexo"), Scene()});
  // ivcat's binary output cannot be counted here: the scene's faces are the
  // ones generated. (iv_to_Plexo writes a material for each of the 200,000
  // colours, more than a model file's 65,536 material indices: the store
  // refuses the file and this check reports it.)
  tvbench::checkCounts("Inventor polygons",
                       tvbench::reportedValue({TV_PLEXO_READ, "--count", Output("faces.plexo")}, "polygons "), kFaces);
  for (const char* f : {"faces.dxf", "faces.iv", "faces.plexo", "faces_dxf.assbin", "faces_ivcat.iv", "torus.asc",
                        "torus.obj", "torus.plexo"})
    unlink(Output(f).c_str());
  rmdir(Folder().c_str());
  return tvbench::comparisonStatus();
}
