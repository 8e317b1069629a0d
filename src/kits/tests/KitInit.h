// Scene database set-up shared by the kit tests.
#pragma once

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include "YqnUtil.h"

inline void initKitClasses() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
}
