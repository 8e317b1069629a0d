// The store's upward calls in a program without windows: what such a
// program needs, and no more.
#include <gtest/gtest.h>

#include "store/DisplaySettings.h"
#include "store/StoreHooks.h"

TEST(StoreHooks, WithoutWindowsOnlyTheViewportSettingChanges) {
  NoViewports = 1;
  StoreHooks.ChangeNoViewports();
  EXPECT_EQ(NoViewports, 3);
  StoreHooks.ChangeNoViewports();
  EXPECT_EQ(NoViewports, 1);
  EXPECT_EQ(StoreHooks.SelectSinglePolygon(nullptr), nullptr);
  StoreHooks.DirtyModelWindows();
  StoreHooks.LockCompanionWindows(1);
  StoreHooks.LockCompanionWindows(0);
  StoreHooks.DirtyTextureGizmo();
}
