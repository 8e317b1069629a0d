// Opening a plain Inventor scene of 100 face sets of 5,000 triangles each
// (500,000 triangles) into object kits (open_scene of bench/inventor-scenes),
// beside ivcat reading the same file and writing it out, whole processes
// taking turns (a warm-up of each, five rounds, medians); welding 1, 2 and 4 million points (each distinct
// point six times) through the vector hasher, taking turns with
// meshoptimizer's meshopt_generateVertexRemap on the same points. The counts
// of objects, shapes written and distinct points are checked equal.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <fcntl.h>
#include <meshoptimizer.h>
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

// Opening into objects beside ivcat, whole processes taking turns.
void compareOpening() {
  std::vector<tvbench::TurnJob> jobs = {
      {"ivcat", {"ivcat", "-o", ivcatOutput, sceneFile}},
      {"open into objects", {TV_OPEN_SCENE, sceneFile}},
  };
  jobs[1].outputPath = sceneFile + ".count";
  double startLoad = tvbench::loadAverageNow();
  if (!tvbench::runTurns(jobs, kRuns)) exit(1);
  tvbench::printTurnsLine("open 100 objects, 500,000 triangles",
                          {tvbench::median(jobs[1].wallMs), tvbench::median(jobs[0].wallMs)}, nullptr, "ms");
  printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
  std::ifstream count(jobs[1].outputPath);
  long objects = -1;
  count >> objects;
  tvbench::checkCounts("objects opened and shapes written", objects, shapesWrittenByIvcat());
  unlink(jobs[1].outputPath.c_str());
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

int main() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  writeScene();
  printf("peers: ivcat reads the scene and writes it as text; meshopt_generateVertexRemap "
         "welds the same points, taking turns (a warm-up of each, five rounds, medians)\n");
  compareOpening();
  compareWelds();
  unlink(sceneFile.c_str());
  unlink(ivcatOutput.c_str());
  return tvbench::comparisonStatus();
}
