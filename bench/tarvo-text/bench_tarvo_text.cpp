// Text and line benchmarks of the modeller, all in this process, wall-clock,
// after one untimed run of each.
// - Text: a typed text of 200, 400 and 800 lines goes through the 3D text
//   operation's path (tabs and quotes to blanks, paragraphs wrapped at 256
//   characters, lines set into the node) into an object's 3D text, whose
//   bounding box is then computed; the peer is Inventor's SoText3 given the
//   same lines directly, bounding box the same way; the two take turns. Both
//   nodes' line counts are checked equal.
// - Lines drag: one control point of a Lines curve of 5,001 points in 1,250
//   Catmull-Rom splines at 4 steps moves, and the curve is re-tessellated for
//   that point only, as the spline manipulator does on each motion event
//   (no peer; the goal is under 16 ms).
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "YqmXt.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqsTextLines.h"
#include "YqtUtil.h"
#include "tvbench/Benchmarks.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

namespace {

std::string typedText(int lines) {
  std::string text;
  for (int i = 0; i < lines; i++) text += "Line " + std::to_string(i) + " of the \"typed\"\ttext for Tarvo\n";
  return text;
}

std::vector<std::string> plainLines(int lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines; i++) out.push_back("Line " + std::to_string(i) + " of the  typed  text for Tarvo");
  return out;
}

float boxWidth(SoNode* root) {
  SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
  box.apply(root);
  float x = 0, y = 0, z = 0;
  if (!box.getBoundingBox().isEmpty()) box.getBoundingBox().getSize(x, y, z);
  return x;
}

long applyOurs(const std::string& text) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::TEXT3D);
  kit->ref();
  ((SoFont*)kit->getPart("appearance.font", TRUE))->name = "Helvetica";
  SoText3* node = new SoText3;
  kit->setPart("shape", node);
  YqsTextSetLines(node->string, YqsTextPreparse(text.c_str()));
  benchmark::DoNotOptimize(boxWidth(kit));
  long lines = node->string.getNum();
  kit->unref();
  return lines;
}

long applyInventor(const std::vector<std::string>& lines) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoFont* font = new SoFont;
  font->name = "Helvetica";
  root->addChild(font);
  SoText3* node = new SoText3;
  root->addChild(node);
  node->string.setNum((int)lines.size());
  for (size_t i = 0; i < lines.size(); i++) node->string.set1Value((int)i, lines[i].c_str());
  benchmark::DoNotOptimize(boxWidth(root));
  long count = node->string.getNum();
  root->unref();
  return count;
}

// The text at 200, 400 and 800 lines, taking turns with SoText3.
void compareText() {
  tvbench::TurnsResult before;
  for (int lines : {200, 400, 800}) {
    std::string text = typedText(lines);
    std::vector<std::string> plain = plainLines(lines);
    long ours = 0, peer = 0;
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now =
        tvbench::takeTurns([&] { return tvbench::millisecondsOf([&] { ours = applyOurs(text); }); },
                           [&] { return tvbench::millisecondsOf([&] { peer = applyInventor(plain); }); });
    tvbench::printTurnsLine(std::to_string(lines) + " lines", now, lines == 200 ? nullptr : &before, "ms");
    printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    tvbench::checkCounts("text lines", ours, peer);
    before = now;
  }
}

void BM_LinesDragOnePoint(benchmark::State& state) {
  const int splines = 1250, perSpline = 4;
  SoCoordinate3* ctrl = new SoCoordinate3;
  ctrl->point.setNum(splines * perSpline + 1);
  SbVec3f* p = ctrl->point.startEditing();
  for (int i = 0; i <= splines * perSpline; i++) p[i].setValue(0.01f * i, (i % 2) ? 0.1f : -0.1f, 0);
  ctrl->point.finishEditing();
  YqnSplineSetKit* set = new YqnSplineSetKit(ctrl, 0, 0);
  set->ref();
  for (int s = 0; s < splines; s++) {
    YqnSplineCatRomKit* spline = new YqnSplineCatRomKit;
    spline->startCtrlPts = s * perSpline;
    spline->numCtrlPts = perSpline + 1;
    spline->numTessSteps = 4;
    set->addSpline(spline);
  }
  set->tessellate(nullptr);  // the whole curve once, as when editing starts
  SoMFInt32 moved;
  moved.setValue(2500);
  float y = 0;
  for (auto _ : state) {
    y += 0.001f;
    ctrl->point.set1Value(2500, 25.0f, y, 0);
    set->tessellate(&moved);
  }
  state.counters["points"] = ctrl->point.getNum();
  set->unref();
}

}  // namespace

int main(int argc, char** argv) {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
  YqmXt::useInstalledFonts();
  tvbench::describePeer("Inventor's SoText3 given the same lines directly, its bounding box computed the same "
                        "way, in this process, taking turns (a warm-up of each, five rounds, medians); the Lines drag "
                        "has no peer");
  compareText();
  benchmark::RegisterBenchmark("LinesDrag/5001points", BM_LinesDragOnePoint)
      ->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
  tvbench::runBenchmarks(&argc, argv);
  return tvbench::comparisonStatus();
}
