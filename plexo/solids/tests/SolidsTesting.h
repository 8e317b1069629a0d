// Helpers of the generators' tests: counts and checks on the current object.
#pragma once

#include <string>

// 1 when every edge of the object's polygons is used exactly twice, once in
// each direction (a closed, consistently turned surface).
bool EdgeManifold();
int CountLightGroups();
// The text of the open message window ("" when none), which is then closed.
std::string TakeMessage();

#include <gtest/gtest.h>

#include "store/Storage.h"
#include "shell/StartUp.h"

// A fresh store for each test (the display side's message windows are
// linked, so there are no stand-in messages to clear).
class SolidsTest : public testing::Test {
 protected:
  void SetUp() override {
    ConnectSubsystems();
    InitialiseStorage();
  }
};
