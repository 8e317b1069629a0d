// A fresh pair of stores for each headless test (the stand-ins' messages
// cleared), and small model builders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelBuilders.h"
#include "shell/standins/StandIns.h"
#include "store/Accessors.h"
#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "store/Structure.h"

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    InitialiseStorage();
    StandInMessages.clear();
  }
};
