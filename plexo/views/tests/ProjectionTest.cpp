// View records without a display: default views, projections, depth ranges
// and remembered views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/DisplaySettings.h"
#include "views/GridServices.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"

namespace {

// The eye-space direction (x right, y up, z towards the viewer) of a model
// direction in a view.
void EyeOf(const View &view, double x, double y, double z, double out[3]) {
  double p[4] = {x, y, z, 0};
  for (int j = 0; j < 3; ++j) {
    out[j] = 0;
    for (int k = 0; k < 4; ++k) out[j] += p[k] * view.transform[k * 4 + j];
  }
}

void SetRadius(double r) {
  *ConnectionsOK() = 1;
  *ObjectRadius() = r;
}

class Projection : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    noDisplayMode();
    prefsize(600, 400);
    OpenWindow("views", 0, -1, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    InitialiseStorage();
  }
  void SetUp() override {
    ObjectIsolated = 1;
    SetRadius(1.0);
    *GridIndex() = 9;
    *GridSteps() = 1;
  }
};

TEST_F(Projection, DefaultTwoDimensionalViewsLookAlongTheirAxes) {
  struct Case {
    int axis;
    double model[3];
    double eye[3];
  } cases[] = {
      {0, {0, 1, 0}, {0, 1, 0}},   // Top: model y is up on the screen
      {0, {0, 0, 1}, {0, 0, 1}},   //      and z points at the viewer
      {4, {1, 0, 0}, {1, 0, 0}},   // Front: x to the right
      {4, {0, 0, 1}, {0, 1, 0}},   //        z up
      {5, {1, 0, 0}, {-1, 0, 0}},  // Back: x to the left
      {2, {0, 0, 1}, {0, 1, 0}},   // Left: z up
  };
  for (const Case &c : cases) {
    View view{};
    MakeDefault2dView(&view, 1.0, c.axis);
    EXPECT_EQ(view.defined, 1);
    EXPECT_EQ(view.threeDee, 0);
    EXPECT_DOUBLE_EQ(view.magnification, 1.0);
    SetUpView(&view, 0);
    double eye[3];
    EyeOf(view, c.model[0], c.model[1], c.model[2], eye);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(eye[j], c.eye[j], 1e-9) << "axis " << c.axis;
  }
}

TEST_F(Projection, ADefaultThreeDimensionalViewStandsBackFromTheModel) {
  View view{};
  MakeDefault3dView(&view, 2.0);
  EXPECT_EQ(view.threeDee, 1);
  EXPECT_EQ(view.axis, 0) << "the grid lies in the x-y plane";
  // 40 degrees of view: the half-height at the eye distance is 0.9 of the size.
  double distance = std::sqrt(view.viewMatrix[12] * view.viewMatrix[12] +
                              view.viewMatrix[13] * view.viewMatrix[13] +
                              view.viewMatrix[14] * view.viewMatrix[14]);
  EXPECT_NEAR(distance, 2.0 * 0.9 / std::tan(20 * M_PI / 180), 1e-4);
  EXPECT_EQ(view.newProjection, 0);
  EXPECT_NEAR(view.projectMatrix[0], view.projectMatrix[5] / 1.5, 1e-5) << "window 600 x 400";
}

TEST_F(Projection, TheDepthRangeBracketsTheModelAndNeverReachesZero) {
  View view{};
  MakeDefault3dView(&view, 1.0);
  SetRadius(10.0);  // the eye is inside the model's sphere
  SetUpView(&view, 0);
  double R = 10.0 * std::sqrt(2.0);
  EXPECT_NEAR(view.nearClip, R * 0.0001, 1e-6);
  EXPECT_NEAR(view.farClip, view.viewMatrix[13] + R, 1e-4);
  EXPECT_NEAR(view.viewRadius, 10.0, 1e-6);
  float near_ = view.nearClip;
  EXPECT_GT(near_, 0.0f);

  // A tiny model on a huge grid: the grid sizes the range, up to 100 times
  // the model.
  SetRadius(0.01);
  *GridIndex() = 23;
  *GridSteps() = 10;
  SetUpView(&view, 0);
  double small = 0.01 * std::sqrt(2.0);
  EXPECT_NEAR(view.farClip, view.viewMatrix[13] + 100 * small, 1e-4);
}

TEST_F(Projection, GridMatReusesItsStorage) {
  View a{}, b{};
  MakeDefault2dView(&a, 1.0, 0);
  MakeDefault2dView(&b, 1.0, 4);
  SetUpView(&a, 0);
  SetUpView(&b, 0);
  double *first = GridMat(&a);
  double keep[16];
  std::memcpy(keep, first, sizeof keep);
  double *second = GridMat(&b);
  EXPECT_EQ(first, second);
  double expected[16];
  MultMatrix(b.gridMatrix, b.transform, expected);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(second[i], expected[i]);
}

TEST_F(Projection, RememberingABackViewReplacesOnlyThatDefault) {
  DevalidateObjectViews();
  MakeDefaultObjectViews();
  View front = *DefaultObject2D(4);
  View back{};
  SetDefaultObjectView(&back, 5);
  back.magnification = 3.5;
  RememberView(&back);
  View again{};
  SetDefaultObjectView(&again, 5);
  EXPECT_DOUBLE_EQ(again.magnification, 3.5);
  EXPECT_EQ(0, std::memcmp(DefaultObject2D(4), &front, sizeof(View)));
}

TEST_F(Projection, MakingDefaultsKeepsDefinedViewsButFitsTheGrid) {
  DevalidateObjectViews();
  MakeDefaultObjectViews();
  View before3D = *DefaultObject3D();
  DefaultObject2D(0)->magnification = 7;
  SetRadius(3.0);
  MakeDefaultObjectViews();
  EXPECT_EQ(0, std::memcmp(DefaultObject3D(), &before3D, sizeof(View)));
  EXPECT_DOUBLE_EQ(DefaultObject2D(0)->magnification, 7);
  EXPECT_EQ(*GridIndex(), 8) << "a size of 3 takes the 0.5 square";
  EXPECT_EQ(*GridSteps(), 6);
  int index, steps;
  FitGrid(0.0001, &index, &steps);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(steps, 0);
}

}  // namespace
