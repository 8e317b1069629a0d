// The one start-up registration: YqcRegisterCallbacks fills every upward
// call of every folder below the program, and every tool type has its maker.
#include <gtest/gtest.h>

#include <vector>

#include "YqcRegistration.h"
#include "YqlFaceHooks.h"
#include "YqlWindowHooks.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqmWindowHooks.h"
#include "YqnSceneHooks.h"
#include "YqsWindowHooks.h"
#include "YqxViewHooks.h"

namespace {

// EXPECT rather than ASSERT lets the loop run on, so one run names each unset slot by its table
// and index.
void expectFilled(const char* table, const std::vector<void*>& entries) {
  for (size_t i = 0; i < entries.size(); i++) EXPECT_NE(entries[i], nullptr) << table << " entry " << i << " unset";
}

}  // namespace

// The registration is called directly, without a display or a started modeller. It has to come
// first, because the hook tables are read right after it.
TEST(StartupRegistration, FillsEveryHookAndEveryToolMaker) {
  YqcRegisterCallbacks();
  expectFilled("YqnSceneHooks", yquHookEntries(YqnSceneHooks));
  expectFilled("YqxViewHooks", yquHookEntries(YqxViewHooks));
  expectFilled("YqmWindowHooks", yquHookEntries(YqmWindowHooks));
  expectFilled("YqmToolHooks", yquHookEntries(YqmToolHooks));
  expectFilled("YqlFaceHooks", yquHookEntries(YqlFaceHooks));
  expectFilled("YqlWindowHooks", yquHookEntries(YqlWindowHooks));
  expectFilled("YqsWindowHooks", yquHookEntries(YqsWindowHooks));
  // Counting like this needs the tool types to run from 0 without gaps up to NUM_TOOLS. A type
  // passes if it makes itself or has a registered maker.
  for (int type = 0; type < YqmToolMgr::NUM_TOOLS; type++) {
    auto t = YqmToolMgr::ToolType(type);
    EXPECT_TRUE(YqmToolMgr::makesItself(t) || YqmToolMgr::hasMaker(t)) << "tool type " << type << " has no maker";
  }
}
