// Packing and unpacking a Faces object of 1,000,000 triangles, beside
// meshoptimizer's stripifier on the same triangles; loading an Inventor file
// of 200 objects of 5,000 triangles each into object kits, beside ivcat
// reading and writing the same file.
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
#include <fcntl.h>
#include <meshoptimizer.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

extern char** environ;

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

void BM_PackFaces(benchmark::State& state) {
  YqnTarvoKit* kit = gridKit(kColumns, kRows);
  std::vector<int32_t> unpacked = gridTriangles(kColumns, kRows);
  size_t packedLength = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setIndex(kit, unpacked);
    state.ResumeTiming();
    YqnFacesUtil::pack(kit);
    packedLength = ((SoIndexedTriangleStripSet*)kit->getPart("shape", FALSE))->coordIndex.getNum();
  }
  state.counters["indices"] = (double)packedLength;
  kit->unref();
}

void BM_UnpackFaces(benchmark::State& state) {
  YqnTarvoKit* kit = gridKit(kColumns, kRows);
  YqnFacesUtil::pack(kit);
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", FALSE);
  std::vector<int32_t> packed(shape->coordIndex.getValues(0),
                              shape->coordIndex.getValues(0) + shape->coordIndex.getNum());
  for (auto _ : state) {
    state.PauseTiming();
    setIndex(kit, packed);
    state.ResumeTiming();
    YqnFacesUtil::unpack(kit);
  }
  kit->unref();
}

void BM_MeshoptStripify(benchmark::State& state) {
  std::vector<int32_t> unpacked = gridTriangles(kColumns, kRows);
  std::vector<unsigned int> triangles;
  for (int32_t i : unpacked)
    if (i >= 0) triangles.push_back((unsigned int)i);
  size_t vertices = (size_t)(kColumns + 1) * (kRows + 1);
  std::vector<unsigned int> strips(meshopt_stripifyBound(triangles.size()));
  size_t length = 0;
  for (auto _ : state) {
    length = meshopt_stripify(strips.data(), triangles.data(), triangles.size(), vertices, ~0u);
    benchmark::DoNotOptimize(strips.data());
  }
  state.counters["indices"] = (double)length;
}

std::string sceneFile;

// 200 Faces objects of 5,000 triangles each, packed, in one ASCII file.
void writeSceneFile() {
  char pattern[] = "/tmp/tarvokits.XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) abort();
  close(fd);
  sceneFile = pattern;
  SoSeparator* root = new SoSeparator;
  root->ref();
  for (int i = 0; i < 200; i++) {
    YqnTarvoKit* kit = gridKit(50, 50);
    YqnFacesUtil::pack(kit);
    char name[32];
    snprintf(name, sizeof name, "object_%d", i);
    kit->setName(name);
    root->addChild(kit);
    kit->unref();
  }
  SoOutput out;
  if (!out.openFile(sceneFile.c_str())) abort();
  SoWriteAction writer(&out);
  writer.apply(root);
  out.closeFile();
  root->unref();
}

void BM_LoadObjectKits(benchmark::State& state) {
  int objects = 0;
  for (auto _ : state) {
    SoInput input;
    if (!input.openFile(sceneFile.c_str())) abort();
    SoSeparator* root = SoDB::readAll(&input);
    if (!root) abort();
    root->ref();
    objects = root->getNumChildren();
    root->unref();
  }
  state.counters["objects"] = objects;
}

void BM_Ivcat(benchmark::State& state) {
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"ivcat", sceneFile.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "ivcat", &actions, nullptr, (char* const*)argv, environ) != 0) {
      state.SkipWithError("ivcat could not be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("ivcat failed");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_PackFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshoptStripify)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadObjectKits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ivcat)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  writeSceneFile();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  unlink(sceneFile.c_str());
  return 0;
}
