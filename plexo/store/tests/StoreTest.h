// A fresh pair of stores for each test, and small model builders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/StandIns.h"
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

// A polygon of the current object through new vertices at the given corners.
Polygon *MakePolygon(const std::vector<std::vector<double>> &corners, Polygon *parent = nullptr);
// A polygon through existing vertices.
Polygon *MakePolygonOf(const std::vector<Vertex *> &vertices, Polygon *parent = nullptr);
int CountVertices();
int CountPolygons();
