// What the Faces benchmarks that run the tools share: Inventor and Tarvo's
// classes with undo on, and the median of the timed runs.
#pragma once

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <algorithm>
#include <vector>

#include "YqtUndo.h"
#include "YqtUtil.h"

inline void initFacesBench() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
  YqtUndo::init(nullptr);
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
