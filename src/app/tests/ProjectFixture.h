// A test with an open project of its own in a scratch folder and the
// managers the tools need; suites derive from it and add their tools.
#pragma once

#include <gtest/gtest.h>

#include "tvtest/ScratchDir.h"

class YqmProjectMgr;

class ProjectFixture : public ::testing::Test {
 protected:
  // Without undo for suites that never record a step.
  explicit ProjectFixture(bool withUndo = true) : withUndo(withUndo) {}
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  tvtest::ScratchDir dir;
  YqmProjectMgr* manager = nullptr;

 private:
  bool withUndo;
};
