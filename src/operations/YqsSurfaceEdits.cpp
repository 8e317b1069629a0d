/*
 * Reads and switches the part fields of a spline-surface kit, scales its step counts and reports
 * when a kit keeps its old steps. Nothing here tessellates: after a change of parts or steps, that
 * is left to the caller.
 */
#include "YqsSurfaceEdits.h"

#include <cmath>

#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnUtil.h"

int YqsGetSurfacePart(YqnSplineSurfSetKit* kit, int part) {
  if (!kit) return 0;
  switch (part) {
    case 0: return kit->partSides.getValue();
    case 1: return kit->partTopCap.getValue();
    case 2: return kit->partBotCap.getValue();
    default: return 0;
  }
}

int YqsSetSurfacePart(YqnSplineSurfSetKit* kit, int part, int on) {
  if (!kit) return 0;
  if (part == 0) kit->partSides = on ? 1 : 0;
  if (part == 1) kit->partTopCap = on ? 1 : 0;
  if (part == 2) kit->partBotCap = on ? 1 : 0;
  return 1;
}

// With factor 4, 10 by 10 steps become 20 by 20, while 1 by 10 become 1 by 40. Results are rounded
// to the nearest whole: 5 steps halved give 3.
void YqsScaleSteps(int a, int b, float factor, int& newA, int& newB) {
  float fa = std::sqrt(factor), fb = fa;
  if (a == 1) fb = factor;
  if (b == 1) fa = factor;
  auto scaled = [](int steps, float f) {
    if (steps == 1) return 1;
    double value = std::floor(steps * (double)f + 0.5);
    return value < 2 ? 2 : value > 32767 ? 32767 : (int)value;
  };
  newA = scaled(a, fa);
  newB = scaled(b, fb);
}

void YqsReportStepsKept(YqnSplineSurfSetKit* kit) {
  if (YQM_MAIN.info)
    YQM_MAIN.info->info(YqnUtil::getName(kit), ": more steps would pass the point limit; its steps are kept\n");
}
