// Generated models of 250,000, 500,000 and 1,000,000 quads (grids sharing
// their vertices) written as model files, then read by a whole process
// (plexo_read) taking turns with `cat` of the same file to /dev/null: the
// speed of the disk cache and of starting a program. In-process, each taking
// turns with its peer: the write of 1,000,000 quads beside one large write
// of the same mesh's vertices and corner indices; the duplicate-vertex
// clean-up of 50,000, 100,000 and 200,000 quads that each have their own
// four corners beside meshoptimizer's meshopt_generateVertexRemap of the
// same positions. The editing tools: amalgamation's marking of 1,000,000
// vertices of a flat model (every vertex at x = 0, each position twice, the
// positions one unit apart and so farther than the tolerance) beside
// meshopt_generateVertexRemap of the same positions; a paste of 100,000
// polygons beside the duplicate-vertex clean-up alone that ends it; and,
// against the 16 ms of a frame, one step of a move drag on 50,000 vertices
// and one ruler step on 10,000 raised polygons.
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/ModelReader.h"
#include "store/ModelWriter.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/PeakWalls.h"
#include "tools/PolygonClipboard.h"
#include "tools/PolygonPlacement.h"
#include "tools/VertexEdits.h"
#include "toolkit/Maths.h"
#include "tvbench/Benchmarks.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"

namespace {

const int GridSide = 1000;  // 1,000,000 quads (the read takes a quarter and a half too)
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

// The model files of 250,000, 500,000 and 1,000,000 quads read by a whole
// process, taking turns with cat of the same file.
void CompareReads() {
  tvbench::ScaledTurns table("quads");
  for (int side : {500, 707, 1000}) {
    BuildGrid(side);
    WritePlexo(ModelFile().c_str());
    ReleaseModel();
    std::vector<tvbench::TurnJob> jobs = {{"plexo_read (ReadPlexo)", {TV_PLEXO_READ, ModelFile()}},
                                          {"cat", {"cat", ModelFile()}}};
    if (!table.measure(std::to_string(side * side), jobs, {1, -1})) return;
    long read = tvbench::reportedValue({TV_PLEXO_READ, "--count", ModelFile()}, "polygons ");
    tvbench::checkCounts("polygons read back", read, static_cast<long>(side) * side);
    long rss = tvbench::reportedValue({TV_PLEXO_READ, ModelFile()}, "peak_rss_kib ");
    std::printf("  plexo_read peak resident memory: %.1f MiB for a file of %.1f MiB (%.2fx)\n", rss / 1024.0,
                FileSize(ModelFile()) / 1048576.0, rss * 1024.0 / FileSize(ModelFile()));
  }
}

void PrintTurns(const std::string &label, const tvbench::TurnsResult &turns, double startLoad) {
  tvbench::printTurnsLine(label, turns, nullptr, "ms");
  std::printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
}

// The write of 1,000,000 quads, taking turns with the same mesh gathered and
// written in one fwrite.
void CompareWrites() {
  BuildGrid(GridSide);
  long peerPolygons = 0;
  auto oneBlock = [&] {
    return tvbench::millisecondsOf([&] {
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
      if (!f) return;
      std::fwrite(xyz.data(), sizeof(float), xyz.size(), f);
      std::fwrite(corners.data(), sizeof(int), corners.size(), f);
      peerPolygons = static_cast<long>(corners.size() / 4);
      std::fclose(f);
    });
  };
  double startLoad = tvbench::loadAverageNow();
  tvbench::TurnsResult turns =
      tvbench::takeTurns([] { return tvbench::millisecondsOf([] { WritePlexo(ModelFile().c_str()); }); }, oneBlock);
  PrintTurns("write 1,000,000 quads", turns, startLoad);
  long written = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) written++;
  tvbench::checkCounts("polygons written", written, peerPolygons);
  ReleaseModel();
  unlink(PeerFile().c_str());
}

// The duplicate-vertex clean-up of 50,000, 100,000 and 200,000 separate
// quads, taking turns with meshopt_generateVertexRemap of the same positions.
void CompareCleanUps() {
  tvbench::TurnsResult before;
  for (int polygons : {CleanUpPolygons / 4, CleanUpPolygons / 2, CleanUpPolygons}) {
    std::vector<float> xyz = SeparateQuadCorners(polygons);
    std::vector<unsigned> remap(xyz.size() / 3);
    long remapped = 0;
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(
        [&] {
          BuildSeparateQuads(xyz);
          return tvbench::millisecondsOf([] { DeleteDuplicateVertices(); });
        },
        [&] {
          return tvbench::millisecondsOf([&] {
            remapped = long(meshopt_generateVertexRemap(remap.data(), nullptr, remap.size(), xyz.data(), remap.size(),
                                                        3 * sizeof(float)));
          });
        });
    tvbench::printTurnsLine("clean-up of " + std::to_string(polygons) + " quads", now,
                            polygons == CleanUpPolygons / 4 ? nullptr : &before, "ms");
    std::printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    tvbench::checkCounts("vertices after merging", Count(*FirstVertex()), remapped);
    before = now;
  }
  ReleaseModel();
}

// ---- The editing tools

const int FlatSide = 500;  // 500 x 1000 positions, each twice: 1,000,000 vertices

std::vector<float> FlatPositions() {
  std::vector<float> xyz;
  xyz.reserve(size_t(FlatSide) * 2 * FlatSide * 6);
  for (int y = 0; y < 2 * FlatSide; y++)
    for (int z = 0; z < FlatSide; z++)
      for (int twice = 0; twice < 2; twice++)
        xyz.insert(xyz.end(), {0.0f, float(y - FlatSide), float(z - FlatSide / 2)});
  return xyz;
}

// The amalgamation's marking of the flat model, taking turns with
// meshopt_generateVertexRemap of the same positions.
void CompareAmalgamation() {
  std::vector<float> xyz = FlatPositions();
  ResetStorage();
  AddObject("Flat", 0, 0);
  for (size_t i = 0; i < xyz.size(); i += 3) AddVertex(xyz[i], xyz[i + 1], xyz[i + 2]);
  CleanUpObject();
  Amalgamation a;
  StartAmalgamation(&a);
  std::vector<unsigned> remap(xyz.size() / 3);
  long unique = 0;
  double startLoad = tvbench::loadAverageNow();
  tvbench::TurnsResult turns = tvbench::takeTurns(
      [&] { return tvbench::millisecondsOf([&] { MarkAmalgamation(&a); }); },
      [&] {
        return tvbench::millisecondsOf([&] {
          unique = long(meshopt_generateVertexRemap(remap.data(), nullptr, remap.size(), xyz.data(), remap.size(),
                                                    3 * sizeof(float)));
        });
      });
  PrintTurns("amalgamation, 1,000,000 vertices", turns, startLoad);
  long groups = 0;
  for (int i = 0; i < a.count; i++) groups += a.sorted[i]->DetachChain != nullptr;
  FreeAmalgamation(&a);
  tvbench::checkCounts("amalgamation groups against unique positions", groups, unique);
  ReleaseModel();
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

// A fresh object to paste into; the previous one's records go back to the
// spare lists, as after an undone paste, so that both sides work on memory
// already in use.
void NewPasteTarget(int n) {
  Object *previous = n > 0 ? *CurrentObject() : nullptr;
  AddObject(("Paste" + std::to_string(n)).c_str(), 0, 0);
  if (previous) DeleteObject(previous);
  FirstLod();
}

// The paste of 99,856 polygons ended by its clean-up, taking turns with that
// clean-up alone on the pasted object.
void ComparePaste() {
  BuildSelectedGrid(PasteSide, PasteSide);
  FillPolygonPaste();
  int n = 0;
  double startLoad = tvbench::loadAverageNow();
  tvbench::TurnsResult turns = tvbench::takeTurns(
      [&] {
        NewPasteTarget(n++);
        return tvbench::millisecondsOf([] {
          StartPolygonPaste();
          DeleteDuplicateVertices();
        });
      },
      [] {
        *ConnectionsOK() = 0;
        return tvbench::millisecondsOf([] { DeleteDuplicateVertices(); });
      });
  PrintTurns("paste of 99,856 quads", turns, startLoad);
  long pasted = 0;
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) pasted++;
  tvbench::checkCounts("polygons pasted and cleaned", pasted, long(PasteSide) * PasteSide);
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

BENCHMARK(BM_MoveDragStep_50k_vertices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_RulerStep_10k_raised)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char **argv) {
  InitialiseStorage();
  tvbench::describePeer(
      "the read: cat of the same file to /dev/null, both whole processes; the write: the same mesh gathered and "
      "written in one fwrite; the clean-up and the amalgamation's marking: meshopt_generateVertexRemap of the same "
      "positions; the paste: the duplicate-vertex clean-up that ends it, alone; the drag and ruler steps: a 16 ms "
      "frame. Each pair takes turns: a warm-up of each, five rounds, medians");
  CompareReads();
  CompareWrites();
  CompareCleanUps();
  CompareAmalgamation();
  ComparePaste();
  tvbench::runBenchmarks(&argc, argv);
  unlink(ModelFile().c_str());
  unlink(PeerFile().c_str());
  rmdir(tvbench::scratchFolder("plexo_bench").c_str());
  return tvbench::comparisonStatus();
}
