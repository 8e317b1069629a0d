// A generated model of 1,000,000 quads (a 1000 x 1000 grid sharing its
// vertices) written as a model file, then read by a whole process
// (plexo_read) beside `cat` of the same file to /dev/null: the speed of the
// disk cache and of starting a program. In-process, the write is set beside
// one large write of the same mesh's vertices and corner indices, and the
// duplicate-vertex clean-up of 200,000 quads that each have their own four
// corners beside meshoptimizer's meshopt_generateVertexRemap of the same
// positions. The editing tools: amalgamation's marking of 1,000,000
// vertices of a flat model (every vertex at x = 0, each position twice, the
// positions one unit apart and so farther than the tolerance)
// beside meshopt_generateVertexRemap of the same positions; a paste of
// 100,000 polygons beside the duplicate-vertex clean-up alone that ends it;
// and, against the 16 ms of a frame, one step of a move drag on 50,000
// vertices and one ruler step on 10,000 raised polygons.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "tools/CleanUp.h"
#include "tools/PeakWalls.h"
#include "tools/PolygonClipboard.h"
#include "tools/PolygonPlacement.h"
#include "tools/VertexEdits.h"
#include "views/Maths.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"

namespace {

const int GridSide = 1000;  // 1,000,000 quads
const int CleanUpPolygons = 200000;
const int Runs = 5;

std::string ModelFile() { return tvbench::scratchFolder("plexo_bench") + "/grid.plexo"; }
std::string PeerFile() { return tvbench::scratchFolder("plexo_bench") + "/grid.raw"; }

double GridHeight(int x, int y) { return (x * y) % 7; }

void BuildGrid(int side) {
  ResetStorage();
  AddObject("Grid", 0, 0);
  std::vector<Vertex *> vertices;
  vertices.reserve(static_cast<size_t>(side + 1) * (side + 1));
  for (int y = 0; y <= side; y++)
    for (int x = 0; x <= side; x++) vertices.push_back(AddVertex(x, y, GridHeight(x, y)));
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      PolygonBead *beads = nullptr;
      int a = y * (side + 1) + x;
      for (int corner : {a, a + 1, a + side + 2, a + side + 1}) AddPolygonBead(&beads, vertices[corner]);
      AddPolygon(beads, nullptr);
    }
}

// The corners of each quad in turn: every inner grid point four times.
std::vector<float> SeparateQuadCorners(int count) {
  int side = 1;
  while (side * side < count) side++;
  std::vector<float> xyz;
  xyz.reserve(static_cast<size_t>(count) * 12);
  const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < count; i++)
    for (const auto &c : corners) xyz.insert(xyz.end(), {float(i % side + c[0]), float(i / side + c[1]), 0.0f});
  return xyz;
}

void BuildSeparateQuads(const std::vector<float> &xyz) {
  ResetStorage();
  AddObject("Loose", 0, 0);
  for (size_t q = 0; q < xyz.size(); q += 12) {
    PolygonBead *beads = nullptr;
    for (size_t c = q; c < q + 12; c += 3) AddPolygonBead(&beads, AddVertex(xyz[c], xyz[c + 1], xyz[c + 2]));
    AddPolygon(beads, nullptr);
  }
}

long Count(Vertex *first) {
  long n = 0;
  for (; first; first = first->Next) n++;
  return n;
}

long FileSize(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// Gives the in-process model's memory back to the system, so that the
// programs timed beside each other start with it free, as they would from
// a shell.
void ReleaseModel() {
  Quitting = 1;
  ResetStorage();
  Quitting = 0;
}

long writtenPolygons = 0, peerPolygons = 0;
long cleanedVertices = 0, remappedVertices = 0;

void BM_ReadPlexo_process(benchmark::State &state) {
  tvbench::runEach(state, {TV_PLEXO_READ, ModelFile()});
  state.SetBytesProcessed(state.iterations() * FileSize(ModelFile()));
}

void BM_cat_process(benchmark::State &state) {
  tvbench::runEach(state, {"cat", ModelFile()});
  state.SetBytesProcessed(state.iterations() * FileSize(ModelFile()));
}

void BM_WritePlexo(benchmark::State &state) {
  BuildGrid(GridSide);
  WritePlexo(ModelFile().c_str());  // warm-up
  for (auto _ : state)
    if (!WritePlexo(ModelFile().c_str())) state.SkipWithError("write failed");
  writtenPolygons = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) writtenPolygons++;
  state.SetBytesProcessed(state.iterations() * FileSize(ModelFile()));
  ReleaseModel();
}

// The peer of the write: the same grid as float positions and int corner
// indices, gathered in memory and written with one fwrite.
void BM_WriteOneBlock(benchmark::State &state) {
  auto write = [] {
    const int points = (GridSide + 1) * (GridSide + 1);
    std::vector<float> xyz;
    xyz.reserve(static_cast<size_t>(points) * 3);
    for (int y = 0; y <= GridSide; y++)
      for (int x = 0; x <= GridSide; x++) xyz.insert(xyz.end(), {float(x), float(y), float(GridHeight(x, y))});
    std::vector<int> corners;
    corners.reserve(static_cast<size_t>(GridSide) * GridSide * 4);
    for (int y = 0; y < GridSide; y++)
      for (int x = 0; x < GridSide; x++) {
        int a = y * (GridSide + 1) + x;
        corners.insert(corners.end(), {a, a + 1, a + GridSide + 2, a + GridSide + 1});
      }
    FILE *f = std::fopen(PeerFile().c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(xyz.data(), sizeof(float), xyz.size(), f) == xyz.size() &&
              std::fwrite(corners.data(), sizeof(int), corners.size(), f) == corners.size();
    peerPolygons = static_cast<long>(corners.size() / 4);
    return std::fclose(f) == 0 && ok;
  };
  write();  // warm-up
  for (auto _ : state)
    if (!write()) state.SkipWithError("write failed");
  state.SetBytesProcessed(state.iterations() * FileSize(PeerFile()));
}

void BM_DeleteDuplicateVertices(benchmark::State &state) {
  std::vector<float> xyz = SeparateQuadCorners(CleanUpPolygons);
  BuildSeparateQuads(xyz);
  DeleteDuplicateVertices();  // warm-up
  for (auto _ : state) {
    state.PauseTiming();
    BuildSeparateQuads(xyz);
    state.ResumeTiming();
    DeleteDuplicateVertices();
  }
  cleanedVertices = Count(*FirstVertex());
  state.SetItemsProcessed(state.iterations() * xyz.size() / 3);
}

void BM_meshopt_generateVertexRemap(benchmark::State &state) {
  std::vector<float> xyz = SeparateQuadCorners(CleanUpPolygons);
  std::vector<unsigned> remap(xyz.size() / 3);
  auto once = [&] {
    return meshopt_generateVertexRemap(remap.data(), nullptr, remap.size(), xyz.data(), remap.size(),
                                       3 * sizeof(float));
  };
  once();  // warm-up
  for (auto _ : state) remappedVertices = static_cast<long>(once());
  state.SetItemsProcessed(state.iterations() * remap.size());
}

// ---- The editing tools

const int FlatSide = 500;  // 500 x 1000 positions, each twice: 1,000,000 vertices
long amalgamationGroups = 0, uniquePositions = 0;

std::vector<float> FlatPositions() {
  std::vector<float> xyz;
  xyz.reserve(size_t(FlatSide) * 2 * FlatSide * 6);
  for (int y = 0; y < 2 * FlatSide; y++)
    for (int z = 0; z < FlatSide; z++)
      for (int twice = 0; twice < 2; twice++)
        xyz.insert(xyz.end(), {0.0f, float(y - FlatSide), float(z - FlatSide / 2)});
  return xyz;
}

void BM_MarkAmalgamation(benchmark::State &state) {
  std::vector<float> xyz = FlatPositions();
  ResetStorage();
  AddObject("Flat", 0, 0);
  for (size_t i = 0; i < xyz.size(); i += 3) AddVertex(xyz[i], xyz[i + 1], xyz[i + 2]);
  CleanUpObject();
  Amalgamation a;
  StartAmalgamation(&a);
  MarkAmalgamation(&a);  // warm-up
  for (auto _ : state) MarkAmalgamation(&a);
  amalgamationGroups = 0;
  for (int i = 0; i < a.count; i++) amalgamationGroups += a.sorted[i]->DetachChain != nullptr;
  FreeAmalgamation(&a);
  state.SetItemsProcessed(state.iterations() * xyz.size() / 3);
  ReleaseModel();
}

void BM_meshopt_remap_flat(benchmark::State &state) {
  std::vector<float> xyz = FlatPositions();
  std::vector<unsigned> remap(xyz.size() / 3);
  auto once = [&] {
    return meshopt_generateVertexRemap(remap.data(), nullptr, remap.size(), xyz.data(), remap.size(),
                                       3 * sizeof(float));
  };
  once();  // warm-up
  for (auto _ : state) uniquePositions = static_cast<long>(once());
  state.SetItemsProcessed(state.iterations() * remap.size());
}

// A grid of quads sharing their vertices, all selected.
void BuildSelectedGrid(int sideX, int sideY) {
  ResetStorage();
  AddObject("Tools", 0, 0);
  FirstLod();
  std::vector<Vertex *> v;
  for (int y = 0; y <= sideY; y++)
    for (int x = 0; x <= sideX; x++) v.push_back(AddVertex(x, y, 0));
  for (int y = 0; y < sideY; y++)
    for (int x = 0; x < sideX; x++) {
      PolygonBead *beads = nullptr;
      int a = y * (sideX + 1) + x;
      for (int corner : {a, a + 1, a + sideX + 2, a + sideX + 1}) AddPolygonBead(&beads, v[size_t(corner)]);
      AddPolygon(beads, nullptr)->Selected = 1;
    }
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
}

const int PasteSide = 316;  // 99,856 quads
long pastedPolygons = 0, cleanedPastes = 0;

// A fresh object to paste into; the previous one's records go back to the
// spare lists, as after an undone paste, so that both sides work on memory
// already in use.
void NewPasteTarget(int n) {
  Object *previous = n > 0 ? *CurrentObject() : nullptr;
  AddObject(("Paste" + std::to_string(n)).c_str(), 0, 0);
  if (previous) DeleteObject(previous);
  FirstLod();
}

void BM_PastePolygons(benchmark::State &state) {
  BuildSelectedGrid(PasteSide, PasteSide);
  FillPolygonPaste();
  int n = 0;
  NewPasteTarget(n++);
  StartPolygonPaste();  // warm-up
  DeleteDuplicateVertices();
  for (auto _ : state) {
    state.PauseTiming();
    NewPasteTarget(n++);
    state.ResumeTiming();
    StartPolygonPaste();
    DeleteDuplicateVertices();
  }
  pastedPolygons = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) pastedPolygons++;
  state.SetItemsProcessed(state.iterations() * pastedPolygons);
}

// The same pasted object cleaned up again: the work that ends a paste.
void BM_DeleteDuplicateVertices_pasted(benchmark::State &state) {
  DeleteDuplicateVertices();  // warm-up
  for (auto _ : state) {
    state.PauseTiming();
    *ConnectionsOK() = 0;
    state.ResumeTiming();
    DeleteDuplicateVertices();
  }
  cleanedPastes = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) cleanedPastes++;
  FreePolygonPaste();
  ReleaseModel();
}

void BM_MoveDragStep_50k_vertices(benchmark::State &state) {
  BuildSelectedGrid(249, 199);  // 50,000 vertices
  StartPolygonMove();
  double step = 0;
  for (auto _ : state) ApplyPolygonMove(TranslationMatrix(step += 0.01, 0, 0), 0);
  FinishPolygonMove();
  state.SetItemsProcessed(state.iterations() * 50000);
  ReleaseModel();
}

void BM_RulerStep_10k_raised(benchmark::State &state) {
  BuildSelectedGrid(100, 100);  // 10,000 quads
  StartLift(1.0);
  double height = 1;
  for (auto _ : state) UpdateLiftHeight(height += 0.01);
  EndLift();
  state.SetItemsProcessed(state.iterations() * 10000);
  ReleaseModel();
}

}  // namespace

BENCHMARK(BM_WritePlexo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_WriteOneBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_ReadPlexo_process)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_cat_process)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_DeleteDuplicateVertices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_meshopt_generateVertexRemap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_MarkAmalgamation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_meshopt_remap_flat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_PastePolygons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_DeleteDuplicateVertices_pasted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Runs);
BENCHMARK(BM_MoveDragStep_50k_vertices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_RulerStep_10k_raised)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char **argv) {
  InitialiseStorage();
  tvbench::describePeer(
      "the read: cat of the same file to /dev/null, both whole processes; the write: the same mesh gathered and "
      "written in one fwrite; the clean-up and the amalgamation's marking: meshopt_generateVertexRemap of the same "
      "positions; the paste: the duplicate-vertex clean-up that ends it, alone; the drag and ruler steps: a 16 ms "
      "frame");
  BuildGrid(GridSide);
  WritePlexo(ModelFile().c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tvbench::checkCounts("polygons written", writtenPolygons, peerPolygons);
  long read = tvbench::reportedValue({TV_PLEXO_READ, "--count", ModelFile()}, "polygons ");
  tvbench::checkCounts("polygons read back", read, static_cast<long>(GridSide) * GridSide);
  long rss = tvbench::reportedValue({TV_PLEXO_READ, ModelFile()}, "peak_rss_kib ");
  std::printf("plexo_read peak resident memory: %.1f MiB for a file of %.1f MiB (%.2fx)\n", rss / 1024.0,
              FileSize(ModelFile()) / 1048576.0, rss * 1024.0 / FileSize(ModelFile()));
  tvbench::checkCounts("vertices after merging", cleanedVertices, remappedVertices);
  tvbench::checkCounts("amalgamation groups against unique positions", amalgamationGroups, uniquePositions);
  tvbench::checkCounts("polygons pasted and cleaned", pastedPolygons, cleanedPastes);
  unlink(ModelFile().c_str());
  unlink(PeerFile().c_str());
  rmdir(tvbench::scratchFolder("plexo_bench").c_str());
  return tvbench::comparisonStatus();
}
