// Opening a plain Inventor scene of 100 face sets of 5,000 triangles each
// (500,000 triangles) into object kits, beside ivcat reading the same file
// and writing it out (each side runs once to warm up, then the same fixed
// number of timed runs); welding 1, 2 and 4 million points (each distinct
// point six times) through the vector hasher, taking turns with
// meshoptimizer's meshopt_generateVertexRemap on the same points. The counts
// of objects, shapes written and distinct points are checked equal.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <meshoptimizer.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "YqnHasher.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

extern char** environ;

namespace {

const int kShapes = 100, kGrid = 50;  // 100 x (50 x 50 x 2) = 500,000 triangles
const int kRuns = 5;
std::string sceneFile, ivcatOutput;

void writeScene() {
  char pattern[] = "/tmp/tarvofiles.XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) abort();
  close(fd);
  sceneFile = pattern;
  ivcatOutput = sceneFile + ".out";
  std::ofstream out(sceneFile);
  out << "#Inventor V2.1 ascii\n\nSeparator {\n";
  for (int s = 0; s < kShapes; s++) {
    out << "DEF Part" << s << " Separator {\nTranslation { translation " << s * 60
        << " 0 0 }\nCoordinate3 { point [\n";
    for (int row = 0; row <= kGrid; row++)
      for (int col = 0; col <= kGrid; col++)
        out << col << " " << row << " " << ((row * 7 + col * 3) % 5) * 0.1 << ",\n";
    out << "] }\nIndexedFaceSet { coordIndex [\n";
    for (int row = 0; row < kGrid; row++)
      for (int col = 0; col < kGrid; col++) {
        int p = row * (kGrid + 1) + col, q = p + kGrid + 1;
        out << p << "," << q << "," << p + 1 << ",-1," << p + 1 << "," << q << "," << q + 1
            << ",-1,\n";
      }
    out << "] }\n}\n";
  }
  out << "}\n";
}

int openIntoObjects() {
  SoNode* scene = YqnUtil::readFile(sceneFile.c_str());
  if (!scene) abort();
  scene->ref();
  YqnTarvoKit* objects = YqnTarvoKit::makeTarvoKit(scene, 1, sceneFile.c_str());
  int count = 0;
  if (objects) {
    objects->ref();
    SoNodeKitListPart* list = (SoNodeKitListPart*)objects->getPart("childList", FALSE);
    count = list ? list->getNumChildren() : 1;
    objects->unref();
  }
  scene->unref();
  return count;
}

void runIvcat() {
  const char* argv[] = {"ivcat", "-o", ivcatOutput.c_str(), sceneFile.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "ivcat", nullptr, nullptr, (char* const*)argv, environ) != 0) abort();
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) abort();
}

int shapesWrittenByIvcat() {
  std::ifstream in(ivcatOutput);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  int count = 0;
  for (size_t at = s.find("IndexedFaceSet"); at != std::string::npos;
       at = s.find("IndexedFaceSet", at + 1))
    count++;
  return count;
}

void BM_OpenPlainSceneIntoObjects(benchmark::State& state) {
  int objects = openIntoObjects();  // warm-up
  for (auto _ : state) objects = openIntoObjects();
  if (objects != kShapes) state.SkipWithError("wrong number of objects");
  state.counters["objects"] = objects;
}

void BM_IvcatReadWrite(benchmark::State& state) {
  runIvcat();  // warm-up
  for (auto _ : state) runIvcat();
  int shapes = shapesWrittenByIvcat();
  if (shapes != kShapes) state.SkipWithError("wrong number of shapes written");
  state.counters["objects"] = shapes;
}

// `n` points: n / 6 + 1 distinct grid points, each entered six times in a
// scattered order, as the corners of a triangle mesh are.
std::vector<float> weldInput(int n) {
  const int distinct = n / 6 + 1;
  std::vector<float> points((size_t)n * 3);
  for (int i = 0; i < n; i++) {
    int p = (int)(((long long)i * 7919) % distinct);
    points[3 * i] = (float)(p % 409);
    points[3 * i + 1] = (float)(p / 409);
    points[3 * i + 2] = (float)((p * 13) % 7) * 0.5f;
  }
  return points;
}

int weldWithHasher(const std::vector<float>& points) {
  int n = (int)(points.size() / 3);
  SoMFVec3f list;
  YqnHasher hasher(&list, n, SbVec3f(0, 0, 0), SbVec3f(1, 1, 1));
  for (int i = 0; i < n; i++) hasher.addVector(SbVec3f(&points[3 * i]));
  hasher.finish();
  return list.getNum();
}

// Welding 1, 2 and 4 million points, taking turns with meshoptimizer.
void compareWelds() {
  tvbench::TurnsResult before;
  for (int n : {1000000, 2000000, 4000000}) {
    std::vector<float> points = weldInput(n);
    std::vector<unsigned int> remap(static_cast<size_t>(n));
    int ours = 0;
    size_t peer = 0;
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(
        [&] { return tvbench::millisecondsOf([&] { ours = weldWithHasher(points); }); },
        [&] {
          return tvbench::millisecondsOf([&] {
            peer = meshopt_generateVertexRemap(remap.data(), nullptr, size_t(n), points.data(), size_t(n),
                                               3 * sizeof(float));
          });
        });
    tvbench::printTurnsLine("weld " + std::to_string(n) + " points", now, n == 1000000 ? nullptr : &before, "ms");
    printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    tvbench::checkCounts("distinct points", ours, long(peer));
    before = now;
  }
}

}  // namespace

BENCHMARK(BM_OpenPlainSceneIntoObjects)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRuns);
BENCHMARK(BM_IvcatReadWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRuns);

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  writeScene();
  printf("peers: ivcat reads the scene and writes it as text; meshopt_generateVertexRemap "
         "welds the same points, taking turns (a warm-up of each, five rounds, medians)\n");
  compareWelds();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  unlink(sceneFile.c_str());
  unlink(ivcatOutput.c_str());
  return tvbench::comparisonStatus();
}
