// What this folder calls of the folders above it is set at start-up; a
// program that left an entry unset stops with a message naming it rather
// than carrying on without the tool.
#include <gtest/gtest.h>

#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqmWindowHooks.h"

TEST(StartupHooks, AToolManagerWithoutTheMakersOfHigherToolsIsFatal) {
  // Nothing registered the light tool's maker (type 0) in this program.
  EXPECT_EXIT(YqmToolMgr tools(nullptr), ::testing::ExitedWithCode(255),
              "YqmToolMgr::registerToolMaker\\(0\\)");
}

TEST(StartupHooks, AnUnsetHookIsFatalAndNamed) {
  EXPECT_EXIT(YQU_HOOK(YqmToolHooks, removeAllLights)(), ::testing::ExitedWithCode(255),
              "YqmToolHooks.removeAllLights unset");
  EXPECT_EXIT(YQU_HOOK(YqmToolHooks, changeComplexity)(nullptr, 1.0f), ::testing::ExitedWithCode(255),
              "YqmToolHooks.changeComplexity unset");
  EXPECT_EXIT(YQU_HOOK(YqmWindowHooks, closeWindows)(0), ::testing::ExitedWithCode(255),
              "YqmWindowHooks.closeWindows unset");
}
