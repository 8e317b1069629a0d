// Packing and unpacking a Faces object of 1,000,000 triangles, beside
// meshoptimizer's stripifier and unstripifier on the same triangles; loading
// an Inventor file of 200 objects of 5,000 triangles each into object kits,
// beside Inventor reading the same points and strips as plain separators.
// All in this process, wall-clock, after one untimed run of each.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvbench/Compare.h"

namespace {

// A grid of quads in row order, two triangles each, unpacked (a, b, c, -1).
std::vector<int32_t> gridTriangles(int columns, int rows) {
  std::vector<int32_t> index;
  index.reserve((size_t)columns * rows * 8);
  for (int row = 0; row < rows; row++)
    for (int col = 0; col < columns; col++) {
      int p = row * (columns + 1) + col, q = p + columns + 1;
      index.insert(index.end(), {p, q, p + 1, -1, p + 1, q, q + 1, -1});
    }
  return index;
}

YqnTarvoKit* gridKit(int columns, int rows) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  kit->ref();
  SoCoordinate3* coords = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
  coords->point.setNum((columns + 1) * (rows + 1));
  SbVec3f* points = coords->point.startEditing();
  for (int row = 0; row <= rows; row++)
    for (int col = 0; col <= columns; col++)
      points[row * (columns + 1) + col].setValue((float)col, (float)row, 0);
  coords->point.finishEditing();
  std::vector<int32_t> index = gridTriangles(columns, rows);
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  shape->coordIndex.setValues(0, (int)index.size(), index.data());
  return kit;
}

const int kColumns = 1000, kRows = 500;  // 1,000,000 triangles

void setIndex(SoShapeKit* kit, const std::vector<int32_t>& index) {
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  shape->coordIndex.setNum((int)index.size());
  shape->coordIndex.setValues(0, (int)index.size(), index.data());
}

// Triangles a strip index (strips ending at -1) draws, degenerate ones left
// out: counted the same way for our strips and the peer's.
size_t stripTriangles(const int32_t* index, size_t count) {
  std::vector<unsigned int> strips(index, index + count);
  std::vector<unsigned int> triangles(meshopt_unstripifyBound(count));
  return meshopt_unstripify(triangles.data(), strips.data(), count, ~0u) / 3;
}

const std::vector<int32_t>& unpackedGrid() {
  static const std::vector<int32_t> unpacked = gridTriangles(kColumns, kRows);
  return unpacked;
}

// The grid's triangles without the -1 ends, as meshoptimizer takes them.
const std::vector<unsigned int>& gridTriangleList() {
  static const std::vector<unsigned int> triangles = [] {
    std::vector<unsigned int> t;
    for (int32_t i : unpackedGrid())
      if (i >= 0) t.push_back((unsigned int)i);
    return t;
  }();
  return triangles;
}

const size_t kVertices = (size_t)(kColumns + 1) * (kRows + 1);

size_t ourPackedTriangles = 0, peerStripTriangles = 0, ourUnpackedTriangles = 0, peerUnstripped = 0;

SoIndexedTriangleStripSet* shapeOf(YqnTarvoKit* kit) {
  return (SoIndexedTriangleStripSet*)kit->getPart("shape", FALSE);
}

void BM_PackFaces(benchmark::State& state) {
  YqnTarvoKit* kit = gridKit(kColumns, kRows);
  YqnFacesUtil::pack(kit);  // warm-up
  for (auto _ : state) {
    state.PauseTiming();
    setIndex(kit, unpackedGrid());
    state.ResumeTiming();
    YqnFacesUtil::pack(kit);
  }
  SoMFInt32& index = shapeOf(kit)->coordIndex;
  state.counters["indices"] = (double)index.getNum();
  ourPackedTriangles = stripTriangles(index.getValues(0), index.getNum());
  kit->unref();
}

void BM_MeshoptStripify(benchmark::State& state) {
  const std::vector<unsigned int>& triangles = gridTriangleList();
  std::vector<unsigned int> strips(meshopt_stripifyBound(triangles.size()));
  size_t length = meshopt_stripify(strips.data(), triangles.data(), triangles.size(), kVertices, ~0u);  // warm-up
  for (auto _ : state) {
    length = meshopt_stripify(strips.data(), triangles.data(), triangles.size(), kVertices, ~0u);
    benchmark::DoNotOptimize(strips.data());
  }
  state.counters["indices"] = (double)length;
  peerStripTriangles = stripTriangles((const int32_t*)strips.data(), length);
}

void BM_UnpackFaces(benchmark::State& state) {
  YqnTarvoKit* kit = gridKit(kColumns, kRows);
  YqnFacesUtil::pack(kit);
  SoIndexedTriangleStripSet* shape = shapeOf(kit);
  std::vector<int32_t> packed(shape->coordIndex.getValues(0),
                              shape->coordIndex.getValues(0) + shape->coordIndex.getNum());
  YqnFacesUtil::unpack(kit);  // warm-up
  for (auto _ : state) {
    state.PauseTiming();
    setIndex(kit, packed);
    state.ResumeTiming();
    YqnFacesUtil::unpack(kit);
  }
  ourUnpackedTriangles = (size_t)shape->coordIndex.getNum() / 4;  // a, b, c, -1 each
  kit->unref();
}

// The peer of the unpacking: meshoptimizer's strips of the same triangles
// turned back into a triangle list.
void BM_MeshoptUnstripify(benchmark::State& state) {
  const std::vector<unsigned int>& triangles = gridTriangleList();
  std::vector<unsigned int> strips(meshopt_stripifyBound(triangles.size()));
  size_t length = meshopt_stripify(strips.data(), triangles.data(), triangles.size(), kVertices, ~0u);
  std::vector<unsigned int> unstripped(meshopt_unstripifyBound(length));
  size_t count = meshopt_unstripify(unstripped.data(), strips.data(), length, ~0u);  // warm-up
  for (auto _ : state) {
    count = meshopt_unstripify(unstripped.data(), strips.data(), length, ~0u);
    benchmark::DoNotOptimize(unstripped.data());
  }
  peerUnstripped = count / 3;
}

std::string sceneFile, plainSceneFile;

std::string scratchFile() {
  char pattern[] = "/tmp/tarvokits.XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) abort();
  close(fd);
  return pattern;
}

void writeScene(SoSeparator* root, const std::string& path) {
  SoOutput out;
  if (!out.openFile(path.c_str())) abort();
  SoWriteAction writer(&out);
  writer.apply(root);
  out.closeFile();
}

// 200 Faces objects of 5,000 triangles each, packed, in one ASCII file; and
// the same coordinates and strips as plain separators in another.
void writeSceneFiles() {
  sceneFile = scratchFile();
  plainSceneFile = scratchFile();
  SoSeparator* root = new SoSeparator;
  SoSeparator* plain = new SoSeparator;
  root->ref();
  plain->ref();
  for (int i = 0; i < 200; i++) {
    YqnTarvoKit* kit = gridKit(50, 50);
    YqnFacesUtil::pack(kit);
    char name[32];
    snprintf(name, sizeof name, "object_%d", i);
    kit->setName(name);
    root->addChild(kit);
    SoSeparator* object = new SoSeparator;
    object->setName(name);
    SoCoordinate3* coordinates = new SoCoordinate3;
    coordinates->point = ((SoCoordinate3*)kit->getPart("coordinate3", FALSE))->point;
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    strips->coordIndex = shapeOf(kit)->coordIndex;
    object->addChild(coordinates);
    object->addChild(strips);
    plain->addChild(object);
    kit->unref();
  }
  writeScene(root, sceneFile);
  writeScene(plain, plainSceneFile);
  root->unref();
  plain->unref();
}

int loadedObjects = 0, plainObjects = 0;

int readObjects(const std::string& path) {
  SoInput input;
  if (!input.openFile(path.c_str())) abort();
  SoSeparator* root = SoDB::readAll(&input);
  if (!root) abort();
  root->ref();
  int objects = root->getNumChildren();
  root->unref();
  return objects;
}

void BM_LoadObjectKits(benchmark::State& state) {
  readObjects(sceneFile);  // warm-up
  for (auto _ : state) loadedObjects = readObjects(sceneFile);
}

// The peer of the load: Inventor reading the same points and strips as plain
// separators, in the same process.
void BM_LoadPlainSeparators(benchmark::State& state) {
  readObjects(plainSceneFile);  // warm-up
  for (auto _ : state) plainObjects = readObjects(plainSceneFile);
}

}  // namespace

BENCHMARK(BM_PackFaces)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MeshoptStripify)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UnpackFaces)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MeshoptUnstripify)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LoadObjectKits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LoadPlainSeparators)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  writeSceneFiles();
  tvbench::describePeer("packing: meshopt_stripify; unpacking: meshopt_unstripify of its strips; loading: "
                        "Inventor reading the same points and strips as plain separators; all in this process");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tvbench::checkCounts("triangles in the strips", (long)ourPackedTriangles, (long)peerStripTriangles);
  tvbench::checkCounts("triangles unpacked", (long)ourUnpackedTriangles, (long)peerUnstripped);
  tvbench::checkCounts("objects loaded", loadedObjects, plainObjects);
  unlink(sceneFile.c_str());
  unlink(plainSceneFile.c_str());
  return tvbench::comparisonStatus();
}
